#pragma once

#include <vector>

// From what the detectors heard to the beats a show may change on. Pure.
namespace vistarel::render::music {

// How far a tracker beat may lie from the note attack that confirms it.
inline constexpr double kConfirmSeconds = 0.07;

// The beats worth changing a slide on, ascending, in seconds within 0..`seconds`:
// - every tracker beat that a note attack confirms (one within kConfirmSeconds), moved onto
//   that attack (the tracker's own times wander by some milliseconds; the attack is what is
//   heard); unconfirmed beats are dropped, so a tracker still following an old tempo after a
//   change adds nothing wrong;
// - in gaps between them, and before the first and after the last of them, the grid goes
//   on at the tempo of the nearest beats wherever attacks confirm it (the tracker needs a
//   few seconds to lock on, so the first beats of a song are otherwise missing, and its
//   beats wander off the attacks now and then).
std::vector<double> confirmedBeats(const std::vector<double>& trackerBeats,
                                   const std::vector<double>& onsets, double seconds);

// The tempo in beats per minute: 60 over the median distance of neighbouring beats; 0 for
// fewer than two beats.
double tempoOfBeats(const std::vector<double>& beats);

} // namespace vistarel::render::music
