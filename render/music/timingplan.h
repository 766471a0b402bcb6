#pragma once

#include "project/optionlists.h"
#include "render/music/musicanalysis.h"

#include <vector>

// The show's timeline fitted to its music: which display time each still picture gets
// so that the show ends with the music, and, on the beat, so that every slide change
// falls on a beat. Everything here is pure; times are 25 fps frames.
namespace vistarel::render::music {

// No still is fitted below one second.
inline constexpr int kMinStillFrames = 25;

// One slide as the timing sees it.
struct PlanSlide
{
    bool clip = false;
    int frames = 0;           // a clip's length, or a still's display time as set
    int transitionFrames = 0; // the transition into the slide; 0 for a cut

    friend bool operator==(const PlanSlide&, const PlanSlide&) = default;
};

// One pass of the music list: its length and its beats, in seconds from the show's start.
struct MusicPass
{
    double seconds = 0;
    std::vector<double> beats;
};

// The music files played one after the other: lengths add up, each file's beats move by
// the length of the files before it.
MusicPass joinMusicPass(const std::vector<MusicAnalysis>& files);

struct TimingPlan
{
    enum class Status {
        Planned,
        MusicTooShort, // even with every still at 1 s the show outlasts the music
        NothingToFit,  // no still to scale (clips only) and the lengths differ
    };
    Status status = Status::Planned;
    std::vector<int> frames; // per slide: a still's display frames, a clip's own length
    int totalFrames = 0;     // the show's length
    int musicFrames = 0;     // one pass of the music, in whole frames
    int shortestFrames = 0;  // the shortest show the stills allow (each at 1 s)
    int changes = 0;         // slide changes: one fewer than slides
    int changesOnBeat = 0;   // of them, those within one frame of a beat

    bool planned() const { return status == Status::Planned; }
};

// The plan of a show under a timing mode:
// - as set: the display times as set (music is not looked at);
// - fit to the music: the stills' display times scaled in proportion to their set times
//   so that the show lasts exactly the music's whole frames; clips keep their length, no
//   still drops below 1 s (those that would are held at 1 s and the rest scaled further);
// - on the beat: as fit, then every slide change (the middle of the transition into a
//   slide, or the cut) moved onto a beat, the beats chosen so that the stills' times
//   stay closest to their fitted times (least squares of the relative differences), the
//   show still ending with the music. A change that no beat can take (next to a clip,
//   or without beats nearby) stays where fitting put it.
TimingPlan planTiming(const std::vector<PlanSlide>& slides, project::TimingMode mode,
                      const MusicPass& music);

// The first frame of each slide: where its transition starts (or the slide itself after a
// cut), with `frames` as the slides' display frames.
std::vector<int> slideStartFrames(const std::vector<PlanSlide>& slides,
                                  const std::vector<int>& frames);

// The moment each slide takes over, in seconds: the middle of its transition, or its cut;
// 0 for the first slide.
std::vector<double> slideChangeSeconds(const std::vector<PlanSlide>& slides,
                                       const std::vector<int>& frames);

// Whether a time in seconds is within half a frame of one of the (sorted) beats: a change
// there is on the beat. Pure.
bool nearBeat(double seconds, const std::vector<double>& beats);

} // namespace vistarel::render::music
