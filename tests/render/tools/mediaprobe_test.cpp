/*
 * Runs the media probing, frame grabbing and thumbnail functions against the real ffprobe and
 * ffmpeg through a test host that records each command in its memo log. Each command line is
 * logged as "> tool args". A failed run adds a line starting with "Exitcode" that carries the
 * tool's complaint. Each test builds a HostInTempDir, works on fixture media or files written on
 * the spot, and checks the results together with that log: how many runs, with which arguments,
 * and whether any failed. Number parsing, locale independence, the thumbnail cache and its key
 * hashing are checked as well.
 */
#include "render/tools/fitfilter.h"
#include "render/tools/mediaprobe.h"
#include "render/tools/toolrunner.h"
#include "mediafixtures.h"
#include "testhost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>

#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

using namespace vistarel;
using tooltest::Media;
using tooltest::mediaFixture;

namespace {

// A log line counts when it contains "> ", the tool name and a space, which is the form each
// command line takes in the log.
int countRuns(const QStringList& log, const QString& tool)
{
    return static_cast<int>(log.filter(u"> "_qs + tool + u' ').size());
}

// The default tolerance of 40 per channel allows for the colour shifts that encoding and scaling
// bring.
bool near(QRgb pixel, QRgb expected, int tolerance = 40)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

} // namespace

// Only a whole number with a point passes. Surrounding whitespace such as " 12.5\r\n" is trimmed.
// Commas, thousands separators, two lines, inf, nan, overflow like 1e999, hex and empty text all
// give 0, which is therefore also the failure value.
TEST(MediaProbe, ToolNumbersUseAPointOnly)
{
    struct Case
    {
        QString text;
        double value;
    };
    const Case cases[] = {
        {u"1.000000"_qs, 1.0}, {u" 12.5\r\n"_qs, 12.5}, {u"3"_qs, 3.0}, {u".5"_qs, 0.5},
        {u"2."_qs, 2.0},       {u"-1.5"_qs, -1.5},      {u"1e2"_qs, 100.0},
        {u"N/A"_qs, 0},        {u"12,5"_qs, 0},         {u""_qs, 0},
        {u"1.0\n2.0"_qs, 0},   {u"inf"_qs, 0},          {u"nan"_qs, 0},
        {u"1e999"_qs, 0},      {u"1,000.5"_qs, 0},      {u"0x10"_qs, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::parseToolNumber(c.text), c.value) << c.text.toStdString();
}

TEST(MediaProbe, ClipsGiveDurationAndSound)
{
    struct Case
    {
        Media media;
        bool hasSound;
    };
    // The Matroska clip's video stream reports no duration: the container's counts.
    const Case cases[] = {
        {Media::ClipWithSound, true},
        {Media::SilentClip, false},
        {Media::SoundFirstClip, true},
        {Media::MatroskaClip, false},
    };
    for (const Case& c : cases) {
        const QString clip = mediaFixture(c.media);
        ASSERT_FALSE(clip.isEmpty());
        tooltest::HostInTempDir env;
        double duration = -1;
        // Both outputs start at values the probe must overwrite: -1 and the opposite of the
        // expected sound flag.
        bool hasSound = !c.hasSound;
        EXPECT_TRUE(render::ProbeVideoClip(env.host, clip, duration, hasSound)) << clip.toStdString();
        EXPECT_NEAR(duration, 1.0, 0.05) << clip.toStdString();
        EXPECT_EQ(hasSound, c.hasSound) << clip.toStdString();
        // One ffprobe run per clip, and no failed run.
        EXPECT_EQ(countRuns(env.host.MemoLog(), u"ffprobe"_qs), 1) << clip.toStdString();
        EXPECT_EQ(env.host.MemoLog().filter(u"Exitcode"_qs).size(), 0);
    }
}

TEST(MediaProbe, ArgumentTextsAsLogged)
{
    const QString clip = mediaFixture(Media::SilentClip);
    ASSERT_FALSE(clip.isEmpty());
    tooltest::HostInTempDir env;
    double duration = 0;
    bool hasSound = false;
    render::ProbeVideoClip(env.host, clip, duration, hasSound);
    // The fixture folder's name holds double quotes and a backslash: they are escaped so
    // that the tool receives the path unchanged.
    const QString quoted = u'"' + QString(clip).replace(u"\""_qs, u"\\\""_qs) + u'"';
    EXPECT_EQ(env.host.MemoLog(),
              (QStringList{u"> ffprobe -v error -show_entries stream=codec_type,duration:"
                           "format=duration -of json "_qs +
                           quoted}));

    // AppDataDir ends with a separator, as these concatenations rely on.
    const QString plain = env.host.AppDataDir() + u"plain.mp4"_qs;
    ASSERT_TRUE(QFile::copy(clip, plain));
    const QString target = env.host.AppDataDir() + u"last.png"_qs;
    env.host.clearLog();
    // With fromEnd set the grab seeks to 0.5 s before the end (-sseof -0.5). The video filter is
    // BuildFitFilter with the same size, stretch and blur, and sound is dropped with -an.
    ASSERT_TRUE(render::ExtractClipFrame(env.host, plain, target, 320, 240, false, true, true));
    EXPECT_EQ(env.host.MemoLog(),
              QStringList{u"> ffmpeg -y -sseof -0.5 -i \""_qs + plain + u"\" -an -vf \""_qs +
                          render::BuildFitFilter(320, 240, false, true) +
                          u"\" -update 1 -loglevel error \""_qs + target + u'"'});
}

TEST(MediaProbe, MediaDurationOfMusicAndOfNonMedia)
{
    const QString music = mediaFixture(Media::Music);
    ASSERT_FALSE(music.isEmpty());
    tooltest::HostInTempDir env;
    // A working probe logs exactly its command line.
    EXPECT_NEAR(render::GetMediaDurationFFProbe(env.host, music), 2.5, 0.1);
    EXPECT_EQ(env.host.MemoLog().size(), 1);

    const QString text = env.host.AppDataDir() + u"not media.mp4"_qs;
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();
    env.host.clearLog();
    EXPECT_EQ(render::GetMediaDurationFFProbe(env.host, text), 0.0);
    // "Exitcode 1: " has 12 characters, so a longer second line means the tool's own message
    // follows the prefix.
    ASSERT_GE(env.host.MemoLog().size(), 2);
    // The tool's own complaint lands in the log after the exit code.
    EXPECT_TRUE(env.host.MemoLog()[1].startsWith(u"Exitcode 1: "_qs));
    EXPECT_GT(env.host.MemoLog()[1].size(), 12);

    double duration = 5;
    bool hasSound = true;
    // On failure both outputs are reset: duration goes from 5 to 0 and hasSound from true to
    // false.
    EXPECT_FALSE(render::ProbeVideoClip(env.host, text, duration, hasSound));
    EXPECT_EQ(duration, 0.0);
    EXPECT_FALSE(hasSound);
}

TEST(MediaProbe, AudioDurationIsNotLogged)
{
    const QString music = mediaFixture(Media::Music);
    ASSERT_FALSE(music.isEmpty());
    tooltest::HostInTempDir env;
    // This variant takes the ffprobe path explicitly. A missing file or a missing tool both give
    // 0.0, and none of the three calls writes to the log.
    EXPECT_NEAR(render::GetAudioDurationFFProbe(env.host, render::GetFFProbePath(), music), 2.5, 0.1);
    EXPECT_EQ(render::GetAudioDurationFFProbe(env.host, render::GetFFProbePath(),
                                              env.host.AppDataDir() + u"missing.mp3"_qs),
              0.0);
    EXPECT_EQ(render::GetAudioDurationFFProbe(env.host, env.host.AppDataDir() + u"no ffprobe"_qs,
                                              music),
              0.0);
    EXPECT_TRUE(env.host.MemoLog().isEmpty());
}

// Scoped German number formats, for the C library where the locale is installed and
// for Qt always.
class GermanLocale
{
public:
    // Members are initialised in order, so m_previousQt takes the current Qt default before the
    // body replaces it.
    GermanLocale()
        : m_previousC(std::setlocale(LC_ALL, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // setlocale returns null when the locale is not installed. The C library then keeps its
        // previous locale and only Qt's default is German.
        m_cLocaleSet = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale()
    {
        // The destructor restores both the C locale and the Qt default, so later tests in the
        // process read numbers as before.
        std::setlocale(LC_ALL, m_previousC.c_str());
        QLocale::setDefault(m_previousQt);
    }
    bool cLocaleSet() const { return m_cLocaleSet; }

private:
    std::string m_previousC;
    QLocale m_previousQt;
    bool m_cLocaleSet = false;
};

TEST(MediaProbe, NumbersReadTheSameUnderAGermanLocale)
{
    const QString clip = mediaFixture(Media::MatroskaClip);
    const QString music = mediaFixture(Media::Music);
    ASSERT_FALSE(clip.isEmpty());
    ASSERT_FALSE(music.isEmpty());
    GermanLocale german;
    // These two checks prove the German formats are really active: Qt writes 1.5 as "1,5", and
    // strtod reads a comma as the decimal point.
    EXPECT_EQ(QLocale().toString(1.5), u"1,5"_qs);
    if (german.cLocaleSet())
        EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);
    else
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed: only Qt's locale is German";

    tooltest::HostInTempDir env;
    double duration = 0;
    bool hasSound = true;
    EXPECT_TRUE(render::ProbeVideoClip(env.host, clip, duration, hasSound));
    EXPECT_NEAR(duration, 1.0, 0.05);
    EXPECT_NEAR(render::GetAudioDurationFFProbe(env.host, render::GetFFProbePath(), music), 2.5, 0.1);
    // Under either locale, parsing stays point-only.
    EXPECT_EQ(render::parseToolNumber(u"2.5"_qs), 2.5);
    EXPECT_EQ(render::parseToolNumber(u"2,5"_qs), 0.0);
}

TEST(MediaProbe, ExtractedFramesAreFittedFirstAndLast)
{
    const QString clip = mediaFixture(Media::ClipWithSound); // red, then blue
    ASSERT_FALSE(clip.isEmpty());
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb black = qRgb(0, 0, 0);
    struct Case
    {
        bool stretch, blur, fromEnd;
        // The 160×90 clip fitted into 320×240 is scaled by 2 to 320×180, leaving 30 rows of black
        // above and below. Row 5 shows black bars unless stretching fills the frame or the blurred
        // background shows the clip's colour there. The centre is red for the first frame and blue
        // for the last.
        QRgb centre, top; // the 160×90 clip sits in a 320×240 frame: rows 0..29 are bars
    };
    const Case cases[] = {
        {false, false, false, red, black},
        {false, false, true, blue, black},
        {true, false, false, red, red},
        {false, true, false, red, red},
        {false, true, true, blue, blue},
        {true, true, true, blue, blue},
    };
    tooltest::HostInTempDir env;
    const QString target = env.host.AppDataDir() + u"frame 'a'.png"_qs;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stretch << c.blur << c.fromEnd);
        ASSERT_TRUE(render::ExtractClipFrame(env.host, clip, target, 320, 240, c.stretch, c.blur,
                                             c.fromEnd));
        const QImage frame(target);
        ASSERT_EQ(frame.size(), QSize(320, 240));
        EXPECT_TRUE(near(frame.pixel(160, 120), c.centre));
        EXPECT_TRUE(near(frame.pixel(160, 5), c.top));
    }
    EXPECT_TRUE(env.host.MemoLog().filter(u"Exitcode"_qs).isEmpty());
}

TEST(MediaProbe, AFailedGrabLeavesNoOldPicture)
{
    tooltest::HostInTempDir env;
    const QString target = env.host.AppDataDir() + u"first.png"_qs;
    // A stale picture sits at the target. A failed grab must remove it, and the log holds the
    // command and its Exitcode line.
    QImage(8, 8, QImage::Format_RGB888).save(target);
    EXPECT_FALSE(render::ExtractClipFrame(env.host, env.host.AppDataDir() + u"missing.mp4"_qs,
                                          target, 64, 48, false, false, false));
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_EQ(env.host.MemoLog().size(), 2);
    EXPECT_TRUE(env.host.MemoLog()[1].startsWith(u"Exitcode "_qs));
}

TEST(MediaProbe, ThumbnailsAreMadeOncePerClipVersion)
{
    const QString source = mediaFixture(Media::SilentClip);
    ASSERT_FALSE(source.isEmpty());
    tooltest::HostInTempDir env;
    const QString clip = env.host.AppDataDir() + u"clip 'ä'.mp4"_qs;
    ASSERT_TRUE(QFile::copy(source, clip));

    // The first call runs ffmpeg once. It leaves a 160×90 JPEG in AppDataDir/cache named by eight
    // uppercase hex digits. The second call returns the same path without a new run.
    const QString first = render::GetVideoThumbnail(env.host, clip);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QFileInfo(first).absolutePath() + u'/', env.host.AppDataDir() + u"cache/"_qs);
    EXPECT_TRUE(QFileInfo(first).fileName().contains(QRegularExpression(u"^[0-9A-F]{8}\\.jpg$"_qs)));
    EXPECT_EQ(QImage(first).size(), QSize(160, 90));
    EXPECT_EQ(render::GetVideoThumbnail(env.host, clip), first);
    EXPECT_EQ(countRuns(env.host.MemoLog(), u"ffmpeg"_qs), 1);

    // Touched on disk: a new version, a new file; the old one stays.
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // An hour-older modification time is a new version: a new file name, and a second ffmpeg run.
    ASSERT_TRUE(file.setFileTime(QFileInfo(clip).lastModified().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    file.close();
    const QString touched = render::GetVideoThumbnail(env.host, clip);
    EXPECT_FALSE(touched.isEmpty());
    EXPECT_NE(touched, first);
    EXPECT_TRUE(QFileInfo::exists(first));

    // The same file under another name is another clip.
    const QString copy = env.host.AppDataDir() + u"copy.mp4"_qs;
    ASSERT_TRUE(QFile::copy(clip, copy));
    const QString copied = render::GetVideoThumbnail(env.host, copy);
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_NE(copied, touched);
    // Three runs in all: the first version, the touched one, and the copy under another name.
    EXPECT_EQ(countRuns(env.host.MemoLog(), u"ffmpeg"_qs), 3);

    // A missing clip gives an empty path and no ffmpeg run.
    EXPECT_TRUE(render::GetVideoThumbnail(env.host, env.host.AppDataDir() + u"gone.mp4"_qs).isEmpty());
    EXPECT_EQ(countRuns(env.host.MemoLog(), u"ffmpeg"_qs), 3);
}

TEST(MediaProbe, ThumbnailsAreAtMost1280Wide)
{
    const QString clip = mediaFixture(Media::WideClip); // 2000×1126
    ASSERT_FALSE(clip.isEmpty());
    tooltest::HostInTempDir env;
    const QImage thumbnail(render::GetVideoThumbnail(env.host, clip));
    EXPECT_EQ(thumbnail.width(), 1280);
    EXPECT_EQ(thumbnail.height() % 2, 0);
    // 2000×1126 scaled to 1280 wide gives 1126 × 0.64 = 720.64 rows. The height must be even and
    // within 2 of that.
    EXPECT_NEAR(thumbnail.height(), 1126.0 * 1280 / 2000, 2);
}

TEST(MediaProbe, AFailedThumbnailRunLeavesNothingInTheCache)
{
    tooltest::HostInTempDir env;
    const QString clip = env.host.AppDataDir() + u"broken.mp4"_qs;
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    file.close();
    EXPECT_TRUE(render::GetVideoThumbnail(env.host, clip).isEmpty());
    // The failed run leaves no partial thumbnail in the cache folder.
    EXPECT_TRUE(QDir(env.host.AppDataDir() + u"cache"_qs).isEmpty());
}

TEST(MediaProbe, CacheKeysAndTheirHash)
{
    struct Case
    {
        QString key;
        QString hash;
    };
    // Each hash is eight uppercase hex digits. Per the case notes, the text is hashed by its
    // 16-bit code units, so "€" (one unit above 0xFF) and "😀" (two units) differ from byte-wise
    // input.
    const Case cases[] = {
        {u""_qs, u"811C9DC5"_qs},
        {u"a"_qs, u"E40C292C"_qs},
        {u"foobar"_qs, u"BF9CF968"_qs},
        {u"€"_qs, u"A93E2C4B"_qs},  // one 16-bit code unit above 0xFF
        {u"ä"_qs, u"610B5AF3"_qs},
        {u"😀"_qs, u"CB31C4B8"_qs}, // two code units
        {u"C:\\Videos\\clip.mp4|2024-01-02 10:11:12"_qs, u"DEAFF05C"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::HashCacheKey(c.key), c.hash) << c.key.toStdString();

    // The time in the key is exact to the millisecond and tells instants apart.
    const QDateTime time(QDate(2024, 3, 31), QTime(10, 11, 12, 345));
    const QString key = render::thumbnailCacheKey(u"/v/a.mp4"_qs, time);
    // The key is the path, a '|', then the ISO date and time with milliseconds and either Z or an
    // offset.
    EXPECT_TRUE(key.contains(QRegularExpression(
        u"^/v/a\\.mp4\\|2024-03-31T10:11:12\\.345(Z|[+-]\\d\\d:\\d\\d)$"_qs)))
        << key.toStdString();
    EXPECT_NE(render::thumbnailCacheKey(u"/v/a.mp4"_qs, time.addMSecs(1)), key);
    EXPECT_NE(render::thumbnailCacheKey(u"/v/b.mp4"_qs, time), key);
}
