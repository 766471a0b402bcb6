/*
 * Plans the show in frames. asSet gives the set lengths. For the fit and on-the-beat modes, the
 * frames left after clips and transitions are shared among the stills in proportion to their set
 * times (fittedTargets), rounded to whole frames that add up exactly (wholeFrames), and, on the
 * beat, moved by placeOnBeats. Slide changes are measured at the middle of each transition through
 * slideStartFrames and slideChangeSeconds, and nearBeat judges whether each lies on a beat.
 */
#include "render/music/timingplan.h"

#include "render/export/timeline.h"
#include "render/music/beatplacement.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vistarel::render::music {

namespace {

// The stills' fitted times: in proportion to their set times so that they fill
// `available` frames, none below kMinStillFrames (those are held there and the others
// share what is left). Clips get 0. Needs available >= kMinStillFrames per still.
std::vector<double> fittedTargets(const std::vector<PlanSlide>& slides, int available)
{
    std::vector<double> targets(slides.size(), 0.0);
    std::vector<bool> held(slides.size(), false);
    // Repeats because holding a still at the minimum takes frames from the others, which can push
    // another below it. Each pass that changes anything holds one more still, so the loop ends.
    // Trace with available 100 and set frames 10, 10, 180: scale 0.5 gives 5, 5, 90, so the first
    // two are held; then 50 / 180 gives the third 50, for final targets 25, 25, 50.
    for (bool changed = true; changed;) {
        changed = false;
        double free = available;
        double setFrames = 0;
        for (std::size_t i = 0; i < slides.size(); ++i) {
            if (slides[i].clip)
                continue;
            if (held[i])
                free -= kMinStillFrames;
            else
                setFrames += std::max(1, slides[i].frames);
        }
        // When every still is held, setFrames is 0 and so is scale; nothing more can be held, so
        // the loop stops.
        const double scale = setFrames > 0 ? free / setFrames : 0;
        for (std::size_t i = 0; i < slides.size(); ++i) {
            if (slides[i].clip || held[i])
                continue;
            targets[i] = std::max(1, slides[i].frames) * scale;
            if (targets[i] < kMinStillFrames) {
                held[i] = true;
                changed = true;
            }
        }
    }
    for (std::size_t i = 0; i < slides.size(); ++i) {
        // Held stills get exactly the minimum, not the scaled-down value from their last pass.
        if (held[i])
            targets[i] = kMinStillFrames;
    }
    return targets;
}

// Whole frames for the targets that add up to `available`: each rounded down, and the
// frames left over go to the largest remainders (earlier slides first on a tie).
std::vector<int> wholeFrames(const std::vector<PlanSlide>& slides,
                             const std::vector<double>& targets, int available)
{
    std::vector<int> frames(slides.size());
    std::vector<std::size_t> stills;
    int used = 0;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        // The 1e-9 keeps a target such as 39.9999999996 from flooring to 39.
        frames[i] = slides[i].clip ? slides[i].frames : int(std::floor(targets[i] + 1e-9));
        if (!slides[i].clip) {
            stills.push_back(i);
            used += frames[i];
        }
    }
    // Largest fractional remainder first; the stable sort keeps slide order on ties.
    std::stable_sort(stills.begin(), stills.end(), [&](std::size_t a, std::size_t b) {
        return targets[a] - frames[a] > targets[b] - frames[b];
    });
    // When the targets sum to available, the frames left over are fewer than the stills, so each
    // still gains at most one; k % size keeps the index in range regardless. For example, targets
    // 33.4, 33.3, 33.3 floor to 99 frames, and slide 0 gets the 100th.
    for (std::size_t k = 0; used < available && !stills.empty(); ++k, ++used)
        ++frames[stills[k % stills.size()]];
    return frames;
}

int fixedFrames(const std::vector<PlanSlide>& slides)
{
    int fixed = 0;
    for (const PlanSlide& slide : slides)
        fixed += slide.transitionFrames + (slide.clip ? slide.frames : 0);
    return fixed;
}

// How many slide changes lie within half a frame of a beat (the middle of a transition of
// an odd frame count cannot come closer to a beat between two frames).
int changesOnBeat(const std::vector<PlanSlide>& slides, const std::vector<int>& frames,
                  const std::vector<double>& beats)
{
    // changes[0] is the show's start, not a change, so counting begins at 1.
    const std::vector<double> changes = slideChangeSeconds(slides, frames);
    int count = 0;
    for (std::size_t i = 1; i < changes.size(); ++i) {
        count += nearBeat(changes[i], beats) ? 1 : 0;
    }
    return count;
}

TimingPlan asSet(const std::vector<PlanSlide>& slides)
{
    TimingPlan plan;
    for (const PlanSlide& slide : slides) {
        plan.frames.push_back(slide.frames);
        // Each slide adds its transition plus its own frames.
        plan.totalFrames += slide.transitionFrames + slide.frames;
    }
    return plan;
}

} // namespace

MusicPass joinMusicPass(const std::vector<MusicAnalysis>& files)
{
    MusicPass pass;
    for (const MusicAnalysis& file : files) {
        // Each beat moves by the length of the files before it. For example, with files of 120 s
        // and 90 s, a beat at 2 s in the second lands at 122 s.
        for (const double beat : file.beats)
            pass.beats.push_back(pass.seconds + beat);
        pass.seconds += file.seconds;
    }
    return pass;
}

TimingPlan planTiming(const std::vector<PlanSlide>& slides, project::TimingMode mode,
                      const MusicPass& music)
{
    TimingPlan plan = asSet(slides);
    // Clamped at 0 for an empty list.
    plan.changes = std::max(0, int(slides.size()) - 1);
    const int stills = int(
        std::count_if(slides.begin(), slides.end(), [](const PlanSlide& s) { return !s.clip; }));
    const int fixed = fixedFrames(slides);
    // The shortest show: the fixed frames plus every still at one second.
    plan.shortestFrames = fixed + stills * kMinStillFrames;
    if (mode == project::TimingMode::AsSet)
        return plan;

    plan.musicFrames = framesOfSeconds(music.seconds);
    if (stills == 0) {
        // Nothing can be scaled; a show already within one frame of the music is fine.
        if (std::abs(plan.totalFrames - plan.musicFrames) > 1)
            plan.status = TimingPlan::Status::NothingToFit;
        plan.changesOnBeat = changesOnBeat(slides, plan.frames, music.beats);
        return plan;
    }
    // Too short returns with the frames as set, and planJobTiming does not use them.
    if (plan.musicFrames < plan.shortestFrames) {
        plan.status = TimingPlan::Status::MusicTooShort;
        return plan;
    }
    // The check above guarantees available >= stills * kMinStillFrames, which fittedTargets needs.
    const int available = plan.musicFrames - fixed;
    const std::vector<double> targets = fittedTargets(slides, available);
    plan.frames = wholeFrames(slides, targets, available);
    // This is exact, because wholeFrames makes the stills add up to available.
    plan.totalFrames = plan.musicFrames;
    if (mode == project::TimingMode::OnTheBeat)
        plan.frames = placeOnBeats(slides, targets, plan.frames, plan.totalFrames, music.beats);
    plan.changesOnBeat = changesOnBeat(slides, plan.frames, music.beats);
    return plan;
}

std::vector<int> slideStartFrames(const std::vector<PlanSlide>& slides,
                                  const std::vector<int>& frames)
{
    std::vector<int> starts;
    int at = 0;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        starts.push_back(at);
        // A slide without an entry in frames falls back to its set frames.
        at += slides[i].transitionFrames + (i < frames.size() ? frames[i] : slides[i].frames);
    }
    return starts;
}

std::vector<double> slideChangeSeconds(const std::vector<PlanSlide>& slides,
                                       const std::vector<int>& frames)
{
    const std::vector<int> starts = slideStartFrames(slides, frames);
    std::vector<double> changes;
    for (std::size_t i = 0; i < slides.size(); ++i)
        changes.push_back(
            i == 0 ? 0.0 : (starts[i] + slides[i].transitionFrames / 2.0) / kFramesPerSecond);
    return changes;
}

bool nearBeat(double seconds, const std::vector<double>& beats)
{
    // The epsilon lets a change exactly half a frame away, 0.02 s at 25 fps, still count despite
    // rounding.
    constexpr double kHalfFrame = 0.5 / kFramesPerSecond + 1e-9;
    // lower_bound finds the first beat at or after the time, and the two checks look at it and the
    // beat before: the two nearest beats, provided the beats are sorted.
    const auto after = std::lower_bound(beats.begin(), beats.end(), seconds);
    return (after != beats.end() && *after - seconds <= kHalfFrame) ||
           (after != beats.begin() && seconds - *(after - 1) <= kHalfFrame);
}

} // namespace vistarel::render::music
