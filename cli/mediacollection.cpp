/*
 * Turns the paths given on the command line into a list of media files. A file is kept when its
 * suffix is in the media mask. A folder is expanded through the folder listing, optionally with
 * its subfolders, and re-sorted by date when asked. Each given path contributes its files in turn,
 * and the first path that is neither a folder nor a media file stops the collection.
 */
#include "cli/mediacollection.h"

#include "project/mediakind.h"
#include "project/medialisting.h"
#include "render/picture/capturetime.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace vistarel::cli {

namespace {

bool inMediaMask(const QString& file)
{
    // The suffix is the part after the last dot, lower-cased before the lookup, so
    // "clip.backup.MP4" is looked up as "mp4".
    return project::mediaExtensions().contains(QFileInfo(file).suffix().toLower());
}

// The folder's media in name order, then (when recursive) its subfolders' media, folder
// by folder in name order.
void addFolder(const QString& folder, bool recursive, QStringList& files)
{
    // Subfolders are gathered first and visited after all of the folder's files, so a folder's own
    // media come before those of its subfolders.
    QStringList subfolders;
    for (const project::FolderEntry& entry : project::listMediaFolder(folder)) {
        if (!entry.isFolder)
            files << entry.path;
        else if (recursive && !entry.name.startsWith(u'.'))
            subfolders << entry.path;
    }
    // Symlinked subfolders are skipped entirely, along with everything inside them.
    for (const QString& subfolder : std::as_const(subfolders)) {
        // A link back up the tree would never end.
        if (!QFileInfo(subfolder).isSymLink())
            addFolder(subfolder, recursive, files);
    }
}

QDateTime dateOf(const QString& file, MediaOrder order)
{
    // EXIF is tried only for non-video files and only in ExifDate order. The Date order, and any
    // file without a capture time, fall back to the modification time.
    if (order == MediaOrder::ExifDate && !project::IsVideoFile(file)) {
        if (const auto taken = render::exifCaptureTime(file))
            return *taken;
    }
    return QFileInfo(file).lastModified();
}

void sortByDate(QStringList& files, MediaOrder order)
{
    struct Dated
    {
        QDateTime date;
        QString file;
    };
    std::vector<Dated> dated;
    dated.reserve(std::size_t(files.size()));
    for (const QString& file : std::as_const(files))
        dated.push_back({dateOf(file, order), file});
    // Equal dates are ordered by file name alone, not by the full path. Two files with the same
    // date in different subfolders therefore compare only by their names.
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) {
        if (a.date != b.date)
            return a.date < b.date;
        return project::compareFileNames(QFileInfo(a.file).fileName(),
                                         QFileInfo(b.file).fileName()) < 0;
    });
    files.clear();
    for (const Dated& d : dated)
        files << d.file;
}

} // namespace

std::optional<MediaOrder> mediaOrderOf(const QString& text)
{
    if (text == QStringLiteral("name"))
        return MediaOrder::Name;
    if (text == QStringLiteral("date"))
        return MediaOrder::Date;
    if (text == QStringLiteral("exif-date"))
        return MediaOrder::ExifDate;
    return std::nullopt;
}

MediaCollection collectMedia(const MediaRequest& request)
{
    MediaCollection result;
    for (const QString& path : request.paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            QStringList files;
            addFolder(info.absoluteFilePath(), request.recursive, files);
            // The name order keeps the listing order, folder by folder. A date order re-sorts
            // everything collected under this path, subfolders included, as one list.
            if (request.order != MediaOrder::Name)
                sortByDate(files, request.order);
            result.files << files;
        } else if (info.isFile() && inMediaMask(path)) {
            result.files << info.absoluteFilePath();
        } else {
            // Files collected from earlier paths stay in result.files alongside the error, so
            // callers must check error and not only files.
            result.error =
                info.exists()
                    ? path + QStringLiteral(
                                 ": not a picture or clip (the extensions of the media mask)")
                    : path + QStringLiteral(": no such file or folder");
            return result;
        }
    }
    return result;
}

} // namespace vistarel::cli
