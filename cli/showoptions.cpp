/*
 * Turns the show options of a command line into optional settings and writes them into slides and
 * the step-3 output settings. Each take function reads an option through parsed, which gives
 * nullopt for an absent option and lets its parser record a bad value in the ArgScanner. choice
 * maps a typed word to its list position, and that position is what the records store.
 * takeShowOptions gathers the slide, project and seed options; checkMusicFiles, randomSource,
 * applySlideOptions and applyProjectOptions then use them, and a field changes only when its
 * option was given.
 */
#include "cli/showoptions.h"

#include "project/optionlists.h"
#include "project/outputsettings.h"
#include "project/slidelist.h"
#include "project/transitioncatalogue.h"
#include "project/valuesyntax.h"
#include "render/transitions/effectlist.h"
#include "subtitle/subtitleforms.h"

#include <QFileInfo>

namespace vistarel::cli {

namespace {

using project::TMyImageInfo;

// The parsed position is cast straight to Fit, so this order must stay Letterbox, Stretch, Blur.
const QStringList kFitNames{QStringLiteral("letterbox"), QStringLiteral("stretch"),
                            QStringLiteral("blur")};
// The position is stored as the slide's AudioMode as it stands: clip 0, music 1, both 2.
const QStringList kClipSoundNames{QStringLiteral("clip"), QStringLiteral("music"),
                                  QStringLiteral("both")};
// Position 0 means yes, so callers turn position == 0 into true.
const QStringList kYesNo{QStringLiteral("yes"), QStringLiteral("no")};
// In the order of the motion list; "custom" takes its views after a colon.
const QStringList kMotionNames{QStringLiteral("none"),           QStringLiteral("auto"),
                               QStringLiteral("zoom-in"),        QStringLiteral("zoom-out"),
                               QStringLiteral("left-to-right"),  QStringLiteral("right-to-left"),
                               QStringLiteral("top-to-bottom"),  QStringLiteral("bottom-to-top"),
                               QStringLiteral("custom")};
// In the order of the timing modes.
const QStringList kTimingNames{QStringLiteral("as-set"), QStringLiteral("fit"),
                               QStringLiteral("beat")};

// The position of text in the choices, or a recorded problem.
std::optional<int> choice(ArgScanner& args, const QString& option, const QString& text,
                          const QStringList& choices)
{
    // Only the typed text is trimmed and lowercased, so every choice must be written in lower case
    // to match; e.g. " Stretch " gives 1 in kFitNames.
    const qsizetype position = choices.indexOf(text.trimmed().toLower());
    if (position >= 0)
        return int(position);
    args.fail(choiceError(option, text, choices));
    return std::nullopt;
}

// A display duration in seconds: a position of the duration list.
std::optional<int> durationPosition(ArgScanner& args, const QString& text)
{
    // The accepted texts are exactly the list's entries, so the stored value is a list position,
    // not a number of seconds.
    return choice(args, QStringLiteral("--duration"), text, project::displayDurationEntries());
}

// A transition time in milliseconds: a position of the transition-duration list.
std::optional<int> transitionTimePosition(ArgScanner& args, const QString& text)
{
    // Builds the millisecond text of each position, so "750" selects the position whose duration
    // is 750 ms; "0750" or "750ms" matches no entry and is recorded as an error.
    QStringList milliseconds;
    for (int p = 0; p < project::transitionDurationEntries().size(); ++p)
        milliseconds << QString::number(project::transitionMsOfPosition(p));
    return choice(args, QStringLiteral("--transition-time"), text, milliseconds);
}

// Only the effects the step-2 list offers may be chosen.
bool allListed(const std::vector<int>& effects)
{
    for (const int effect : effects) {
        // Only the upper bound is checked: an effect above kLastListedTransition is one the list
        // does not offer.
        if (effect > project::kLastListedTransition)
            return false;
    }
    return true;
}

// The effects a slide's transition is drawn from: none gives {0}, random gives every listed effect
// 1 to kLastListedTransition, random:LIST gives the parsed list of any length, and a plain name or
// number gives exactly one effect.
std::optional<std::vector<int>> transitionPool(ArgScanner& args, const QString& text)
{
    const QString option = QStringLiteral("--transition");
    const QString trimmed = text.trimmed();
    const QString accepted =
        QStringLiteral(
            "; give an effect name or number 0 to %1 (vistarel-cli transitions --list), none, "
            "random, or random:LIST (e.g. random:1-20,CrossDissolve)")
            .arg(project::kLastListedTransition);
    if (trimmed.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        return std::vector<int>{0};
    if (trimmed.compare(QStringLiteral("random"), Qt::CaseInsensitive) == 0) {
        std::vector<int> all;
        for (int n = 1; n <= project::kLastListedTransition; ++n)
            all.push_back(n);
        return all;
    }
    const bool random = trimmed.startsWith(QStringLiteral("random:"), Qt::CaseInsensitive);
    // startsWith ignores case, and mid(7) skips the seven characters of "random:" whatever their
    // case; e.g. random:1-20,CrossDissolve parses "1-20,CrossDissolve".
    const QString list = random ? trimmed.mid(7) : trimmed;
    QString bad;
    const auto effects = render::transitions::parseEffectList(list, &bad);
    // A plain value that parses to two or more effects is refused, as is any list with an unlisted
    // effect. The message quotes the whole list when it parsed, otherwise the part the parser
    // reported in bad.
    if (!effects || !allListed(*effects) || (!random && effects->size() != 1)) {
        args.fail(option + QStringLiteral(": '") + (effects ? list : bad) +
                  QStringLiteral("' is not accepted") + accepted);
        return std::nullopt;
    }
    return effects;
}

// RRGGBB as people write colours; stored with red in the low byte.
std::optional<project::Colour> rgbColour(ArgScanner& args, const QString& text)
{
    bool ok = false;
    const uint rgb = text.toUInt(&ok, 16);
    // The length check refuses shorter texts such as FFF, which toUInt alone would read.
    if (!ok || text.size() != 6) {
        args.fail(QStringLiteral("--font-color: '") + text +
                  QStringLiteral("' is not accepted; give six hexadecimal digits RRGGBB, "
                                 "e.g. FFFFFF for white"));
        return std::nullopt;
    }
    // Swaps the red and blue bytes and keeps green: FF8000 gives 0x0080FF, with red in the low
    // byte.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// --motion NAME, or custom:X,Y,W,H:X,Y,W,H (the first and the last view in the picture's
// pixels).
std::optional<SlideOptions::Motion> motionOption(ArgScanner& args, const QString& text)
{
    const QString option = QStringLiteral("--motion");
    const QString trimmed = text.trimmed().toLower();
    // The text was lowercased, so CUSTOM: is accepted too; the rest must split into exactly two
    // parts, and parseProjectRect must accept both.
    if (trimmed.startsWith(QStringLiteral("custom:"))) {
        const QStringList parts = trimmed.mid(7).split(u':');
        const auto start = parts.size() == 2 ? project::parseProjectRect(parts[0]) : std::nullopt;
        const auto end = parts.size() == 2 ? project::parseProjectRect(parts[1]) : std::nullopt;
        if (start && end)
            return SlideOptions::Motion{int(project::MotionKind::Custom), *start, *end};
        args.fail(option + QStringLiteral(": '") + text +
                  QStringLiteral("' is not accepted; give custom:X,Y,W,H:X,Y,W,H, the first and "
                                 "the last view in the picture's pixels"));
        return std::nullopt;
    }
    // The last name is replaced only so that the error shows the custom form; a bare "custom"
    // therefore matches nothing and is refused, because custom needs its two views.
    QStringList names = kMotionNames;
    names.last() = QStringLiteral("custom:X,Y,W,H:X,Y,W,H");
    const auto position = choice(args, option, trimmed, names);
    if (!position)
        return std::nullopt;
    // For a named motion the position is the motion kind, and both views are empty rectangles.
    return SlideOptions::Motion{*position, {}, {}};
}

// Gives nullopt both when the option is absent and when parse refuses its value; parse records the
// refusal in the scanner itself.
template <typename T, typename Parse>
std::optional<T> parsed(ArgScanner& args, const QString& option, Parse parse)
{
    const std::optional<QString> text = args.value(option);
    return text ? parse(*text) : std::nullopt;
}

// Each lambda captures args so that its parser can record its own failure; a field stays nullopt
// when its option was absent or refused.
SlideOptions takeSlideOptions(ArgScanner& args)
{
    SlideOptions o;
    o.durationPosition = parsed<int>(args, QStringLiteral("--duration"),
                                     [&](const QString& t) { return durationPosition(args, t); });
    o.transitionPool =
        parsed<std::vector<int>>(args, QStringLiteral("--transition"),
                                 [&](const QString& t) { return transitionPool(args, t); });
    o.transitionDurationPosition =
        parsed<int>(args, QStringLiteral("--transition-time"),
                    [&](const QString& t) { return transitionTimePosition(args, t); });
    o.fit = parsed<Fit>(args, QStringLiteral("--fit"), [&](const QString& t) -> std::optional<Fit> {
        const auto position = choice(args, QStringLiteral("--fit"), t, kFitNames);
        return position ? std::optional<Fit>(Fit(*position)) : std::nullopt;
    });
    o.audioMode = parsed<int>(args, QStringLiteral("--clip-sound"), [&](const QString& t) {
        return choice(args, QStringLiteral("--clip-sound"), t, kClipSoundNames);
    });
    o.subtitleFromName = parsed<bool>(
        args, QStringLiteral("--subtitle-from"), [&](const QString& t) -> std::optional<bool> {
            const QStringList names{QStringLiteral("name"), QStringLiteral("none")};
            const auto position = choice(args, QStringLiteral("--subtitle-from"), t, names);
            // name gives true and none gives false; false later writes an empty subtitle.
            return position ? std::optional<bool>(*position == 0) : std::nullopt;
        });
    o.font = parsed<QString>(
        args, QStringLiteral("--font"), [&](const QString& t) -> std::optional<QString> {
            // A font name of spaces only is refused; otherwise the trimmed name is kept.
            if (!t.trimmed().isEmpty())
                return t.trimmed();
            args.fail(QStringLiteral("--font: give a font family name, e.g. Tahoma"));
            return std::nullopt;
        });
    o.fontColor = parsed<project::Colour>(args, QStringLiteral("--font-color"),
                                          [&](const QString& t) { return rgbColour(args, t); });
    o.fontSize = parsed<int>(args, QStringLiteral("--font-size"), [&](const QString& t) {
        // The position equals the digit typed, so --font-size 2 stores 2.
        const QStringList sizes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
        return choice(args, QStringLiteral("--font-size"), t, sizes);
    });
    o.motion = parsed<SlideOptions::Motion>(args, QStringLiteral("--motion"),
                                            [&](const QString& t) { return motionOption(args, t); });
    o.motionStrengthPosition =
        parsed<int>(args, QStringLiteral("--motion-strength"), [&](const QString& t) {
            // The strength is stored as its position in motionStrengthEntries, not as a
            // percentage.
            return choice(args, QStringLiteral("--motion-strength"), t,
                          project::motionStrengthEntries());
        });
    return o;
}

ProjectOptions takeProjectOptions(ArgScanner& args)
{
    ProjectOptions o;
    o.musicFiles = args.values(QStringLiteral("--music"));
    // Only a lone "none" switches music off and becomes an empty list; "none" among other names
    // stays a file name.
    if (o.musicFiles && o.musicFiles->size() == 1 &&
        o.musicFiles->first().compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        o.musicFiles->clear();
    o.repeat = parsed<bool>(
        args, QStringLiteral("--repeat"), [&](const QString& t) -> std::optional<bool> {
            const auto position = choice(args, QStringLiteral("--repeat"), t, kYesNo);
            return position ? std::optional<bool>(*position == 0) : std::nullopt;
        });
    o.size =
        parsed<project::FrameSizeChoice>(args, QStringLiteral("--size"), [&](const QString& t) {
            // parseSizeText accepts presets and WIDTHxHEIGHT; its nullopt becomes a recorded error
            // here.
            const auto size = project::parseSizeText(t);
            if (!size)
                args.fail(QStringLiteral("--size: '") + t +
                          QStringLiteral("' is not accepted; give ") + project::sizeNamesHelp());
            return size;
        });
    o.outputFile = parsed<QString>(
        args, QStringLiteral("--output"), [&](const QString& t) -> std::optional<QString> {
            // A relative name is made absolute against the current working directory when the
            // option is read.
            if (!t.trimmed().isEmpty())
                return QFileInfo(t).absoluteFilePath();
            args.fail(QStringLiteral("--output: give the video's file name"));
            return std::nullopt;
        });
    o.timing = takeTimingOption(args);
    return o;
}

void applyFit(TMyImageInfo& record, Fit fit)
{
    // Letterbox clears both flags; the two flags are never both set.
    record.Stretch = fit == Fit::Stretch;
    record.BlurBackground = fit == Fit::Blur;
}

void applySubtitle(TMyImageInfo& record, bool fromName, const QString& file)
{
    // A plain subtitle: the editor's snapshot belongs to rich text only.
    record.Subtitle = fromName ? subtitleFromFileName(file) : QString();
    record.SubtitleEdit.clear();
}

} // namespace

std::optional<project::TimingMode> takeTimingOption(ArgScanner& args)
{
    return parsed<project::TimingMode>(
        args, QStringLiteral("--timing"),
        [&](const QString& t) -> std::optional<project::TimingMode> {
            const auto position = choice(args, QStringLiteral("--timing"), t, kTimingNames);
            // The position in kTimingNames is cast to TimingMode.
            return position ? std::optional(project::TimingMode(*position)) : std::nullopt;
        });
}

QString timingName(project::TimingMode mode)
{
    // value() gives an empty string for a mode outside the list instead of indexing past it.
    return kTimingNames.value(int(mode));
}

bool SlideOptions::any() const
{
    // True when at least one slide option was given and accepted; project options and the seed do
    // not count.
    return durationPosition || transitionPool || transitionDurationPosition || fit || audioMode ||
           subtitleFromName || font || fontColor || fontSize || motion || motionStrengthPosition;
}

ShowOptions takeShowOptions(ArgScanner& args)
{
    ShowOptions o;
    o.slides = takeSlideOptions(args);
    o.project = takeProjectOptions(args);
    o.seed = parsed<std::uint32_t>(
        args, QStringLiteral("--seed"), [&](const QString& t) -> std::optional<std::uint32_t> {
            bool ok = false;
            // A text that toUInt cannot read as an unsigned number is recorded as an error.
            const uint seed = t.toUInt(&ok);
            if (!ok)
                args.fail(QStringLiteral("--seed: '") + t +
                          QStringLiteral("' is not accepted; give a whole number 0 to 4294967295"));
            return ok ? std::optional<std::uint32_t>(seed) : std::nullopt;
        });
    return o;
}

const char* showOptionsHelp()
{
    // These lines repeat the values the parsers accept, so a change to the name lists, the entry
    // lists or the presets needs the matching change here.
    return "slide settings:\n"
           "  --duration SECONDS       1-10, 15, 20, 25, 30, 40, 50 or 60 (pictures)\n"
           "  --transition EFFECT      a name or number (vistarel-cli transitions --list),\n"
           "                           none, random, or random:LIST (random:1-20,CrossDissolve)\n"
           "  --transition-time MS     500, 750, ... 2750\n"
           "  --fit letterbox|stretch|blur\n"
           "  --clip-sound clip|music|both   what a clip plays: its own sound, the music,\n"
           "                           or both with the music lowered\n"
           "  --subtitle-from name|none  the file name without extension as a subtitle\n"
           "  --font NAME, --font-color RRGGBB, --font-size 0|1|2 (large, medium, small)\n"
           "  --motion MOTION          how a picture moves: none, auto, zoom-in, zoom-out,\n"
           "                           left-to-right, right-to-left, top-to-bottom,\n"
           "                           bottom-to-top, or custom:X,Y,W,H:X,Y,W,H (the first and\n"
           "                           the last view in the picture's pixels)\n"
           "  --motion-strength PERCENT  how far it zooms or pans: 5, 10, 15, 20 or 30\n"
           "  --seed N                 repeatable random effects\n"
           "project settings:\n"
           "  --music FILE... | none   background music in playing order\n"
           "  --repeat yes|no          play the music list again until the end\n"
           "  --size SIZE              WIDTHxHEIGHT (even, up to 8192: 1080x1920, 1080x1080)\n"
           "                           or 480p, 576p, 720p, 1080p, 2k, 4k, 4k-dci\n"
           "  --output VIDEO           the video file the project renders to\n"
           "  --timing as-set|fit|beat with music: the display times as set, the pictures'\n"
           "                           times fitted so that the show ends with the music, or\n"
           "                           fitted with every slide change on a beat\n";
}

void applySlideOptions(project::SlideList& slides, const QList<int>& indices,
                       const SlideOptions& options, std::mt19937& random)
{
    for (const int index : indices) {
        TMyImageInfo& record = slides.settingsOnDemand(index);
        if (options.durationPosition)
            record.Duration = *options.durationPosition;
        if (const auto& pool = options.transitionPool) {
            // A pool of one entry is taken without drawing, so only random pools consume numbers
            // from the generator; for n entries pick gives 0 to n-1.
            std::uniform_int_distribution<std::size_t> pick(0, pool->size() - 1);
            record.Transition = (*pool)[pool->size() == 1 ? 0 : pick(random)];
        }
        if (options.transitionDurationPosition)
            record.TransitionDuration = *options.transitionDurationPosition;
        if (options.fit)
            applyFit(record, *options.fit);
        if (options.audioMode)
            record.AudioMode = *options.audioMode;
        // slides.fileName(index) supplies the name that a subtitle taken from the file name is
        // built from.
        if (options.subtitleFromName)
            applySubtitle(record, *options.subtitleFromName, slides.fileName(index));
        if (options.font)
            record.Font = *options.font;
        if (options.fontColor)
            record.FontColor = *options.fontColor;
        if (options.fontSize)
            record.FontSize = *options.fontSize;
        if (options.motion) {
            // All three fields are written together, so a named motion writes empty views over any
            // earlier custom ones.
            record.Motion = options.motion->kind;
            record.MotionStart = options.motion->start;
            record.MotionEnd = options.motion->end;
        }
        if (options.motionStrengthPosition)
            record.MotionStrength = *options.motionStrengthPosition;
    }
}

void applyProjectOptions(project::OutputSettings& output, const ProjectOptions& options)
{
    if (options.musicFiles) {
        // Switching music off keeps the list, as the step-3 switch does.
        output.MusicIndex =
            options.musicFiles->isEmpty() ? project::kNoPosition : project::kYesPosition;
        if (!options.musicFiles->isEmpty()) {
            output.MusicFiles.clear();
            for (const QString& file : *options.musicFiles)
                output.MusicFiles << QFileInfo(file).absoluteFilePath();
        }
    }
    if (options.repeat)
        output.MusicRepeat = *options.repeat ? project::kYesPosition : project::kNoPosition;
    if (options.size) {
        // The list position and both sides are stored together; the sides are written as decimal
        // text, e.g. "1920" and "1080".
        output.ResolutionIndex = options.size->resolutionIndex;
        output.ResolutionX = QString::number(options.size->size.width());
        output.ResolutionY = QString::number(options.size->size.height());
    }
    if (options.outputFile)
        output.OutputFile = *options.outputFile;
    if (options.timing)
        output.MusicTiming = std::int32_t(*options.timing);
}

int checkMusicFiles(CliContext& context, const ProjectOptions& options)
{
    // An absent --music or a lone none gives an empty list, which passes.
    for (const QString& file : options.musicFiles.value_or(QStringList())) {
        // isFile is false for a folder as well as for a missing path, so a folder is refused too;
        // the check stops at the first failure.
        if (!QFileInfo(file).isFile()) {
            context.err << "error: --music: " << file << ": no such file" << Qt::endl;
            return kExitFailure;
        }
    }
    return kExitOk;
}

std::mt19937 randomSource(const ShowOptions& options)
{
    // The same seed gives the same sequence, so random transitions repeat from run to run.
    if (options.seed)
        return std::mt19937(*options.seed);
    std::random_device device;
    return std::mt19937(device());
}

QString subtitleFromFileName(const QString& file)
{
    // completeBaseName drops only the last suffix: holiday.beach.jpg gives holiday.beach.
    const QString name = QFileInfo(file).completeBaseName();
    // A name that IsRtfText takes for rich text gives an empty subtitle instead.
    return subtitle::IsRtfText(name) ? QString() : name;
}

} // namespace vistarel::cli
