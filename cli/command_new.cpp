// vistarel-cli new: a project made from files and folders, optionally rendered at once.
#include "cli/argscanner.h"
#include "cli/commands.h"
#include "cli/mediacollection.h"
#include "cli/projectsaving.h"
#include "cli/renderconsole.h"
#include "cli/showoptions.h"

#include "project/optionlists.h"
#include "project/outputsettings.h"
#include "project/slidelist.h"

#include <QFileInfo>

#include <numeric>

namespace vistarel::cli {

namespace {

const char* const kUsage =
    "usage: vistarel-cli new OUT.vrj MEDIA... [--sort name|date|exif-date] [--recursive]\n"
    "           [--force] [slide and project settings] [--render [--progress plain|bar|json]\n"
    "           [--quiet]]\n"
    "  MEDIA: pictures, clips and folders; a folder gives its media sorted by name, or by\n"
    "  --sort date (the files' dates) or exif-date (when the photos were taken)\n"
    "  --force replaces an existing OUT.vrj\n";

// What step 3 shows in a new project: Full HD, no music, no repeat.
project::OutputSettings newProjectSettings(const QString& projectFile)
{
    project::OutputSettings output;
    // The index and the two size texts are set separately; a different default size needs all
    // three changed together.
    output.ResolutionIndex = 3;
    output.ResolutionX = QStringLiteral("1920");
    output.ResolutionY = QStringLiteral("1080");
    output.MusicIndex = project::kNoPosition;
    output.MusicRepeat = project::kNoPosition;
    // The video goes beside the project with .mp4 in place of the extension; completeBaseName
    // keeps inner dots, so trip.v2.vrj gives trip.v2.mp4.
    const QFileInfo info(projectFile);
    output.OutputFile =
        info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".mp4");
    return output;
}

// Everything parseNewRequest takes from the command line; a field keeps its default when its
// option is absent.
struct NewRequest
{
    QString projectFile;
    MediaRequest media;
    ShowOptions options;
    bool force = false;
    bool render = false;
    ConsoleRenderOptions renderOptions;
};

// The request, or a usage problem recorded in args.
NewRequest parseNewRequest(ArgScanner& args)
{
    NewRequest r;
    // An unknown --sort value is recorded as a failure, but parsing goes on, so the later options
    // are still taken before the failure is checked.
    if (const auto order = args.value(QStringLiteral("--sort"))) {
        if (const auto known = mediaOrderOf(*order))
            r.media.order = *known;
        else
            args.fail(choiceError(
                QStringLiteral("--sort"), *order,
                {QStringLiteral("name"), QStringLiteral("date"), QStringLiteral("exif-date")}));
    }
    r.media.recursive = args.flag(QStringLiteral("--recursive"));
    r.force = args.flag(QStringLiteral("--force"));
    r.render = args.flag(QStringLiteral("--render"));
    // The options are all taken before remaining(), so what is left should be only the project
    // file and the media paths.
    takeProgressOptions(args, r.renderOptions);
    r.options = takeShowOptions(args);
    QStringList rest = args.remaining();
    // After a failure the request comes back part-filled; runNew checks args.failed() and does not
    // use it.
    if (args.failed())
        return r;
    if (rest.size() < 2) {
        args.fail(QStringLiteral("give the project file and at least one picture, clip or folder"));
        return r;
    }
    // The first leftover argument is the project file, and every later one is a media path.
    r.projectFile = rest.takeFirst();
    // A project name first guards against a photo taken for the project and overwritten.
    if (!r.projectFile.endsWith(QStringLiteral(".vrj"), Qt::CaseInsensitive))
        args.fail(QStringLiteral("OUT.vrj: '") + r.projectFile +
                  QStringLiteral("' is not accepted; the project file's name ends in .vrj"));
    r.media.paths = rest;
    return r;
}

} // namespace

int runNew(CliContext& context)
{
    ArgScanner args(context.args);
    const NewRequest request = parseNewRequest(args);
    if (args.failed()) {
        context.err << "error: " << args.error() << '\n'
                    << kUsage << "(vistarel-cli new --help lists the settings)\n";
        return kExitUsage;
    }
    // The path is made absolute before the existence check and is used both for saving and for the
    // default output name.
    const QString projectFile = QFileInfo(request.projectFile).absoluteFilePath();
    // An existing project is only replaced with --force, and this is checked before any folder is
    // scanned for media.
    if (QFileInfo::exists(projectFile) && !request.force) {
        context.err << "error: " << projectFile << " exists; --force replaces it" << Qt::endl;
        return kExitFailure;
    }
    if (const int code = checkMusicFiles(context, request.options.project))
        return code;
    const MediaCollection media = collectMedia(request.media);
    // A collection error and an empty result both stop the command before anything is written, so
    // no project without slides is saved.
    if (!media.error.isEmpty() || media.files.isEmpty()) {
        context.err << "error: "
                    << (media.error.isEmpty() ? QStringLiteral("no pictures or clips found")
                                              : media.error)
                    << Qt::endl;
        return kExitFailure;
    }

    project::SlideList slides;
    for (const QString& file : media.files)
        slides.appendFile(file);
    // Slide options apply to every slide, given as indexes 0 to count - 1; with no slide option
    // the random source is never made.
    if (request.options.slides.any()) {
        QList<int> all(slides.count());
        std::iota(all.begin(), all.end(), 0);
        std::mt19937 random = randomSource(request.options);
        applySlideOptions(slides, all, request.options.slides, random);
    }
    project::OutputSettings output = newProjectSettings(projectFile);
    applyProjectOptions(output, request.options.project);
    if (const int code = saveProjectForCli(context, projectFile, slides, output))
        return code;
    // Quiet progress also hides the project summary line.
    const bool quiet = request.renderOptions.progress == ProgressStyle::Quiet;
    if (!quiet)
        context.err << "project: " << projectFile << " (" << slides.count() << " slides)"
                    << Qt::endl;
    if (!request.render)
        return kExitOk;
    // The render job is built from the settings just saved, with the absolute project path.
    render::RenderJobSettings job = render::jobSettingsOf(output);
    job.projectFile = projectFile;
    return renderOnConsole(context, slides, job, request.renderOptions);
}

QString newHelp()
{
    return QString::fromUtf8(kUsage) + QString::fromUtf8(showOptionsHelp());
}

} // namespace vistarel::cli
