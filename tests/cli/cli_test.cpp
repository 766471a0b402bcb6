/*
 * Runs vistarel-cli on project files written by the library's own buildProjectFile and
 * saveProjectFile in a temporary folder, then checks the output, the exit code and the files left
 * behind. CliFixture gives each test a fresh folder, empty media files and a project at show.vrj.
 * The tests cover info as JSON and as text, missing media, byte-exact save-as, usage errors, a
 * full disk, and demo refusing to overwrite. Across them, 0 means success, 1 a failure at run time
 * and 2 a usage error.
 */
#include "clirun.h"
#include "project/projectfile.h"
#include "project/slidelist.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>

using namespace vistarel::project;

using vistarel::cli::test::CliRun;
using vistarel::cli::test::runCli;

namespace {

struct CliFixture : ::testing::Test
{
    QTemporaryDir dir;
    // Creates an empty file under the given name, so the slide's path exists when the CLI checks
    // its media.
    QString media(const QString& name)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        return f.fileName();
    }
    // Always writes show.vrj, so a second call replaces the project written by the first.
    QString project(const SlideList& slides, const OutputSettings& out)
    {
        const QString path = dir.filePath(u"show.vrj"_qs);
        EXPECT_TRUE(saveProjectFile(path, buildProjectFile(slides, out)).ok);
        return path;
    }
};

} // namespace

TEST_F(CliFixture, InfoJsonShowsTheProjectAsLoaded)
{
    SlideList slides;
    slides.appendFile(media(u"a.jpg"_qs));
    slides.appendFile(media(u"b.MOV"_qs));
    // settingsOnDemand creates the record for slide 0; slide 1 gets none before saving. The stored
    // codes 3, 9 and 16 are expected back as iettFadeIn, 2750 ms and 60 s, a mapping the loader
    // owns and this test pins.
    TMyImageInfo& r = slides.settingsOnDemand(0);
    r.Transition = 3;
    r.TransitionDuration = 9;
    r.Duration = 16;
    r.Subtitle = u"{\\rtf1 Grüße}"_qs;
    OutputSettings out;
    out.MusicFiles = {u"/m/1.mp3"_qs};
    out.OutputFile = u"/v/x.mp4"_qs;

    const CliRun run = runCli({u"info"_qs, u"--json"_qs, project(slides, out)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(root["settings"]["musicFiles"].toArray().size(), 1);
    EXPECT_EQ(root["settings"]["outputFile"].toString(), u"/v/x.mp4"_qs);
    const QJsonArray list = root["slides"].toArray();
    ASSERT_EQ(list.size(), 2);
    const QJsonObject first = list[0].toObject();
    EXPECT_EQ(first["transitionName"].toString(), u"iettFadeIn"_qs);
    EXPECT_EQ(first["displaySeconds"].toInt(), 60);
    EXPECT_EQ(first["transitionMs"].toInt(), 2750);
    EXPECT_EQ(first["subtitle"].toString(), u"{\\rtf1 Grüße}"_qs);
    // Both slides report the same fontColor, although only slide 0 had settings before saving.
    EXPECT_EQ(first["fontColor"].toDouble(), 16777215.0);
    EXPECT_TRUE(list[1].toObject()["isVideo"].toBool());
    EXPECT_TRUE(list[1].toObject()["hasRecord"].toBool()); // loading gives every slide a record
    EXPECT_EQ(list[1].toObject()["fontColor"].toDouble(), 16777215.0);

    const CliRun readable = runCli({u"info"_qs, project(slides, out)});
    EXPECT_EQ(readable.exitCode, 0);
    EXPECT_TRUE(readable.out.contains("a.jpg"));
    EXPECT_TRUE(readable.out.contains("FadeIn"));
}

TEST_F(CliFixture, MissingMediaFailsUnlessSkipped)
{
    SlideList slides;
    slides.appendFile(media(u"a.jpg"_qs));
    // This file is never created, so the saved project refers to missing media.
    slides.appendFile(dir.filePath(u"gone.jpg"_qs));
    const QString path = project(slides, {});

    const CliRun failed = runCli({u"info"_qs, path});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains("gone.jpg"));

    // --skip-missing still names the missing file on stderr, but it drops that slide and leaves
    // one.
    const CliRun skipped = runCli({u"info"_qs, u"--skip-missing"_qs, u"--json"_qs, path});
    EXPECT_EQ(skipped.exitCode, 0);
    EXPECT_TRUE(skipped.err.contains("gone.jpg"));
    EXPECT_EQ(QJsonDocument::fromJson(skipped.out)["slides"].toArray().size(), 1);
}

TEST_F(CliFixture, SaveAsReproducesTheWritersFile)
{
    SlideList slides;
    // A space in the file name and a two-paragraph RTF subtitle have to come through load and
    // save-as unchanged, because the files are compared byte for byte.
    slides.appendFile(media(u"a b.jpg"_qs));
    slides.settingsOnDemand(0).Subtitle = u"{\\rtf1\\ansi x\\par y}"_qs;
    const QString path = project(slides, {});
    const QString copy = dir.filePath(u"copy.vrj"_qs);
    ASSERT_EQ(runCli({u"save-as"_qs, path, copy}).exitCode, 0);
    QFile a(path), b(copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(Cli, UsageErrorsHelpAndVersion)
{
    // No command, an unknown command, info without a project and save-as with one path are usage
    // errors; a project that does not exist is a run-time failure.
    EXPECT_EQ(runCli({}).exitCode, 2);
    EXPECT_EQ(runCli({u"frobnicate"_qs}).exitCode, 2);
    EXPECT_EQ(runCli({u"info"_qs}).exitCode, 2);
    EXPECT_EQ(runCli({u"save-as"_qs, u"one.vrj"_qs}).exitCode, 2);
    EXPECT_EQ(runCli({u"info"_qs, u"/no/such/project.vrj"_qs}).exitCode, 1);
    const CliRun help = runCli({u"--help"_qs});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("save-as"));
    const CliRun version = runCli({u"--version"_qs});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("vistarel-cli 1."));
    EXPECT_TRUE(version.out.endsWith('\n'));
}

TEST_F(CliFixture, AProjectPathThatIsNoFileSaysWhatItIs)
{
    const CliRun folder = runCli({u"info"_qs, dir.path()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_TRUE(folder.err.contains("folder")) << folder.err.constData();
}

TEST_F(CliFixture, SaveAsOntoAFullDiskFailsAndKeepsTheOldFile)
{
    // A tiny file system of its own, which only root may mount.
    const QString small = dir.filePath(u"small"_qs);
    QDir().mkpath(small);
    const QByteArray mountPoint = QFile::encodeName(small);
    // mount needs privileges, so without them the test is skipped rather than failed; the tmpfs
    // holds only 16 KiB.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here (not root)";
    // Detaches the mount when the test ends, including when an ASSERT returns early.
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    const QString target = small + u"/old.vrj"_qs;
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("[Settings]\r\n") > 0);
    old.close();
    QFile filler(small + u"/filler"_qs);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Writes 4 KiB blocks until a write or flush fails, which leaves the small file system full.
    while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
    }
    filler.close();

    SlideList slides;
    // Enough slides that the new project cannot fit in the space that is left.
    for (int i = 0; i < 200; ++i) // a project of some kilobytes
        slides.appendFile(media(QStringLiteral("picture %1.jpg").arg(i)));
    const CliRun run = runCli({u"save-as"_qs, project(slides, {}), target});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
    // After the failed save-as, the old target must still hold exactly its earlier bytes.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("[Settings]\r\n"));
}

TEST_F(CliFixture, DemoDoesNotOverwriteAUsersFilesUnlessForced)
{
    const QString project = dir.filePath(u"show.vrj"_qs);
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
    file.close();
    // An existing show.vrj in the output's folder blocks demo: it exits with 1, hints at --force,
    // leaves the file untouched and writes no video.
    const CliRun refused = runCli({u"demo"_qs, u"--output"_qs, dir.filePath(u"show.mp4"_qs)});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("--force")) << refused.err.constData();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("mine"));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"show.mp4"_qs)));

    // Media of the user's own in a "demo media" folder count as well.
    const QString other = dir.filePath(u"other"_qs);
    QDir().mkpath(other + u"/demo media"_qs);
    QFile photo(other + u"/demo media/01 meadow.jpg"_qs);
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly) && photo.write("photo") == 5);
    photo.close();
    // This folder has no show.vrj; the photo alone makes demo exit with 1, and the photo's bytes
    // stay as written.
    EXPECT_EQ(runCli({u"demo"_qs, u"--output"_qs, other + u"/x.mp4"_qs}).exitCode, 1);
    ASSERT_TRUE(photo.open(QIODevice::ReadOnly));
    EXPECT_EQ(photo.readAll(), QByteArray("photo"));
}
