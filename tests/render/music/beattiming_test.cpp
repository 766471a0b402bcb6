// The goals of a show timed to its music, measured on rendered videos: slide changes fall
// on the music's true beats (found from the video's frame differences, not from the plan),
// and a fitted show ends with the music.
#include "musicfixtures.h"

#include "export/exportfixtures.h"
#include "render/export/renderjob.h"


#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace vistarel;
using namespace vistarel::render;
using namespace vistarel::exporttest;
using project::TimingMode;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 36;
constexpr double kFrame = 0.04;

// The mean brightness of every frame of a video.
std::vector<double> frameBrightness(const QString& video)
{
    const QByteArray bytes =
        decodedBytes(video, {u"-f"_qs, u"rawvideo"_qs, u"-pix_fmt"_qs, u"gray"_qs, u"-"_qs});
    std::vector<double> brightness;
    for (qsizetype at = 0; at + kWidth * kHeight <= bytes.size(); at += kWidth * kHeight) {
        double sum = 0;
        for (qsizetype i = 0; i < kWidth * kHeight; ++i)
            sum += quint8(bytes[at + i]);
        brightness.push_back(sum / (kWidth * kHeight));
    }
    return brightness;
}

// The slide changes of a video of alternately dark and bright stills: every run of frames
// that differ from their predecessor is one change, taking place in its middle (a cut is a
// run of one frame; a transition of n frames changes the picture in its last n - 1).
std::vector<double> changesInVideo(const QString& video)
{
    const std::vector<double> brightness = frameBrightness(video);
    std::vector<double> changes;
    for (std::size_t i = 1; i < brightness.size(); ++i) {
        if (std::abs(brightness[i] - brightness[i - 1]) < 1)
            continue;
        std::size_t last = i;
        while (last + 1 < brightness.size() &&
               std::abs(brightness[last + 1] - brightness[last]) >= 1)
            ++last;
        changes.push_back((double(i) + double(last)) / 2 * kFrame);
        i = last;
    }
    return changes;
}

// The length of a music file as a player hears it: its decoded samples (the container's
// duration of an MP3 counts the encoder's padding too).
double decodedSeconds(const QString& music)
{
    constexpr int kRate = 8000;
    const QByteArray samples = decodedBytes(
        music, {u"-ac"_qs, u"1"_qs, u"-ar"_qs, QString::number(kRate), u"-f"_qs, u"s16le"_qs, u"-"_qs});
    return double(samples.size()) / 2 / kRate;
}

double distanceToNearest(double time, const std::vector<double>& beats)
{
    double nearest = 1e9;
    for (const double beat : beats)
        nearest = std::min(nearest, std::abs(beat - time));
    return nearest;
}

// A show of 11 stills, dark and bright in turn, with display times of 2 to 6 s and cuts as
// well as transitions of 12, 25 and 31 frames (their middles fall on whole and half frames).
void addShow(ExportFixture& f)
{
    const int durations[] = {3, 2, 4, 1, 5, 2, 3, 1, 2, 4, 3}; // list positions: 2..6 s
    const int transitions[] = {-1, 2, 0, -1, 3, 2, -1, 0, 3, -1, 2};
    for (int i = 0; i < 11; ++i) {
        const QColor colour = i % 2 ? QColor(220, 220, 220) : QColor(30, 30, 30);
        const QString name = QStringLiteral("s%1.png").arg(i);
        const bool cut = transitions[i] < 0;
        f.add(f.picture(name, kWidth, kHeight, colour),
              slideRecord(cut ? 0 : 1, cut ? 0 : transitions[i], durations[i]));
    }
}

RenderJobSettings timedJob(const QString& output, const QString& music, TimingMode timing)
{
    RenderJobSettings settings;
    settings.outputFile = output;
    settings.widthText = QString::number(kWidth);
    settings.heightText = QString::number(kHeight);
    settings.withMusic = true;
    settings.musicFiles = {music};
    settings.timing = timing;
    return settings;
}

RenderJobHooks quietHooks()
{
    RenderJobHooks hooks;
    hooks.openVideo = false;
    return hooks;
}

} // namespace

TEST(BeatTiming, SlideChangesFallOnTheTrueBeats)
{
    struct Track
    {
        const char* name;
        musictest::ClickTrack track;
    };
    const Track tracks[] = {
        {"90 BPM", {90, 32}},
        {"120 BPM", {120, 30}},
        {"128 BPM", {128, 30}},
        {"120 BPM, then 90 BPM", {120, 34, 16, 90}},
    };
    int changes = 0;
    int onBeat = 0;
    double worst = 0;
    for (const Track& t : tracks) {
        SCOPED_TRACE(t.name);
        ExportFixture f;
        addShow(f);
        const QString music = f.media + u"music.mp3"_qs;
        ASSERT_TRUE(t.track.write(music));
        const QString video = f.base.path() + u"/beat.mp4"_qs;
        const RenderJobResult result = runRenderJob(
            *f.host, f.slides, timedJob(video, music, TimingMode::OnTheBeat), quietHooks());
        ASSERT_EQ(result.outcome, RenderOutcome::Succeeded)
            << f.host->shownDialogs.join(u'\n').toStdString();

        const std::vector<double> found = changesInVideo(video);
        ASSERT_EQ(found.size(), std::size_t(f.slides.count() - 1));
        for (const double change : found) {
            const double miss = distanceToNearest(change, t.track.beats());
            worst = std::max(worst, miss);
            ++changes;
            onBeat += miss <= kFrame + 1e-6 ? 1 : 0;
            if (miss > kFrame + 1e-6)
                ADD_FAILURE() << "a change at " << change << " s misses the beat by " << miss;
        }
        // The show still ends with the music.
        EXPECT_NEAR(result.frames * kFrame, t.track.seconds, kFrame);
    }
    // The goal is 95 %; every miss above is reported on its own as well.
    EXPECT_GE(onBeat, 0.95 * changes) << onBeat << " of " << changes;
    std::printf("slide changes within one frame of a true beat: %d of %d, the farthest %.1f ms "
                "away\n",
                onBeat, changes, worst * 1000);
}

TEST(BeatTiming, AFittedShowEndsWithTheMusic)
{
    ExportFixture f;
    addShow(f);
    const QString music = f.media + u"music.mp3"_qs;
    // Shorter than the show as set: the stills shrink, the shortest are held at 1 s.
    ASSERT_TRUE((musictest::ClickTrack{100, 23.3}).write(music));
    const QString video = f.base.path() + u"/fit.mp4"_qs;
    const RenderJobResult result = runRenderJob(
        *f.host, f.slides, timedJob(video, music, TimingMode::FitToMusic), quietHooks());
    ASSERT_EQ(result.outcome, RenderOutcome::Succeeded);

    const ProbedVideo probed = probeVideo(video);
    const double musicSeconds = decodedSeconds(music);
    EXPECT_NEAR(musicSeconds, 23.3, 0.001);
    EXPECT_NEAR(probed.frames * kFrame, musicSeconds, kFrame);
    EXPECT_NEAR(probed.seconds, musicSeconds, kFrame);
    // Every slide is still there, in its set proportion: all eleven changes are seen.
    EXPECT_EQ(changesInVideo(video).size(), 10u);
}
