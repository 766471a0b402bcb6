#pragma once

#include <QString>

#include <vector>

namespace vistarel::project {

// The order of file names as people read them: letter case is ignored (unless the
// names differ only in it) and runs of digits compare by their value ("img2" before
// "img10"). Negative, 0 or positive like a comparison. Pure.
int compareFileNames(const QString& a, const QString& b);

// One entry of a folder listing.
struct FolderEntry
{
    QString name;
    QString path;
    bool isFolder = false;
};

// The entries of a folder that the media browser shows: its subfolders and the files
// whose extension is in the media mask (any letter case), hidden ones included, folders
// first, each part sorted by name as people read numbers ("img2" before "img10").
// Reads the disk on the calling thread.
std::vector<FolderEntry> listMediaFolder(const QString& folder);

} // namespace vistarel::project
