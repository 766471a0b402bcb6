#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace vistarel::project {

// The fixed option lists whose positions the slide records and project files store.
// Their order is part of the file format and must never change.

// Display duration: entry texts, read as whole seconds.
QStringList displayDurationEntries(); // "1" .. "60", 17 entries
// Transition duration: entry texts; position p means 500 + 250 * p milliseconds.
QStringList transitionDurationEntries(); // "0.5" .. "2.75", 10 entries

// The yes/no lists of both steps ("ja", "nein"; translated by the language files) and
// the positions projects store for them.
QStringList yesNoEntries();
inline constexpr int kYesPosition = 0;
inline constexpr int kNoPosition = 1;

inline constexpr int kDefaultDurationPosition = 4;           // 5 s
inline constexpr int kDefaultTransitionDurationPosition = 2; // 1.0 s
inline constexpr int kFallbackDisplaySeconds = 5;

// Seconds of a display-duration position: the entry's text read as a whole number;
// 5 when the text is not a number or the position has no entry.
int displaySecondsOfDuration(std::int32_t position);
// No value read from a project may make a transition or a still longer than this: a damaged
// file must not fill the disk with frames.
inline constexpr std::int64_t kMaxTimingMs = 60'000;
// Milliseconds of a transition-duration position: 500 + 250 * position (positions past the
// list, such as 12 for 3500 ms, follow the same rule), within 0..kMaxTimingMs.
std::int64_t transitionMsOfPosition(std::int32_t position);

// Audio modes of a clip, in the order of the step-2 list.
enum class AudioMode : std::int32_t { OwnSound = 0, Music = 1, OwnSoundAndMusic = 2 };
// A stored audio mode outside 0..2 is treated as 0.
AudioMode audioModeOf(std::int32_t stored);

// How a still picture moves (clips keep their own motion), in the order of the step-2
// motion list.
enum class MotionKind : std::int32_t {
    None = 0,
    Automatic = 1,
    ZoomIn = 2,
    ZoomOut = 3,
    PanLeftToRight = 4,
    PanRightToLeft = 5,
    PanTopToBottom = 6,
    PanBottomToTop = 7,
    Custom = 8,
};
inline constexpr int kMotionKindCount = 9;
// A stored motion outside 0..8 is treated as none.
MotionKind motionKindOf(std::int32_t stored);
// The motion list's German texts (translated by the language files).
QStringList motionEntries();

// How far a picture zooms or pans: "5", "10", "15", "20", "30" per cent.
QStringList motionStrengthEntries();
inline constexpr int kDefaultMotionStrengthPosition = 1; // 10 %
// The fraction of a strength position (0.10 for position 1); a position without entry
// counts as the default.
double motionStrengthOf(std::int32_t position);
// How a show is timed to its music, in the order of the step-3 timing list: the display
// times as set, the still pictures' times scaled so that the show ends with the music, or
// scaled and moved so that every slide change falls on a beat.
enum class TimingMode : std::int32_t { AsSet = 0, FitToMusic = 1, OnTheBeat = 2 };
// A stored timing outside 0..2 is treated as 0.
TimingMode timingModeOf(std::int32_t stored);

} // namespace vistarel::project
