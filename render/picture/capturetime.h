#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vistarel::render {

// When a photo was taken, from its EXIF block: DateTimeOriginal, else the EXIF DateTime.
// The camera's clock has no zone; the value is read as local time. nullopt when the file
// has no readable EXIF date (no EXIF, not a JPEG or TIFF-based file, a blank or broken
// date). Reads only the file's head; any thread.
std::optional<QDateTime> exifCaptureTime(const QString& file);

} // namespace vistarel::render
