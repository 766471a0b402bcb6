#pragma once

#include "render/music/timingplan.h"

#include <vector>

// The on-the-beat step of the timing plan (timingplan.cpp). Pure.
namespace vistarel::render::music {

// Moves the slide changes of a fitted show onto beats. `targets` are the stills' fitted
// times (real frames; clips ignored), `fitted` the fitted frames, whose total is
// `totalFrames`; the result has the same total and keeps every clip's length and every
// still at kMinStillFrames or more (per slide, as TimingPlan::frames). Beats are seconds,
// ascending.
std::vector<int> placeOnBeats(const std::vector<PlanSlide>& slides,
                              const std::vector<double>& targets, const std::vector<int>& fitted,
                              int totalFrames, const std::vector<double>& beats);

} // namespace vistarel::render::music
