/*
 * Reads a project file for a command and turns each loader outcome into text on standard error
 * plus an exit code. Whether missing media stop the load or are skipped is decided through the
 * loader's callback according to skipMissing.
 */
#include "cli/projectloading.h"

#include "project/projectfile.h"
#include "project/slidelist.h"

namespace vistarel::cli {

int loadProjectForCli(CliContext& context, const QString& path, bool skipMissing,
                      project::SlideList& slides, project::OutputSettings& output,
                      const char* abortHint)
{
    using project::LoadResult;
    project::LoadCallbacks callbacks;
    // Runs once for each missing media file and names it as a warning or an error. Skip lets
    // loading go on, while Abort ends the load with the Aborted status, which is reported below
    // together with abortHint.
    callbacks.onMissingMedia = [&](const QString& file) {
        context.err << (skipMissing ? "warning: " : "error: ") << context.messages.str(24)
                    << ' ' << file << Qt::endl;
        return skipMissing ? project::MissingMediaAnswer::Skip : project::MissingMediaAnswer::Abort;
    };
    const LoadResult result = project::readProjectFile(path, slides, output, callbacks);
    switch (result.status) {
    case LoadResult::Status::Loaded:
        return kExitOk;
    case LoadResult::Status::FileNotFound:
        context.err << "error: " << context.messages.str(22) << path << Qt::endl;
        return kExitFailure;
    case LoadResult::Status::Unreadable:
        context.err << "error: " << path << ": " << result.error << Qt::endl;
        return kExitFailure;
    case LoadResult::Status::Aborted:
        context.err << "error: " << context.messages.str(23) << abortHint << Qt::endl;
        return kExitFailure;
    }
    // Reached only if the status holds a value outside the named cases.
    return kExitFailure;
}

} // namespace vistarel::cli
