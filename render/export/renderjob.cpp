/*
 * Runs one render from its settings to the finished video. RenderJob::run checks the settings,
 * takes the render lock and tests the output folder (prepare), then writes the job file when
 * asked. It plans display times from the music, exports frames or segments into AppDataDir and
 * runs the final encode. It then cleans the work folder and releases the lock before either
 * opening the video or removing a partial output and showing the failure dialog. The stage hook
 * hears of each step, and the free functions derive settings, stage message ids and the checks.
 */
#include "render/export/renderjob.h"

#include "project/optionlists.h"
#include "project/outputsettings.h"
#include "project/slidelist.h"
#include "render/export/finalassembly.h"
#include "render/export/musicgraph.h"
#include "render/export/slideexport.h"
#include "render/export/workfolder.h"
#include "render/music/jobtiming.h"
#include "render/tools/toolrunner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

namespace vistarel::render {

namespace {

// Output and job file names shorter than five characters are refused as missing.
constexpr int kMinNameLength = 5;
// Each triple holds three message ids that fill the task dialog's three texts in order.
constexpr MessageTriple kNoOutputMessages{47, 48, 49};
constexpr MessageTriple kNoJobFileMessages{50, 51, 52};
constexpr MessageTriple kMissingMusicMessages{53, 54, 55};

void showRefusal(Host& host, const MessageTriple& ids, const QString& detail = {})
{
    // A detail, such as the conflicting path, follows the second text after a blank line.
    QString content = host.message(ids[1]);
    if (!detail.isEmpty())
        content += QStringLiteral("\r\n\r\n") + detail;
    host.taskDialog({host.message(ids[0]), content, host.message(ids[2])});
}

// What tells whether the encoder has touched a file that existed before it ran.
struct FileStamp
{
    // A default stamp stands for a missing file, so two missing files compare equal.
    bool exists = false;
    QDateTime modified;
    qint64 size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.lastModified(), info.size()};
}

class RenderJob
{
public:
    RenderJob(Host& host, const project::SlideList& slides, const RenderJobSettings& settings,
              const RenderJobHooks& hooks)
        : m_host(host), m_slides(slides), m_settings(settings), m_hooks(hooks)
    {
    }

    RenderJobResult run();

private:
    bool prepare(RenderLock& lock, QSize& size);
    bool outputFolderReady();
    QStringList inputFiles() const;
    music::JobTiming planTiming();
    EncodeResult encode(int frames);
    void removeIncompleteOutput();
    // Pumping after each stage change lets the host show the new stage before the next long step
    // starts.
    void stage(RenderStage stage)
    {
        if (m_hooks.stageChanged)
            m_hooks.stageChanged(stage);
        m_host.pumpMessages();
    }

    Host& m_host;
    const project::SlideList& m_slides;
    // These are references, not copies, so the job must not outlive the settings, hooks and
    // slides; runRenderJob keeps it only for one call.
    const RenderJobSettings& m_settings;
    const RenderJobHooks& m_hooks;
    RenderJobResult m_result;
    TSlideSegments m_segments;
    FileStamp m_outputBeforeEncode;
    // Set just before the encoder starts; until then removeIncompleteOutput removes nothing.
    bool m_encoderRan = false;
    // The export overwrites this through a pointer with the percent where the final encode takes
    // the ring over.
    int m_finalStartPercent = 50;
};

// The checks, the lock and the output folder; true when the job may start.
bool RenderJob::prepare(RenderLock& lock, QSize& size)
{
    const auto exists = [](const QString& file) { return QFileInfo::exists(file); };
    // The checks run in the order of checkRenderSettings, and only the first refusal is shown.
    if (const auto refusal = checkRenderSettings(m_settings, exists)) {
        showRefusal(m_host, *refusal);
        return false;
    }
    // The dereference relies on checkRenderSettings having refused any size that does not parse.
    size = *parseFrameSize(m_settings.widthText, m_settings.heightText);
    m_result.outputFile = QFileInfo(m_settings.outputFile).absoluteFilePath();
    // Comparing the absolute output path with every input keeps the encoder from overwriting a
    // slide, music, project or job file.
    if (const auto input = outputConflict(m_result.outputFile, inputFiles())) {
        showRefusal(m_host, kOutputIsInputMessages, QDir::toNativeSeparators(*input));
        return false;
    }
    // The lock is taken only after the checks have passed.
    if (!lock.acquire()) {
        showRefusal(m_host, kJobRunningMessages);
        return false;
    }
    return outputFolderReady();
}

// Every file the job reads or writes besides the video.
QStringList RenderJob::inputFiles() const
{
    QStringList files;
    // Music files count even when music is off; the job file counts only when it will be saved.
    for (int i = 0; i < m_slides.count(); ++i)
        files << m_slides.fileName(i);
    files << m_settings.musicFiles << m_settings.projectFile;
    if (m_settings.saveJobFile)
        files << m_settings.jobFile;
    return files;
}

// The output folder exists and takes a file, so that a read-only folder is refused before
// the export rather than after it.
bool RenderJob::outputFolderReady()
{
    // The default output goes to the Videos folder, which a fresh account may not have.
    const QString folder = QFileInfo(m_result.outputFile).absolutePath();
    // mkpath also returns true for a folder that already exists.
    if (!QDir().mkpath(folder)) {
        showRefusal(m_host, kOutputFolderMessages, folder);
        return false;
    }
    // The probe file is removed again when it goes out of scope; only whether it could be created
    // matters.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vistarel-XXXXXX")));
    if (!probe.open()) {
        showRefusal(m_host, kOutputNotWritableMessages, QDir::toNativeSeparators(folder));
        return false;
    }
    return true;
}

RenderJobResult RenderJob::run()
{
    // The lock lives in AppDataDir, the same folder the export and the encode use for their work
    // files.
    RenderLock lock(m_host.AppDataDir());
    QSize size;
    if (!prepare(lock, size))
        return m_result;
    // Written only after all checks have passed, and before any work starts.
    if (m_settings.saveJobFile && m_hooks.writeJobFile)
        m_hooks.writeJobFile(m_settings.jobFile);

    // Both cancel flags are cleared, so that a cancel left over from an earlier job does not stop
    // this one.
    m_host.ActionCanceled = false;
    m_host.CancelRequested = false;
    m_host.setProgress(0);
    stage(RenderStage::Started);
    const music::JobTiming timing = planTiming();
    // When music timing fails, the export is skipped.
    if (!timing.failed) {
        stage(RenderStage::Exporting);
        m_result.frames =
            ExportSlideshowToFrames(m_host, m_slides, m_segments, m_host.AppDataDir(), size.width(),
                                    size.height(), timing.stillFrames, &m_finalStartPercent);
    }
    std::optional<EncodeResult> encoded; // none: the export ended the job
    // The encode runs only when nothing cancelled the export.
    if (!m_host.ActionCanceled) {
        stage(RenderStage::Encoding);
        encoded = encode(m_result.frames);
    }
    // The work folder is kept only when the hook asks for it. Segments and lock are released
    // before the outcome is handled.
    if (!m_hooks.keepWorkFiles)
        CleanupWorkFolder(m_host.AppDataDir());
    m_segments.clear();
    lock.release();

    // A cancel that arrives after the encoder reported success still counts as not ok.
    const bool ok = encoded == EncodeResult::Succeeded && !m_host.ActionCanceled;
    if (ok) {
        if (m_hooks.openVideo)
            m_host.openFile(m_result.outputFile);
    } else {
        // Runs on every unsuccessful path, including a cancel and an export that ended the job.
        removeIncompleteOutput();
        // Only now, with the work files and the partial video gone, a dialog may wait.
        if (encoded)
            showFinalEncodeFailure(m_host, *encoded);
    }
    // A cancel is told apart from a failure by CancelRequested, not by ActionCanceled.
    const bool cancelled = !ok && m_host.CancelRequested;
    m_result.outcome = ok          ? RenderOutcome::Succeeded
                       : cancelled ? RenderOutcome::Cancelled
                                   : RenderOutcome::Failed;
    stage(ok ? RenderStage::Succeeded : cancelled ? RenderStage::Cancelled : RenderStage::Failed);
    return m_result;
}

// The display times of a show timed to its music; none (as set) without music.
music::JobTiming RenderJob::planTiming()
{
    const QStringList music =
        musicEntries(m_settings.withMusic ? m_settings.musicFiles : QStringList());
    // Without music, or with timing as set, the default timing is returned and no analysis stage
    // is shown.
    if (m_settings.timing == project::TimingMode::AsSet || music.isEmpty())
        return {};
    stage(RenderStage::AnalysingMusic);
    return music::planJobTiming(m_host, m_slides, music, m_settings.timing);
}

// Only what the encoder began to write is removed: a failure before the encode leaves an
// older file at the output path alone.
void RenderJob::removeIncompleteOutput()
{
    const QString& output = m_result.outputFile;
    // The file is removed only when the encoder ran and the file changed. An older file whose
    // existence, time and size are unchanged is kept, while a file created by the encoder is
    // removed.
    if (m_encoderRan && stampOf(output) != m_outputBeforeEncode && QFile::exists(output))
        QFile::remove(output);
}

// The final encode; a success whose video is missing counts as a failure.
EncodeResult RenderJob::encode(int frames)
{
    const QFileInfo output(m_result.outputFile);
    const QStringList music = m_settings.withMusic ? m_settings.musicFiles : QStringList();
    // Stamped before the encode, so that removeIncompleteOutput can tell whether the encoder
    // touched the path.
    m_outputBeforeEncode = stampOf(output.absoluteFilePath());
    m_encoderRan = true;
    const EncodeResult result =
        runFinalEncode(m_host, m_segments, output.absolutePath(), output.fileName(), frames, music,
                       m_settings.repeatMusic, m_finalStartPercent);
    // A success with no file at the output path is logged and turned into Failed.
    if (result != EncodeResult::Succeeded || QFile::exists(output.absoluteFilePath()))
        return result;
    m_host.appendLog(QStringLiteral("The encoder ended without writing ") +
                     output.absoluteFilePath());
    return EncodeResult::Failed;
}

} // namespace

RenderJobSettings jobSettingsOf(const project::OutputSettings& output)
{
    RenderJobSettings settings;
    settings.outputFile = output.OutputFile;
    // Both yes/no choices are stored as option-list positions and compared with kYesPosition.
    settings.withMusic = output.MusicIndex == project::kYesPosition;
    settings.musicFiles = output.MusicFiles;
    settings.repeatMusic = output.MusicRepeat == project::kYesPosition;
    settings.widthText = output.ResolutionX;
    settings.heightText = output.ResolutionY;
    settings.timing = project::timingModeOf(output.MusicTiming);
    return settings;
}

int stageStateMessage(RenderStage stage)
{
    // Each stage maps to a message id of the host's table; Started maps to 0.
    switch (stage) {
    case RenderStage::Started:
        return 0;
    case RenderStage::AnalysingMusic:
        return music::kAnalysingMusicMessage;
    case RenderStage::Exporting:
        return 57;
    case RenderStage::Encoding:
        return 58;
    case RenderStage::Succeeded:
        return 60;
    case RenderStage::Failed:
        return 59;
    case RenderStage::Cancelled:
        return 110;
    }
    return 0;
}

int stageButtonMessage(RenderStage stage)
{
    // Ended stages get one button text, running stages another.
    const bool ended = stage == RenderStage::Succeeded || stage == RenderStage::Failed ||
                       stage == RenderStage::Cancelled;
    return ended ? 11 : 56;
}

std::optional<MessageTriple> checkRenderSettings(const RenderJobSettings& settings,
                                                 const std::function<bool(const QString&)>& exists)
{
    // The first failing check decides the refusal, in this order: output name, job file name,
    // missing music files (only with music on), then frame size.
    if (settings.outputFile.size() < kMinNameLength)
        return kNoOutputMessages;
    if (settings.saveJobFile && settings.jobFile.size() < kMinNameLength)
        return kNoJobFileMessages;
    if (settings.withMusic) {
        for (const QString& file : settings.musicFiles) {
            if (!exists(file))
                return kMissingMusicMessages;
        }
    }
    if (!parseFrameSize(settings.widthText, settings.heightText))
        return kBadFrameSizeMessages;
    return std::nullopt;
}

namespace {

// The same file: the same absolute path, or the same device and inode (links).
bool sameFile(const QString& a, const QString& b)
{
    // Paths are compared after cleanPath first, so "a/./b" and "a/b" match without touching the
    // disk.
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath()))
        return true;
    // stat follows links, so a symbolic or hard link to the same file shows the same device and
    // inode. When either file does not exist yet, stat fails and the files count as different.
    struct stat firstStat = {};
    struct stat secondStat = {};
    return ::stat(QFile::encodeName(a).constData(), &firstStat) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &secondStat) == 0 &&
           firstStat.st_dev == secondStat.st_dev && firstStat.st_ino == secondStat.st_ino;
}

} // namespace

std::optional<QString> outputConflict(const QString& output, const QStringList& inputs)
{
    for (const QString& input : inputs) {
        // Blank inputs are skipped, and the conflicting input is returned trimmed.
        if (!input.trimmed().isEmpty() && sameFile(output, input.trimmed()))
            return input.trimmed();
    }
    return std::nullopt;
}

RenderJobResult runRenderJob(Host& host, const project::SlideList& slides,
                             const RenderJobSettings& settings, const RenderJobHooks& hooks)
{
    RenderJob job(host, slides, settings, hooks);
    return job.run();
}

} // namespace vistarel::render
