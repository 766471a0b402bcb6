#include "render/music/beatplacement.h"

#include "render/export/timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The slide changes are anchors on a time line counted in half frames (the middle of a
// transition of an odd number of frames lies between two frames). Anchor 0 is the show's
// start, anchor k (1..n-1) the change into slide k, anchor n the show's end. Between
// anchors k and k+1 lie the second half of slide k's transition (all of it for the first
// slide), slide k itself, and the first half of the next transition. A clip fixes the
// distance between its two anchors; anchors tied by clips form a group that moves as one.
// The positions tried for a group are the fitted one and every position that puts one
// of its changes on a beat; a dynamic programme over the anchors then picks the positions
// with the least cost: the stills' squared relative differences from their fitted times,
// plus a fixed price for each change that misses a beat.
namespace vistarel::render::music {

namespace {

// What missing a beat costs, against the relative difference of a still: a change is
// put on a beat unless that would nearly double or halve a still.
constexpr double kOffBeatCost = 1.0;
// What a change costs per squared second away from where fitting put it: next to nothing,
// but among equal choices it spreads the longer and shorter stills over the show instead
// of gathering them at one end.
constexpr double kDriftCostPerSecond2 = 0.001;
// A still is not stretched past this many times its fitted length (plus two seconds).
constexpr double kMaxStretch = 4.0;
constexpr int kStretchSlackFrames = 50;
constexpr double kNoCost = std::numeric_limits<double>::infinity();

struct Timeline
{
    const std::vector<PlanSlide>& slides;
    std::vector<int> fixedHalves; // per slide: the half frames of transitions in its span
    std::vector<int> fitted;      // per anchor: the fitted position
    std::vector<int> group;       // per anchor
    std::vector<int> offset;      // per anchor: from its group's first anchor
    std::vector<int> lowest;      // per anchor: the earliest possible position
    std::vector<int> highest;     // per anchor: the latest possible position
};

int spanHalves(const PlanSlide& slide, int stillFrames)
{
    return 2 * (slide.clip ? slide.frames : stillFrames);
}

Timeline makeTimeline(const std::vector<PlanSlide>& slides, const std::vector<int>& fitted,
                      int totalFrames)
{
    const std::size_t n = slides.size();
    Timeline t{slides, {}, {}, {}, {}, {}, {}};
    for (std::size_t k = 0; k < n; ++k) {
        const int own = slides[k].transitionFrames * (k == 0 ? 2 : 1);
        t.fixedHalves.push_back(own + (k + 1 < n ? slides[k + 1].transitionFrames : 0));
    }
    t.fitted = {0};
    t.group = {0};
    t.offset = {0};
    t.lowest = {0};
    for (std::size_t k = 0; k < n; ++k) {
        t.fitted.push_back(t.fitted[k] + t.fixedHalves[k] + spanHalves(slides[k], fitted[k]));
        t.lowest.push_back(t.lowest[k] + t.fixedHalves[k] + spanHalves(slides[k], kMinStillFrames));
        const bool tied = slides[k].clip;
        t.group.push_back(tied ? t.group[k] : t.group[k] + 1);
        t.offset.push_back(tied ? t.offset[k] + t.fitted[k + 1] - t.fitted[k] : 0);
    }
    t.highest.assign(n + 1, 2 * totalFrames);
    for (std::size_t k = n; k-- > 0;)
        t.highest[k] = t.highest[k + 1] - t.fixedHalves[k] - spanHalves(slides[k], kMinStillFrames);
    return t;
}

// The position nearest to `halves` whose parity is that of `parity` (the transition's
// frame count: its middle lies on a whole frame exactly when the count is even).
int snapped(double halves, int parity)
{
    const int nearest = int(std::lround(halves));
    if (((nearest - parity) & 1) == 0)
        return nearest;
    return halves >= nearest ? nearest + 1 : nearest - 1;
}

// The positions tried for every anchor, index-aligned within a group: entry i of each
// member is the same group position plus that member's offset. A group holding the start
// or the end stays where it is; any other may sit where fitting put it or where one of its
// changes falls on a beat.
std::vector<std::vector<int>> candidatePositions(const Timeline& t,
                                                 const std::vector<double>& beats)
{
    const std::size_t anchors = t.fitted.size();
    const int pinnedFirst = t.group.front();
    const int pinnedLast = t.group.back();
    std::vector<std::vector<int>> bases(std::size_t(pinnedLast) + 1);
    for (std::size_t k = 0; k < anchors; ++k) {
        auto& base = bases[std::size_t(t.group[k])];
        if (base.empty())
            base.push_back(t.fitted[k] - t.offset[k]);
        if (t.group[k] == pinnedFirst || t.group[k] == pinnedLast)
            continue;
        const int parity = t.slides[k].transitionFrames & 1;
        for (const double beat : beats)
            base.push_back(snapped(beat * 2 * kFramesPerSecond, parity) - t.offset[k]);
    }
    for (auto& base : bases) {
        std::sort(base.begin(), base.end());
        base.erase(std::unique(base.begin(), base.end()), base.end());
    }
    // Only group positions that every member can take.
    for (std::size_t k = 0; k < anchors; ++k) {
        std::erase_if(bases[std::size_t(t.group[k])], [&](int base) {
            return base + t.offset[k] < t.lowest[k] || base + t.offset[k] > t.highest[k];
        });
    }
    std::vector<std::vector<int>> candidates(anchors);
    for (std::size_t k = 0; k < anchors; ++k) {
        for (const int base : bases[std::size_t(t.group[k])])
            candidates[k].push_back(base + t.offset[k]);
    }
    return candidates;
}

// A position in half frames.
bool onBeat(int position, const std::vector<double>& beats)
{
    return nearBeat(position / (2.0 * kFramesPerSecond), beats);
}

} // namespace

std::vector<int> placeOnBeats(const std::vector<PlanSlide>& slides,
                              const std::vector<double>& targets, const std::vector<int>& fitted,
                              int totalFrames, const std::vector<double>& beats)
{
    const std::size_t n = slides.size();
    if (n < 2 || beats.empty())
        return fitted;
    const Timeline t = makeTimeline(slides, fitted, totalFrames);
    const std::vector<std::vector<int>> candidates = candidatePositions(t, beats);
    std::vector<std::vector<double>> cost(n + 1);
    std::vector<std::vector<int>> from(n + 1);
    for (std::size_t k = 0; k <= n; ++k) {
        cost[k].assign(candidates[k].size(), kNoCost);
        from[k].assign(candidates[k].size(), -1);
    }
    if (candidates[0].empty() || candidates[n].empty())
        return fitted;
    cost[0].assign(candidates[0].size(), 0.0);

    for (std::size_t k = 0; k < n; ++k) {
        const auto& here = candidates[k];
        const auto& next = candidates[k + 1];
        for (std::size_t i = 0; i < here.size(); ++i) {
            if (cost[k][i] == kNoCost)
                continue;
            if (slides[k].clip) {
                // The group moves as one: entry i of the next anchor is this one's partner.
                if (i < next.size() && cost[k][i] < cost[k + 1][i]) {
                    cost[k + 1][i] = cost[k][i];
                    from[k + 1][i] = int(i);
                }
                continue;
            }
            const double target = std::max<double>(targets[k], kMinStillFrames);
            const int start = here[i] + t.fixedHalves[k];
            const int longest = int(kMaxStretch * target) + kStretchSlackFrames;
            auto j = std::lower_bound(next.begin(), next.end(), start + 2 * kMinStillFrames);
            for (; j != next.end() && *j <= start + 2 * longest; ++j) {
                if (((*j - start) & 1) != 0)
                    continue;
                const double difference = ((*j - start) / 2 - target) / target;
                const double total = cost[k][i] + difference * difference;
                const auto jj = std::size_t(j - next.begin());
                if (total < cost[k + 1][jj]) {
                    cost[k + 1][jj] = total;
                    from[k + 1][jj] = int(i);
                }
            }
        }
        if (k + 1 < n) {
            for (std::size_t j = 0; j < next.size(); ++j) {
                if (cost[k + 1][j] == kNoCost)
                    continue;
                const double drift = (next[j] - t.fitted[k + 1]) / (2.0 * kFramesPerSecond);
                cost[k + 1][j] += kDriftCostPerSecond2 * drift * drift +
                                  (onBeat(next[j], beats) ? 0.0 : kOffBeatCost);
            }
        }
    }
    if (cost[n][0] == kNoCost)
        return fitted;

    std::vector<int> frames(n, 0);
    int index = 0;
    for (std::size_t k = n; k-- > 0;) {
        const int previous = from[k + 1][std::size_t(index)];
        const int span = candidates[k + 1][std::size_t(index)] -
                         candidates[k][std::size_t(previous)] - t.fixedHalves[k];
        frames[k] = slides[k].clip ? slides[k].frames : span / 2;
        index = previous;
    }
    return frames;
}

} // namespace vistarel::render::music
