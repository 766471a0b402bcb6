/*
 * Tests the render job's whole run against a fixture host: the settings checks and frame-size
 * parsing first, then runRenderJob through refusal, success, failure and cancellation. A
 * JobProbe's hooks record each stage the job reports and each job-file write. The fixture host
 * records dialogs, opened videos, event pumps and the cancel flag, so each test reads afterwards
 * what happened. Tests steer a running job through the host's onPump and onDialog callbacks, which
 * run inside the job, and then check which export files are left in the work folder.
 */
#include "exportfixtures.h"

#include "render/export/renderjob.h"
#include "render/export/workfolder.h"
#include "tests/common/writelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <sys/mount.h>
#include <unistd.h>

using namespace vistarel;
using namespace vistarel::render;
using namespace vistarel::exporttest;

namespace {

// Builds settings with a valid 160 by 90 frame size, so a test changes only the field under test.
RenderJobSettings settingsFor(const QString& output)
{
    RenderJobSettings settings;
    settings.outputFile = output;
    settings.widthText = u"160"_qs;
    settings.heightText = u"90"_qs;
    return settings;
}

// Records the stages and whether the work folder held export files at the job-file write.
struct JobProbe
{
    QList<RenderStage> stages;
    QStringList jobFiles;
    // The returned hooks append to this probe's lists, so the probe must outlive any job run with
    // them. openVideo is passed through so a test can keep the finished video from being opened.
    RenderJobHooks hooks(bool openVideo = true)
    {
        RenderJobHooks h;
        h.stageChanged = [this](RenderStage stage) { stages << stage; };
        h.writeJobFile = [this](const QString& file) { jobFiles << file; };
        h.openVideo = openVideo;
        return h;
    }
};

// Counts only files whose names match these patterns, so the log and the lock are ignored and an
// empty list means the export's own files were removed.
QStringList exportFiles(const QString& work)
{
    return QDir(work).entryList({u"frame_*"_qs, u"seg_*"_qs, u"run_*"_qs, u"clip*"_qs,
                                 u"segments.txt"_qs, u"frames.txt"_qs},
                                QDir::Files);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", so a comparison can tell a missing file
    // from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const QList<RenderStage> kFailedStages = {RenderStage::Started, RenderStage::Exporting,
                                          RenderStage::Failed};

} // namespace

TEST(RenderJob, Checks)
{
    // Any path containing "missing" counts as absent, which lets the music check run without real
    // files.
    const auto exists = [](const QString& file) { return !file.contains(u"missing"_qs); };
    struct Case
    {
        const char* name;
        std::function<void(RenderJobSettings&)> change;
        std::optional<MessageTriple> expected;
    };
    // Each case starts from settingsFor("a.mp4") and changes one thing; nullopt means the settings
    // pass, and otherwise the check must return exactly the given message triple.
    const Case cases[] = {
        {"a letter and the extension pass", [](RenderJobSettings&) {}, std::nullopt},
        {"the extension alone does not",
         [](RenderJobSettings& s) { s.outputFile = u".mp4"_qs; }, MessageTriple{47, 48, 49}},
        {"job file wanted without a name",
         [](RenderJobSettings& s) {
             s.saveJobFile = true;
             s.jobFile = u"a.vr"_qs;
         },
         MessageTriple{50, 51, 52}},
        {"job file not wanted",
         [](RenderJobSettings& s) { s.jobFile = u""_qs; }, std::nullopt},
        {"a missing music file",
         [](RenderJobSettings& s) {
             s.withMusic = true;
             s.musicFiles = {u"/m/a.mp3"_qs, u"/m/missing.mp3"_qs};
         },
         MessageTriple{53, 54, 55}},
        {"missing music is not looked at without music",
         [](RenderJobSettings& s) { s.musicFiles = {u"/m/missing.mp3"_qs}; }, std::nullopt},
        {"the output name is checked first",
         [](RenderJobSettings& s) {
             // Both the output name and the width are bad here, and the output name's triple is
             // expected, so that check runs before the frame-size check.
             s.outputFile = u"a.mp"_qs;
             s.widthText = u""_qs;
         },
         MessageTriple{47, 48, 49}},
        {"an odd width", [](RenderJobSettings& s) { s.widthText = u"161"_qs; },
         kBadFrameSizeMessages},
    };
    for (const Case& c : cases) {
        RenderJobSettings settings = settingsFor(u"a.mp4"_qs);
        c.change(settings);
        EXPECT_EQ(checkRenderSettings(settings, exists), c.expected) << c.name;
    }
}

TEST(RenderJob, FrameSizes)
{
    // Refused: an empty side, zero, an odd side (1921, 1079), a side over the limit (8194, though
    // even), a negative, non-digits and an eleven-digit number.
    const std::pair<QString, QString> refused[] = {
        {u""_qs, u"1080"_qs},  {u"1920"_qs, u""_qs},     {u"0"_qs, u"1080"_qs},
        {u"1921"_qs, u"1080"_qs}, {u"1920"_qs, u"1079"_qs}, {u"8194"_qs, u"1080"_qs},
        {u"-2"_qs, u"2"_qs},   {u"19a0"_qs, u"1080"_qs}, {u"99999999999"_qs, u"2"_qs},
    };
    for (const auto& [w, h] : refused)
        EXPECT_EQ(parseFrameSize(w, h), std::nullopt) << qPrintable(w + u'x' + h);
    EXPECT_EQ(parseFrameSize(u"1920"_qs, u"1080"_qs), QSize(1920, 1080));
    // Surrounding spaces and a leading zero are accepted. 8192 passes while 8194 fails, so the
    // upper limit sits between them.
    EXPECT_EQ(parseFrameSize(u" 0720 "_qs, u"2"_qs), QSize(720, 2));
    EXPECT_EQ(parseFrameSize(u"8192"_qs, u"8192"_qs), QSize(8192, 8192));
}

TEST(RenderJob, StageTexts)
{
    // Only Started maps to 0, and both finished outcomes share one button text while Encoding has
    // its own.
    EXPECT_EQ(stageStateMessage(RenderStage::Started), 0);
    EXPECT_EQ(stageStateMessage(RenderStage::Exporting), 57);
    EXPECT_EQ(stageStateMessage(RenderStage::Encoding), 58);
    EXPECT_EQ(stageStateMessage(RenderStage::Failed), 59);
    EXPECT_EQ(stageStateMessage(RenderStage::Succeeded), 60);
    EXPECT_EQ(stageButtonMessage(RenderStage::Encoding), 56);
    EXPECT_EQ(stageButtonMessage(RenderStage::Succeeded), 11);
    EXPECT_EQ(stageButtonMessage(RenderStage::Failed), 11);
}

TEST(RenderJob, RefusedJobsStartNothing)
{
    ExportFixture f;
    f.add(f.picture(u"a.jpg"_qs, 64, 48, Qt::red));
    JobProbe probe;
    RenderJobSettings settings = settingsFor(u".mp4"_qs);
    settings.saveJobFile = true;
    // A job file is asked for, yet the refused job must not write one.
    settings.jobFile = f.base.path() + u"/job.vrj"_qs;
    // The output name ".mp4" is only the extension, so the settings check refuses it and its
    // triple is shown as a single dialog.
    EXPECT_EQ(runRenderJob(*f.host, f.slides, settings, probe.hooks()).outcome,
              RenderOutcome::Refused);
    EXPECT_EQ(f.host->shownDialogs, QStringList{u"M47 | M48 | M49"_qs});

    // Another job holds the work folder.
    settings.outputFile = f.base.path() + u"/v.mp4"_qs;
    // Holding the work folder's lock here makes the next job find it taken; it is released when
    // other leaves scope.
    RenderLock other(f.work);
    ASSERT_TRUE(other.acquire());
    EXPECT_EQ(runRenderJob(*f.host, f.slides, settings, probe.hooks()).outcome,
              RenderOutcome::Refused);
    EXPECT_EQ(f.host->shownDialogs.last(), u"M103 | M104 | M105"_qs);
    // The probe is shared by both runs, so these checks cover both refusals: neither reported a
    // stage, neither wrote a job file, and no events were pumped.
    EXPECT_TRUE(probe.stages.isEmpty());
    EXPECT_TRUE(probe.jobFiles.isEmpty());
    EXPECT_EQ(f.host->pumps, 0);
}

TEST(RenderJob, RendersOpensAndCleansUp)
{
    ExportFixture f;
    f.add(f.picture(u"a.jpg"_qs, 320, 240, Qt::red), slideRecord(0, 0, 0));
    f.add(f.clip(u"c.mp4"_qs, 1, true), slideRecord(1, 0, 0, 2));
    JobProbe probe;
    // The output path has a space, single quotes and two folders that do not exist yet; the job's
    // success shows it creates them and passes the name through intact.
    RenderJobSettings settings = settingsFor(f.base.path() + u"/new 'folder'/sub/show.mp4"_qs);
    settings.withMusic = true;
    settings.musicFiles = {f.music(u"m.mp3"_qs, 1)};
    settings.repeatMusic = true;
    // A stale cancel flag must not stop a new job, so the job has to clear it before running.
    f.host->ActionCanceled = true; // left over from an earlier cancelled job

    const RenderJobResult result = runRenderJob(*f.host, f.slides, settings, probe.hooks());
    EXPECT_EQ(result.outcome, RenderOutcome::Succeeded);
    EXPECT_EQ(result.outputFile, settings.outputFile);
    EXPECT_EQ(result.frames, 25 + 12 + 25);
    EXPECT_EQ(probe.stages, (QList<RenderStage>{RenderStage::Started, RenderStage::Exporting,
                                                RenderStage::Encoding, RenderStage::Succeeded}));
    EXPECT_EQ(f.host->opened, QStringList{settings.outputFile});
    EXPECT_EQ(f.host->progress(), 100);
    EXPECT_TRUE(f.host->shownDialogs.isEmpty()) << qPrintable(f.host->shownDialogs.join(u'\n'));
    // After success the export files are gone, while render.log stays in the work folder.
    EXPECT_EQ(exportFiles(f.work), QStringList());
    EXPECT_TRUE(QFile::exists(f.workFile(u"render.log"_qs)));

    const ProbedVideo video = probeVideo(settings.outputFile);
    EXPECT_EQ(video.frames, result.frames);
    EXPECT_EQ(video.audioStreams, 1);
    EXPECT_EQ(video.size, QSize(160, 90));

    // The lock is free again: a second job runs, and keeps its work files when asked.
    RenderJobHooks keep = probe.hooks(false);
    keep.keepWorkFiles = true;
    EXPECT_EQ(runRenderJob(*f.host, f.slides, settings, keep).outcome, RenderOutcome::Succeeded);
    EXPECT_FALSE(exportFiles(f.work).isEmpty());
    EXPECT_EQ(f.host->opened.size(), 1);
}

TEST(RenderJob, FailureBeforeTheEncodeKeepsAnOlderVideo)
{
    ExportFixture f;
    f.add(f.picture(u"a.jpg"_qs, 64, 48, Qt::red));
    f.add(f.brokenClip(u"broken.mov"_qs));
    const QString output = f.base.path() + u"/old.mp4"_qs;
    // These 14 bytes must survive a failure that comes before the encode.
    writeFile(output, "an older video");
    JobProbe probe;
    RenderJobSettings settings = settingsFor(output);
    settings.saveJobFile = true;
    settings.jobFile = f.base.path() + u"/job.vrj"_qs;

    EXPECT_EQ(runRenderJob(*f.host, f.slides, settings, probe.hooks()).outcome,
              RenderOutcome::Failed);
    // The job file is written first, also when the render then fails.
    EXPECT_EQ(probe.jobFiles, QStringList{settings.jobFile});
    // The failure is reported straight after Exporting, with no Encoding stage.
    EXPECT_EQ(probe.stages, kFailedStages);
    EXPECT_EQ(readFile(output), QByteArray("an older video"));
    EXPECT_TRUE(f.host->opened.isEmpty());
    // Export files are removed on failure too.
    EXPECT_EQ(exportFiles(f.work), QStringList());
}

TEST(RenderJob, CancelDuringTheExportSkipsTheEncode)
{
    ExportFixture f;
    for (int i = 0; i < 3; ++i)
        f.add(f.picture(QStringLiteral("p%1.jpg").arg(i), 64, 48, Qt::red));
    // Runs at each pump. After the third pump, while the log does not yet show the encoder
    // starting, it sets the cancel flag, so the cancel lands inside the export.
    f.host->onPump = [&] {
        if (!f.host->MemoLog().contains(u"Starting FFmpeg..."_qs) && f.host->pumps > 2)
            f.host->ActionCanceled = true;
    };
    JobProbe probe;
    EXPECT_EQ(runRenderJob(*f.host, f.slides, settingsFor(f.base.path() + u"/c.mp4"_qs),
                           probe.hooks())
                  .outcome,
              RenderOutcome::Failed);
    EXPECT_EQ(probe.stages, kFailedStages);
    // The encoder never started and no output file was created.
    EXPECT_FALSE(f.host->MemoLog().contains(u"Starting FFmpeg..."_qs));
    EXPECT_FALSE(QFile::exists(f.base.path() + u"/c.mp4"_qs));
    EXPECT_EQ(exportFiles(f.work), QStringList());
}

TEST(RenderJob, CancelDuringTheEncodeDeletesTheOutput)
{
    ExportFixture f;
    f.add(f.picture(u"a.jpg"_qs, 64, 48, Qt::red), slideRecord(0, 0, 16)); // 60 s
    const QString output = f.base.path() + u"/long.mp4"_qs;
    writeFile(output, "an older video");
    f.host->onPump = [&] {
        // Cancel once the encoder has begun writing the output.
        if (QFileInfo(output).size() != 14)
            f.host->ActionCanceled = true;
    };
    RenderJobSettings settings = settingsFor(output);
    settings.widthText = u"640"_qs;
    settings.heightText = u"360"_qs;
    JobProbe probe;
    EXPECT_EQ(runRenderJob(*f.host, f.slides, settings, probe.hooks()).outcome,
              RenderOutcome::Failed);
    EXPECT_EQ(probe.stages.last(), RenderStage::Failed);
    EXPECT_TRUE(probe.stages.contains(RenderStage::Encoding));
    // A cancelled encode removes the output file, and the older video with it.
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_TRUE(f.host->opened.isEmpty());
}

TEST(RenderJob, EmptySlideListFailsInTheEncode)
{
    ExportFixture f;
    JobProbe probe;
    // A show with no slides still passes the checks and the export; the failure comes from the
    // encoder, not from a cancel, and is shown as a single dialog.
    EXPECT_EQ(runRenderJob(*f.host, f.slides, settingsFor(f.base.path() + u"/e.mp4"_qs),
                           probe.hooks())
                  .outcome,
              RenderOutcome::Failed);
    EXPECT_FALSE(f.host->ActionCanceled);
    EXPECT_EQ(probe.stages.last(), RenderStage::Failed);
    EXPECT_TRUE(probe.stages.contains(RenderStage::Encoding));
    ASSERT_EQ(f.host->shownDialogs.size(), 1);
    EXPECT_TRUE(f.host->shownDialogs[0].startsWith(u"M37 | "_qs));
}

TEST(RenderJob, AnEncodeFailureIsShownOnceTheWorkFilesAreGone)
{
    ExportFixture f;
    f.add(f.picture(u"a.jpg"_qs, 64, 48, Qt::red), slideRecord(0, 0, 0));
    // No muxer has this extension: the final encode fails.
    const QString output = f.base.path() + u"/show.unknown"_qs;
    QStringList leftAtTheDialog;
    // Runs when the job shows its dialog. It captures the export files, the output and the lock
    // that still exist at that moment; an empty list shows that all were removed before the
    // failure was shown.
    f.host->onDialog = [&] {
        leftAtTheDialog = exportFiles(f.work);
        for (const QString& file : {output, f.workFile(u"render.lock"_qs)}) {
            if (QFile::exists(file))
                leftAtTheDialog << file;
        }
    };
    JobProbe probe;
    EXPECT_EQ(runRenderJob(*f.host, f.slides, settingsFor(output), probe.hooks()).outcome,
              RenderOutcome::Failed);
    ASSERT_EQ(f.host->shownDialogs.size(), 1);
    EXPECT_TRUE(f.host->shownDialogs[0].startsWith(u"M37 | "_qs));
    EXPECT_EQ(leftAtTheDialog, QStringList());
    EXPECT_EQ(probe.stages.last(), RenderStage::Failed);
}

TEST(RenderJob, AnOutputThatIsOneOfTheShowsOwnFilesIsRefused)
{
    ExportFixture f;
    const QString photo = f.picture(u"photo.jpg"_qs, 64, 48, Qt::red);
    const QString clip = f.clip(u"clip.mp4"_qs, 1, true);
    const QString music = f.music(u"music.mp3"_qs, 1);
    f.add(photo);
    f.add(clip);
    const QString project = f.base.path() + u"/show.vrj"_qs;
    const QString job = f.base.path() + u"/job.vrj"_qs;
    writeFile(project, "a project");
    writeFile(job, "a job");
    const QString linkToClip = f.base.path() + u"/link.mp4"_qs;
    // A symbolic link to the clip and a hard link to the music reach the same files under other
    // paths, and both are refused, so the check goes by the file and not by how the path is
    // spelled.
    ASSERT_TRUE(QFile::link(clip, linkToClip));
    const QString hardLinkToMusic = f.base.path() + u"/same tune.mp4"_qs;
    ASSERT_EQ(::link(QFile::encodeName(music).constData(),
                     QFile::encodeName(hardLinkToMusic).constData()),
              0);

    // Each pair is an output path and the show file it resolves to; the last reaches the photo
    // through ".." and a folder name with quotes.
    const std::pair<QString, QString> cases[] = {
        {photo, photo},
        {clip, clip},
        {linkToClip, clip},
        {hardLinkToMusic, music},
        {project, project},
        {job, job},
        {f.media + u"../media 'files'/photo.jpg"_qs, photo},
    };
    for (const auto& [output, input] : cases) {
        const QByteArray before = readFile(input);
        RenderJobSettings settings = settingsFor(output);
        settings.withMusic = true;
        settings.musicFiles = {music};
        settings.projectFile = project;
        settings.saveJobFile = true;
        settings.jobFile = job;
        JobProbe probe;
        // Dialogs are cleared for each case, so each comparison sees only this run's dialog.
        f.host->shownDialogs.clear();
        EXPECT_EQ(runRenderJob(*f.host, f.slides, settings, probe.hooks()).outcome,
                  RenderOutcome::Refused)
            << qPrintable(output);
        // The dialog names the show's own file, not the output path as typed.
        EXPECT_EQ(f.host->shownDialogs,
                  QStringList{u"M111 | M112\r\n\r\n"_qs + input + u" | M113"_qs});
        EXPECT_TRUE(probe.jobFiles.isEmpty());
        // The conflicting file is left byte for byte as it was.
        EXPECT_EQ(readFile(input), before) << qPrintable(input);
    }
    // A new path in the same folder conflicts with none of the inputs.
    EXPECT_EQ(outputConflict(f.base.path() + u"/video.mp4"_qs, {photo, clip, music, project}),
              std::nullopt);
}

TEST(RenderJob, ARefusedOutputFolderStartsNothing)
{
    ExportFixture f;
    f.add(f.picture(u"a.jpg"_qs, 64, 48, Qt::red));
    const QString folder = f.base.path() + u"/read only"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    // Owner read and execute only, so a user other than root cannot create the output there.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Root writes into any folder; a read-only file system refuses root too.
    const QByteArray mountPoint = QFile::encodeName(folder);
    const bool mounted = ::geteuid() == 0 && ::mount("tmpfs", mountPoint.constData(), "tmpfs",
                                                     MS_RDONLY, "size=64k") == 0;
    // As root without a read-only mount the folder would stay writable, so the test is skipped.
    if (::geteuid() == 0 && !mounted)
        GTEST_SKIP() << "running as root where no read-only file system can be mounted";
    // Detaches the read-only mount when the test ends, also after a failed assertion.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(mountPoint.constData(), MNT_DETACH);
    });
    JobProbe probe;
    EXPECT_EQ(
        runRenderJob(*f.host, f.slides, settingsFor(folder + u"/v.mp4"_qs), probe.hooks()).outcome,
        RenderOutcome::Refused);
    // The refusal names the folder, and it comes before any stage is reported.
    EXPECT_EQ(f.host->shownDialogs,
              QStringList{u"M117 | M118\r\n\r\n"_qs + folder + u" | M119"_qs});
    EXPECT_TRUE(probe.stages.isEmpty());
}

TEST(RenderJob, AFullWorkFolderEndsTheExportAtOnceAndSaysSo)
{
    ExportFixture f;
    for (int i = 0; i < 4; ++i)
        f.add(
            f.picture(QStringLiteral("p%1.jpg").arg(i), 160, 90, QColor::fromHsv(i * 60, 200, 200)),
            slideRecord(1, 0, 0));
    JobProbe probe;
    RenderJobHooks hooks = probe.hooks();
    hooks.keepWorkFiles = true; // to count the frames it went on to write
    RenderJobResult result;
    {
        // Room for the lock file, none for a frame (a JPEG's tables alone are larger).
        const vistarel::testing::WriteLimit fullDisk(400);
        result = runRenderJob(*f.host, f.slides, settingsFor(f.base.path() + u"/v.mp4"_qs), hooks);
    }
    // The job ends as Failed, with one dialog naming the work folder, and never reaches the
    // encode.
    EXPECT_EQ(result.outcome, RenderOutcome::Failed);
    EXPECT_EQ(f.host->shownDialogs,
              QStringList{u"M114 | M115\r\n\r\n"_qs + f.work + u" | M116"_qs});
    EXPECT_FALSE(probe.stages.contains(RenderStage::Encoding));
    // It stopped within the first slide's frames, not after the whole show (over 100).
    EXPECT_LT(QDir(f.work).entryList({u"frame_*"_qs}, QDir::Files).size(), 30);
}
