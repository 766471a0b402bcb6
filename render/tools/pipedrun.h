#pragma once

#include "render/host.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace vistarel::render {

// Receives a tool's standard output piece by piece, in arrival order (raw bytes; a piece
// may end anywhere).
using TByteConsumer = std::function<void(QByteArrayView)>;

struct PipedRunResult
{
    // The tool's exit code, kRunCancelled or kRunNotStarted, as RunProcess gives them.
    int exitCode = 0;
    // The end of what the tool wrote to standard error (at most 8 KiB), or why it could
    // not be started.
    QString errorText;
};

// Runs `tool` as RunProcess does (no shell, host.AppDataDir() as current folder, killed
// with its descendants on host.ActionCanceled or when the program ends), but keeps its
// two output streams apart: standard output goes to `onOutput` as fast as the tool writes
// it (for decoded samples), standard error is kept as text. Calls host.pumpIfDue()
// between reads. Call on the thread that owns the host; writes nothing to the log.
PipedRunResult RunProcessPiped(Host& host, const QString& tool, const QString& arguments,
                               const TByteConsumer& onOutput);

} // namespace vistarel::render
