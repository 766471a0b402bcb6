// vistarel-cli render: a project rendered without the window, with its own step-3 settings.
#include "cli/argscanner.h"
#include "cli/commands.h"
#include "cli/projectloading.h"
#include "cli/renderconsole.h"
#include "cli/showoptions.h"

#include "project/framesize.h"
#include "project/slidelist.h"
#include "render/export/musicgraph.h"

namespace vistarel::cli {

namespace {

const char* const kUsage =
    "usage: vistarel-cli render PROJECT.vrj [--output FILE] [--size SIZE] [--keep-work] [--open]\n"
    "                           [--timing as-set|fit|beat] [--progress plain|bar|json] [--quiet]\n";

// The job's settings from the project's step-3 values and the command's options.
render::RenderJobSettings jobSettings(const project::OutputSettings& output,
                                      const std::optional<QString>& outputFile,
                                      const std::optional<project::FrameSizeChoice>& size)
{
    render::RenderJobSettings settings = render::jobSettingsOf(output);
    // --output wins over the project's stored output file.
    settings.outputFile = outputFile.value_or(output.OutputFile);
    // --size replaces only the width and height texts; every other setting stays as jobSettingsOf
    // built it.
    if (size) {
        settings.widthText = QString::number(size->size.width());
        settings.heightText = QString::number(size->size.height());
    }
    return settings;
}

} // namespace

int runRender(CliContext& context)
{
    ArgScanner args(context.args);
    const std::optional<QString> outputFile = args.value(QStringLiteral("--output"));
    std::optional<project::FrameSizeChoice> size;
    // A --size text that parseSizeText rejects becomes a failure message that lists the accepted
    // size names.
    if (const std::optional<QString> sizeText = args.value(QStringLiteral("--size"))) {
        size = project::parseSizeText(*sizeText);
        if (!size)
            args.fail(QStringLiteral("--size: '") + *sizeText +
                      QStringLiteral("' is not accepted; give ") + project::sizeNamesHelp());
    }
    const std::optional<project::TimingMode> timing = takeTimingOption(args);
    ConsoleRenderOptions options;
    options.keepWork = args.flag(QStringLiteral("--keep-work"));
    options.openVideo = args.flag(QStringLiteral("--open"));
    takeProgressOptions(args, options);
    const QStringList rest = args.remaining();
    // The argument count is only checked when nothing has failed yet, so the first problem found
    // is the one shown.
    if (!args.failed() && rest.size() != 1)
        args.fail(QStringLiteral("give one project file"));
    if (args.failed()) {
        context.err << "error: " << args.error() << '\n' << kUsage;
        return kExitUsage;
    }

    project::SlideList slides;
    project::OutputSettings output;
    // false is passed where list passes --skip-missing, so render never skips a missing file.
    if (const int code = loadProjectForCli(context, rest[0], false, slides, output))
        return code;
    // An empty project stops here, before any render job is built.
    if (slides.count() == 0) {
        context.err << "error: " << context.messages.str(44) << Qt::endl;
        return kExitFailure;
    }
    render::RenderJobSettings settings = jobSettings(output, outputFile, size);
    // projectFile is the path as given on the command line, not made absolute as in new.
    settings.projectFile = rest[0];
    // --timing replaces the project's timing only when it is given.
    if (timing)
        settings.timing = *timing;
    // Any timing other than AsSet needs music: the job must have music switched on and
    // musicEntries must find at least one entry, or the command ends with a usage error.
    if (settings.timing != project::TimingMode::AsSet &&
        (!settings.withMusic || render::musicEntries(settings.musicFiles).isEmpty())) {
        context.err << "error: --timing " << timingName(settings.timing)
                    << ": the project has no music to time the slides to (vistarel-cli set "
                       "PROJECT.vrj --music FILE...)"
                    << Qt::endl;
        return kExitUsage;
    }
    return renderOnConsole(context, slides, settings, options);
}

} // namespace vistarel::cli
