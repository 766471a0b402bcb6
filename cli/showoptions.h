#pragma once

#include "cli/argscanner.h"
#include "cli/clicontext.h"
#include "project/framesize.h"
#include "project/myimageinfo.h"
#include "project/optionlists.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace vistarel::project {
class SlideList;
struct OutputSettings;
} // namespace vistarel::project

namespace vistarel::cli {

// How a picture fills the frame: the step-2 stretch and blurred-background pair.
enum class Fit { Letterbox, Stretch, Blur };

// The slide settings `new` and `set` write; an option not given leaves its field alone.
struct SlideOptions
{
    std::optional<int> durationPosition;
    // The effects one is drawn from per slide (one entry: that effect; {0}: none).
    std::optional<std::vector<int>> transitionPool;
    std::optional<int> transitionDurationPosition;
    std::optional<Fit> fit;
    std::optional<int> audioMode;
    std::optional<bool> subtitleFromName; // false: remove the subtitle
    std::optional<QString> font;
    std::optional<project::Colour> fontColor;
    std::optional<int> fontSize;
    // A picture's motion: its kind (a position of the motion list) and, for custom, its
    // first and last view in the picture's pixels.
    struct Motion
    {
        int kind = 0;
        QRectF start;
        QRectF end;
    };
    std::optional<Motion> motion;
    std::optional<int> motionStrengthPosition;

    bool any() const;
};

// The step-3 settings `new` and `set` write.
struct ProjectOptions
{
    std::optional<QStringList> musicFiles; // empty list: music switched off ("none")
    std::optional<bool> repeat;
    std::optional<project::FrameSizeChoice> size;
    std::optional<QString> outputFile;
    std::optional<project::TimingMode> timing;
};

struct ShowOptions
{
    SlideOptions slides;
    ProjectOptions project;
    std::optional<std::uint32_t> seed; // for random effects; otherwise drawn afresh
};

// Takes the show options out of the arguments; a bad value is recorded in the scanner
// with the option's name and its accepted values.
ShowOptions takeShowOptions(ArgScanner& args);

// Takes "--timing as-set|fit|beat"; nullopt when it is not given (or bad: recorded).
std::optional<project::TimingMode> takeTimingOption(ArgScanner& args);
// The option's name for a timing mode ("as-set", "fit", "beat").
QString timingName(project::TimingMode mode);

// The options' lines for a usage text.
const char* showOptionsHelp();

// Gives each listed slide (0-based) the options' settings. A slide without settings gets
// them as a step-2 edit creates them. Random effects are drawn from `random`, once per
// slide in list order.
void applySlideOptions(project::SlideList& slides, const QList<int>& indices,
                       const SlideOptions& options, std::mt19937& random);

// Gives the step-3 settings the options' values; music files become absolute paths.
void applyProjectOptions(project::OutputSettings& output, const ProjectOptions& options);

// Checks that the music files exist before anything is written: kExitOk, or kExitFailure
// after naming the first missing one.
int checkMusicFiles(CliContext& context, const ProjectOptions& options);

// The random source of the options' effects: seeded by --seed, or afresh.
std::mt19937 randomSource(const ShowOptions& options);

// The subtitle `--subtitle-from name` gives a file: its name without the extension.
// Empty when that name would read as rich text (it begins with "{\rtf").
QString subtitleFromFileName(const QString& file);

} // namespace vistarel::cli
