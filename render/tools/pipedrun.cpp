/*
 * Runs a tool with standard output and standard error on separate non-blocking pipes, polling both
 * in passes of up to 100 ms. Output bytes go straight to the caller's consumer, while error bytes
 * are kept as a rolling tail. After both pipes close it waits for the process to end, reaps it and
 * reports the exit code. Cancellation is checked after every pass and kills the tool's process
 * tree.
 */
#include "render/tools/pipedrun.h"

#include "render/tools/processtree.h"
#include "render/tools/toolprocess.h"
#include "render/tools/toolrunner.h"

#include <QByteArray>

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace vistarel::render {

namespace {

using namespace toolprocess;

constexpr int kPassWaitMs = 100;
constexpr qsizetype kReadBytes = 64 * 1024;
constexpr qsizetype kKeptErrorBytes = 8 * 1024;

// Reads what is waiting in a non-blocking pipe and hands it on; returns false once the
// pipe is at its end (closed by the tool).
bool drain(int fd, QByteArray& buffer, const TByteConsumer& onBytes)
{
    for (;;) {
        // One buffer is reused for every read, so the view handed to the consumer is overwritten
        // by the next read; a consumer must copy what it keeps.
        const ssize_t size = ::read(fd, buffer.data(), std::size_t(buffer.size()));
        if (size > 0) {
            onBytes(QByteArrayView(buffer.constData(), size));
            continue;
        }
        if (size == 0)
            return false;
        // EAGAIN means the pipe is empty for now but still open; any other error counts as closed.
        return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

} // namespace

PipedRunResult RunProcessPiped(Host& host, const QString& tool, const QString& arguments,
                               const TByteConsumer& onOutput)
{
    PipedRunResult result;
    StartedTool started;
    if (const auto failure =
            startTool(started, tool, arguments, host.AppDataDir(), ErrorStream::Separate)) {
        result.exitCode = kRunNotStarted;
        result.errorText = *failure;
        return result;
    }
    QByteArray buffer(kReadBytes, Qt::Uninitialized);
    QByteArray errors;
    const auto keepErrors = [&errors](QByteArrayView bytes) {
        errors.append(bytes);
        // Keeps only the newest 8 KiB: after 10 KiB arrive, the first 2 KiB are dropped.
        if (errors.size() > kKeptErrorBytes)
            errors.remove(0, errors.size() - kKeptErrorBytes);
    };
    bool outputOpen = true;
    bool errorsOpen = true;
    while (outputOpen || errorsOpen) {
        // A descriptor of -1 makes poll ignore that entry, so a closed stream is not watched
        // again.
        pollfd entries[2] = {{outputOpen ? started.output.get() : -1, POLLIN, 0},
                             {errorsOpen ? started.errors.get() : -1, POLLIN, 0}};
        ::poll(entries, 2, kPassWaitMs);
        if (outputOpen)
            outputOpen = drain(started.output.get(), buffer, onOutput);
        if (errorsOpen)
            errorsOpen = drain(started.errors.get(), buffer, keepErrors);
        host.pumpIfDue();
        if (host.ActionCanceled.load()) {
            KillProcessTree(started.pid);
            // Reaping after the kill collects the child, so it does not stay a zombie.
            started.reap();
            result.exitCode = kRunCancelled;
            return result;
        }
    }
    // Both streams are closed: the tool is ending (or has closed them and goes on).
    while (!waitForEnd(started)) {
        host.pumpIfDue();
        if (host.ActionCanceled.load()) {
            KillProcessTree(started.pid);
            break;
        }
    }
    started.reap();
    // A cancellation that arrives during the final wait is reported as cancelled, even though the
    // tool may already have ended.
    result.exitCode = host.ActionCanceled.load() ? kRunCancelled : exitCodeOf(started);
    result.errorText = QString::fromUtf8(errors).trimmed();
    return result;
}

} // namespace vistarel::render
