#include "project/programfolders.h"

#include "project/appdata.h"

#include <QDir>
#include <QFileInfo>

// The installed folders relative to the installed executables; the build sets them from
// its install directories.
#ifndef VISTAREL_TOOLS_FROM_BIN
#define VISTAREL_TOOLS_FROM_BIN "../lib/vistarel"
#endif
#ifndef VISTAREL_LANGUAGES_FROM_BIN
#define VISTAREL_LANGUAGES_FROM_BIN "../share/vistarel"
#endif

namespace vistarel::project {

namespace {

QString folderBelow(const QString& base, const char* relative)
{
    return QDir::cleanPath(QDir(base).filePath(QString::fromUtf8(relative))) + u'/';
}

} // namespace

ProgramFolders installedFoldersFromExecutable()
{
    return {QString::fromUtf8(VISTAREL_LANGUAGES_FROM_BIN) + u'/',
            QString::fromUtf8(VISTAREL_TOOLS_FROM_BIN) + u'/'};
}

ProgramFolders programFoldersFor(const QString& executableDir)
{
    QString beside = QDir::cleanPath(executableDir);
    if (!beside.endsWith(u'/'))
        beside += u'/';
    // The tools' folder decides: an installed program always has it, the build tree never.
    const QString tools = folderBelow(beside, VISTAREL_TOOLS_FROM_BIN);
    if (!QFileInfo(tools).isDir())
        return {beside, beside};
    return {folderBelow(beside, VISTAREL_LANGUAGES_FROM_BIN), tools};
}

ProgramFolders programFolders()
{
    return programFoldersFor(executableDir());
}

QString languageDir()
{
    return programFolders().languages;
}

QString toolDir()
{
    return programFolders().tools;
}

} // namespace vistarel::project
