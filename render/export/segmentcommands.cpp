/*
 * Builds the encoder's argument texts for the two kinds of segment: runs of pictures from a concat
 * list, and single clips. Both use finalVideoCodec and give each segment one picture stream and
 * one 48 kHz stereo 16-bit PCM sound stream, silent where there is no sound, so the segments match
 * the final video and can be joined by stream copy.
 */
#include "render/export/segmentcommands.h"

#include "render/export/timeline.h"
#include "render/tools/argsplit.h"
#include "render/tools/fitfilter.h"

#include <algorithm>

namespace vistarel::render {

QString finalVideoCodec()
{
    return QStringLiteral("-c:v libx264 -pix_fmt yuv420p");
}

QString imageRunArguments(const QString& runList, double seconds, const QString& segment)
{
    // The concat list is input 0 and the silent source input 1; the silent source has no end of
    // its own, so -t, printed with five decimals, sets the segment's length.
    return QStringLiteral("-y -f concat -safe 0 -i ") + quotedArgument(runList) +
           QStringLiteral(" -f lavfi -i anullsrc=r=48000:cl=stereo -map 0:v -map 1:a"
                          " -vf \"fps=25,format=yuv420p\" ") +
           finalVideoCodec() + QStringLiteral(" -c:a pcm_s16le -t ") +
           QString::number(seconds, 'f', 5) + QStringLiteral(" -loglevel error -stats ") +
           quotedArgument(segment);
}

double clipSegmentSeconds(double clipSeconds)
{
    // A clip whose length comes to zero whole frames still gets one frame's length, so the segment
    // is never empty.
    return std::max(1, framesOfSeconds(clipSeconds)) * kFrameSeconds;
}

QString clipSegmentArguments(const ClipSegmentSpec& spec)
{
    const bool withOverlay = !spec.overlay.isEmpty();
    QString arguments = QStringLiteral("-y -i ") + quotedArgument(spec.clip) + u' ';
    if (withOverlay)
        arguments += QStringLiteral("-i ") + quotedArgument(spec.overlay) + u' ';
    // Without the clip's sound a silent source is added; its input index is 1, or 2 when an
    // overlay took index 1, which the sound chain below picks.
    if (!spec.keepSound)
        arguments += QStringLiteral("-f lavfi -i anullsrc=r=48000:cl=stereo ");

    // The last picture stands until the end, should the picture end before the sound: the
    // segment's picture and sound are exactly as long as each other.
    QString video = QStringLiteral("[0:v]") +
                    BuildFitFilter(spec.width, spec.height, spec.stretch, spec.blur) +
                    QStringLiteral(",tpad=stop=-1:stop_mode=clone,fps=25,format=yuv420p");
    // The overlay, input 1, is laid at the top-left corner over the fitted clip.
    video += withOverlay
                 ? QStringLiteral("[bg];[bg][1:v]overlay=0:0:format=auto,format=yuv420p[v]")
                 : QStringLiteral("[v]");
    // The kept sound is resampled to 48 kHz and padded with silence (apad) without end, so -t and
    // not the sound ends the segment.
    const QString sound =
        spec.keepSound
            ? QStringLiteral("[0:a:0]aresample=48000,aformat=sample_fmts=s16:"
                             "channel_layouts=stereo,apad[a]")
            : QStringLiteral("[%1:a]aformat=sample_fmts=s16:channel_layouts=stereo[a]")
                  .arg(withOverlay ? 2 : 1);

    // The cut uses clipSegmentSeconds, not the clip's own length, so it falls on a whole frame.
    arguments += QStringLiteral("-filter_complex \"") + video + u';' + sound +
                 QStringLiteral("\" -map \"[v]\" -map \"[a]\" -t ") +
                 QString::number(clipSegmentSeconds(spec.seconds), 'f', 3) + u' ' +
                 finalVideoCodec() + QStringLiteral(" -c:a pcm_s16le -loglevel error -stats ") +
                 quotedArgument(spec.segment);
    return arguments;
}

} // namespace vistarel::render
