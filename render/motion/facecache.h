#pragma once

#include "render/motion/facefinder.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

namespace vistarel::render::motion {

// The faces of a picture file, found once and kept in the cache folder beside the
// thumbnails ("faces_" + hash + ".txt"), as fractions of the picture's width and height so
// that any decoded size of it can use them. The entry is used again while the file's path,
// size and modification time and the finder's identity are the same. `picture` is the
// file's decoded picture (any size). A cache that cannot be written only costs the search
// next time. Any thread.
std::vector<QRectF> cachedFaces(const QString& file, const QImage& picture,
                                const FaceFinder& finder, const QString& cacheFolder);

// Faces as fractions of a picture's size, in the pixels of a picture of `size`.
std::vector<QRectF> facesInPixels(const std::vector<QRectF>& relative, QSizeF size);

} // namespace vistarel::render::motion
