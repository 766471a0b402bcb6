// The render job's timing step: as set nothing changes; otherwise the music is analysed,
// and what cannot be fitted or read is said before anything is exported.
#include "export/exportfixtures.h"
#include "project/outputsettings.h"
#include "project/projectfile.h"
#include "render/export/renderjob.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace vistarel;
using namespace vistarel::render;
using namespace vistarel::exporttest;
using project::TimingMode;

namespace {

// This records the stages in the order the job reports them. The hook captures this, so the log
// must outlive the job call. keepWorkFiles leaves frames.txt and the cache in place for the checks
// that follow.
struct StageLog
{
    QList<RenderStage> stages;
    RenderJobHooks hooks()
    {
        RenderJobHooks h;
        h.stageChanged = [this](RenderStage stage) { stages << stage; };
        h.openVideo = false;
        h.keepWorkFiles = true;
        return h;
    }
};

// A concat list's file line; the work folder's apostrophe is escaped the concat way.
QString concatLine(QString path)
{
    // Inside single quotes, each apostrophe becomes '\'' : it closes the quote, adds an escaped
    // apostrophe and reopens the quote.
    return u"file '"_qs + path.replace(u"'"_qs, u"'\\''"_qs) + u"'"_qs;
}

QString paramsLine(const QStringList& log)
{
    // This returns what follows the first line that starts with the 9-character prefix, or an
    // empty string when no line has it.
    for (const QString& line : log) {
        if (line.startsWith(u"Params : "_qs))
            return line.mid(9);
    }
    return {};
}

} // namespace

TEST(JobTiming, AProjectWithoutTheKeyRendersExactlyAsBefore)
{
    ExportFixture f;
    const QString music = f.music(u"m.mp3"_qs, 1);
    const QString a = f.picture(u"a.jpg"_qs, 64, 36, Qt::red);
    const QString b = f.picture(u"b.jpg"_qs, 64, 36, Qt::blue);
    const QString output = f.base.path() + u"/show.mp4"_qs;
    // A project as an older version wrote it: no timing key.
    const QString text = QStringLiteral("[Settings]\nResolutionIndex=7\nResolutionX=64\n"
                                        "ResolutionY=36\nMusicIndex=0\nMusicRepeat=1\n"
                                        "MusicFile=%1\nOutputFile=%2\n[Image0]\nFilename=%3\n"
                                        "[Image1]\nFilename=%4\nDuration=1\nTransition=0\n")
                             .arg(music, output, a, b);
    // The text goes through the project reader and jobSettingsOf, so the missing key takes the
    // same path as a project loaded from disk.
    project::OutputSettings settings;
    ASSERT_EQ(project::readProjectText(text, f.slides, settings).status,
              project::LoadResult::Status::Loaded);
    StageLog log;
    const RenderJobResult result =
        runRenderJob(*f.host, f.slides, jobSettingsOf(settings), log.hooks());
    ASSERT_EQ(result.outcome, RenderOutcome::Succeeded);

    // The final command and the frames list, word for word: the stills for their set 5 s
    // and 2 s (a loaded slide has a record, so no fade-in), the music faded out over the
    // last 3 s of 7 s.
    EXPECT_EQ(paramsLine(f.host->MemoLog()).toStdString(),
              (u"-y -f concat -safe 0 -i \""_qs + f.work + u"frames.txt\"  -i \""_qs + music +
               u"\" -c:v libx264 -pix_fmt yuv420p -vf \"fps=25\" -filter_complex "
               "\"[1:a]aresample=48000, aformat=sample_fmts=fltp:channel_layouts=stereo[a1];"
               "[a1]afade=t=out:st=4.00:d=3.00,apad[aout]\" -map 0:v:0 -map [aout] "
               "-c:a aac -b:a 192k -t 7.00 -loglevel error -stats \""_qs +
               output + u'"')
                  .toStdString());
    // The last still is listed once more for 0.04 s, a single frame at 25 frames per second, after
    // its 2 s entry.
    EXPECT_EQ(
        f.lines(u"frames.txt"_qs).join(u'\n').toStdString(),
        (QStringList{concatLine(f.workFile(u"frame_00000000.jpg"_qs)), u"duration 5.00000"_qs,
                     concatLine(f.workFile(u"frame_00000001.jpg"_qs)), u"duration 2.00000"_qs,
                     concatLine(f.workFile(u"frame_00000001.jpg"_qs)), u"duration 0.04000"_qs})
            .join(u'\n')
            .toStdString());
    // There is no AnalysingMusic stage: without the key, the music is never read for timing.
    EXPECT_EQ(log.stages, (QList<RenderStage>{RenderStage::Started, RenderStage::Exporting,
                                              RenderStage::Encoding, RenderStage::Succeeded}));
    // Nothing was analysed.
    EXPECT_TRUE(QDir(f.work + u"cache"_qs).entryList({u"*.beats"_qs}).isEmpty());
}

TEST(JobTiming, FittedStillsGoToTheExportAsWholeFrames)
{
    ExportFixture f;
    // Per the fixture's records, these two stills take 1 s and 3 s, a ratio of 1 : 3.
    f.add(f.picture(u"a.jpg"_qs, 64, 36, Qt::red), slideRecord(0, 0, 0));  // 1 s
    f.add(f.picture(u"b.jpg"_qs, 64, 36, Qt::blue), slideRecord(0, 0, 2)); // 3 s
    RenderJobSettings settings;
    settings.outputFile = f.base.path() + u"/fit.mp4"_qs;
    settings.widthText = u"64"_qs;
    settings.heightText = u"36"_qs;
    settings.withMusic = true;
    settings.musicFiles = {f.music(u"m.mp3"_qs, 6.2)};
    settings.timing = TimingMode::FitToMusic;
    StageLog log;
    ASSERT_EQ(runRenderJob(*f.host, f.slides, settings, log.hooks()).outcome,
              RenderOutcome::Succeeded);
    // 6.2 s are 155 frames; as 1 : 3 they give 38.75 and 116.25 frames: 38 and 116, and
    // the frame left over goes to the larger remainder.
    const QStringList frames = f.lines(u"frames.txt"_qs);
    ASSERT_EQ(frames.size(), 6);
    // 38 frames plus the frame left over make 39, and 39 * 0.04 = 1.56 s. 116 frames * 0.04 = 4.64
    // s, and the two together use all 155 frames.
    EXPECT_EQ(frames[1].toStdString(), "duration 1.56000");
    EXPECT_EQ(frames[3].toStdString(), "duration 4.64000");
    EXPECT_EQ(log.stages, (QList<RenderStage>{RenderStage::Started, RenderStage::AnalysingMusic,
                                              RenderStage::Exporting, RenderStage::Encoding,
                                              RenderStage::Succeeded}));
    // The analysis leaves exactly one beats file in the work cache.
    EXPECT_EQ(QDir(f.work + u"cache"_qs).entryList({u"*.beats"_qs}).size(), 1);
}

TEST(JobTiming, MusicThatCannotCarryTheShowIsSaidBeforeTheExport)
{
    ExportFixture f;
    for (int i = 0; i < 4; ++i)
        f.add(f.picture(QStringLiteral("%1.jpg").arg(i), 64, 36, Qt::red), slideRecord(1, 2, 4));
    const QString notMusic = f.brokenClip(u"notes.mp3"_qs);
    struct Case
    {
        const char* name;
        QString music;
        QString dialog;
    };
    // The expected dialog is compared as whole text, and the broken file's path appears in native
    // separators.
    const Case cases[] = {
        // Four stills at 1 s and four transitions of 1 s need 8 s.
        {"too short", f.music(u"short.mp3"_qs, 7), u"M162 | M163 | M164"_qs},
        {"not music", notMusic,
         u"M166 | M167\r\n\r\n"_qs + QDir::toNativeSeparators(notMusic) + u" | M168"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.host->shownDialogs.clear();
        RenderJobSettings settings;
        settings.outputFile = f.base.path() + u"/show.mp4"_qs;
        settings.widthText = u"64"_qs;
        settings.heightText = u"36"_qs;
        settings.withMusic = true;
        settings.musicFiles = {c.music};
        settings.timing = TimingMode::OnTheBeat;
        StageLog log;
        // In both cases the job stops during analysis with a dialog: no video and not even the
        // first frame is written.
        EXPECT_EQ(runRenderJob(*f.host, f.slides, settings, log.hooks()).outcome,
                  RenderOutcome::Failed);
        EXPECT_EQ(f.host->shownDialogs, QStringList{c.dialog});
        EXPECT_EQ(log.stages, (QList<RenderStage>{RenderStage::Started, RenderStage::AnalysingMusic,
                                                  RenderStage::Failed}));
        EXPECT_FALSE(QFile::exists(settings.outputFile));
        EXPECT_FALSE(QFile::exists(f.workFile(u"frame_00000000.jpg"_qs)));
    }
}

TEST(JobTiming, ACancelDuringTheAnalysisEndsTheJobQuietly)
{
    ExportFixture f;
    f.add(f.picture(u"a.jpg"_qs, 64, 36, Qt::red));
    const QString music = f.music(u"long.mp3"_qs, 150);
    // The host cancels at the first pump after progress becomes positive, which falls during the
    // analysis of the 150 s track.
    f.host->onPump = [&f] {
        if (f.host->progress() > 0)
            f.host->requestCancel();
    };
    RenderJobSettings settings;
    settings.outputFile = f.base.path() + u"/show.mp4"_qs;
    settings.widthText = u"64"_qs;
    settings.heightText = u"36"_qs;
    settings.withMusic = true;
    settings.musicFiles = {music};
    settings.timing = TimingMode::FitToMusic;
    StageLog log;
    EXPECT_EQ(runRenderJob(*f.host, f.slides, settings, log.hooks()).outcome,
              RenderOutcome::Cancelled);
    // A cancel shows no dialog, and the last stage reported is Cancelled.
    EXPECT_TRUE(f.host->shownDialogs.isEmpty());
    EXPECT_EQ(log.stages.last(), RenderStage::Cancelled);
    // An analysis cut short leaves no beats file in the cache.
    EXPECT_TRUE(QDir(f.work + u"cache"_qs).entryList({u"*.beats"_qs}).isEmpty());
}
