// The timing plan: times as set, fitted to the music, and on the beat.
#include "render/music/timingplan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

using namespace vistarel;
using namespace vistarel::render::music;
using project::TimingMode;

namespace {

PlanSlide still(int seconds, int transitionFrames = 0)
{
    return {false, seconds * 25, transitionFrames};
}

PlanSlide clip(int frames, int transitionFrames = 0)
{
    return {true, frames, transitionFrames};
}

MusicPass music(double seconds, double beatPeriod = 0, double firstBeat = 0)
{
    MusicPass pass{seconds, {}};
    for (double t = firstBeat; beatPeriod > 0 && t <= seconds; t += beatPeriod)
        pass.beats.push_back(t);
    return pass;
}

int showFrames(const std::vector<PlanSlide>& slides, const std::vector<int>& frames)
{
    int total = 0;
    for (std::size_t i = 0; i < slides.size(); ++i)
        total += slides[i].transitionFrames + frames[i];
    return total;
}

// What every plan of a mode other than as set keeps, whatever the show: the music's length,
// the clips' lengths, stills of at least one second, and a count of changes on the beat that
// the changes' own times confirm.
void expectSoundPlan(const std::vector<PlanSlide>& slides, const MusicPass& pass,
                     const TimingPlan& plan, const std::string& where)
{
    SCOPED_TRACE(where);
    ASSERT_TRUE(plan.planned());
    ASSERT_EQ(plan.frames.size(), slides.size());
    EXPECT_EQ(plan.totalFrames, int(std::nearbyint(pass.seconds * 25)));
    EXPECT_EQ(showFrames(slides, plan.frames), plan.totalFrames);
    for (std::size_t i = 0; i < slides.size(); ++i) {
        if (slides[i].clip)
            EXPECT_EQ(plan.frames[i], slides[i].frames) << i;
        else
            EXPECT_GE(plan.frames[i], kMinStillFrames) << i;
    }
    const std::vector<double> changes = slideChangeSeconds(slides, plan.frames);
    int onBeat = 0;
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const bool hit = std::any_of(pass.beats.begin(), pass.beats.end(), [&](double b) {
            return std::abs(b - changes[i]) <= 0.02 + 1e-9;
        });
        onBeat += hit ? 1 : 0;
    }
    EXPECT_EQ(plan.changesOnBeat, onBeat);
}

} // namespace

TEST(TimingPlan, AsSetKeepsTheSetTimesWhateverTheMusic)
{
    const std::vector<PlanSlide> slides{still(5, 25), still(3, 12), clip(60, 25), still(4)};
    const TimingPlan plan = planTiming(slides, TimingMode::AsSet, music(7, 0.5));
    ASSERT_TRUE(plan.planned());
    EXPECT_EQ(plan.frames, (std::vector<int>{125, 75, 60, 100}));
    EXPECT_EQ(plan.totalFrames, 25 + 125 + 12 + 75 + 25 + 60 + 100);
    EXPECT_EQ(plan.changesOnBeat, 0);
    EXPECT_EQ(slideStartFrames(slides, plan.frames), (std::vector<int>{0, 150, 237, 322}));
    const std::vector<double> changes = slideChangeSeconds(slides, plan.frames);
    EXPECT_DOUBLE_EQ(changes[1], (150 + 6) / 25.0);
    EXPECT_DOUBLE_EQ(changes[2], (237 + 12.5) / 25.0); // the middle of 25 frames: half a frame
    EXPECT_DOUBLE_EQ(changes[3], 322 / 25.0);          // a cut
}

TEST(TimingPlan, FitScalesTheStillsInProportionAndKeepsTheClips)
{
    struct Case
    {
        const char* name;
        std::vector<PlanSlide> slides;
        double musicSeconds;
        std::vector<int> frames;
    };
    const Case cases[] = {
        // 10 s of stills for 20 s of music: each doubles.
        {"longer", {still(4), still(6)}, 20, {200, 300}},
        // 1 s of transitions and a 2 s clip are fixed; the stills share 9 s as 1 : 2.
        {"with clip", {still(2, 25), clip(50), still(4)}, 12, {75, 50, 150}},
        // Shrinking: 1 : 3 of 3 s would leave 0.75 s, so the first is held at 1 s.
        {"held at one second", {still(1), still(3)}, 3, {25, 50}},
        // Frames left by rounding go to the largest remainders, in list order on a tie.
        {"rounding", {still(1), still(1), still(1)}, 4.04, {34, 34, 33}},
    };
    for (const Case& c : cases) {
        const TimingPlan plan = planTiming(c.slides, TimingMode::FitToMusic, music(c.musicSeconds));
        expectSoundPlan(c.slides, music(c.musicSeconds), plan, c.name);
        EXPECT_EQ(plan.frames, c.frames) << c.name;
    }
}

TEST(TimingPlan, FitRefusesWhatCannotEndWithTheMusic)
{
    // Two stills at 1 s, a 1 s transition and a 3 s clip need at least 6 s.
    const std::vector<PlanSlide> slides{still(5), clip(75, 25), still(5)};
    const TimingPlan tooShort = planTiming(slides, TimingMode::FitToMusic, music(5.9));
    EXPECT_EQ(tooShort.status, TimingPlan::Status::MusicTooShort);
    EXPECT_EQ(tooShort.shortestFrames, 150);
    EXPECT_EQ(tooShort.musicFrames, 148);
    EXPECT_TRUE(planTiming(slides, TimingMode::FitToMusic, music(6)).planned());

    // Clips alone cannot be scaled: only a show already within one frame of the music fits.
    const std::vector<PlanSlide> clips{clip(100), clip(50, 12)};
    EXPECT_EQ(planTiming(clips, TimingMode::FitToMusic, music(10)).status,
              TimingPlan::Status::NothingToFit);
    EXPECT_TRUE(planTiming(clips, TimingMode::OnTheBeat, music(6.52)).planned());
    EXPECT_FALSE(planTiming({}, TimingMode::FitToMusic, music(3)).planned());
}

TEST(TimingPlan, OnTheBeatPutsEveryChangeOnABeatCloseToItsFittedPlace)
{
    // Cuts and transitions of even and odd frame counts, 120 BPM; fitting alone lands
    // between beats.
    const std::vector<PlanSlide> slides{still(3, 25), still(4),     still(2, 12),
                                        still(5, 25), still(3, 31), still(4)};
    const MusicPass pass = music(29.3, 0.5);
    const TimingPlan fitted = planTiming(slides, TimingMode::FitToMusic, pass);
    const TimingPlan plan = planTiming(slides, TimingMode::OnTheBeat, pass);
    expectSoundPlan(slides, pass, plan, "120 BPM");
    EXPECT_EQ(plan.changesOnBeat, plan.changes);
    EXPECT_LT(fitted.changesOnBeat, fitted.changes);
    // No still moves more than half a beat's worth from its fitted time, per change.
    for (std::size_t i = 0; i < slides.size(); ++i)
        EXPECT_LE(std::abs(plan.frames[i] - fitted.frames[i]), 26) << i;
}

TEST(TimingPlan, OnTheBeatKeepsClipsAndFallsBackToFitting)
{
    // The change out of a clip follows from the change into it (2.24 s later, between
    // beats): one of the two can be on the beat, and the plan finds which.
    const std::vector<PlanSlide> slides{still(3), clip(44, 12), still(3, 12), still(3)};
    const MusicPass pass = music(13, 0.5);
    const TimingPlan plan = planTiming(slides, TimingMode::OnTheBeat, pass);
    expectSoundPlan(slides, pass, plan, "clip");
    EXPECT_EQ(plan.changesOnBeat, plan.changes - 1);

    // Without beats the plan is the fitted one.
    const MusicPass silent = music(13);
    EXPECT_EQ(planTiming(slides, TimingMode::OnTheBeat, silent).frames,
              planTiming(slides, TimingMode::FitToMusic, silent).frames);
}

TEST(TimingPlan, RandomShowsKeepEveryRule)
{
    std::mt19937 random(21);
    for (int round = 0; round < 60; ++round) {
        std::vector<PlanSlide> slides;
        const int count = std::uniform_int_distribution(1, 12)(random);
        for (int i = 0; i < count; ++i) {
            const int transition = std::array{0, 12, 19, 25, 31}[random() % 5];
            if (random() % 5 == 0)
                slides.push_back(clip(std::uniform_int_distribution(13, 200)(random), transition));
            else
                slides.push_back(still(std::uniform_int_distribution(1, 10)(random), transition));
        }
        const TimingPlan asSet = planTiming(slides, TimingMode::AsSet, {});
        // Music from a little longer than the shortest show to twice the show's set length.
        const double seconds = std::uniform_real_distribution(
            asSet.shortestFrames / 25.0 + 0.1, 2.0 * asSet.totalFrames / 25.0 + 1)(random);
        const double period = std::uniform_real_distribution(0.35, 1.2)(random);
        MusicPass pass =
            music(seconds, period, std::uniform_real_distribution(0.0, period)(random));
        for (double& beat : pass.beats) // a tracker's few milliseconds of wander
            beat = std::max(0.0, beat + std::uniform_real_distribution(-0.004, 0.004)(random));
        for (const TimingMode mode : {TimingMode::FitToMusic, TimingMode::OnTheBeat}) {
            const TimingPlan plan = planTiming(slides, mode, pass);
            if (plan.status == TimingPlan::Status::NothingToFit)
                continue;
            expectSoundPlan(slides, pass, plan,
                            "round " + std::to_string(round) + " mode " +
                                std::to_string(int(mode)));
        }
    }
}
