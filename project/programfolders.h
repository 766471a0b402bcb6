#pragma once

#include <QString>

namespace vistarel::project {

// Where the program finds its language files ("<code>.ini") and the links to the video
// tools ("ffmpeg", "ffprobe"); both with a trailing '/'.
struct ProgramFolders
{
    QString languages;
    QString tools;

    bool operator==(const ProgramFolders&) const = default;
};

// The folders for an executable in `executableDir` (with or without a trailing '/').
// An installed program has folders of its own, found from the executable's folder by the
// relative paths fixed when it was built (so a prefix can move as a whole); in the build
// tree, and wherever those folders are missing, both are the executable's own folder.
// The tools are never looked up on the search path.
ProgramFolders programFoldersFor(const QString& executableDir);

// The installed folders relative to the folder of the installed executables
// ("../lib/vistarel/" and the like).
ProgramFolders installedFoldersFromExecutable();

// The folders of the running executable.
ProgramFolders programFolders();
// programFolders().languages and .tools.
QString languageDir();
QString toolDir();

} // namespace vistarel::project
