#pragma once

#include "render/music/musicanalysis.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vistarel::render::music {

// The analysis of `file`, from the cache folder host.AppDataDir() + "cache/" when it holds
// one for the file's path, size and modification time, otherwise made by analyseMusicFile
// and stored there (threads asking for the same file at once share one analysis). nullopt
// as analyseMusicFile gives it; a cache that cannot be written only costs the next call
// the analysis again. Callable from any thread with a host of that thread.
std::optional<MusicAnalysis> cachedMusicAnalysis(Host& host, const QString& file,
                                                 const AnalysisProgress& progress,
                                                 QString* error = nullptr);

// ---- the cache entry, as values ----

// What identifies one state of a music file: absolute path, size and modification time.
QString musicCacheKey(const QString& absolutePath, qint64 size, const QDateTime& modified);
// The cache file of a key in the cache folder (with trailing '/').
QString musicCacheFile(const QString& cacheFolder, const QString& key);
// The entry's bytes (JSON with the key and the analysis).
QByteArray encodeMusicCacheEntry(const QString& key, const MusicAnalysis& analysis);
// The analysis of an entry whose key and format version match; nullopt for anything else
// (another file's entry under the same hash, an older format, damaged bytes).
std::optional<MusicAnalysis> decodeMusicCacheEntry(const QByteArray& bytes, const QString& key);

} // namespace vistarel::render::music
