#pragma once

// The state of one segment export; used by slideexport.cpp (the walk over the slides,
// pictures and transitions) and segmentexport.cpp (runs and clips).

#include "render/export/framewriter.h"
#include "render/export/segments.h"
#include "render/export/slideimage.h"
#include "render/export/timeline.h"
#include "render/host.h"
#include "render/picture/resample.h"
#include "render/tools/toolrunner.h"

#include <QFuture>
#include <QImage>
#include <QStringList>

#include <vector>

namespace vistarel::project {
class SlideList;
class TMyImageInfo;
} // namespace vistarel::project

namespace vistarel::render {

// A slide's picture decoded and composed at the frame size on a worker thread, or made
// into a moving still when the slide has a motion.
struct PreparedPicture
{
    SlideImage image;
    bool loaded = false; // false: the file could not be read (the picture is black)
};

class SlideshowExporter
{
public:
    SlideshowExporter(Host& host, const project::SlideList& slides, TSlideSegments& segments,
                      const QString& folder, int W, int H, const std::vector<int>& stillFrames);

    int run();
    // Where the final assembly takes the progress ring over.
    int finalStartPercent() const { return m_plan.finalStartPercent(); }

private:
    // slideexport.cpp
    bool probeClips();
    // ffmpeg and ffprobe beside the program; otherwise says which is missing and cancels.
    bool clipToolsPresent();
    bool exportSlide(int index);
    bool loadClipFrame(const QString& clip, const SlideSettings& settings, QImage& into);
    void startPicture(int index);
    SlideImage takePicture(int index);
    MotionSpan motionSpan(int index, const SlideSettings& settings) const;
    void renderTransition(int index, const SlideImage& start, const SlideImage& target,
                          const SlideSettings& settings);
    // A transition between two pictures of which at least one moves: each frame is made
    // from the two pictures at its moment.
    void renderMovingTransition(const SlideImage& start, const SlideImage& target,
                                const SlideSettings& settings);
    void writeFallbackFrame(int index, const QImage& target, const QString& reason);
    void writeStill(int index, const QImage& picture, const SlideSettings& settings);
    // The display time of a moving slide: one frame after the other, the subtitle on top.
    void writeMovingStill(int index, const SlideImage& image);
    void countFrame();
    int finishSegments();
    int finishFrames();
    void ReportFrameProgress();
    // Moves the ring by the frame numbers an encoder reports for the work that starts now.
    TFrameProgress encoderProgress();
    // Whether every frame so far and the list just written (`listWritten`) reached the disk;
    // otherwise says once that the work folder is full or not writable, and cancels.
    bool workFilesWritten(bool listWritten = true);
    int fail();

    // segmentexport.cpp
    bool FlushImageRun();
    bool ProcessClip(int index, const project::TMyImageInfo* record, bool stretch, bool blur,
                     bool& lastFrameOk);
    QString clipOverlay(int index, const project::TMyImageInfo* record);
    void AddSegment(const QString& file, double duration, std::int32_t audioMode);

    bool nextSlideHasTransition(int index) const;
    // The display frames of picture `index`: as planned, or its display time as set.
    int stillFramesOf(int index, const SlideSettings& settings) const;
    int segmentNumber() const { return int(m_segments.size()); }
    bool isVideo(int index) const { return m_facts[std::size_t(index)].isVideo; }
    QString workFile(const char* name) const { return m_folder + QString::fromLatin1(name); }

    Host& m_host;
    const project::SlideList& m_slides;
    TSlideSegments& m_segments;
    QString m_folder;
    int m_W;
    int m_H;
    std::vector<int> m_stillFrames; // planned display frames per slide; empty: as set

    std::vector<SlideFacts> m_facts;
    std::vector<bool> m_hasSound;
    int m_frameNumber = 0;
    int m_framesDone = 0;
    int m_frameTotal = 0;
    ProgressPlan m_plan;
    double m_workDone = 0; // frames encoded so far, by the plan's count
    QStringList m_run;
    QStringList m_errors;
    bool m_workFolderReported = false;

    SlideImage m_previous;
    SlideImage m_current;
    int m_preparedIndex = -1;
    QFuture<PreparedPicture> m_prepared;
    FrameWriter m_writer;
};

} // namespace vistarel::render
