// Whole renders with the real tools: the sound of a show lasts exactly as long as its
// picture, whatever mix of pictures, clips and music it has, and the music's fade-out ends
// with the video.
#include "exportfixtures.h"

#include "render/export/renderjob.h"


#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace vistarel;
using namespace vistarel::render;
using namespace vistarel::exporttest;

namespace {

constexpr double kFrame = 0.04;
constexpr int kRate = 8000;

// The first audio stream decoded as mono 32-bit float samples at kRate.
std::vector<float> decodedSound(const QString& video)
{
    const QByteArray bytes = decodedBytes(video, {u"-map"_qs, u"0:a:0"_qs, u"-ac"_qs, u"1"_qs,
                                                  u"-ar"_qs, QString::number(kRate), u"-f"_qs,
                                                  u"f32le"_qs, u"-"_qs});
    std::vector<float> samples(std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

// The root mean square of the samples between two times in seconds.
double rms(const std::vector<float>& samples, double from, double to)
{
    const auto first = std::size_t(std::max(0.0, from) * kRate);
    const auto last = std::min(samples.size(), std::size_t(to * kRate));
    if (last <= first)
        return 0;
    double sum = 0;
    for (std::size_t i = first; i < last; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(last - first));
}

struct Show
{
    const char* name;
    bool withClip;           // picture, clip with its own sound (mode 2), picture
    QList<double> music;     // lengths of the music files in seconds
    bool repeat;
    bool musicAtTheEnd; // the music still plays 3 s before the end
};

} // namespace

TEST(SoundLength, SoundLastsAsLongAsThePicture)
{
    const Show shows[] = {
        {"pictures, music shorter, no repeat", false, {2.5}, false, false},
        {"pictures, music longer", false, {30}, false, true},
        {"pictures, two files, repeated", false, {1.5, 1.0}, true, true},
        {"clip, no music", true, {}, false, false},
        {"clip, music shorter, repeated", true, {2.0}, true, true},
        {"clip, two files shorter, no repeat", true, {1.5, 1.0}, false, false},
        {"clip, music longer", true, {30}, false, true},
    };
    for (const Show& show : shows) {
        ExportFixture f;
        f.add(f.picture(u"a.jpg"_qs, 320, 240, Qt::red), slideRecord(1, 0, 2)); // 3 s
        if (show.withClip)
            f.add(f.clip(u"c.mp4"_qs, 2, true), slideRecord(1, 0, 0, 2));
        f.add(f.picture(u"b.jpg"_qs, 240, 320, Qt::blue), slideRecord(1, 0, 3)); // 4 s
        RenderJobSettings settings;
        settings.outputFile = f.base.path() + u"/show.mp4"_qs;
        settings.widthText = u"160"_qs;
        settings.heightText = u"90"_qs;
        settings.repeatMusic = show.repeat;
        settings.withMusic = !show.music.isEmpty();
        for (int i = 0; i < show.music.size(); ++i)
            settings.musicFiles << f.music(QStringLiteral("m%1.mp3").arg(i), show.music[i]);
        RenderJobHooks hooks;
        hooks.openVideo = false;

        const RenderJobResult result = runRenderJob(*f.host, f.slides, settings, hooks);
        ASSERT_EQ(result.outcome, RenderOutcome::Succeeded) << show.name;
        const ProbedVideo video = probeVideo(result.outputFile);
        const double pictureSeconds = video.frames * kFrame;
        EXPECT_NEAR(pictureSeconds, result.frames * kFrame, 1e-9) << show.name;
        const std::vector<float> sound = decodedSound(result.outputFile);
        const double soundSeconds = double(sound.size()) / kRate;
        EXPECT_NEAR(soundSeconds, pictureSeconds, kFrame) << show.name;
        if (show.musicAtTheEnd) {
            EXPECT_GT(rms(sound, pictureSeconds - 3.2, pictureSeconds - 3.0), 0.05) << show.name;
        }
    }
}

TEST(SoundLength, FadeOutEndsWithTheVideo)
{
    ExportFixture f;
    f.add(f.picture(u"a.jpg"_qs, 320, 240, Qt::red), slideRecord(1, 0, 5)); // 6 s
    RenderJobSettings settings;
    settings.outputFile = f.base.path() + u"/fade.mp4"_qs;
    settings.widthText = u"160"_qs;
    settings.heightText = u"90"_qs;
    settings.withMusic = true;
    settings.musicFiles = {f.music(u"long.mp3"_qs, 30)};
    RenderJobHooks hooks;
    hooks.openVideo = false;
    const RenderJobResult result = runRenderJob(*f.host, f.slides, settings, hooks);
    ASSERT_EQ(result.outcome, RenderOutcome::Succeeded);

    const std::vector<float> sound = decodedSound(result.outputFile);
    const double end = result.frames * kFrame;
    const double full = rms(sound, end - 4.0, end - 3.2);
    ASSERT_GT(full, 0.05);
    // A linear fade over the last 3 s: half level 1.5 s before the end, silence at it.
    EXPECT_NEAR(rms(sound, end - 1.6, end - 1.4) / full, 0.5, 0.1);
    EXPECT_LT(rms(sound, end - 0.08, end) / full, 0.05);
}
