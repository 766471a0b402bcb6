#include "project/medialisting.h"

#include "project/mediakind.h"

#include <QDir>

#include <algorithm>

namespace vistarel::project {

namespace {
QStringList mediaNameFilters()
{
    QStringList filters;
    for (const QString& extension : project::mediaExtensions())
        filters << QStringLiteral("*.") + extension;
    return filters;
}
} // namespace

int compareFileNames(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            // Compare the runs' values: skip leading zeros, then longer is larger.
            qsizetype ai = i;
            qsizetype bj = j;
            while (ai < a.size() && a[ai] == u'0')
                ++ai;
            while (bj < b.size() && b[bj] == u'0')
                ++bj;
            qsizetype ae = ai;
            qsizetype be = bj;
            while (ae < a.size() && a[ae].isDigit())
                ++ae;
            while (be < b.size() && b[be].isDigit())
                ++be;
            if (ae - ai != be - bj)
                return ae - ai < be - bj ? -1 : 1;
            if (const int order =
                    QStringView(a).sliced(ai, ae - ai).compare(QStringView(b).sliced(bj, be - bj)))
                return order;
            i = ae;
            j = be;
            continue;
        }
        const QChar x = a[i].toCaseFolded();
        const QChar y = b[j].toCaseFolded();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Equal but for letter case or leading zeros: any fixed order.
    return a.compare(b);
}

std::vector<FolderEntry> listMediaFolder(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    static const QStringList filters = mediaNameFilters();
    // AllDirs: the name filters apply to files only. Special files (pipes, devices) are
    // left out: reading one as a picture could block forever.
    const QFileInfoList infos = QDir(folder).entryInfoList(
        filters, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    std::vector<FolderEntry> entries;
    entries.reserve(std::size_t(infos.size()));
    for (const QFileInfo& info : infos)
        entries.push_back({info.fileName(), info.absoluteFilePath(), info.isDir()});
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        return compareFileNames(a.name, b.name) < 0;
    });
    return entries;
}

} // namespace vistarel::project
