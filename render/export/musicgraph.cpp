/*
 * Builds the texts of the final ffmpeg command. finalTiming turns the frame count into the video
 * length and the fade-out at 25 fps. buildMusicGraph repeats the music inputs and joins them into
 * [aout], and withDucking reroutes that output through a volume envelope and mixes it with the
 * segments' own sound. commandWithMusic or commandWithoutMusic then assembles the argument string.
 * These functions only compose strings; the caller measures the music and passes the loop count
 * in.
 */
#include "render/export/musicgraph.h"

#include "render/export/segmentcommands.h"
#include "render/tools/argsplit.h"

#include <algorithm>
#include <cmath>

namespace vistarel::render {

namespace {

// The fade-out length at the end of the video, the length of each volume ramp at a level change,
// and the cap on repeats of the music list.
constexpr double kFadeSeconds = 3;
constexpr double kRampSeconds = 0.6;
constexpr int kMaxLoops = 50;
// The segments already hold the final video (encoded once, as this encode would): they are
// joined as they are, and only the sound is encoded.
const QString kCopiedVideo = QStringLiteral("-c:v copy");

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

FinalTiming finalTiming(double totalFrameCount)
{
    FinalTiming timing;
    // At 25 fps, 250 frames give L = 10 s, F = 3 s and S = 7 s ("10.00", "3.00", "7.00"). 50
    // frames give L = 2, F = 2 and S = 0, so the fade covers the whole video.
    timing.videoSeconds = totalFrameCount / 25.0;
    timing.fadeSeconds = std::min(kFadeSeconds, timing.videoSeconds);
    timing.fadeStart = std::max(0.0, timing.videoSeconds - timing.fadeSeconds);
    timing.L2 = twoDecimals(timing.videoSeconds);
    timing.F2 = twoDecimals(timing.fadeSeconds);
    timing.S2 = twoDecimals(timing.fadeStart);
    return timing;
}

double musicLevel(std::int32_t audioMode)
{
    // Any audio mode besides 0 and 2, including modes not listed here, leaves the music at full
    // level.
    if (audioMode == 0)
        return 0;
    if (audioMode == 2)
        return 0.25;
    return 1;
}

QString envelopeNumber(double value)
{
    QString text = QString::number(value, 'f', 3);
    // Trailing zeros are stripped only when there is a decimal point, so "100" keeps its zeros.
    // For example, 0.300 gives "0.3" and 2.000 gives "2".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A small negative value such as -0.0001 prints as "-0.000", strips to "-0" and is written as
    // "0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString BuildMusicEnvelope(const TSlideSegments& segments)
{
    if (segments.empty())
        return {};
    // Example: segments of 5 s (mode 1), 4 s (mode 0) and 6 s (mode 1) give
    // "1+(-1)*clip((t-(4.7))/0.6,0,1)+(1)*clip((t-(8.7))/0.6,0,1)". The music falls to silence
    // between 4.7 s and 5.3 s and rises again between 8.7 s and 9.3 s.
    const double first = musicLevel(segments.front().AudioMode);
    QString expression = envelopeNumber(first);
    double start = 0;
    double previous = first;
    bool ramps = false;
    for (std::size_t i = 1; i < segments.size(); ++i) {
        // start becomes the time where segment i begins, the sum of all earlier durations.
        start += segments[i - 1].Duration;
        const double level = musicLevel(segments[i].AudioMode);
        // Levels are compared with a tolerance. Each change adds only the step size, so the sum of
        // the terms so far equals the current level.
        if (std::abs(level - previous) > 0.0001) {
            expression += QStringLiteral("+(%1)*clip((t-(%2))/%3,0,1)")
                              .arg(envelopeNumber(level - previous),
                                   envelopeNumber(start - kRampSeconds / 2),
                                   envelopeNumber(kRampSeconds));
            ramps = true;
        }
        previous = level;
    }
    // A constant level other than 1, such as "0.25" for a single mode-2 segment, is still
    // returned, because the music must be lowered.
    if (!ramps && std::abs(first - 1) < 0.0001)
        return {};
    return expression;
}

QStringList musicEntries(const QStringList& files)
{
    QStringList entries;
    for (const QString& file : files) {
        const QString trimmed = file.trimmed();
        if (!trimmed.isEmpty())
            entries << trimmed;
    }
    return entries;
}

int neededLoops(double videoSeconds, double totalMusicSeconds)
{
    // The test is written as a negation so that a NaN length also counts as unknown.
    if (!(totalMusicSeconds > 0.01))
        return 1;
    const double loops = std::ceil(videoSeconds / totalMusicSeconds);
    // A zero-length video gives ceil(0) = 0, which is raised to 1; very short music is capped at
    // 50 plays.
    return int(std::clamp(loops, 1.0, double(kMaxLoops)));
}

MusicGraph buildMusicGraph(const QStringList& entries, int loops, const FinalTiming& timing)
{
    MusicGraph music;
    QString chains;
    QString labels;
    int input = 0;
    // Each round adds every entry again as its own input. Numbering starts at 1 because input 0 is
    // the list file.
    for (int round = 0; round < loops; ++round) {
        for (const QString& entry : entries) {
            ++input;
            music.inputs += QStringLiteral(" -i ") + quotedArgument(entry);
            // Every input is brought to 48 kHz stereo float, so that concat can join files of
            // differing formats.
            chains += QStringLiteral("[%1:a]aresample=48000, "
                                     "aformat=sample_fmts=fltp:channel_layouts=stereo[a%1];")
                          .arg(input);
            labels += QStringLiteral("[a%1]").arg(input);
        }
    }
    // Silence after the music's end keeps the sound as long as the picture when the music is
    // shorter; the command's -t ends both at the video's length.
    if (input == 1)
        music.graph =
            chains +
            QStringLiteral("[a1]afade=t=out:st=%1:d=%2,apad[aout]").arg(timing.S2, timing.F2);
    else
        music.graph = chains + labels +
                      QStringLiteral("concat=n=%1:v=0:a=1,afade=t=out:st=%2:d=%3,apad[aout]")
                          .arg(QString::number(input), timing.S2, timing.F2);
    return music;
}

QString withDucking(const QString& musicGraph, const TSlideSegments& segments)
{
    QString graph = musicGraph;
    // This relies on the graph ending with the 6-character label "[aout]", as both of
    // buildMusicGraph's forms do.
    graph.chop(6); // "[aout]"
    const QString envelope = BuildMusicEnvelope(segments);
    if (envelope.isEmpty())
        graph += QStringLiteral("[mus];");
    else
        graph += QStringLiteral("[mus0];[mus0]volume='") + envelope +
                 QStringLiteral("':eval=frame[mus];");
    // "longest", not "first": when the segments' sound ends, amix drops what it still holds
    // of it unless the other input goes on; the music (padded) does, and -t cuts both.
    graph += QStringLiteral(
        "[0:a]aresample=48000,aformat=sample_fmts=fltp:channel_layouts=stereo[orig];"
        "[orig][mus]amix=inputs=2:duration=longest:dropout_transition=0:normalize=0[aout]");
    return graph;
}

QString commandWithoutMusic(const QString& listFile, bool hasSegments, const FinalTiming& timing,
                            const QString& output)
{
    // Segments already hold encoded video, so only their sound is encoded and no -t is added. A
    // picture list is encoded as yuv420p at 25 fps and cut at L2.
    if (hasSegments)
        return QStringLiteral("-y -f concat -safe 0 -i ") + quotedArgument(listFile) + u' ' +
               kCopiedVideo + QStringLiteral(" -c:a aac -b:a 192k -loglevel error -stats ") +
               quotedArgument(output);
    return QStringLiteral("-y -f concat -safe 0 -i ") + quotedArgument(listFile) +
           QStringLiteral(" -pix_fmt yuv420p -vf ") + quotedArgument(QStringLiteral("fps=25")) +
           u' ' + QStringLiteral("-t ") + timing.L2 + u' ' +
           QStringLiteral("-loglevel error -stats ") + quotedArgument(output);
}

QString commandWithMusic(const QString& listFile, bool hasSegments, const MusicGraph& music,
                         const FinalTiming& timing, const QString& output)
{
    const QString video = hasSegments ? kCopiedVideo + u' '
                                      : finalVideoCodec() + QStringLiteral(" -vf ") +
                                            quotedArgument(QStringLiteral("fps=25")) + u' ';
    // -map 0:v:0 and -map [aout] choose the streams, so only the list's video and the graph's
    // sound reach the output. -t L2 ends the padded music at the video's length.
    return QStringLiteral("-y -f concat -safe 0 -i ") + quotedArgument(listFile) + u' ' +
           music.inputs + u' ' + video + QStringLiteral("-filter_complex ") +
           quotedArgument(music.graph) + u' ' + QStringLiteral("-map 0:v:0 -map [aout] ") +
           QStringLiteral("-c:a aac -b:a 192k ") + QStringLiteral("-t ") + timing.L2 + u' ' +
           QStringLiteral("-loglevel error -stats ") + quotedArgument(output);
}

} // namespace vistarel::render
