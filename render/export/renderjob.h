#pragma once

#include "project/framesize.h"
#include "project/optionlists.h"
#include "render/host.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace vistarel::project {
class SlideList;
struct OutputSettings;
}

namespace vistarel::render {

// The step-3 values a render job reads, as the window (or the command line) holds them.
struct RenderJobSettings
{
    QString outputFile;       // the output file text
    bool saveJobFile = false; // write the project to jobFile before rendering
    QString jobFile;
    bool withMusic = false;
    QStringList musicFiles;   // full paths, in playing order
    bool repeatMusic = false;
    QString widthText;        // the resolution edits, as typed
    QString heightText;
    QString projectFile; // the project the slides come from (empty: none)
    // How the slides are timed to the music (with music only).
    project::TimingMode timing = project::TimingMode::AsSet;
};

// The job settings of a project's step-3 values (music and repeat at position 0 mean
// "ja"; the music timing as stored); the job file is not asked for.
RenderJobSettings jobSettingsOf(const project::OutputSettings& output);

// The steps of a job the window shows.
enum class RenderStage {
    Started,        // the progress page appears; its button cancels
    AnalysingMusic, // the music's beats for a show timed to it (only then)
    Exporting,      // slides, transitions and segments
    Encoding,       // the final encode
    Succeeded,
    Failed,    // a stage failed (and said why)
    Cancelled, // the user cancelled (host.requestCancel)
};

// The message id of the state line for a stage (0: an empty line) and of the progress
// page's button caption (cancel while running, close afterwards).
int stageStateMessage(RenderStage stage);
int stageButtonMessage(RenderStage stage);

struct RenderJobHooks
{
    // Writes the project to the job file (the window owns the project writer and its
    // dialogs). Called before anything is rendered, when the settings ask for it.
    std::function<void(const QString& jobFile)> writeJobFile;
    // Told at every stage, on the job's thread.
    std::function<void(RenderStage)> stageChanged;
    // Open the finished video with the desktop's player (host.openFile).
    bool openVideo = true;
    // Leave the work files in the work folder (for looking at them).
    bool keepWorkFiles = false;
};

enum class RenderOutcome {
    Refused,   // a check failed or another job runs; a dialog said why, nothing started
    Succeeded, // the video exists
    Failed,    // an output the job had begun to write is deleted
    Cancelled, // as Failed, but the user asked for it: no failure dialog
};

struct RenderJobResult
{
    RenderOutcome outcome = RenderOutcome::Refused;
    QString outputFile; // the absolute path of the video
    int frames = 0;     // the export's frame count
};

// The render job: checks the settings (output name, job file, music files, frame size, an
// output that is one of the job's own files, an output folder it cannot write to), takes
// the work-folder lock, writes the job file when asked, exports the slides into
// host.AppDataDir() (progress 0..50; before it, for a show timed to its music, the music's
// analysis 0..100 and the plan), runs the final encode (50..100), removes the work
// files and an incomplete output, and only then shows what went wrong in the encode.
// Resets host.ActionCanceled and CancelRequested at the start; setting ActionCanceled
// cancels the job. Runs on the host's thread and returns when the job has ended.
RenderJobResult runRenderJob(Host& host, const project::SlideList& slides,
                             const RenderJobSettings& settings, const RenderJobHooks& hooks);

// ---- the checks, as values ----

// The instruction, content and footer message ids of a refused job.
using MessageTriple = std::array<int, 3>;

// The first check the settings fail (output name, job file, music files, frame size), or
// nullopt when they pass. `exists` tells whether a music file exists.
std::optional<MessageTriple> checkRenderSettings(const RenderJobSettings& settings,
                                                 const std::function<bool(const QString&)>& exists);

// The frame size of the resolution texts (whole positive even numbers up to
// kMaxFrameSide), shared with every other reader of sizes.
using project::kMaxFrameSide;
using project::parseFrameSize;

// The file among `inputs` that `output` would overwrite: the same path, or the same file
// reached another way (a link); nullopt when there is none. Empty entries are skipped.
std::optional<QString> outputConflict(const QString& output, const QStringList& inputs);

// Message ids of the job's own refusals.
inline constexpr MessageTriple kBadFrameSizeMessages{100, 101, 102};
inline constexpr MessageTriple kJobRunningMessages{103, 104, 105};
inline constexpr MessageTriple kOutputFolderMessages{106, 107, 108};
inline constexpr MessageTriple kOutputIsInputMessages{111, 112, 113};
inline constexpr MessageTriple kOutputNotWritableMessages{117, 118, 119};

} // namespace vistarel::render
