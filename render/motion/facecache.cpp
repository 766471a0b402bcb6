/*
 * Keeps the faces found in a picture in one text file per picture, so later renders skip the
 * search. cachedFaces builds a key from the finder's identity and the file's absolute path, size
 * and modification time, and hashes it into the file name. It reads the entry back only when the
 * entry's first line equals the full key. On a miss it runs the finder, turns the boxes into
 * fractions of the decoded picture's size and writes them one rectangle per line. facesInPixels
 * turns such fractions back into pixels of any size.
 */
#include "render/motion/facecache.h"

#include "project/valuesyntax.h"
#include "render/tools/mediaprobe.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vistarel::render::motion {

namespace {

QString entryKey(const QString& file, const FaceFinder& finder)
{
    const QFileInfo info(file);
    // A change to the file's size or modification time, or to the finder's identity, gives a new
    // key, so an older entry is no longer matched.
    return finder.identity() + u'|' + info.absoluteFilePath() + u'|' +
           QString::number(info.size()) + u'|' +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

std::optional<std::vector<QRectF>> readEntry(const QString& path, const QString& key)
{
    QFile in(path);
    // A missing or unreadable entry counts as a miss, and the caller searches again.
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The first line is the key: two entries with the same hash do not mix.
    if (lines.isEmpty() || lines.first() != key)
        return std::nullopt;
    std::vector<QRectF> faces;
    // One line that does not parse rejects the whole entry rather than giving a partial list; an
    // entry holding only the key line is a valid cached "no faces".
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto face = project::parseProjectRect(lines[i]);
        if (!face)
            return std::nullopt;
        faces.push_back(*face);
    }
    return faces;
}

void writeEntry(const QString& path, const QString& key, const std::vector<QRectF>& faces)
{
    QString text = key + u'\n';
    for (const QRectF& face : faces)
        text += project::formatProjectRect(face) + u'\n';
    writeCacheEntry(path, text.toUtf8());
}

} // namespace

std::vector<QRectF> cachedFaces(const QString& file, const QImage& picture,
                                const FaceFinder& finder, const QString& cacheFolder)
{
    // A null picture has no size to divide by, so it gives no faces and the cache folder is not
    // touched.
    if (picture.isNull())
        return {};
    const QString key = entryKey(file, finder);
    const QString path =
        QDir(cacheFolder).filePath(QStringLiteral("faces_") + HashCacheKey(key) + QStringLiteral(".txt"));
    // A finder with an empty identity is run every time and its results are never read from or
    // written to the cache.
    const bool cacheable = !finder.identity().isEmpty();
    if (cacheable) {
        if (auto known = readEntry(path, key))
            return *known;
    }
    const QSizeF size = picture.size();
    // Example: a face at (200, 100, 50, 50) in a 1000×500 picture is stored as (0.2, 0.2, 0.05,
    // 0.1).
    std::vector<QRectF> relative;
    for (const QRectF& face : finder.find(picture))
        relative.emplace_back(face.x() / size.width(), face.y() / size.height(),
                              face.width() / size.width(), face.height() / size.height());
    if (cacheable)
        writeEntry(path, key, relative);
    return relative;
}

std::vector<QRectF> facesInPixels(const std::vector<QRectF>& relative, QSizeF size)
{
    std::vector<QRectF> faces;
    // The inverse of the division in cachedFaces: (0.2, 0.2, 0.05, 0.1) in a 2000×1000 picture
    // gives (400, 200, 100, 100).
    for (const QRectF& r : relative)
        faces.emplace_back(r.x() * size.width(), r.y() * size.height(), r.width() * size.width(),
                           r.height() * size.height());
    return faces;
}

} // namespace vistarel::render::motion
