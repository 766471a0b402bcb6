/*
 * Caches each music analysis as a small JSON file in the app's cache folder, named by a hash of a
 * key built from the file's absolute path, modification time and size. cachedMusicAnalysis holds a
 * pass of one process-wide CacheFileGate for the entry's path across the read, the analysis and
 * the write. Decoding checks the format version, the stored key and the ranges of the values, so a
 * stale, colliding or damaged entry only leads to a fresh analysis.
 */
#include "render/music/musiccache.h"

#include "render/tools/cachefilegate.h"
#include "render/tools/mediaprobe.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vistarel::render::music {

namespace {

// Raised whenever the analysis changes what it finds, so that old entries are made anew.
constexpr int kFormatVersion = 1;

CacheFileGate& musicGate()
{
    // A function-local static: the language initialises it once, even when several threads make
    // the first call at once, and every caller in the process shares it.
    static CacheFileGate gate;
    return gate;
}

std::optional<MusicAnalysis> readEntry(const QString& path, const QString& key)
{
    QFile file(path);
    // A missing entry (nothing cached yet) and an unreadable one are both a miss.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeMusicCacheEntry(file.readAll(), key);
}

} // namespace

QString musicCacheKey(const QString& absolutePath, qint64 size, const QDateTime& modified)
{
    // The size follows a '|', so a change of size alone gives a new key even when the modification
    // time stays.
    return thumbnailCacheKey(absolutePath, modified) + u'|' + QString::number(size);
}

QString musicCacheFile(const QString& cacheFolder, const QString& key)
{
    // The key's hash names the file. Different keys can share a hash, which is why the full key is
    // stored inside and compared. cacheFolder must end in '/'.
    return cacheFolder + HashCacheKey(key) + QStringLiteral(".beats");
}

QByteArray encodeMusicCacheEntry(const QString& key, const MusicAnalysis& analysis)
{
    QJsonArray beats;
    for (const double beat : analysis.beats)
        beats.append(beat);
    const QJsonObject entry{{"version", kFormatVersion},
                            {"key", key},
                            {"seconds", analysis.seconds},
                            {"bpm", analysis.bpm},
                            {"beats", beats}};
    return QJsonDocument(entry).toJson(QJsonDocument::Compact);
}

std::optional<MusicAnalysis> decodeMusicCacheEntry(const QByteArray& bytes, const QString& key)
{
    const QJsonObject entry = QJsonDocument::fromJson(bytes).object();
    // A missing version reads as 0 and never matches kFormatVersion.
    if (entry.value(u"version").toInt() != kFormatVersion || entry.value(u"key").toString() != key)
        return std::nullopt;
    MusicAnalysis analysis;
    // The default of -1 makes a missing field fail the checks below, and the negated comparisons
    // reject NaN too. seconds must be above 0, while bpm may be 0 (no beat found).
    analysis.seconds = entry.value(u"seconds").toDouble(-1);
    analysis.bpm = entry.value(u"bpm").toDouble(-1);
    if (!(analysis.seconds > 0) || !(analysis.bpm >= 0) || !entry.value(u"beats").isArray())
        return std::nullopt;
    double previous = -1;
    for (const QJsonValue& value : entry.value(u"beats").toArray()) {
        const double beat = value.toDouble(-1);
        // Beats must rise strictly and stay within the length; one bad beat rejects the whole
        // entry. A non-number reads as -1, which is never above previous, since previous starts at
        // -1.
        if (!(beat > previous) || beat > analysis.seconds)
            return std::nullopt;
        analysis.beats.push_back(beat);
        previous = beat;
    }
    return analysis;
}

std::optional<MusicAnalysis> cachedMusicAnalysis(Host& host, const QString& file,
                                                 const AnalysisProgress& progress, QString* error)
{
    const QFileInfo info(file);
    // Something that is not a regular file fails here, before any ffmpeg run or cache lookup.
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("no such file: ") + file;
        return std::nullopt;
    }
    const QString key = musicCacheKey(info.absoluteFilePath(), info.size(), info.lastModified());
    const QString path = musicCacheFile(cacheFolder(host.AppDataDir()), key);
    // The pass lives until the function returns, so it also covers the analysis and the write.
    const CacheFileGate::Pass pass(musicGate(), path);
    if (auto cached = readEntry(path, key)) {
        // A cache hit reports 1.0 at once, so progress over a list of files still advances.
        if (progress)
            progress(1.0);
        return cached;
    }
    auto analysis = analyseMusicFile(host, info.absoluteFilePath(), progress, error);
    // Only successes are written, so a failure is retried on the next call. The result of
    // writeCacheEntry is not looked at.
    if (analysis)
        writeCacheEntry(path, encodeMusicCacheEntry(key, *analysis));
    return analysis;
}

} // namespace vistarel::render::music
