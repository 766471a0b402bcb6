// From the tracker's beats and the note attacks to the beats a show changes on, and the
// tracker itself on synthetic music.
#include "musicfixtures.h"

#include "render/music/beatgrid.h"
#include "render/music/beattracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace vistarel;
using namespace vistarel::render::music;

namespace {

// Clicks on the beat (1.5 kHz, fading in 50 ms) over a pad chord and noise, `seconds` long,
// with the beat period `period(t)` as a function of time; the true beats go to `beats`.
std::vector<float> clickTrack(double seconds, const std::function<double(double)>& period,
                              std::vector<double>& beats)
{
    const double rate = kAnalysisSampleRate;
    std::vector<float> samples(std::size_t(seconds * rate));
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.03f);
    for (double beat = 0; beat < seconds; beat += period(beat))
        beats.push_back(beat);
    std::size_t next = 0;
    double last = -1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / rate;
        while (next < beats.size() && beats[next] <= t)
            last = beats[next++];
        const double click =
            last >= 0 ? 0.8 * std::sin(2 * std::numbers::pi * 1500 * t) * std::exp(-(t - last) * 80)
                      : 0.0;
        const double pad = 0.12 * (std::sin(2 * std::numbers::pi * 220 * t) +
                                   std::sin(2 * std::numbers::pi * 277.2 * t) +
                                   std::sin(2 * std::numbers::pi * 329.6 * t));
        samples[i] = float(click + pad) + noise(random);
    }
    return samples;
}

} // namespace

TEST(BeatGrid, ConfirmedBeatsAreTheTrackersBeatsOnAttacks)
{
    // Attacks every 0.5 s up to 5.5 s, then every 0.6 s from 6 s to 9 s; the tracker locks
    // on at 2 s, keeps its old tempo for a while after the change and stops at 8.4 s.
    std::vector<double> onsets;
    for (int i = 0; i < 12; ++i)
        onsets.push_back(0.5 * i + 0.004);
    for (int i = 0; i <= 5; ++i)
        onsets.push_back(6 + 0.6 * i - 0.003);
    const std::vector<double> tracker{2.01, 2.49, 3.02, 3.5, 4.0, 4.51, 5.0,
                                      5.5,  6.0,  6.5,  7.0, 7.5, 7.8,  8.4};
    const std::vector<double> beats = confirmedBeats(tracker, onsets, 9.5);

    std::vector<double> expected;
    for (int i = 0; i < 12; ++i)
        expected.push_back(0.5 * i + 0.004); // up to 1.5 s from the grid going backwards
    // After the change only what the tracker found on attacks, then the grid at the new
    // tempo: the old tempo's beats in between are not confirmed.
    expected.insert(expected.end(), {5.997, 7.797, 8.397, 8.997});
    ASSERT_EQ(beats.size(), expected.size());
    for (std::size_t i = 0; i < beats.size(); ++i)
        EXPECT_NEAR(beats[i], expected[i], 1e-9) << i;

    EXPECT_NEAR(tempoOfBeats(beats), 120, 0.1);
    EXPECT_EQ(tempoOfBeats({1.0}), 0);
    EXPECT_TRUE(confirmedBeats(tracker, {}, 9).empty());
}

TEST(BeatTracker, FindsTheBeatsOfClickTracksWithinMilliseconds)
{
    struct Case
    {
        const char* name;
        std::function<double(double)> period;
        double tempo;
        double found; // the share of true beats found at least
    };
    const Case cases[] = {
        {"90 BPM", [](double) { return 60.0 / 90; }, 90, 0.9},
        {"128 BPM", [](double) { return 60.0 / 128; }, 128, 0.9},
        // The tracker needs some seconds after the change: fewer beats, none wrong.
        {"120 then 90 BPM", [](double t) { return t < 8 ? 0.5 : 60.0 / 90; }, 0, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> truth;
        const std::vector<float> samples = clickTrack(16, c.period, truth);
        // Pieces of changing sizes, as a pipe delivers them, give what one piece gives.
        BeatTracker whole;
        whole.feed(samples);
        const BeatTrack once = whole.finish();
        BeatTracker pieces;
        std::mt19937 random(3);
        for (std::size_t at = 0; at < samples.size();) {
            const std::size_t size = std::min(samples.size() - at, std::size_t(random() % 3000));
            pieces.feed(std::span(samples).subspan(at, size));
            at += size;
        }
        const BeatTrack inPieces = pieces.finish();

        EXPECT_EQ(inPieces.beats, once.beats);
        EXPECT_EQ(inPieces.onsets, once.onsets);
        EXPECT_DOUBLE_EQ(once.seconds, 16.0);

        const std::vector<double> beats = confirmedBeats(once.beats, once.onsets, once.seconds);
        EXPECT_LT(musictest::worstMiss(beats, truth), 0.01);
        // Most true beats are found, the first second included.
        EXPECT_GT(double(beats.size()), c.found * double(truth.size()));
        ASSERT_FALSE(beats.empty());
        EXPECT_LT(beats.front(), 1.0);
        if (c.tempo > 0) {
            EXPECT_NEAR(tempoOfBeats(beats), c.tempo, 1.0);
        }
    }
}
