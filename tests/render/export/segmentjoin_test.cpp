// Shows with clips are encoded once, segment by segment, and joined by stream copy: the
// joined video must be exactly the segments one after the other, with a key frame at every
// join, timestamps without gaps or repeats, and sound as long as the picture.
#include "exportfixtures.h"

#include "render/export/renderjob.h"
#include "render/export/timeline.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

using namespace vistarel;
using namespace vistarel::render;
using namespace vistarel::exporttest;

namespace {

constexpr QSize kSize{160, 90};

struct VideoFrame
{
    double seconds = 0;
    bool key = false;
};

// The presentation times and key-frame marks of a file's video frames, in order.
QList<VideoFrame> frameTimes(const QString& file)
{
    QProcess ffprobe;
    ffprobe.start(QCoreApplication::applicationDirPath() + u"/ffprobe"_qs,
                  {u"-v"_qs, u"error"_qs, u"-select_streams"_qs, u"v:0"_qs, u"-show_entries"_qs,
                   u"frame=key_frame,pts_time"_qs, u"-of"_qs, u"csv=p=0"_qs, file});
    QList<VideoFrame> frames;
    if (!ffprobe.waitForFinished(120000) || ffprobe.exitCode() != 0)
        return frames;
    for (const QByteArray& line : ffprobe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() >= 2)
            frames.append({fields[1].toDouble(), fields[0] == "1"});
    }
    return frames;
}

double audioSeconds(const QString& file)
{
    QProcess ffprobe;
    ffprobe.start(QCoreApplication::applicationDirPath() + u"/ffprobe"_qs,
                  {u"-v"_qs, u"error"_qs, u"-select_streams"_qs, u"a:0"_qs, u"-show_entries"_qs,
                   u"stream=duration"_qs, u"-of"_qs, u"csv=p=0"_qs, file});
    ffprobe.waitForFinished(120000);
    return ffprobe.readAllStandardOutput().trimmed().toDouble();
}

// The mean difference of two frames' bytes.
double meanDifference(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size() || a.isEmpty())
        return 255;
    double sum = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        sum += std::abs(int(uchar(a[i])) - int(uchar(b[i])));
    return sum / double(a.size());
}

QByteArray pictureBytes(const QString& file)
{
    const QImage image = QImage(file).convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 3);
    return bytes;
}

// The first and last JPEG frame of a run list (the pictures its segment was made from).
std::pair<QString, QString> runEnds(const QStringList& lines)
{
    QStringList files;
    for (const QString& line : lines) {
        if (line.startsWith(u"file '"_qs))
            files << line.mid(6, line.size() - 7).replace(u"'\\''"_qs, u"'"_qs);
    }
    return files.isEmpty() ? std::pair<QString, QString>{} : std::pair{files.first(), files.last()};
}

} // namespace

TEST(SegmentJoin, JoinedVideoIsTheSegmentsFrameForFrame)
{
    struct Show
    {
        const char* name;
        QString kinds; // P a picture, C a clip with sound, S a silent clip at 30 fps
        bool music;
    };
    const Show shows[] = {
        {"one clip between pictures", u"PCP"_qs, true},
        {"a clip first", u"CP"_qs, false},
        {"a clip last", u"PS"_qs, false},
        {"two clips in a row", u"PCSP"_qs, true},
        {"three clips", u"CPSPC"_qs, false},
        {"ending in a run", u"SPP"_qs, true},
    };
    for (const Show& show : shows) {
        SCOPED_TRACE(show.name);
        ExportFixture f;
        int index = 0;
        for (const QChar kind : show.kinds) {
            const QString name = QStringLiteral("m%1").arg(index++);
            if (kind == u'P')
                f.add(f.picture(name + u".jpg"_qs, 240, 180, QColor::fromHsv(index * 50, 200, 220)),
                      slideRecord(1, 0, 0));
            else if (kind == u'C')
                f.add(f.clip(name + u".mp4"_qs, 1.5, true), slideRecord(1, 1, 0, 2));
            else // 1.3 s at 30 fps: 32.5 frames at 25, rounded to a whole number
                f.add(f.clip(name + u".mp4"_qs, 1.3, false, {200, 100}, 30), slideRecord(2, 0, 0));
        }
        RenderJobSettings settings;
        settings.outputFile = f.base.path() + u"/joined.mp4"_qs;
        settings.widthText = QString::number(kSize.width());
        settings.heightText = QString::number(kSize.height());
        settings.withMusic = show.music;
        if (show.music)
            settings.musicFiles = {f.music(u"tune.mp3"_qs, 2)};
        settings.repeatMusic = true;
        RenderJobHooks hooks;
        hooks.openVideo = false;
        hooks.keepWorkFiles = true;
        const RenderJobResult result = runRenderJob(*f.host, f.slides, settings, hooks);
        ASSERT_EQ(result.outcome, RenderOutcome::Succeeded);

        // The output, frame for frame, is the segments one after the other.
        const QList<QByteArray> joined = decodedFrames(result.outputFile, kSize);
        QList<QByteArray> segments;
        QList<int> joins;
        const QStringList segmentFiles = QDir(f.work).entryList({u"seg_*.mkv"_qs}, QDir::Files);
        ASSERT_FALSE(segmentFiles.isEmpty());
        for (const QString& segment : segmentFiles) {
            joins << int(segments.size());
            const QList<QByteArray> frames = decodedFrames(f.workFile(segment), kSize);
            ASSERT_FALSE(frames.isEmpty()) << qPrintable(segment);
            segments << frames;
        }
        EXPECT_EQ(joined.size(), result.frames);
        ASSERT_EQ(joined.size(), segments.size());
        for (qsizetype i = 0; i < joined.size(); ++i)
            ASSERT_EQ(joined[i], segments[i]) << "frame " << i;

        // Frames every 0.04 s without a gap or a repeat, a key frame at every join.
        const QList<VideoFrame> times = frameTimes(result.outputFile);
        ASSERT_EQ(times.size(), result.frames);
        for (qsizetype i = 1; i < times.size(); ++i)
            ASSERT_NEAR(times[i].seconds - times[i - 1].seconds, 0.04, 0.0015) << "frame " << i;
        for (const int join : joins)
            EXPECT_TRUE(times[join].key) << "join at frame " << join;
        EXPECT_NEAR(audioSeconds(result.outputFile), result.frames * 0.04, 0.04);

        // A picture run's segment begins and ends with the run's first and last pictures, a
        // clip's with the clip's first and last frames (the clips of the frame's size).
        QStringList clips;
        for (int i = 0; i < f.slides.count(); ++i) {
            if (show.kinds[i] != u'P')
                clips << (show.kinds[i] == u'C' ? f.slides.fileName(i) : QString());
        }
        for (int segment = 0; segment < segmentFiles.size(); ++segment) {
            const int end = segment + 1 < joins.size() ? joins[segment + 1] : int(joined.size());
            const auto [first, last] =
                runEnds(f.lines(QStringLiteral("run_%1.txt").arg(segment, 3, 10, QChar(u'0'))));
            if (!first.isEmpty()) {
                // As many frames as the run's pictures last, the first and the last at the ends
                // (the pictures next to a clip show its detailed pattern: a wider tolerance).
                const QStringList run =
                    f.lines(QStringLiteral("run_%1.txt").arg(segment, 3, 10, QChar(u'0')));
                EXPECT_EQ(end - joins[segment], framesOfSeconds(sumListDurations(run))) << segment;
                EXPECT_LT(meanDifference(joined[joins[segment]], pictureBytes(first)), 10) << segment;
                EXPECT_LT(meanDifference(joined[end - 1], pictureBytes(last)), 10) << segment;
                continue;
            }
            const QString clip = clips.isEmpty() ? QString() : clips.takeFirst();
            if (clip.isEmpty())
                continue; // a clip of another size, letterboxed
            // The test pattern changes every frame: the right frame is nearer than its neighbour.
            const QList<QByteArray> clipFrames = decodedFrames(clip, kSize);
            ASSERT_GE(clipFrames.size(), 3);
            const QByteArray& firstOut = joined[joins[segment]];
            const QByteArray& lastOut = joined[end - 1];
            EXPECT_LT(meanDifference(firstOut, clipFrames[0]), meanDifference(firstOut, clipFrames[1]));
            EXPECT_LT(meanDifference(lastOut, clipFrames.last()),
                      meanDifference(lastOut, clipFrames[clipFrames.size() - 2]));
            EXPECT_EQ(end - joins[segment], clipFrames.size()) << segment;
        }
    }
}
