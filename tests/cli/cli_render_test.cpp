// vistarel-cli render: a project rendered headless with its own settings, the options
// that override them, cancelling with a signal, and no tool left behind by a killed program.
#include "lang/languagefile.h"
#include "project/projectfile.h"
#include "project/slidelist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace vistarel;

namespace {

// Tools and the English language file are looked up next to the test binary.
QString binPath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Reads "Str<id>" from en.ini so checks match the program's own English texts; a missing id gives
// a marker text rather than an empty string, which any output would contain.
QString englishMessage(int id)
{
    return lang::LanguageFile::load(binPath(u"en.ini"_qs))
        .text(QStringLiteral("Str%1").arg(id))
        .value_or(u"<missing message>"_qs);
}

struct RenderSetup : ::testing::Test
{
    QTemporaryDir dir;
    // The name holds a blank, so every work path the program builds under it contains one.
    QString appData = dir.filePath(u"app data"_qs);

    // The folders must exist before launch points the program at them.
    void SetUp() override
    {
        QDir().mkpath(appData);
        QDir().mkpath(dir.filePath(u"config"_qs));
    }

    QString picture(const QString& name, QColor colour)
    {
        QImage image(320, 240, QImage::Format_RGB888);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QString music()
    {
        const QString path = dir.filePath(u"tune.mp3"_qs);
        // A 2-second tone from ffmpeg's lavfi sine source; the path is returned whether or not
        // ffmpeg succeeded.
        QProcess::execute(binPath(u"ffmpeg"_qs), {u"-v"_qs, u"error"_qs, u"-y"_qs, u"-f"_qs,
                                                  u"lavfi"_qs, u"-i"_qs, u"sine=d=2"_qs, path});
        return path;
    }

    // A project of pictures, each shown for `durationPosition` with a 0.5 s dissolve.
    QString project(const QStringList& pictures, const project::OutputSettings& output,
                    int durationPosition = 0, int transitionPosition = 0)
    {
        // Every call writes the same show.vrj, so a later call replaces an earlier call's project.
        project::SlideList slides;
        for (const QString& file : pictures) {
            auto record = std::make_unique<project::TMyImageInfo>();
            // Transition 1 at position 0 is the 0.5 s dissolve the duration checks count on.
            record->Transition = 1;
            record->TransitionDuration = transitionPosition;
            record->Duration = durationPosition;
            // appendFile returns the new slide's index for setSettings; the record is moved, so
            // ownership passes to the slide list.
            slides.setSettings(slides.appendFile(file), std::move(record));
        }
        const QString path = dir.filePath(u"show.vrj"_qs);
        EXPECT_TRUE(project::saveProjectFile(path, project::buildProjectFile(slides, output)).ok);
        return path;
    }

    void start(QProcess& process, const QStringList& args)
    {
        launch(process, QStringList{u"render"_qs} + args);
    }

    // Starts vistarel-cli with its settings and work folder in the test's folder.
    void launch(QProcess& process, const QStringList& args)
    {
        // Starts from the real environment so the usual variables stay usable, then moves app data
        // and configuration into the test folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VISTAREL_APPDATA"_qs, appData);
        environment.insert(u"XDG_CONFIG_HOME"_qs, dir.filePath(u"config"_qs));
        // Qt warns on standard error without one; --quiet is checked for silence.
        environment.insert(u"XDG_RUNTIME_DIR"_qs, dir.path());
        // Fixes the locale so the run does not depend on the language settings of the machine.
        environment.insert(u"LANG"_qs, u"C.UTF-8"_qs);
        environment.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
        process.setProcessEnvironment(environment);
        process.start(binPath(u"vistarel-cli"_qs), args);
        // An ASSERT returns only from launch; callers then wait on a process that never started
        // and fail there.
        ASSERT_TRUE(process.waitForStarted());
    }

    // Starts a render of show, sends the signal once the state line of stateMessage is
    // shown, and checks the exit code and that no video or work file is left.
    void expectCancelledBySignal(const QString& show, const QString& video, int stateMessage,
                                 int signal, int exitCode);

    QStringList workFiles() const
    {
        // Leftover work files are found by name pattern under app data; an empty list means the
        // program cleaned up.
        return QDir(appData).entryList({u"frame_*"_qs, u"seg_*"_qs, u"run_*"_qs,
                                        u"segments.txt"_qs, u"frames.txt"_qs},
                                       QDir::Files);
    }
};

QJsonObject probe(const QString& file)
{
    QProcess ffprobe;
    // Asks for each stream's type and size and the container duration as JSON; output that fails
    // to parse gives an empty object.
    ffprobe.start(binPath(u"ffprobe"_qs),
                  {u"-v"_qs, u"error"_qs, u"-show_entries"_qs,
                   u"stream=codec_type,width,height:format=duration"_qs, u"-of"_qs, u"json"_qs,
                   file});
    ffprobe.waitForFinished();
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

// Waits until the standard error text holds `text`; false after the timeout or an exit.
bool waitForError(QProcess& process, QByteArray& err, const QString& text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // err belongs to the caller and persists across calls, so text read before a match is kept and
    // later reads append to it.
    while (!err.contains(text.toUtf8())) {
        // Also stops once the process has ended, since no more text can arrive.
        if (timer.elapsed() > timeoutMs || process.state() != QProcess::Running)
            return false;
        // Waits at most 50 ms per pass so the timeout and exit checks run often.
        process.waitForReadyRead(50);
        err += process.readAllStandardError();
    }
    return true;
}

// The ids of the processes whose parent is `pid` and that still run (zombies count as
// ended).
QList<pid_t> runningChildren(pid_t pid)
{
    QList<pid_t> children;
    for (const QString& name : QDir(u"/proc"_qs).entryList(QDir::Dirs)) {
        bool isNumber = false;
        // Entries such as "self" are not numbers and are skipped.
        const pid_t candidate = pid_t(name.toInt(&isNumber));
        QFile stat(u"/proc/"_qs + name + u"/stat"_qs);
        if (!isNumber || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (command) state ppid ...": the command may hold blanks and parentheses.
        const QByteArray text = stat.readAll();
        // Cutting after the last ')' and its blank leaves "state ppid ...": for "42 (a) b) S 7
        // ..." fields[0] is "S" and fields[1] is "7".
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] != "Z" && fields[1].toInt() == pid)
            children << candidate;
    }
    return children;
}

// Polls every 50 ms until each pid has no stat file or is a zombie; true then, false after the
// timeout.
bool allEnded(const QList<pid_t>& pids, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        bool running = false;
        for (const pid_t pid : pids) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (stat.open(QIODevice::ReadOnly)) {
                const QByteArray text = stat.readAll();
                // A stat file that cannot be opened leaves running unchanged, so a vanished
                // process counts as ended.
                running = running || text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
            }
        }
        if (!running)
            return true;
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
}

} // namespace

void RenderSetup::expectCancelledBySignal(const QString& show, const QString& video,
                                          int stateMessage, int signal, int exitCode)
{
    QProcess cli;
    start(cli, {show});
    QByteArray err;
    // The signal is sent only once the given stage has been reported, so each case interrupts a
    // known stage.
    ASSERT_TRUE(waitForError(cli, err, englishMessage(stateMessage), 120000)) << err.constData();
    ::kill(pid_t(cli.processId()), signal);
    ASSERT_TRUE(cli.waitForFinished(60000));
    err += cli.readAllStandardError();
    // NormalExit means the program caught the signal and exited by itself; dying from the signal
    // would report a crash exit instead.
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    // The codes follow the shell rule of 128 + signal number: SIGINT 2 gives 130, SIGTERM 15 gives
    // 143, SIGHUP 1 gives 129.
    EXPECT_EQ(cli.exitCode(), exitCode);
    // A cancel is no failure: its own state line, no render-error dialog.
    EXPECT_TRUE(err.contains(englishMessage(110).toUtf8())) << err.constData();
    EXPECT_FALSE(err.contains(englishMessage(37).toUtf8())) << err.constData();
    EXPECT_FALSE(QFile::exists(video));
    // Work files are removed too, since --keep-work is not given.
    EXPECT_EQ(workFiles(), QStringList());
}

TEST_F(RenderSetup, RendersWithTheProjectsOwnSettings)
{
    project::OutputSettings output;
    output.ResolutionX = u"160"_qs;
    output.ResolutionY = u"90"_qs;
    output.MusicIndex = 0;
    output.MusicFiles = {music()};
    // The "videos" folder does not exist beforehand, so a successful render has to create it.
    output.OutputFile = dir.filePath(u"videos/show.mp4"_qs);
    const QString show = project(
        {picture(u"a.jpg"_qs, Qt::red), picture(u"b.png"_qs, Qt::blue)}, output);

    QProcess cli;
    start(cli, {show});
    ASSERT_TRUE(cli.waitForFinished(120000));
    const QByteArray err = cli.readAllStandardError();
    EXPECT_EQ(cli.exitCode(), 0) << err.constData();
    // Standard output carries only the video path; state lines go to standard error.
    EXPECT_EQ(cli.readAllStandardOutput().trimmed(), output.OutputFile.toUtf8());
    EXPECT_TRUE(err.contains(englishMessage(58).toUtf8()));
    EXPECT_TRUE(err.contains(englishMessage(60).toUtf8()));

    const QJsonObject probed = probe(output.OutputFile);
    const QJsonArray streams = probed[u"streams"_qs].toArray();
    // Two streams: video first, then the music as audio.
    ASSERT_EQ(streams.size(), 2);
    EXPECT_EQ(streams[0][u"width"_qs].toInt(), 160);
    EXPECT_EQ(streams[1][u"codec_type"_qs].toString(), u"audio"_qs);
    // Two pictures of 1 s after a 0.5 s dissolve each.
    EXPECT_NEAR(probed[u"format"_qs][u"duration"_qs].toString().toDouble(), 2.96, 0.05);
    EXPECT_EQ(workFiles(), QStringList());
}

TEST_F(RenderSetup, OptionsOverrideTheProject)
{
    project::OutputSettings output;
    output.OutputFile = dir.filePath(u"unused.mp4"_qs);
    const QString show = project({picture(u"a.jpg"_qs, Qt::red)}, output);
    const QString other = dir.filePath(u"other.mp4"_qs);

    QProcess cli;
    // --output and --size replace the project's file and size; --keep-work leaves the work files
    // in app data.
    start(cli, {show, u"--output"_qs, other, u"--size"_qs, u"96x54"_qs, u"--keep-work"_qs});
    ASSERT_TRUE(cli.waitForFinished(120000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().constData();
    EXPECT_TRUE(cli.readAllStandardOutput().contains(
        (u"work files kept in: "_qs + appData + u'/').toUtf8()));
    EXPECT_FALSE(QFile::exists(output.OutputFile));
    EXPECT_EQ(probe(other)[u"streams"_qs][0][u"height"_qs].toInt(), 54);
    // Here the work files must remain.
    EXPECT_FALSE(workFiles().isEmpty());

    // An odd size is refused before anything starts: as a usage error when given on the
    // command line, by the job when the project holds it.
    QProcess odd;
    start(odd, {show, u"--output"_qs, dir.filePath(u"odd.mp4"_qs), u"--size"_qs, u"95x54"_qs});
    ASSERT_TRUE(odd.waitForFinished(60000));
    // Exit 2 marks a usage error; the message quotes the option and the rejected value.
    EXPECT_EQ(odd.exitCode(), 2);
    EXPECT_TRUE(odd.readAllStandardError().contains("--size: '95x54'"));
    output.ResolutionX = u"95"_qs;
    // Same show.vrj path as before, now with a width of 95, so the odd size reaches the job
    // instead of the option parser.
    const QString oddShow = project({picture(u"a.jpg"_qs, Qt::red)}, output);
    QProcess oddProject;
    start(oddProject, {oddShow, u"--output"_qs, dir.filePath(u"odd.mp4"_qs)});
    ASSERT_TRUE(oddProject.waitForFinished(60000));
    // Exit 1 with the job's own message, and no video is created.
    EXPECT_EQ(oddProject.exitCode(), 1);
    EXPECT_TRUE(oddProject.readAllStandardError().contains(englishMessage(100).toUtf8()));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"odd.mp4"_qs)));
}

TEST_F(RenderSetup, SignalsCancelDuringExportAndEncode)
{
    project::OutputSettings output;
    output.ResolutionX = u"1280"_qs;
    output.ResolutionY = u"720"_qs;
    output.OutputFile = dir.filePath(u"cancelled.mp4"_qs);
    QStringList pictures;
    for (int i = 0; i < 12; ++i)
        pictures << picture(QStringLiteral("p%1.jpg").arg(i), QColor::fromHsv(i * 30, 200, 200));
    // Sixty seconds per picture and the longest dissolves: time to interrupt either stage.
    const QString show = project(pictures, output, 16, 9);

    // Ctrl-C in either stage, SIGTERM and SIGHUP with the shell's codes for them.
    const struct
    {
        int stateMessage;
        int signal;
        int exitCode;
    } cases[] = {{57, SIGINT, 130},
                 {58, SIGINT, 130},
                 {57, SIGTERM, 143},
                 {58, SIGTERM, 143},
                 {58, SIGHUP, 129}};
    // Each case renders from scratch; a failed ASSERT inside the helper returns only from it, so
    // the remaining cases still run.
    for (const auto& c : cases) {
        // The traces name the case in any failure output.
        SCOPED_TRACE(c.stateMessage);
        SCOPED_TRACE(c.signal);
        expectCancelledBySignal(show, output.OutputFile, c.stateMessage, c.signal, c.exitCode);
    }
}

TEST_F(RenderSetup, NoToolOutlivesAKilledProgram)
{
    project::OutputSettings output;
    output.ResolutionX = u"1280"_qs;
    output.ResolutionY = u"720"_qs;
    output.OutputFile = dir.filePath(u"killed.mp4"_qs);
    const QString show =
        project({picture(u"a.jpg"_qs, Qt::red), picture(u"b.jpg"_qs, Qt::blue)}, output, 16, 9);
    QProcess cli;
    start(cli, {show});
    QByteArray err;
    // Waits for the same stage as the encoding cancels, then for a child process to appear.
    ASSERT_TRUE(waitForError(cli, err, englishMessage(58), 120000)) << err.constData();
    const pid_t pid = pid_t(cli.processId());
    QList<pid_t> tools;
    QElapsedTimer timer;
    timer.start();
    // Children may start a little after the state line, so they are polled every 20 ms for up to
    // 10 s.
    while (tools.isEmpty() && timer.elapsed() < 10000) {
        tools = runningChildren(pid);
        QThread::msleep(20);
    }
    ASSERT_FALSE(tools.isEmpty()) << "the encoder did not start";
    ::kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so the program gets no chance to stop its tools; the check below
    // still requires them to end.
    ASSERT_TRUE(cli.waitForFinished(10000));
    // Within 5 s each recorded child must be gone or a zombie.
    EXPECT_TRUE(allEnded(tools, 5000));
}

TEST_F(RenderSetup, JsonProgressParsesLineByLineAndEndsDone)
{
    project::OutputSettings output;
    output.ResolutionX = u"160"_qs;
    output.ResolutionY = u"90"_qs;
    output.OutputFile = dir.filePath(u"json.mp4"_qs);
    const QString show =
        project({picture(u"a.jpg"_qs, Qt::red), picture(u"b.png"_qs, Qt::blue)}, output);
    QProcess cli;
    start(cli, {show, u"--progress"_qs, u"json"_qs});
    ASSERT_TRUE(cli.waitForFinished(120000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().constData();

    QStringList stages;
    int percent = 0;
    QJsonObject last;
    // Each line must parse on its own, so no progress object may span lines.
    for (const QByteArray& line : cli.readAllStandardOutput().trimmed().split('\n')) {
        QJsonParseError error;
        last = QJsonDocument::fromJson(line, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.constData();
        // Percent never goes down from one line to the next.
        EXPECT_GE(last[u"percent"_qs].toInt(), percent) << line.constData();
        percent = last[u"percent"_qs].toInt();
        // The -1 default makes a missing key fail this check.
        EXPECT_GE(last[u"elapsedSeconds"_qs].toDouble(-1), 0.0);
        EXPECT_TRUE(last.contains(u"frame"_qs) && last.contains(u"remainingSeconds"_qs));
        // Stages are collected in the order they first appear, so the comparison below checks that
        // order.
        if (!stages.contains(last[u"stage"_qs].toString()))
            stages << last[u"stage"_qs].toString();
    }
    EXPECT_EQ(stages, (QStringList{u"started"_qs, u"exporting"_qs, u"encoding"_qs, u"done"_qs}));
    EXPECT_EQ(last[u"percent"_qs].toInt(), 100);
    EXPECT_EQ(last[u"remainingSeconds"_qs].toDouble(-1), 0.0);
    EXPECT_GT(last[u"frame"_qs].toInt(), 0);
    EXPECT_EQ(last[u"frame"_qs].toInt(), last[u"frameTotal"_qs].toInt());
    EXPECT_EQ(last[u"output"_qs].toString(), output.OutputFile);
    // bytes is read as a double, as JSON numbers are, then matched with the size of the written
    // file.
    EXPECT_EQ(qint64(last[u"bytes"_qs].toDouble()), QFileInfo(output.OutputFile).size());

    // --quiet: nothing but errors.
    QProcess quiet;
    // On success --quiet must leave both streams empty.
    start(quiet, {show, u"--quiet"_qs});
    ASSERT_TRUE(quiet.waitForFinished(120000));
    EXPECT_EQ(quiet.exitCode(), 0);
    EXPECT_EQ(quiet.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(quiet.readAllStandardError(), QByteArray());
}

TEST_F(RenderSetup, NewMakesAndRendersAShowFromAFolder)
{
    QDir().mkpath(dir.filePath(u"holiday"_qs));
    picture(u"holiday/1.jpg"_qs, Qt::red);
    picture(u"holiday/2.jpg"_qs, Qt::green);
    const QString show = dir.filePath(u"show.vrj"_qs);
    QProcess cli;
    // new with --render writes the project and renders it in one run; the video path follows the
    // project's name.
    launch(cli, {u"new"_qs, show, dir.filePath(u"holiday"_qs), u"--duration"_qs, u"4"_qs,
                 u"--transition"_qs, u"random"_qs, u"--fit"_qs, u"blur"_qs, u"--music"_qs, music(),
                 u"--size"_qs, u"1080p"_qs, u"--render"_qs});
    ASSERT_TRUE(cli.waitForFinished(300000));
    const QByteArray err = cli.readAllStandardError();
    ASSERT_EQ(cli.exitCode(), 0) << err.constData();
    const QString video = dir.filePath(u"show.mp4"_qs);
    EXPECT_EQ(cli.readAllStandardOutput().trimmed(), video.toUtf8());
    EXPECT_TRUE(err.contains("done in "));

    const QJsonObject probed = probe(video);
    const QJsonArray streams = probed[u"streams"_qs].toArray();
    ASSERT_EQ(streams.size(), 2);
    // "1080p" gives 1920x1080.
    EXPECT_EQ(streams[0][u"width"_qs].toInt(), 1920);
    EXPECT_EQ(streams[0][u"height"_qs].toInt(), 1080);
    EXPECT_EQ(streams[1][u"codec_type"_qs].toString(), u"audio"_qs);
    // Two pictures of 4 s, each after a 1 s effect.
    EXPECT_NEAR(probed[u"format"_qs][u"duration"_qs].toString().toDouble(), 10.0, 0.1);
}
