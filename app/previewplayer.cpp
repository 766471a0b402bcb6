/*
 * Prepares and plays the preview of one slide off the GUI thread. play stops what is running,
 * increments a generation counter and hands the composition to the thread pool. The result comes
 * back through a queued call to composed, which ignores stale generations, caches the plain slide
 * pictures, reports unreadable files, and then either shows the still or starts playback. Playback
 * dispatches frames from a FrameSource to the pool a few frames ahead of a clock, and tick shows
 * the newest frame that is due; finish then shows the still. Each callback checks the generation,
 * so stop or a new play makes all work in flight stale.
 */
#include "app/previewplayer.h"

#include "app/thumbnailmaker.h"
#include "render/export/timeline.h"
#include "render/motion/slidemotion.h"
#include "render/picture/compose.h"
#include "render/picture/overlaylayer.h"
#include "render/picture/pictureloader.h"
#include "render/tools/mediaprobe.h"
#include "render/transitions/transitionrun.h"
#include "subtitle/subtitledraw.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace vistarel::app {

namespace {

using render::transitions::TransitionRun;

// Polling period of the playback timer; the precise timer type set in the constructor keeps it
// close to this.
constexpr int kTickMs = 4;
constexpr int kLookAheadFrames = 3; // rendered ahead of their time, at most
// Capacity of the picture cache; when it is full, the entry stored earliest is dropped.
constexpr int kCachedPictures = 6;

// One composed slide picture at the preview size; null `picture` with `failed` when the
// media could not be read (the picture is then black).
QImage composeSlide(const QString& appDataDir, const PreviewSlide& slide, QSize size, bool& failed)
{
    // The worker's own host: a clip's first frame may have to be made with ffmpeg, and a
    // host is used on one thread only.
    QuietHost host(appDataDir);
    QImage picture = render::loadSlidePicture(host, slide.file, {size, slide.stretch});
    // Failure is judged from the loaded picture, before composing changes it.
    failed = picture.isNull();
    render::ComposeSlidePicture(picture, size.width(), size.height(), slide.stretch, slide.blur,
                                render::ResampleFilter::FastLinear);
    return picture;
}

} // namespace

struct PreviewPlayer::Composed
{
    QImage previous;
    QImage current;
    QImage still;
    QStringList failedFiles;
    FrameSource source; // none: only the still is shown
    // frames is how many frames the source makes, intervalMs is the time between them, and playMs
    // is how long playback lasts before the still is shown.
    int frames = 0;
    int intervalMs = kFrameIntervalMs;
    int playMs = 0;
};

namespace {

using Composed = PreviewPlayer::Composed;

// A transition between two pictures standing still: 50 frames a second.
void composeTransition(const PreviewRequest& request, Composed& result)
{
    // Shared, so that every copy of the frame source, one for each dispatched frame, uses the same
    // run.
    auto run = std::make_shared<const TransitionRun>(request.effect, result.previous, result.current);
    if (!run->isValid())
        return;
    const int durationMs = request.durationMs;
    // Rounded up, and at least one: with a 20 ms interval, 1010 ms gives (1010 + 19) / 20 = 51
    // frames.
    result.frames = std::max(1, (durationMs + PreviewPlayer::kFrameIntervalMs - 1) /
                                    PreviewPlayer::kFrameIntervalMs);
    result.intervalMs = PreviewPlayer::kFrameIntervalMs;
    result.playMs = durationMs;
    result.source = [run, durationMs](int frame) {
        // Progress in percent, capped at 100, because the last, rounded-up frame can lie past
        // durationMs.
        const double t = double(frame) * PreviewPlayer::kFrameIntervalMs / durationMs;
        QImage image;
        run->render(float(std::min(100.0, 100.0 * t)), image);
        return image;
    };
}

// A moving current slide at the output's aspect: its frames through the transition into
// it and its display time, as the render makes them.
void composeMotion(const QString& appDataDir, const PreviewRequest& request, Composed& result)
{
    using namespace render::motion;
    const PreviewMotion& m = *request.motion;
    // The output's proportions are scaled into the preview size, so the motion preview can be
    // smaller than request.size in one direction.
    const QSize frame = m.outputFrame.scaled(request.size, Qt::KeepAspectRatio);
    QuietHost host(appDataDir);
    const QImage picture = render::loadSlidePicture(
        host, request.current.file, decodeHintFor(m.motion, m.outputFrame, request.current.stretch));
    if (picture.isNull())
        result.failedFiles << request.current.file;
    const auto moving = std::make_shared<const MovingStill>(
        picture,
        planSlideMotion(m.motion, request.current.file, picture, m.outputFrame,
                        request.current.stretch, *currentFaceFinder(), render::cacheFolder(appDataDir)),
        frame, request.current.blur ? Surround::BlurredPicture : Surround::Black);
    const auto subtitle = std::make_shared<const render::OverlayLayer>(
        render::subtitleLayer(request.subtitle.text, request.subtitle.font, request.subtitle.colour,
                              request.subtitle.sizeClass, frame.width(), frame.height()));
    const int effect = request.effect;
    // Frame indices cover the transition in, the display time and the out frames. total gives
    // frameTime the whole span, as in the render, but playback stops before the out frames.
    const int inFrames = effect != 0 ? render::transitionFrameCount(request.durationMs) : 0;
    const int shown = m.displaySeconds * render::kFramesPerSecond;
    const int total = inFrames + shown + m.outFrames;
    const auto at = [moving, total](int k) { return moving->frameAt(frameTime(k, total)); };
    const bool transition = !request.stillOnly && effect != 0;
    QImage previous;
    if (transition) {
        bool failed = false;
        // Without a previous slide, the transition comes in from black.
        previous = request.previous ? composeSlide(appDataDir, *request.previous, frame, failed)
                                    : render::blackFrame(frame.width(), frame.height());
        if (failed)
            result.failedFiles.prepend(request.previous->file);
    }
    const int last = inFrames + shown - 1;
    // When only a still is wanted, it is the first frame after the transition; otherwise it is the
    // last displayed frame, where playback ends. With inFrames 25 and shown 100, these are frames
    // 25 and 124.
    result.still = at(request.stillOnly ? inFrames : last);
    subtitle->drawOn(result.still);
    if (request.stillOnly)
        return;
    const int first = transition ? 0 : inFrames;
    result.frames = last + 1 - first;
    result.intervalMs = PreviewPlayer::kMotionIntervalMs;
    // The playing time is the frame count times the motion interval, not durationMs.
    result.playMs = result.frames * PreviewPlayer::kMotionIntervalMs;
    result.source = [at, previous, subtitle, effect, inFrames, first](int i) {
        const int k = first + i;
        QImage current = at(k);
        // Transition frames are built one by one from the previous picture and that frame of the
        // motion; the subtitle is drawn only on the frames after the transition.
        if (k < inFrames) {
            const TransitionRun run(effect, previous, current);
            QImage out;
            run.render(render::transitions::frameProgress(k, inFrames), out);
            return out;
        }
        subtitle->drawOn(current);
        return current;
    };
}

} // namespace

PreviewPlayer::PreviewPlayer(QString appDataDir, QObject* parent)
    : QObject(parent)
    , m_appDataDir(std::move(appDataDir))
{
    // At least two workers, even where the ideal count is one; dispatchFrames uses this count as
    // its limit on frames in flight.
    m_pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &PreviewPlayer::tick);
}

PreviewPlayer::~PreviewPlayer()
{
    // Incrementing the generation makes queued results stale. clear drops tasks not yet started,
    // and waitForDone waits for the running tasks, which capture this, before the members go.
    ++m_generation;
    m_pool.clear();
    m_pool.waitForDone();
}

void PreviewPlayer::stop()
{
    // Every task and queued callback carries the generation it started under; incrementing it here
    // makes composed and frameRendered drop them, so work in flight needs no cancelling.
    ++m_generation;
    m_tick.stop();
    m_source = nullptr;
    m_ready.clear();
    // Set outright, because frames from a stale generation never decrement it.
    m_inFlight = 0;
    m_busy = false;
}

void PreviewPlayer::play(const PreviewRequest& request)
{
    stop();
    m_request = request;
    m_busy = true;
    emit preparing();
    const int generation = m_generation;
    const bool transition = !request.stillOnly && request.effect != 0;
    const QString currentKey = cacheKey(request.current, request.size);
    const QString previousKey =
        request.previous ? cacheKey(*request.previous, request.size) : QString();
    // The cache is looked up here, on the owner's thread, so the worker never touches m_cache.
    const std::optional<QImage> currentCached = cached(currentKey);
    const std::optional<QImage> previousCached = request.previous ? cached(previousKey) : std::nullopt;
    const QString appData = m_appDataDir;
    m_pool.start([this, generation, request, transition, currentCached, previousCached, appData] {
        Composed result;
        if (request.motion) {
            composeMotion(appData, request, result);
        } else {
            bool failed = false;
            result.current = currentCached
                                 ? *currentCached
                                 : composeSlide(appData, request.current, request.size, failed);
            if (failed)
                result.failedFiles << request.current.file;
            // A copy, so the subtitle drawn on the still does not reach the picture that composed
            // caches.
            result.still = result.current.copy();
            if (!request.subtitle.text.isEmpty())
                subtitle::DrawSubtitle(result.still, request.subtitle.text, request.subtitle.font,
                                       request.subtitle.colour, request.subtitle.sizeClass);
            if (transition) {
                failed = false;
                if (!request.previous)
                    result.previous =
                        render::blackFrame(request.size.width(), request.size.height());
                else if (previousCached)
                    result.previous = *previousCached;
                else
                    result.previous = composeSlide(appData, *request.previous, request.size, failed);
                if (failed)
                    result.failedFiles.prepend(request.previous->file);
                // composeTransition leaves the source empty when the run is invalid, and then only
                // the still is shown.
                composeTransition(request, result);
            }
        }
        // The result goes back to the owner's thread through a queued call, and composed decides
        // there whether it still counts.
        QMetaObject::invokeMethod(this, [this, generation, result] { composed(generation, result); },
                                  Qt::QueuedConnection);
    });
}

void PreviewPlayer::composed(int generation, const Composed& result)
{
    if (generation != m_generation)
        return;
    // Unreadable media are not remembered, so that each preview reports them again.
    if (!result.current.isNull() && !result.failedFiles.contains(m_request.current.file))
        remember(cacheKey(m_request.current, m_request.size), result.current);
    if (m_request.previous && !result.previous.isNull() &&
        !result.failedFiles.contains(m_request.previous->file))
        remember(cacheKey(*m_request.previous, m_request.size), result.previous);
    // Kept for finish, which shows it after playback or at once.
    m_still = result.still;
    for (const QString& file : result.failedFiles) {
        emit loadFailed(file);
        // The report may have let another preview begin.
        if (generation != m_generation)
            return;
    }
    if (result.source) {
        startFrames(result.source, result.frames, result.intervalMs, result.playMs);
        return;
    }
    // With no playback, the stats stay empty and the still is shown straight away.
    m_stats = {};
    finish();
}

void PreviewPlayer::startFrames(FrameSource source, int frames, int intervalMs, int playMs)
{
    m_source = std::move(source);
    m_intervalMs = intervalMs;
    m_playMs = playMs;
    m_stats = {0, playMs, 0};
    // One past the last frame index, and at least one.
    m_lastFrame = std::max(1, frames);
    m_nextDispatch = 0;
    m_shownFrame = -1;
    m_lastShownMs = 0;
    // The clock starts before the first dispatch, so frame 0 is due at once.
    m_clock.start();
    dispatchFrames();
    m_tick.start();
}

void PreviewPlayer::dispatchFrames()
{
    // The index of the frame whose time has come: 130 ms elapsed at a 20 ms interval gives 6, so
    // frames up to 9 may be dispatched.
    const int due = int(m_clock.elapsed() / m_intervalMs);
    // At most one frame is in flight for each pool thread.
    while (m_inFlight < m_pool.maxThreadCount()) {
        // A frame whose time has passed is not worth making any more.
        const int frame = std::max(m_nextDispatch, due);
        if (frame >= m_lastFrame || frame > due + kLookAheadFrames)
            return;
        m_nextDispatch = frame + 1;
        ++m_inFlight;
        const int generation = m_generation;
        // A copy, so the task keeps the source alive after stop clears m_source.
        FrameSource source = m_source;
        m_pool.start([this, generation, frame, source] {
            const QImage image = source(frame);
            QMetaObject::invokeMethod(
                this, [this, generation, frame, image] { frameRendered(generation, frame, image); },
                Qt::QueuedConnection);
        });
    }
}

void PreviewPlayer::frameRendered(int generation, int frame, const QImage& image)
{
    if (generation != m_generation)
        return;
    // The count changes only for the current generation; stop already reset it for the others.
    --m_inFlight;
    // A frame older than the one already shown is dropped, so the picture never steps back.
    if (frame > m_shownFrame)
        m_ready[frame] = image;
    // A tick at once shows a frame that is already due without waiting for the timer.
    tick();
}

void PreviewPlayer::tick()
{
    if (!m_source)
        return;
    const qint64 elapsed = m_clock.elapsed();
    // Playback ends by time, not by frame count, so frames still missing at the end are skipped.
    if (elapsed >= m_playMs) {
        finish();
        return;
    }
    // The newest frame that is due.
    auto due = m_ready.upper_bound(int(elapsed / m_intervalMs));
    if (due != m_ready.begin()) {
        --due;
        emit frameReady(due->second);
        // The first frame shown sets no gap; after it, each gap is the time between two shown
        // frames.
        if (m_shownFrame >= 0)
            m_stats.longestGapMs = std::max(m_stats.longestGapMs, int(elapsed - m_lastShownMs));
        m_shownFrame = due->first;
        m_lastShownMs = elapsed;
        ++m_stats.framesShown;
        m_ready.erase(m_ready.begin(), std::next(due));
    }
    dispatchFrames();
}

void PreviewPlayer::finish()
{
    // The time from the last shown frame to the end also counts as a gap.
    if (m_source && m_shownFrame >= 0)
        m_stats.longestGapMs =
            std::max(m_stats.longestGapMs, int(m_clock.elapsed() - m_lastShownMs));
    const QImage still = m_still;
    stop();
    // stop runs before these signals, so a receiver may start another preview from them.
    emit frameReady(still);
    emit finished();
}

QString PreviewPlayer::cacheKey(const PreviewSlide& slide, QSize size) const
{
    const QFileInfo info(slide.file);
    // The file's modification time is part of the key, so an edited file is composed again; a
    // missing file gets -1. Stretch and blur are appended as integers.
    return QStringLiteral("%1|%2|%3x%4|%5%6")
        .arg(slide.file)
        .arg(info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1)
        .arg(size.width())
        .arg(size.height())
        .arg(int(slide.stretch))
        .arg(int(slide.blur));
}

std::optional<QImage> PreviewPlayer::cached(const QString& key) const
{
    for (const auto& [k, picture] : m_cache)
        if (k == key)
            return picture;
    return std::nullopt;
}

void PreviewPlayer::remember(const QString& key, const QImage& picture)
{
    // Removing an existing entry first puts the key at the newest place, so eviction drops the
    // entry stored earliest.
    m_cache.removeIf([&key](const auto& entry) { return entry.first == key; });
    m_cache.append({key, picture});
    while (m_cache.size() > kCachedPictures)
        m_cache.removeFirst();
}

} // namespace vistarel::app
