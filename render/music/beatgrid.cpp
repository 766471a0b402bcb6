#include "render/music/beatgrid.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vistarel::render::music {

namespace {

// Beats closer than this are one beat (two tracker beats confirmed by the same attack).
constexpr double kMinBeatDistance = 0.1;
// How many neighbouring distances set the tempo the grid goes on with.
constexpr std::size_t kTempoSpan = 8;
// A distance between confirmed beats of more than this many periods is a gap to fill.
constexpr double kGapPeriods = 1.5;

// The attack nearest to `time` within kConfirmSeconds.
std::optional<double> confirmingOnset(const std::vector<double>& onsets, double time)
{
    const auto after = std::lower_bound(onsets.begin(), onsets.end(), time);
    std::optional<double> best;
    if (after != onsets.end())
        best = *after;
    if (after != onsets.begin() && (!best || time - *(after - 1) < *best - time))
        best = *(after - 1);
    if (best && std::abs(*best - time) <= kConfirmSeconds)
        return best;
    return std::nullopt;
}

double medianDistance(std::vector<double> distances)
{
    std::nth_element(distances.begin(), distances.begin() + std::ptrdiff_t(distances.size() / 2),
                     distances.end());
    return distances[distances.size() / 2];
}

// The median distance of the beats around beats[i] (kTempoSpan distances or fewer).
double localPeriod(const std::vector<double>& beats, std::size_t i)
{
    const std::size_t half = kTempoSpan / 2;
    const std::size_t first = i > half ? i - half : 0;
    const std::size_t last = std::min(beats.size() - 1, first + kTempoSpan);
    std::vector<double> distances;
    for (std::size_t k = first; k < last; ++k)
        distances.push_back(beats[k + 1] - beats[k]);
    return medianDistance(distances);
}

// Walks from `from` in steps of `period` (negative: backwards) while before `until` (after,
// going backwards) and collects the steps that attacks confirm; an unconfirmed step keeps
// the grid going.
std::vector<double> walkGrid(double from, double period, double until,
                             const std::vector<double>& onsets)
{
    std::vector<double> found;
    for (double time = from + period; period > 0 ? time < until : time > until; time += period) {
        if (const auto onset = confirmingOnset(onsets, time)) {
            found.push_back(*onset);
            time = *onset;
        }
    }
    return found;
}

} // namespace

std::vector<double> confirmedBeats(const std::vector<double>& trackerBeats,
                                   const std::vector<double>& onsets, double seconds)
{
    std::vector<double> beats;
    for (const double beat : trackerBeats) {
        const auto onset = confirmingOnset(onsets, beat);
        if (onset && (beats.empty() || *onset - beats.back() >= kMinBeatDistance))
            beats.push_back(*onset);
    }
    if (beats.size() >= 2) {
        std::vector<double> found;
        // Gaps the tracker drifted through, where the tempo around them goes on.
        for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
            const double period = localPeriod(beats, i);
            if (beats[i + 1] - beats[i] > kGapPeriods * period) {
                const auto inside = walkGrid(beats[i], period, beats[i + 1] - period / 2, onsets);
                found.insert(found.end(), inside.begin(), inside.end());
            }
        }
        // Before the tracker locked on, and after its last beat.
        const auto before =
            walkGrid(beats.front(), -localPeriod(beats, 0), -kConfirmSeconds, onsets);
        const auto after = walkGrid(beats.back(), localPeriod(beats, beats.size() - 1),
                                    seconds + kConfirmSeconds, onsets);
        found.insert(found.end(), before.begin(), before.end());
        found.insert(found.end(), after.begin(), after.end());
        beats.insert(beats.end(), found.begin(), found.end());
    }
    std::erase_if(beats, [seconds](double t) { return t < 0 || t > seconds; });
    std::sort(beats.begin(), beats.end());
    const auto tooClose = std::unique(beats.begin(), beats.end(),
                                      [](double a, double b) { return b - a < kMinBeatDistance; });
    beats.erase(tooClose, beats.end());
    return beats;
}

double tempoOfBeats(const std::vector<double>& beats)
{
    if (beats.size() < 2)
        return 0;
    std::vector<double> distances;
    for (std::size_t i = 1; i < beats.size(); ++i)
        distances.push_back(beats[i] - beats[i - 1]);
    const double median = medianDistance(distances);
    return median > 0 ? 60.0 / median : 0;
}

} // namespace vistarel::render::music
