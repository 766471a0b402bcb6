#include "render/tools/toolrunner.h"

#include "project/programfolders.h"
#include "render/tools/processtree.h"
#include "render/tools/toolprocess.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#include <sys/ioctl.h>
#include <unistd.h>

namespace vistarel::render {

namespace {

using namespace toolprocess;

constexpr int kMaxChunkBytes = 2400;

// Hands everything waiting in the pipe to the consumer, in reads no larger than what is
// waiting and at most 2400 bytes, so the loop never blocks.
void deliverWaitingOutput(int fd, QStringDecoder& decoder, const TOutputConsumer& consumer)
{
    char buffer[kMaxChunkBytes];
    for (;;) {
        int waiting = 0;
        if (::ioctl(fd, FIONREAD, &waiting) != 0 || waiting <= 0)
            return;
        const ssize_t size = ::read(fd, buffer, std::min(waiting, kMaxChunkBytes));
        if (size <= 0)
            return;
        // The decoder keeps a character that is split between two reads for the next one.
        const QString chunk = decoder.decode(QByteArrayView(buffer, size));
        if (!chunk.isEmpty() && consumer)
            consumer(chunk);
    }
}

// The run loop behind RunProcess and RunTool; a tool that cannot be started gives
// kRunNotStarted with the reason in *startError.
int runProcess(Host& host, const QString& tool, const QString& arguments,
               const TOutputConsumer& consumer, QString* startError)
{
    StartedTool started;
    if (const auto failure =
            startTool(started, tool, arguments, host.AppDataDir(), ErrorStream::WithOutput)) {
        *startError = *failure;
        return kRunNotStarted;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    bool cancelled = false;
    for (;;) {
        const bool ended = waitForEnd(started);
        deliverWaitingOutput(started.output.get(), decoder, consumer);
        host.pumpMessages();
        if (host.ActionCanceled.load()) {
            KillProcessTree(started.pid);
            cancelled = true;
            break;
        }
        if (ended)
            break;
    }
    started.reap();
    return cancelled ? kRunCancelled : exitCodeOf(started);
}

} // namespace

QString GetFFmpegPath()
{
    return project::toolDir() + QStringLiteral("ffmpeg");
}

QString GetFFProbePath()
{
    return project::toolDir() + QStringLiteral("ffprobe");
}

int RunProcess(Host& host, const QString& tool, const QString& arguments,
               const TOutputConsumer& consumer)
{
    QString startError;
    const int exitCode = runProcess(host, tool, arguments, consumer, &startError);
    if (exitCode == kRunNotStarted && consumer)
        consumer(startError);
    return exitCode;
}

int RunTool(Host& host, const QString& tool, const QString& arguments, QStringList* output,
            const TFrameProgress& onFrame)
{
    host.appendLog(QStringLiteral("> ") + QFileInfo(tool).fileName() + u' ' + arguments);
    QString collected;
    QString startError;
    const auto consumer = [&](const QString& chunk) {
        collected += chunk;
        if (onFrame) {
            const int frame = ParseFrameNumber(chunk);
            if (frame > 0)
                onFrame(frame);
        }
    };
    const int exitCode = runProcess(host, tool, arguments, consumer, &startError);
    if (output)
        *output = splitOutputLines(collected);
    if (exitCode != 0)
        host.appendLog(QStringLiteral("Exitcode %1: ").arg(exitCode) +
                       (exitCode == kRunNotStarted ? startError : collected).trimmed());
    return exitCode;
}

} // namespace vistarel::render
