/*
 * Reads a photo's capture time from its EXIF block through libexif. The loaded data is held by a
 * unique_ptr whose deleter drops the libexif reference on every return path, and a helper turns
 * one tag's text into a QDateTime, rejecting text that does not parse.
 */
#include "render/picture/capturetime.h"

#include <QFile>

#include <libexif/exif-data.h>

#include <memory>

namespace vistarel::render {

namespace {

struct ExifDataDeleter
{
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

std::optional<QDateTime> dateOfTag(ExifData* data, ExifTag tag)
{
    ExifEntry* entry = exif_data_get_entry(data, tag);
    if (!entry)
        return std::nullopt;
    // Zero-filled so the text stays terminated even if the entry writes nothing into it.
    char text[64] = {};
    exif_entry_get_value(entry, text, sizeof text);
    // "YYYY:MM:DD HH:MM:SS"; cameras without a set clock write blanks or zeros.
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(text).trimmed(),
                                                 QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

std::optional<QDateTime> exifCaptureTime(const QString& file)
{
    const std::unique_ptr<ExifData, ExifDataDeleter> data(
        exif_data_new_from_file(QFile::encodeName(file).constData()));
    if (!data)
        return std::nullopt;
    if (auto original = dateOfTag(data.get(), EXIF_TAG_DATE_TIME_ORIGINAL))
        return original;
    return dateOfTag(data.get(), EXIF_TAG_DATE_TIME);
}

} // namespace vistarel::render
