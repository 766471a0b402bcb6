/*
 * Queries media files through ffprobe and ffmpeg and keeps a folder of cached clip thumbnails.
 * probeText and RunProcess run the tools, and parseToolNumber turns their printed numbers into
 * doubles, with 0 for anything unreadable. GetVideoThumbnail names its cache file by hashing
 * thumbnailCacheKey with HashCacheKey. It holds a CacheFileGate pass on that file from the cache
 * lookup through the ffmpeg run, so concurrent requests for one clip make it only once.
 */
#include "render/tools/mediaprobe.h"

#include "render/tools/argsplit.h"
#include "render/tools/cachefilegate.h"
#include "render/tools/fitfilter.h"
#include "render/tools/toolrunner.h"
#include "project/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>

namespace vistarel::render {

namespace {

CacheFileGate& thumbnailGate()
{
    // A function-local static is initialised once even under concurrent first calls, and every
    // thumbnail request shares it.
    static CacheFileGate gate;
    return gate;
}

// Runs ffprobe with `arguments`; the trimmed output text when it exits with 0, else empty.
QString probeText(Host& host, const QString& arguments)
{
    QStringList output;
    // Any non-zero result gives empty text, which later parses as 0 or as an empty JSON object.
    if (RunTool(host, GetFFProbePath(), arguments, &output, {}) != 0)
        return {};
    return output.join(QStringLiteral("\r\n")).trimmed();
}

} // namespace

double parseToolNumber(const QString& text)
{
    // Accepts forms such as "12.5", "-.5" and "1e3"; "N/A", "1,5", "inf" and "nan" fail the
    // pattern. The expression is compiled once.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return 0;
    // QString::toDouble reads the C format whatever the locale.
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // Text such as "1e400" passes the pattern but does not give a finite value, so it also yields
    // 0.
    return ok && std::isfinite(value) ? value : 0;
}

double GetMediaDurationFFProbe(Host& host, const QString& file)
{
    const QString arguments =
        QStringLiteral("-v error -show_entries format=duration -of default=nw=1:nk=1 ") +
        quotedArgument(file);
    return parseToolNumber(probeText(host, arguments));
}

bool ProbeVideoClip(Host& host, const QString& file, double& duration, bool& hasSound)
{
    duration = 0;
    hasSound = false;
    // One run for all three facts: a clip costs one ffprobe start, not three.
    const QJsonObject probed =
        QJsonDocument::fromJson(
            probeText(host, QStringLiteral("-v error -show_entries stream=codec_type,duration:"
                                           "format=duration -of json ") +
                                quotedArgument(file))
                .toUtf8())
            .object();
    bool videoSeen = false;
    // When the output is not valid JSON the object is empty, the loop does nothing and the
    // function returns false.
    for (const QJsonValue& value : probed.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QStringLiteral("codec_type")).toString();
        // ffprobe prints durations as JSON strings, hence toString. Only the first video stream
        // sets the duration, but every stream is checked for audio.
        if (type == u"video" && !videoSeen) {
            videoSeen = true;
            duration = parseToolNumber(stream.value(QStringLiteral("duration")).toString());
        }
        hasSound = hasSound || type == u"audio";
    }
    // The first video stream's length, or the container's when that stream has none.
    if (!(duration > 0))
        duration = parseToolNumber(probed.value(QStringLiteral("format"))
                                       .toObject()
                                       .value(QStringLiteral("duration"))
                                       .toString());
    return duration > 0;
}

double GetAudioDurationFFProbe(Host& host, const QString& ffprobePath, const QString& file)
{
    const QString arguments =
        QStringLiteral("-v error -show_entries format=duration -of default=nw=1:nk=1 ") +
        quotedArgument(file);
    // Lines are taken from the whole output, so a value split between two chunks stays whole.
    QString collected;
    const int exitCode = RunProcess(host, ffprobePath, arguments,
                                    [&collected](const QString& chunk) { collected += chunk; });
    if (exitCode != 0)
        return 0;
    QString value;
    // The last non-empty line that is not "N/A" wins. For the output "N/A" then "12,5", value
    // becomes "12,5", and the comma is then replaced to give 12.5.
    for (const QString& line : splitOutputLines(collected)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && trimmed.toUpper() != u"N/A")
            value = trimmed;
    }
    return parseToolNumber(value.replace(u',', u'.'));
}

bool ExtractClipFrame(Host& host, const QString& clip, const QString& target, int W, int H,
                      bool stretch, bool blur, bool fromEnd)
{
    // Removing the target first lets the final existence check reflect this run only.
    if (QFileInfo::exists(target))
        QFile::remove(target);
    QString arguments = QStringLiteral("-y ");
    // -sseof -0.5 starts half a second before the end. Without -frames:v 1, -update 1 overwrites
    // the target with each frame, so the last one stays.
    if (fromEnd)
        arguments += QStringLiteral("-sseof -0.5 ");
    arguments += QStringLiteral("-i ") + quotedArgument(clip) + QStringLiteral(" -an -vf ") +
                 quotedArgument(BuildFitFilter(W, H, stretch, blur)) + u' ';
    if (!fromEnd)
        arguments += QStringLiteral("-frames:v 1 ");
    arguments += QStringLiteral("-update 1 -loglevel error ") + quotedArgument(target);
    const int exitCode = RunTool(host, GetFFmpegPath(), arguments, nullptr, {});
    return exitCode == 0 && QFileInfo::exists(target);
}

QString thumbnailCacheKey(const QString& clip, const QDateTime& lastModified)
{
    // Local time with its offset, so that the repeated hour at the end of summer time
    // does not give two instants the same text.
    const QDateTime local = lastModified.toLocalTime();
    return clip + u'|' + local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString GetVideoThumbnail(Host& host, const QString& clip)
{
    const QFileInfo clipInfo(clip);
    if (!clipInfo.exists() || !QFileInfo::exists(GetFFmpegPath()))
        return {};
    const QString cacheDir = cacheFolder(host.AppDataDir());
    // The folder must exist before ffmpeg writes into it.
    QDir().mkpath(cacheDir);
    const QString cacheFile =
        cacheDir + HashCacheKey(thumbnailCacheKey(clip, clipInfo.lastModified())) +
        QStringLiteral(".jpg");
    // The pass stays held until return, covering both the lookup and the run.
    const CacheFileGate::Pass pass(thumbnailGate(), cacheFile);
    if (QFileInfo::exists(cacheFile))
        return cacheFile;
    // Caps the width at 1280; -2 keeps the aspect ratio with an even height.
    const QString arguments = QStringLiteral("-y -i ") + quotedArgument(clip) +
                              QStringLiteral(" -an -vf \"scale='min(1280,iw)':-2\" -frames:v 1 "
                                             "-update 1 -q:v 3 -loglevel error ") +
                              quotedArgument(cacheFile);
    const int exitCode = RunTool(host, GetFFmpegPath(), arguments, nullptr, {});
    if (exitCode != 0) {
        // A failed or cancelled run may leave a partial picture that a later request would
        // otherwise take from the cache.
        QFile::remove(cacheFile);
        return {};
    }
    // An exit code of 0 without a written file still gives an empty path.
    return QFileInfo::exists(cacheFile) ? cacheFile : QString();
}

QString cacheFolder(const QString& appDataDir)
{
    return appDataDir + QStringLiteral("cache/");
}

void writeCacheEntry(const QString& path, const QByteArray& bytes)
{
    // The folder is made first so the write does not fail on a new cache folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    project::writeFileAtomically(path, bytes);
}

QString HashCacheKey(const QString& key)
{
    // 32-bit FNV offset basis and prime; the multiplication wraps modulo 2^32 because the type is
    // unsigned.
    std::uint32_t hash = 0x811C9DC5u;
    for (const QChar unit : key) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    // Zero-padded to 8 digits, so 0xABC becomes "00000ABC".
    return QStringLiteral("%1").arg(hash, 8, 16, QChar(u'0')).toUpper();
}

} // namespace vistarel::render
