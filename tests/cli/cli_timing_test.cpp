// vistarel-cli and the music timing: render --timing, info --json's start times, beats.
#include "project/projectfile.h"
#include "project/slidelist.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistarel;

namespace {

// Finds a program next to the test binary, so vistarel-cli, ffmpeg and ffprobe are expected in the
// test's own folder.
QString binPath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

struct Cli
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

struct TimingSetup : ::testing::Test
{
    QTemporaryDir dir;

    // Points app data, configuration and the runtime folder into the temporary folder, so runs
    // neither read nor change the user's settings. LANG is fixed so that text output does not
    // depend on the locale. The wait of up to 120 s leaves room for a render.
    Cli run(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VISTAREL_APPDATA"_qs, dir.filePath(u"app data"_qs));
        environment.insert(u"XDG_CONFIG_HOME"_qs, dir.filePath(u"config"_qs));
        environment.insert(u"XDG_RUNTIME_DIR"_qs, dir.path());
        environment.insert(u"LANG"_qs, u"C.UTF-8"_qs);
        process.setProcessEnvironment(environment);
        process.start(binPath(u"vistarel-cli"_qs), args);
        process.waitForFinished(120000);
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

    // Three pictures of 1 s with 0.5 s dissolves (at least 4.44 s), and 6 s of music.
    QString show(bool withMusic)
    {
        const QString music = dir.filePath(u"tune.mp3"_qs);
        // ffmpeg writes 6 s of sine tone; -y lets a second call overwrite the file, and the exit
        // status is not checked.
        QProcess::execute(binPath(u"ffmpeg"_qs), {u"-v"_qs, u"error"_qs, u"-y"_qs, u"-f"_qs,
                                                  u"lavfi"_qs, u"-i"_qs, u"sine=d=6"_qs, music});
        project::SlideList slides;
        for (int i = 0; i < 3; ++i) {
            const QString file = dir.filePath(QStringLiteral("p%1.png").arg(i));
            // Black, white, black 64x36 pictures, so neighbouring slides differ.
            QImage image(64, 36, QImage::Format_RGB888);
            image.fill(i % 2 ? Qt::white : Qt::black);
            image.save(file);
            auto record = std::make_unique<project::TMyImageInfo>();
            record->Transition = 1;
            record->TransitionDuration = 0;
            record->Duration = 0;
            // setSettings takes the record for the index that appendFile returns.
            slides.setSettings(slides.appendFile(file), std::move(record));
        }
        project::OutputSettings output;
        output.ResolutionIndex = 7;
        // The output size matches the pictures and keeps the render small.
        output.ResolutionX = u"64"_qs;
        output.ResolutionY = u"36"_qs;
        // The music file list is the same either way and only the index changes. show(false) has
        // to give a project the CLI treats as having no music, as the refusal test checks.
        output.MusicIndex = withMusic ? 0 : 1;
        output.MusicFiles = {music};
        output.OutputFile = dir.filePath(u"show.mp4"_qs);
        const QString path = dir.filePath(u"show.vrj"_qs);
        EXPECT_TRUE(project::saveProjectFile(path, project::buildProjectFile(slides, output)).ok);
        return path;
    }
};

double videoSeconds(const QString& file)
{
    QProcess ffprobe;
    ffprobe.start(binPath(u"ffprobe"_qs), {u"-v"_qs, u"error"_qs, u"-show_entries"_qs,
                                           u"format=duration"_qs, u"-of"_qs, u"json"_qs, file});
    ffprobe.waitForFinished();
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput())
        .object()[u"format"_qs][u"duration"_qs]
        .toString()
        .toDouble();
}

} // namespace

TEST_F(TimingSetup, RenderAndInfoFollowTheTimingOption)
{
    const QString project = show(true);
    // As set the show lasts 4.44 s; fitted it lasts as long as the music.
    const Cli info = run({u"info"_qs, u"--json"_qs, u"--timing"_qs, u"fit"_qs, project});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    const QJsonObject root = QJsonDocument::fromJson(info.out).object();
    EXPECT_EQ(root[u"timing"_qs][u"mode"_qs].toString(), u"fit"_qs);
    // Fitted to the music, the show lasts the tune's 6 s within 20 ms.
    EXPECT_NEAR(root[u"timing"_qs][u"showSeconds"_qs].toDouble(), 6.0, 0.02);
    const QJsonArray slides = root[u"slides"_qs].toArray();
    ASSERT_EQ(slides.size(), 3);
    EXPECT_EQ(slides[0][u"start"_qs].toDouble(), 0.0);
    EXPECT_GT(slides[2][u"start"_qs].toDouble(), slides[1][u"start"_qs].toDouble());
    // In fit mode, the change of slide 1 falls 0.24 s after its start.
    EXPECT_NEAR(slides[1][u"change"_qs].toDouble() - slides[1][u"start"_qs].toDouble(), 0.24, 1e-9);
    const Cli asSet = run({u"info"_qs, u"--json"_qs, project});
    EXPECT_NEAR(QJsonDocument::fromJson(asSet.out)[u"timing"_qs][u"showSeconds"_qs].toDouble(),
                4.44, 1e-9);

    // The rendered video has to last as long as the music, within 40 ms.
    const Cli render = run({u"render"_qs, project, u"--timing"_qs, u"fit"_qs, u"--quiet"_qs});
    ASSERT_EQ(render.exitCode, 0) << render.err.constData();
    EXPECT_NEAR(videoSeconds(dir.filePath(u"show.mp4"_qs)), 6.0, 0.04);

    // An unknown timing value is a usage error whose message names the option and the as-set
    // value.
    const Cli bad = run({u"render"_qs, project, u"--timing"_qs, u"sometimes"_qs});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("--timing")) << bad.err.constData();
    EXPECT_TRUE(bad.err.contains("as-set")) << bad.err.constData();
}

TEST_F(TimingSetup, TimingWithoutMusicIsRefusedAndBeatsArePrinted)
{
    const QString project = show(false);
    // beat timing on a project without music is refused as a usage error.
    const Cli refused = run({u"render"_qs, project, u"--timing"_qs, u"beat"_qs});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("no music")) << refused.err.constData();

    const Cli beats = run({u"beats"_qs, u"--json"_qs, dir.filePath(u"tune.mp3"_qs)});
    ASSERT_EQ(beats.exitCode, 0) << beats.err.constData();
    const QJsonObject root = QJsonDocument::fromJson(beats.out).object();
    EXPECT_NEAR(root[u"seconds"_qs].toDouble(), 6.0, 0.001);
    // Only the type of beats is checked, while the length has to match the 6 s tone.
    EXPECT_TRUE(root[u"beats"_qs].isArray());
    const Cli text = run({u"beats"_qs, dir.filePath(u"tune.mp3"_qs)});
    // The text form starts with the length as minutes, seconds and hundredths, then the exact
    // seconds, then the tempo.
    EXPECT_TRUE(text.out.startsWith("Length: 0:06.00 (6.000 s)\nTempo:")) << text.out.constData();

    // An unreadable music file exits with 1 and the message names the file.
    const Cli missing = run({u"beats"_qs, dir.filePath(u"none.mp3"_qs)});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("none.mp3"));
}
