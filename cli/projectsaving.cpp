/*
 * Saves the slides and output settings for a command by building the file contents and handing
 * them to the project writer. On failure it reports the writer's reason on standard error and
 * returns the failure code.
 */
#include "cli/projectsaving.h"

#include "project/projectfile.h"

namespace vistarel::cli {

int saveProjectForCli(CliContext& context, const QString& path, const project::SlideList& slides,
                      const project::OutputSettings& output)
{
    const auto saved = project::saveProjectFile(path, project::buildProjectFile(slides, output));
    if (saved.ok)
        return kExitOk;
    context.err << "error: " << context.messages.str(27) << ' ' << context.messages.str(28) << ' '
                << path << ": " << saved.error << Qt::endl;
    return kExitFailure;
}

} // namespace vistarel::cli
