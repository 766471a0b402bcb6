#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include "render/motion/slidemotion.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vistarel::render::transitions {
class TransitionRun;
}

namespace vistarel::app {

// A slide as the preview composes it: its media file and its fitting.
struct PreviewSlide
{
    QString file;
    bool stretch = false;
    bool blur = false; // the effective flag: BlurBackground and not Stretch
};

// The subtitle fields of a slide record; an empty text draws nothing.
struct PreviewSubtitle
{
    QString text;
    QString font;
    std::uint32_t colour = 0;
    std::int32_t sizeClass = 0;
};

// How the current slide moves, for the preview to play it as the render will: the motion
// planned for the output's frame and shown at the output's aspect, over the transition into
// the slide and its display time (the frames out of it counted, not shown).
struct PreviewMotion
{
    render::motion::SlideMotion motion;
    QSize outputFrame;
    int displaySeconds = 5;
    int outFrames = 0; // frames of the transition into the next slide
};

struct PreviewRequest
{
    QSize size;                           // the view's size in device pixels
    std::optional<PreviewSlide> previous; // none: the transition starts from black
    PreviewSlide current;
    PreviewSubtitle subtitle;
    int effect = 0;
    int durationMs = 1000;
    bool stillOnly = true;
    std::optional<PreviewMotion> motion; // none: the slide stands still
};

// Makes the step-2 preview without ever blocking the window: the pictures are loaded
// and composed at the view's size on worker threads (a clip by its cached first frame),
// and a transition is played from them by the transition engine, its frames rendered
// ahead on the workers and shown on a timer in step with the clock (frames that would be
// late are skipped, never the end). A moving slide is shown at the output's aspect and
// plays its motion through the transition and its display time, 25 frames a second, with
// its subtitle on top. The still picture (current slide with its subtitle) ends every
// play. A new play() replaces the one under way. UI thread only.
class PreviewPlayer : public QObject
{
    Q_OBJECT

public:
    // Transition frames are due every 20 ms (50 per second); a moving slide's frames every
    // 40 ms, as in the video.
    static constexpr int kFrameIntervalMs = 20;
    static constexpr int kMotionIntervalMs = 40;

    explicit PreviewPlayer(QString appDataDir, QObject* parent = nullptr);
    ~PreviewPlayer() override; // waits for the workers

    void play(const PreviewRequest& request);
    void stop();
    bool isBusy() const { return m_busy; }

    // How the last transition went.
    struct Statistics
    {
        int framesShown = 0; // transition frames shown, the still not counted
        int durationMs = 0;
        int longestGapMs = 0; // the longest time between two shown frames
    };
    Statistics statistics() const { return m_stats; }

signals:
    // A new preview is being made; the view hides until the next frame.
    void preparing();
    void frameReady(const QImage& frame);
    // A slide's media could not be read; the preview goes on with a black picture.
    void loadFailed(const QString& file);
    // The still picture is shown: the play is over.
    void finished();

public:
    // What a worker made for a play (previewplayer.cpp).
    struct Composed;

private:
    // Makes frame k of the play; runs on a worker, so it holds what it needs.
    using FrameSource = std::function<QImage(int)>;

    void composed(int generation, const Composed& result);
    void startFrames(FrameSource source, int frames, int intervalMs, int playMs);
    void dispatchFrames();
    void frameRendered(int generation, int frame, const QImage& image);
    void tick();
    void finish();
    QString cacheKey(const PreviewSlide& slide, QSize size) const;
    std::optional<QImage> cached(const QString& key) const;
    void remember(const QString& key, const QImage& picture);

    QString m_appDataDir;
    QThreadPool m_pool;
    int m_generation = 0;
    bool m_busy = false;
    PreviewRequest m_request;
    QImage m_still;
    FrameSource m_source;
    int m_intervalMs = kFrameIntervalMs;
    int m_playMs = 0;
    QElapsedTimer m_clock;
    QTimer m_tick;
    int m_lastFrame = 0;     // the number of frames of the play
    int m_nextDispatch = 0;
    int m_inFlight = 0;
    int m_shownFrame = -1;
    qint64 m_lastShownMs = 0;
    std::map<int, QImage> m_ready;
    Statistics m_stats;
    QList<std::pair<QString, QImage>> m_cache; // most recent last
};

} // namespace vistarel::app
