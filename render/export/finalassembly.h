#pragma once

#include "render/export/segments.h"
#include "render/host.h"

#include <QString>
#include <QStringList>

namespace vistarel::render {

// The final encode: turns the export's list file in host.AppDataDir() ("segments.txt"
// when `segments` is not empty, else "frames.txt") into outputFolder/outputName, with the
// music files (played in order, repeated to cover the video when `repeat`, faded out over
// the last 3 s, lowered or silenced under clips by their audio mode). Drives the progress
// ring from 50 to 100, writes the render log and saves it as "render.log".
// Returns 1 when the encoder succeeded, 0 otherwise (ffmpeg missing: message box; encoder
// error or cancel: the render-error dialog). Whether the output exists is for the caller
// to check. On the host's thread.
int RunFFmpeg(Host& host, const TSlideSegments& segments, const QString& outputFolder,
              const QString& outputName, double TotalFrameCount, const QStringList& musicFiles,
              bool repeat);

enum class EncodeResult {
    Succeeded,
    Failed,      // the encoder failed; the log is saved
    Cancelled,   // host.ActionCanceled stopped the encoder; the log is saved
    ToolMissing, // ffmpeg is not beside the program; nothing was run
};

// The final encode as RunFFmpeg runs it, without its dialogs: the render job removes the
// partial output and the work files first, then says what went wrong
// (showFinalEncodeFailure). On the host's thread.
// The ring goes from startPercent (where the export left it) to 100.
EncodeResult runFinalEncode(Host& host, const TSlideSegments& segments, const QString& outputFolder,
                            const QString& outputName, double TotalFrameCount,
                            const QStringList& musicFiles, bool repeat, int startPercent = 50);

// The dialog of a final encode that did not succeed: the message box of a missing ffmpeg,
// the render-error dialog of a failure, nothing for a cancel.
void showFinalEncodeFailure(Host& host, EncodeResult result);

} // namespace vistarel::render
