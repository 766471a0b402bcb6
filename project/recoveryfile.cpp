/*
 * Builds a recovery file by appending a [Recovery] section to the project file's bytes, and reads
 * the named project path back from such text with the INI parser.
 */
#include "project/recoveryfile.h"

#include "lang/inifile.h"
#include "project/projectfile.h"

namespace vistarel::project {

namespace {
const QString kSection = QStringLiteral("Recovery");
} // namespace

QByteArray buildRecoveryFile(const SlideList& slides, const OutputSettings& output,
                             const QString& projectFile)
{
    return buildProjectFile(slides, output) + "[Recovery]\r\nProjectFile=" + projectFile.toUtf8() +
           "\r\n";
}

QString recoveredProjectFile(const QString& text)
{
    // A missing section or key gives the empty default.
    return lang::IniDocument::parse(text).value(kSection, QStringLiteral("ProjectFile"), QString());
}

} // namespace vistarel::project
