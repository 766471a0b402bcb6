// vistarel-cli set: settings of all or some slides, and of the project, changed in place.
#include "cli/argscanner.h"
#include "cli/commands.h"
#include "cli/projectloading.h"
#include "cli/projectsaving.h"
#include "cli/showoptions.h"

#include "project/slidelist.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace vistarel::cli {

namespace {

const char* const kUsage =
    "usage: vistarel-cli set PROJECT.vrj [--slides RANGE] [slide and project settings]\n"
    "  --slides RANGE  the slides to change, counted from 1: 1-5,8 or 3- (all unless given)\n";

// The 0-based slides of a range text such as "1-5,8" or "3-" (to the last slide), in
// list order and each once; nullopt with the reason in error.
std::optional<QList<int>> parseSlideRange(const QString& text, int count, QString& error)
{
    // number accepts whole numbers from 1 to count, with spaces around them allowed; otherwise it
    // fills error and gives nullopt.
    const auto number = [&](const QString& part) -> std::optional<int> {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= count)
            return n;
        error = QStringLiteral("'%1' is not a slide; the project has slides 1 to %2")
                    .arg(part.trimmed())
                    .arg(count);
        return std::nullopt;
    };
    QList<int> slides;
    for (const QString& item : text.split(u',')) {
        // Only the first dash splits an item, so "2-4-6" has first 2 and last "4-6", which is not
        // a number.
        const qsizetype dash = item.indexOf(u'-');
        const QString lastText = dash < 0 ? item : item.mid(dash + 1);
        const auto first = number(dash < 0 ? item : item.left(dash));
        // An empty right side after a dash means the last slide: with 10 slides "3-" gives 3 to
        // 10. An item without a dash has first and last equal.
        const auto last = lastText.trimmed().isEmpty() && dash >= 0 ? count : number(lastText);
        // An empty item, such as one after a trailing comma in "1,", fails as not a slide.
        if (!first || !last)
            return std::nullopt;
        if (*last < *first) {
            error = QStringLiteral("'%1' runs backwards").arg(item);
            return std::nullopt;
        }
        // Numbers are stored 0-based, so "1-3" adds 0, 1 and 2.
        for (int n = *first; n <= *last; ++n)
            slides << n - 1;
    }
    // Sorting and then unique drop overlaps: "3-5,4" gives 2, 3, 4.
    std::sort(slides.begin(), slides.end());
    slides.erase(std::unique(slides.begin(), slides.end()), slides.end());
    return slides;
}

// Any project field that is set counts as a change; together with options.slides.any() this
// rejects a set command that changes nothing.
bool anyProjectOption(const ProjectOptions& o)
{
    return o.musicFiles || o.repeat || o.size || o.outputFile || o.timing;
}

} // namespace

int runSet(CliContext& context)
{
    ArgScanner args(context.args);
    const std::optional<QString> range = args.value(QStringLiteral("--slides"));
    const ShowOptions options = takeShowOptions(args);
    const QStringList rest = args.remaining();
    // Both checks are skipped once parsing has failed, so the first problem is the one reported.
    if (!args.failed() && rest.size() != 1)
        args.fail(QStringLiteral("give one project file"));
    if (!args.failed() && !options.slides.any() && !anyProjectOption(options.project))
        args.fail(QStringLiteral("give at least one setting to change"));
    if (args.failed()) {
        context.err << "error: " << args.error() << '\n'
                    << kUsage << "(vistarel-cli set --help lists the settings)\n";
        return kExitUsage;
    }
    // Music files are checked before the project is loaded or written.
    if (const int code = checkMusicFiles(context, options.project))
        return code;

    project::SlideList slides;
    project::OutputSettings output;
    // A slide skipped here would vanish from the file written back.
    if (const int code = loadProjectForCli(context, rest[0], false, slides, output,
                                           " (set keeps every slide: bring the file back first)"))
        return code;
    // Without --slides every slide is chosen.
    QList<int> chosen(slides.count());
    std::iota(chosen.begin(), chosen.end(), 0);
    if (range) {
        QString error;
        const auto parsed = parseSlideRange(*range, slides.count(), error);
        if (!parsed) {
            context.err << "error: --slides: " << error << '\n' << kUsage;
            return kExitUsage;
        }
        chosen = *parsed;
    }
    std::mt19937 random = randomSource(options);
    applySlideOptions(slides, chosen, options.slides, random);
    applyProjectOptions(output, options.project);
    // The project is written back over the file it was read from, at its absolute path.
    if (const int code =
            saveProjectForCli(context, QFileInfo(rest[0]).absoluteFilePath(), slides, output))
        return code;
    // The count is printed only when slide settings changed; changes to the project alone print
    // nothing.
    if (options.slides.any())
        context.err << "changed " << chosen.size() << " of " << slides.count() << " slides"
                    << Qt::endl;
    return kExitOk;
}

QString setHelp()
{
    return QString::fromUtf8(kUsage) + QString::fromUtf8(showOptionsHelp());
}

} // namespace vistarel::cli
