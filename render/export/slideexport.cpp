/*
 * Exports a whole slideshow into the work folder. run() probes the clips and then walks the slides
 * in order. Stills and transitions become frame files, queued through the frame writer into the
 * current picture run, and each clip becomes a segment. At the end it writes either a frames list
 * (pictures only) or a segments list. While one slide is being written, the next still picture is
 * decoded and fitted on a worker thread; takePicture waits for it while keeping the window alive.
 * m_previous and m_current hold the two pictures a transition runs between. Any failure sets
 * ActionCanceled, and run then returns 0.
 */
#include "render/export/slideexport.h"

#include "project/mediakind.h"
#include "project/slidelist.h"
#include "render/export/exporter.h"
#include "render/export/workfolder.h"
#include "render/motion/slidemotion.h"
#include "render/picture/compose.h"
#include "render/picture/overlaylayer.h"
#include "render/picture/pictureloader.h"
#include "render/tools/mediaprobe.h"
#include "render/transitions/transitionrun.h"
#include "subtitle/subtitledraw.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vistarel::render {

namespace {

PreparedPicture preparePicture(const QString& file, int W, int H, const SlideSettings& settings,
                               ResampleFilter filter, const motion::SlideMotion& motion,
                               const QString& cacheFolder)
{
    PreparedPicture prepared;
    // A moving slide is decoded at the size its motion needs and becomes a moving still; if no
    // moving still can be made, the slide is a black frame.
    if (motion.moves()) {
        const QImage picture =
            decodePicture(file, motion::decodeHintFor(motion, {W, H}, settings.stretch));
        prepared.loaded = !picture.isNull();
        prepared.image.moving = motion::makeMovingStill(motion, file, picture, {W, H},
                                                        settings.stretch, settings.blur, cacheFolder);
        if (!prepared.image.moving)
            prepared.image.picture = blackFrame(W, H);
        return prepared;
    }
    // A still slide is decoded already fitted and is composed once here, on the worker thread.
    QImage picture = decodePicture(file, FitHint{{W, H}, settings.stretch});
    // loaded records only whether decoding gave a picture; takePicture shows the error, and the
    // slide still goes on.
    prepared.loaded = !picture.isNull();
    ComposeSlidePicture(picture, W, H, settings.stretch, settings.blur, filter);
    prepared.image.picture = std::move(picture);
    return prepared;
}

// Waits for a worker's result while keeping the window alive.
template <typename T> T waitPumping(Host& host, QFuture<T>& future)
{
    // The wait polls every 2 ms and does not look at ActionCanceled, so it always lasts until the
    // worker has finished.
    while (!future.isFinished()) {
        QThread::msleep(2);
        host.pumpIfDue();
    }
    return future.result();
}

} // namespace

SlideshowExporter::SlideshowExporter(Host& host, const project::SlideList& slides,
                                     TSlideSegments& segments, const QString& folder, int W, int H,
                                     const std::vector<int>& stillFrames)
    : m_host(host)
    , m_slides(slides)
    , m_segments(segments)
    , m_folder(withTrailingSlash(folder))
    , m_W(W)
    , m_H(H)
    , m_stillFrames(stillFrames)
    , m_writer(host)
{
}

int SlideshowExporter::run()
{
    const int count = m_slides.count();
    // An empty show exports nothing; 0 is also what a failed export returns.
    if (count == 0)
        return 0;
    m_host.setProgress(0);
    m_host.pumpMessages();
    m_segments.clear();
    m_host.clearLog();
    // An error log left by an earlier render would be taken for this one's.
    QFile::remove(m_host.AppDataDir() + QStringLiteral("error.log"));
    // Probing fills m_facts, which the frame total and the progress plan are built from, so it
    // must come first.
    if (!probeClips())
        return 0;
    m_frameTotal = estimateFrameTotal(m_facts);
    m_plan = planProgress(m_facts);

    for (int i = 0; i < count; ++i) {
        // The first slide is always started; cancellation is checked before each later one.
        if (i > 0 && m_host.ActionCanceled)
            return fail();
        // The call to workFilesWritten() also catches a frame write that failed in the background
        // during this slide.
        if (!exportSlide(i) || !workFilesWritten())
            return fail();
    }
    // A cancel during the last slide's frames ends the export as well.
    if (m_host.ActionCanceled)
        return fail();

    // If any slide is a clip, the output is the segments list; otherwise the picture run on its
    // own is the frames list.
    const bool hasClip = std::any_of(m_facts.begin(), m_facts.end(),
                                     [](const SlideFacts& facts) { return facts.isVideo; });
    const int result = hasClip ? finishSegments() : finishFrames();
    if (result < 0)
        return fail();
    // The export ends at the plan's final start percent, which is where the final encode's
    // progress begins.
    m_host.setProgress(m_plan.finalStartPercent());
    // Error notes are written to error.log only after a successful export; the fail path skips
    // this.
    if (!m_errors.isEmpty())
        SaveListUtf8(m_errors, m_host.AppDataDir() + QStringLiteral("error.log"));
    return result;
}

bool SlideshowExporter::clipToolsPresent()
{
    // Both the encoder and the prober must exist; the first missing one is named after message 32,
    // and the job is cancelled.
    for (const QString& tool : {GetFFmpegPath(), GetFFProbePath()}) {
        if (!QFileInfo::exists(tool)) {
            m_host.messageBox(m_host.message(32) + tool);
            m_host.ActionCanceled = true;
            return false;
        }
    }
    return true;
}

bool SlideshowExporter::probeClips()
{
    const int count = m_slides.count();
    // Both lists are sized to the slide count and reset on each run; entry i belongs to slide i.
    m_facts.assign(std::size_t(count), SlideFacts{});
    m_hasSound.assign(std::size_t(count), false);
    bool toolsFound = false;
    for (int i = 0; i < count; ++i) {
        SlideFacts& facts = m_facts[std::size_t(i)];
        const QString file = m_slides.fileName(i);
        facts.record = m_slides.settings(i);
        facts.isVideo = project::IsVideoFile(file);
        if (!facts.isVideo) {
            // A still takes its frame count from the caller's list when the list has an entry for
            // it; otherwise the default value stays.
            if (std::size_t(i) < m_stillFrames.size())
                facts.stillFrames = m_stillFrames[std::size_t(i)];
            continue;
        }
        // The tools are looked for once, at the first clip.
        if (!toolsFound && !clipToolsPresent())
            return false;
        toolsFound = true;
        bool hasSound = false;
        // A clip that cannot be probed stops the whole export with a media error.
        if (!ProbeVideoClip(m_host, file, facts.clipSeconds, hasSound)) {
            ShowMediaError(m_host, file);
            m_host.ActionCanceled = true;
            return false;
        }
        m_hasSound[std::size_t(i)] = hasSound;
    }
    return true;
}

// The first slide is composed into the previous picture (it is where the next transition
// starts), every later one into the current picture.
bool SlideshowExporter::exportSlide(int index)
{
    const bool first = index == 0;
    const project::TMyImageInfo* record = m_slides.settings(index);
    const SlideSettings settings = resolveSlideSettings(record, first);
    SlideImage& target = first ? m_previous : m_current;
    const QString file = m_slides.fileName(index);

    if (isVideo(index)) {
        // A clip's picture is its first frame; target is reset first so that no moving still or
        // span from an earlier slide is left in it.
        target = {};
        if (!loadClipFrame(file, settings, target.picture))
            return false;
    } else {
        // The picture comes from the worker started during the previous slide, or is started now.
        target = takePicture(index);
        target.span = motionSpan(index, settings);
    }
    // The next still is prepared in the background while this slide's frames are written; clips
    // are not prepared this way, because their frames are grabbed by extraction.
    if (index + 1 < m_slides.count() && !isVideo(index + 1))
        startPicture(index + 1);

    if (settings.effect != 0) {
        // The first slide's transition starts from black.
        const SlideImage start = first ? SlideImage{blackFrame(m_W, m_H), nullptr, {}} : m_previous;
        renderTransition(index, start, target, settings);
    }
    if (!isVideo(index)) {
        if (target.moves())
            writeMovingStill(index, target);
        else
            writeStill(index, target.picture, settings);
        // The current slide becomes the start of the next transition; the first slide is already
        // in m_previous.
        if (!first)
            m_previous = m_current;
        return true;
    }
    bool lastFrameOk = false;
    if (!ProcessClip(index, record, settings.stretch, settings.blur, lastFrameOk))
        return false;
    // After a clip, the next transition starts from the clip's last frame when it was grabbed, and
    // otherwise from the clip's first frame, which is still in target.
    if (lastFrameOk) {
        m_previous = {};
        LoadPictureFile(m_host, m_previous.picture, workFile("clip_last.png"));
        // As in loadClipFrame, an unreadable grab becomes a black frame of the show's size.
        CenterOnBlack(m_previous.picture, m_W, m_H);
    } else if (!first) {
        m_previous = m_current;
    }
    return true;
}

MotionSpan SlideshowExporter::motionSpan(int index, const SlideSettings& settings) const
{
    MotionSpan span;
    // The span spreads the slide's motion over three parts: its incoming transition, its still
    // part and the next slide's transition. The motion therefore keeps going through both
    // transitions.
    if (settings.effect != 0)
        span.in = transitionFrameCount(settings.transitionMs);
    span.still = stillFramesOf(index, settings);
    // The outgoing part has the length of the next slide's transition, with that slide's settings
    // resolved as not the first.
    if (nextSlideHasTransition(index))
        span.out = transitionFrameCount(
            resolveSlideSettings(m_slides.settings(index + 1), false).transitionMs);
    return span;
}

bool SlideshowExporter::nextSlideHasTransition(int index) const
{
    return index + 1 < m_slides.count() &&
           resolveSlideSettings(m_slides.settings(index + 1), false).effect != 0;
}

int SlideshowExporter::stillFramesOf(int index, const SlideSettings& settings) const
{
    return displayFrames(m_facts[std::size_t(index)], settings);
}

bool SlideshowExporter::loadClipFrame(const QString& clip, const SlideSettings& settings,
                                      QImage& into)
{
    const QString grabbed = workFile("clip_first.png");
    if (!ExtractClipFrame(m_host, clip, grabbed, m_W, m_H, settings.stretch, settings.blur,
                          false)) {
        ShowMediaError(m_host, clip);
        m_host.ActionCanceled = true;
        return false;
    }
    LoadPictureFile(m_host, into, grabbed);
    // The grab is frame-sized; a picture that could not be read becomes a black frame.
    CenterOnBlack(into, m_W, m_H);
    return true;
}

void SlideshowExporter::startPicture(int index)
{
    // A picture that is already being prepared for this index is not started twice.
    if (m_preparedIndex == index)
        return;
    const project::TMyImageInfo* record = m_slides.settings(index);
    const SlideSettings settings = resolveSlideSettings(record, index == 0);
    // The first slide of a show is fitted with the sharper filter.
    const ResampleFilter filter = index == 0 ? ResampleFilter::Lanczos3 : ResampleFilter::FastLinear;
    // The worker gets copies of the file name, settings and motion, so it does not depend on the
    // caller's variables.
    m_prepared = QtConcurrent::run(preparePicture, m_slides.fileName(index), m_W, m_H, settings,
                                   filter, motion::slideMotionOf(record, isVideo(index)),
                                   cacheFolder(m_host.AppDataDir()));
    m_preparedIndex = index;
}

SlideImage SlideshowExporter::takePicture(int index)
{
    startPicture(index);
    // This blocks until the worker is done; the slot is then emptied so the next startPicture
    // begins afresh.
    PreparedPicture prepared = waitPumping(m_host, m_prepared);
    m_preparedIndex = -1;
    m_prepared = {};
    // The slide goes on as a black frame after the loader's dialog.
    if (!prepared.loaded)
        showPictureLoadError(m_host, m_slides.fileName(index));
    return prepared.image;
}

void SlideshowExporter::renderTransition(int index, const SlideImage& start,
                                         const SlideImage& target, const SlideSettings& settings)
{
    if (start.moves() || target.moves()) {
        // Both pictures are taken at each frame's moment; a run of two single pixels says
        // whether the effect can be made at all.
        const QImage pixel = blackFrame(1, 1);
        const transitions::TransitionRun probe(settings.effect, pixel, pixel);
        if (!probe.isValid())
            writeFallbackFrame(index, target.frameAt(0), probe.errorString());
        else
            renderMovingTransition(start, target, settings);
        return;
    }
    // The run is shared so that every queued frame job keeps it alive after this function returns.
    auto run = std::make_shared<const transitions::TransitionRun>(settings.effect, start.picture,
                                                                  target.picture);
    if (!run->isValid()) {
        writeFallbackFrame(index, target.picture, run->errorString());
        return;
    }
    const int frames = transitionFrameCount(settings.transitionMs);
    // The size is copied into locals so that the queued jobs capture values and not this.
    const int W = m_W;
    const int H = m_H;
    for (int k = 0; k < frames; ++k) {
        // Cancellation is checked before each frame; frames that were already submitted stay
        // queued.
        if (m_host.ActionCanceled)
            return;
        const QString path = FrameFileName(m_folder, m_frameNumber);
        const float progress = transitions::frameProgress(k, frames);
        m_writer.submit(path, [run, progress, W, H] {
            QImage out;
            run->render(progress, out);
            CenterOnBlack(out, W, H);
            return out;
        });
        // Each transition frame lasts one frame's time in the concat list.
        m_run << concatFileLine(path) << concatDurationLine(kFrameSeconds);
        countFrame();
    }
}

void SlideshowExporter::renderMovingTransition(const SlideImage& start, const SlideImage& target,
                                               const SlideSettings& settings)
{
    const int frames = transitionFrameCount(settings.transitionMs);
    // The leaving slide is in the last part of its motion, the coming one in the first.
    const int startOffset = start.span.in + start.span.still;
    const int effect = settings.effect;
    for (int k = 0; k < frames; ++k) {
        if (m_host.ActionCanceled)
            return;
        const QString path = FrameFileName(m_folder, m_frameNumber);
        const float progress = transitions::frameProgress(k, frames);
        // The slide images are captured by value, and each job builds its own TransitionRun from
        // the two motion frames of its moment.
        m_writer.submit(path, [start, target, startOffset, k, effect, progress] {
            const transitions::TransitionRun run(effect, start.frameAt(startOffset + k),
                                                 target.frameAt(k));
            QImage out;
            run.render(progress, out);
            return out;
        });
        m_run << concatFileLine(path) << concatDurationLine(kFrameSeconds);
        countFrame();
    }
}

void SlideshowExporter::countFrame()
{
    // Each frame written adds one to the file number and to the shown frames, and
    // kWrittenFrameWork to the work.
    ++m_frameNumber;
    ++m_framesDone;
    m_workDone += kWrittenFrameWork;
    ReportFrameProgress();
}

void SlideshowExporter::writeFallbackFrame(int index, const QImage& target, const QString& reason)
{
    // A failed transition is only noted, not fatal; index 0 names the transition from black.
    m_errors << (index == 0 ? QStringLiteral("Fehler bei Schwarz->Start-Transition: ")
                            : QStringLiteral("Fehler bei Transition Bild %1: ").arg(index)) +
                    reason;
    const QString path = FrameFileName(m_folder, m_frameNumber);
    const int W = m_W;
    const int H = m_H;
    m_writer.submit(path, [target, W, H] {
        QImage out = target;
        CenterOnBlack(out, W, H);
        return out;
    });
    // The fallback frame takes fallbackDurationLine's length and, unlike countFrame, does not
    // advance the shown frames or the work.
    m_run << concatFileLine(path) << fallbackDurationLine();
    ++m_frameNumber;
}

void SlideshowExporter::writeStill(int index, const QImage& picture, const SlideSettings& settings)
{
    const project::TMyImageInfo* record = m_slides.settings(index);
    // The settings are copied so that the queued job does not keep a pointer into the slide list.
    const project::TMyImageInfo subtitle = record ? *record : project::TMyImageInfo{};
    const QString path = FrameFileName(m_folder, m_frameNumber);
    const int W = m_W;
    const int H = m_H;
    m_writer.submit(path, [picture, subtitle, W, H] {
        QImage out = picture;
        CenterOnBlack(out, W, H);
        if (!subtitle.Subtitle.trimmed().isEmpty())
            subtitle::DrawSubtitle(out, subtitle.Subtitle, subtitle.Font, subtitle.FontColor,
                                   subtitle.FontSize);
        return out;
    });
    const int stillFrames = stillFramesOf(index, settings);
    // A still of N frames is one file, listed with a duration of N / kFramesPerSecond seconds; the
    // shown frames advance by N, but the work advances by only one written frame.
    m_run << concatFileLine(path) << concatDurationLine(double(stillFrames) / kFramesPerSecond);
    ++m_frameNumber;
    m_framesDone += stillFrames;
    m_workDone += kWrittenFrameWork;
    ReportFrameProgress();
}

void SlideshowExporter::writeMovingStill(int index, const SlideImage& image)
{
    const project::TMyImageInfo* record = m_slides.settings(index);
    // The subtitle is made once and stays still on top of every frame.
    const auto subtitle = std::make_shared<const OverlayLayer>(
        record ? subtitleLayer(record->Subtitle, record->Font, record->FontColor,
                               record->FontSize, m_W, m_H)
               : OverlayLayer());
    // A moving still writes one file per frame, starting at the motion frame just after the
    // incoming transition's part (span.in).
    for (int j = 0; j < image.span.still; ++j) {
        if (m_host.ActionCanceled)
            return;
        const QString path = FrameFileName(m_folder, m_frameNumber);
        const int k = image.span.in + j;
        m_writer.submit(path, [image, subtitle, k] {
            QImage out = image.frameAt(k);
            subtitle->drawOn(out);
            return out;
        });
        m_run << concatFileLine(path) << concatDurationLine(kFrameSeconds);
        countFrame();
    }
}

// With clips: the pictures after the last clip become a segment, and the segments are
// listed. Returns the frame count, or -1 on failure.
int SlideshowExporter::finishSegments()
{
    // The pictures after the last clip must become a segment before the list is written.
    if (!FlushImageRun())
        return -1;
    QStringList lines;
    double seconds = 0;
    for (const TSlideSegment& segment : m_segments) {
        lines << concatFileLine(segment.FileName);
        // The total is the sum of the segments' probed or computed lengths, turned into frames
        // below.
        seconds += segment.Duration;
    }
    if (!workFilesWritten(SaveListUtf8(lines, workFile("segments.txt"))))
        return -1;
    return framesOfSeconds(seconds);
}

// Pictures only: the run is the whole frames list.
int SlideshowExporter::finishFrames()
{
    m_writer.finish();
    // The frame count comes from the durations in the run, read before the list is closed and
    // written.
    const double seconds = sumListDurations(m_run);
    if (!workFilesWritten(SaveListUtf8(closedFramesList(m_run), workFile("frames.txt"))))
        return -1;
    return framesOfSeconds(seconds);
}

void SlideshowExporter::ReportFrameProgress()
{
    // The frame counter is shown only when the total is positive; the percent is always updated.
    if (m_frameTotal > 0)
        m_host.setFrameProgress(m_framesDone, m_frameTotal);
    m_host.setProgress(m_plan.exportPercent(m_workDone));
    m_host.pumpIfDue();
}

TFrameProgress SlideshowExporter::encoderProgress()
{
    // The callback keeps copies of the counters as they are now, so the encoder's frame numbers
    // are added on top of the progress the export had when the encode began.
    Host* host = &m_host;
    const int baseFrames = m_framesDone;
    const int baseTotal = m_frameTotal;
    const double baseWork = m_workDone;
    const ProgressPlan plan = m_plan;
    return [host, baseFrames, baseTotal, baseWork, plan](std::int32_t frame) {
        if (baseTotal > 0)
            host->setFrameProgress(std::int64_t(frame) + baseFrames, baseTotal);
        host->setProgress(plan.exportPercent(baseWork + frame));
    };
}

bool SlideshowExporter::workFilesWritten(bool listWritten)
{
    // This fails when the list could not be written or any background frame write failed; the
    // dialog naming the work folder is shown only once per export.
    if (listWritten && !m_writer.failed())
        return true;
    if (!m_workFolderReported) {
        m_workFolderReported = true;
        m_host.taskDialog({m_host.message(kWorkFolderMessages[0]),
                           m_host.message(kWorkFolderMessages[1]) + QStringLiteral("\r\n\r\n") +
                               QDir::toNativeSeparators(m_folder),
                           m_host.message(kWorkFolderMessages[2])});
    }
    m_host.ActionCanceled = true;
    return false;
}

int SlideshowExporter::fail()
{
    // Every failure sets ActionCanceled, so callers see the export as cancelled; the return of 0
    // frames signals it.
    m_host.ActionCanceled = true;
    return 0;
}

int ExportSlideshowToFrames(Host& host, const project::SlideList& slides, TSlideSegments& FSegments,
                            const QString& folder, int W, int H,
                            const std::vector<int>& stillFrames, int* finalStartPercent)
{
    SlideshowExporter exporter(host, slides, FSegments, folder, W, H, stillFrames);
    const int frames = exporter.run();
    // finalStartPercent is filled even after a failed run, from the plan the exporter holds at
    // that point.
    if (finalStartPercent)
        *finalStartPercent = exporter.finalStartPercent();
    return frames;
}

} // namespace vistarel::render
