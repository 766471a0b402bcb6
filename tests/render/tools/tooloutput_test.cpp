/*
 * Tests how a tool's text output becomes frame numbers, progress, log lines and error dialogs.
 * ParseFrameNumber, splitOutputLines and finalEncodePercent are checked on their own.
 * FinalEncodeReader combines them: each chunk is split into lines, trimmed, added to the host's
 * memo log, and moves the host's frame and progress. The error dialogs first write the memo log to
 * render.log in AppDataDir and then show the dialog, even if that write fails.
 */
#include "render/tools/toolrunner.h"
#include "testhost.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vistarel;

TEST(ToolOutput, FrameNumbers)
{
    struct Case
    {
        QString text;
        int frame;
    };
    // Only the first lower-case "frame=" counts. Anything before its ASCII digits is skipped, so
    // "abc 12x" gives 12. The result is 0 when no digits follow or the value passes the int
    // maximum of 2147483647.
    const Case cases[] = {
        {u"frame=  250 fps= 25 q=28.0 size=  10kB"_qs, 250},
        {u"frame=250"_qs, 250},
        {u"frame= 10 fps=0.0\rframe= 20 fps=25"_qs, 10}, // only the first counts
        {u"size=1kB frame=\t7 q=1"_qs, 7},
        {u"frame="_qs, 0},
        {u"frame=   "_qs, 0},
        {u"no progress here"_qs, 0},
        {u"Frame= 12"_qs, 0},
        {u"frame=abc 12x"_qs, 12}, // leading non-digits are skipped
        {u"frame=2147483647"_qs, 2147483647},
        {u"frame=2147483648"_qs, 0},
        {u"frame=99999999999999999999"_qs, 0},
        {u"frame=٣"_qs, 0}, // only ASCII digits count
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::ParseFrameNumber(c.text), c.frame) << c.text.toStdString();
}

TEST(ToolOutput, LinesSplitAtEveryKindOfBreak)
{
    EXPECT_EQ(render::splitOutputLines(u""_qs), QStringList());
    EXPECT_EQ(render::splitOutputLines(u"a"_qs), QStringList{u"a"_qs});
    // Each of \r\n, \n and \r ends a line. A final break adds no empty line, but in "a\n\n" the
    // empty line between the two breaks is kept.
    EXPECT_EQ(render::splitOutputLines(u"a\r\nb\nc\rd\n"_qs),
              (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
    EXPECT_EQ(render::splitOutputLines(u"a\n\n"_qs), (QStringList{u"a"_qs, u""_qs}));
    EXPECT_EQ(render::splitOutputLines(u"\n"_qs), QStringList{u""_qs});
}

TEST(ToolOutput, FinalEncodePercent)
{
    struct Case
    {
        int frame;
        double total;
        int percent;
    };
    // Progress runs from 50 to 100 as 50 + 50 × frame / total, capped at 100. For example, 500 of
    // 1000 gives 75 and 1500 of 1000 gives 100. A zero or negative frame or total gives -1.
    const Case cases[] = {
        {500, 1000, 75}, {1000, 1000, 100}, {1500, 1000, 100}, {1, 1000, 50},
        {1, 4, 62},  // 12.5 rounds to even 12
        {3, 4, 88},  // 37.5 rounds to even 38
        {1, 0, -1}, {0, 1000, -1}, {-3, 1000, -1}, {10, -5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::finalEncodePercent(c.frame, c.total), c.percent)
            << c.frame << " of " << c.total;
}

TEST(ToolOutput, FinalEncodeReaderLogsAndMovesTheRing)
{
    tooltest::HostInTempDir env;
    tooltest::TestHost& host = env.host;
    // A total of 1000 frames, so frame 500 maps to 75 percent.
    const render::FinalEncodeReader reader(host, 1000);

    // Leading spaces and the \r\n are trimmed before the line is logged.
    reader(u"  frame=  500 fps=25\r\n"_qs);
    EXPECT_EQ(host.MemoLog(), QStringList{u"frame=  500 fps=25"_qs});
    EXPECT_EQ(host.progress(), 75);
    EXPECT_EQ(host.pumps, 1);

    // -stats updates end in carriage returns: each counts, the newest stays.
    reader(u"frame= 520 q=1\rframe= 540 q=1\r"_qs);
    EXPECT_EQ(host.frame(), 540);
    reader(u" frame=  600 q=1 \n"_qs);
    EXPECT_EQ(host.frame(), 600);
    // 600 of 1000 frames gives 50 + 30 = 80.
    EXPECT_EQ(host.progress(), 80);
    EXPECT_EQ(host.pumps, 2); // 76 and 77 pump nothing, 80 does
    EXPECT_EQ(host.MemoLog().mid(1),
              (QStringList{u"frame= 520 q=1"_qs, u"frame= 540 q=1"_qs, u"frame=  600 q=1"_qs}));

    reader(u"frame= 5000"_qs);
    EXPECT_EQ(host.progress(), 100);
    // A line without "frame=" is logged but leaves the progress as it was.
    reader(u"Conversion failed!"_qs);
    EXPECT_EQ(host.progress(), 100);
    EXPECT_EQ(host.MemoLog().last(), u"Conversion failed!"_qs);

    host.setProgress(50);
    // With a total of 0 the percent is -1, so progress stays at 50, yet the line is still logged.
    render::FinalEncodeReader(host, 0)(u"frame= 10"_qs);
    EXPECT_EQ(host.progress(), 50);
    EXPECT_EQ(host.MemoLog().last(), u"frame= 10"_qs);
}

TEST(ToolOutput, ErrorDialogsSaveTheLogFirst)
{
    tooltest::HostInTempDir env;
    tooltest::TestHost& host = env.host;
    const QString logPath = host.AppDataDir() + u"render.log"_qs;
    host.appendLog(u"> ffprobe -v error"_qs);
    host.appendLog(u"Exitcode 1: broken"_qs);

    render::ShowMediaError(host, u"/media/Mäd clip.mp4"_qs);
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is saved before the dialog, with each memo line ended by \r\n.
    EXPECT_EQ(log.readAll(), "> ffprobe -v error\r\nExitcode 1: broken\r\n");
    log.close();

    host.appendLog(u"more"_qs);
    render::ShowRenderError(host);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith("broken\r\nmore\r\n"));
    log.close();

    // Each dialog is recorded with its three parts joined by " | ".
    EXPECT_EQ(host.shownDialogs,
              (QStringList{u"Media failed | Cannot read:\r\n\r\n/media/Mäd clip.mp4 | Check the file."_qs,
                           u"Render failed | See the log:\r\n\r\n"_qs + logPath + u" | Try again."_qs}));
}

TEST(ToolOutput, ErrorDialogShowsEvenWhenTheLogCannotBeSaved)
{
    tooltest::HostInTempDir env;
    // A directory at the log's path makes the save fail. The dialog must still appear.
    ASSERT_TRUE(QDir().mkpath(env.host.AppDataDir() + u"render.log"_qs));
    render::ShowRenderError(env.host);
    EXPECT_EQ(env.host.shownDialogs.size(), 1);
}
