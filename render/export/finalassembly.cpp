/*
 * Runs the final ffmpeg encode of an export. finalCommand builds the arguments from the list file
 * the export left in AppDataDir, and adds a music graph only when the music list has entries.
 * runFinalEncode runs those arguments while FinalEncodeReader moves the progress ring from
 * startPercent, and it reports an EncodeResult without showing any dialog. showFinalEncodeFailure
 * turns that result into its dialog afterwards, and RunFFmpeg calls the two in that order and
 * folds the result into 1 or 0. Every run that reaches the encoder saves its log as render.log.
 */
#include "render/export/finalassembly.h"

#include "render/export/musicgraph.h"
#include "render/export/timeline.h"
#include "render/tools/mediaprobe.h"
#include "render/tools/toolrunner.h"

#include <QFileInfo>
#include <QLocale>

namespace vistarel::render {

namespace {

// Log numbers in the user's notation, as the rest of these lines are for people.
QString localNumber(double value)
{
    // In a comma-decimal locale 1234.5 becomes "1234,500"; OmitGroupSeparator keeps thousands
    // separators out of larger figures.
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 3);
}

// Measures the music and logs the figures; returns how often the list would have to play.
int measureMusic(Host& host, const QString& ffprobe, const QStringList& entries,
                 double videoSeconds)
{
    // The durations are added in list order, and the total decides the loop count below.
    double total = 0;
    for (const QString& entry : entries)
        total += GetAudioDurationFFProbe(host, ffprobe, entry);
    host.appendLog(QStringLiteral("Audio files: %1  TotalAudioDur: %2 s")
                       .arg(QString::number(entries.size()), localNumber(total)));
    // For example, a 95 s video over 40 s of music gives ceil(2.375) = 3 plays of the list.
    const int loops = neededLoops(videoSeconds, total);
    host.appendLog(QStringLiteral("NeededLoops: %1  (Video: %2 s)")
                       .arg(QString::number(loops), localNumber(videoSeconds)));
    return loops;
}

QString finalCommand(Host& host, const TSlideSegments& segments, const QString& listFile,
                     const FinalTiming& timing, const QStringList& musicFiles, bool repeat,
                     const QString& output)
{
    const QStringList entries = musicEntries(musicFiles);
    // Without entries, ffprobe is never run and no music inputs are added to the command.
    if (entries.isEmpty())
        return commandWithoutMusic(listFile, !segments.empty(), timing, output);

    const QString ffprobe = GetFFProbePath();
    // Repeating needs ffprobe to measure the music; when ffprobe is missing, the list plays once
    // and the log says why.
    const bool canLoop = repeat && QFileInfo::exists(ffprobe);
    if (repeat && !canLoop)
        host.appendLog(QFileInfo(ffprobe).fileName() +
                       QStringLiteral(" not found -> loop disabled (single pass)."));
    // The figures are measured and logged even when looping is off, but the loop count is used
    // only when canLoop holds.
    const int loops = measureMusic(host, ffprobe, entries, timing.videoSeconds);
    MusicGraph music = buildMusicGraph(entries, canLoop ? loops : 1, timing);
    // Only segments carry their own sound as input 0, so ducking under clips applies only when
    // there are segments.
    if (!segments.empty())
        music.graph = withDucking(music.graph, segments);
    return commandWithMusic(listFile, !segments.empty(), music, timing, output);
}

} // namespace

EncodeResult runFinalEncode(Host& host, const TSlideSegments& segments, const QString& outputFolder,
                            const QString& outputName, double TotalFrameCount,
                            const QStringList& musicFiles, bool repeat, int startPercent)
{
    const QString ffmpeg = GetFFmpegPath();
    const QString listFile = host.AppDataDir() + (segments.empty() ? QStringLiteral("frames.txt")
                                                                   : QStringLiteral("segments.txt"));
    // This is checked before the progress ring or the log is touched, so a missing ffmpeg leaves
    // both as the export left them.
    if (!QFileInfo::exists(ffmpeg))
        return EncodeResult::ToolMissing;
    const FinalTiming timing = finalTiming(TotalFrameCount);
    host.setProgress(startPercent);
    host.pumpMessages();
    // With segments, the lines written during the export stay in the log; for a list of pictures
    // the log starts empty.
    if (segments.empty())
        host.clearLog();
    host.appendLog(QStringLiteral("Starting FFmpeg..."));
    host.appendLog(QStringLiteral("Command: ") + ffmpeg);
    // Unlike the measured music figures, this length always uses a point as decimal separator,
    // whatever the locale.
    host.appendLog(QStringLiteral("Video length (from slide list): ") +
                   QString::number(timing.videoSeconds, 'f', 3) + QStringLiteral(" s"));

    const QString output = withTrailingSlash(outputFolder) + outputName;
    const QString command =
        finalCommand(host, segments, listFile, timing, musicFiles, repeat, output);
    host.appendLog(QStringLiteral("Params : ") + command);

    const int exitCode =
        RunProcess(host, ffmpeg, command, FinalEncodeReader(host, TotalFrameCount, startPercent));
    // kRunCancelled marks a run that the host stopped; any other non-zero exit code counts as a
    // failure.
    if (exitCode != 0) {
        const bool cancelled = exitCode == kRunCancelled;
        if (cancelled)
            host.appendLog(QStringLiteral("FFmpeg cancelled."));
        // The log is saved on failure and cancel too, so the encoder's error lines can be read
        // afterwards.
        host.saveLog(host.AppDataDir() + QStringLiteral("render.log"));
        return cancelled ? EncodeResult::Cancelled : EncodeResult::Failed;
    }
    // Only a successful run moves the ring to 100.
    host.setProgress(100);
    host.pumpMessages();
    host.appendLog(QStringLiteral("FFmpeg done."));
    host.saveLog(host.AppDataDir() + QStringLiteral("render.log"));
    return EncodeResult::Succeeded;
}

void showFinalEncodeFailure(Host& host, EncodeResult result)
{
    switch (result) {
    case EncodeResult::ToolMissing:
        // The text of message 32 is followed by the path where ffmpeg was looked for.
        host.messageBox(host.message(32) + GetFFmpegPath());
        break;
    case EncodeResult::Failed:
        ShowRenderError(host);
        break;
    case EncodeResult::Succeeded:
    case EncodeResult::Cancelled:
        break;
    }
}

int RunFFmpeg(Host& host, const TSlideSegments& segments, const QString& outputFolder,
              const QString& outputName, double TotalFrameCount, const QStringList& musicFiles,
              bool repeat)
{
    // startPercent keeps its default of 50 here.
    const EncodeResult result = runFinalEncode(host, segments, outputFolder, outputName,
                                               TotalFrameCount, musicFiles, repeat);
    showFinalEncodeFailure(host, result);
    return result == EncodeResult::Succeeded ? 1 : 0;
}

} // namespace vistarel::render
