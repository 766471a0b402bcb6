#pragma once

#include "cli/clicontext.h"
#include "project/outputsettings.h"

namespace vistarel::project {
class SlideList;
}

namespace vistarel::cli {

// Writes the project through the project writer (a whole new file, then renamed over
// the old one). Returns kExitOk, or kExitFailure after printing the writer's reason.
int saveProjectForCli(CliContext& context, const QString& path, const project::SlideList& slides,
                      const project::OutputSettings& output);

} // namespace vistarel::cli
