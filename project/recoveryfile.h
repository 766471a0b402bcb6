#pragma once

#include "project/outputsettings.h"

#include <QByteArray>
#include <QString>

namespace vistarel::project {

class SlideList;

// A recovery file is a project file, as buildProjectFile writes it, followed by a section
// that names the project file it stands in for:
//   [Recovery]
//   ProjectFile=<path>        (empty for a project that was never saved)
// Project readers skip the section, so a recovery file loads like any project.
QByteArray buildRecoveryFile(const SlideList& slides, const OutputSettings& output,
                             const QString& projectFile);

// The project file a recovery file's text stands in for; empty when it names none.
QString recoveredProjectFile(const QString& text);

} // namespace vistarel::project
