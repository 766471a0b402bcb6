#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vistarel::cli {

// The order of the media read from a folder.
enum class MediaOrder { Name, Date, ExifDate };
std::optional<MediaOrder> mediaOrderOf(const QString& text); // name, date, exif-date

struct MediaRequest
{
    QStringList paths; // files and folders, as given
    MediaOrder order = MediaOrder::Name;
    bool recursive = false;
};

struct MediaCollection
{
    QStringList files; // absolute paths, in slide order
    QString error;     // the first path that is missing or not a picture or clip
};

// The media of the paths in their order. A file is taken as it is when its extension is
// in the media mask. A folder gives its media as the folder view lists them (the mask,
// hidden files included), sorted by name as people read numbers, or by file date or by
// the date the photo was taken (EXIF; the file date for media without one), with the
// name deciding ties; with `recursive` its subfolders (hidden ones excepted) join in, and
// a date order sorts them all together while the name order takes folder by folder.
MediaCollection collectMedia(const MediaRequest& request);

} // namespace vistarel::cli
