/*
 * Runs the render job's timing step: when the mode needs music, gatherOnWorker collects clip
 * lengths and music analyses on a QtConcurrent worker while the calling thread polls it, then
 * planShow turns those facts into per-slide frames. The worker runs the tools with its own
 * WorkerHost; during the wait the host's cancel is copied onto it and its progress is copied back,
 * and its memo log is appended to the host's log only after it finishes. A failure with a dialog
 * sets both timing.failed and host.ActionCanceled; a cancel sets only failed.
 */
#include "render/music/jobtiming.h"

#include "project/slidelist.h"
#include "render/export/timeline.h"
#include "render/music/showtiming.h"

#include <QDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cmath>

namespace vistarel::render::music {

namespace {

// The sleep between polls of the worker: a cancel or a new percentage is passed on at most this
// late, plus the time of one loop pass.
constexpr int kWaitStepMs = 10;

// Gathers the facts on a worker thread; the host's thread waits, keeping the window
// alive, showing the progress and passing a cancel on.
TimingFacts gatherOnWorker(Host& host, const project::SlideList& slides,
                           const QStringList& musicFiles)
{
    WorkerHost worker(host.AppDataDir());
    std::atomic<int> percent{0};
    QFuture<TimingFacts> future =
        QtConcurrent::run([&worker, &percent, &musicFiles, files = slides.fileNames()] {
            return gatherTimingFacts(worker, files, musicFiles, [&percent](double fraction) {
                // The fraction 0..1 becomes a whole percent, e.g. 0.456 gives 46. The store is
                // atomic, so the waiting thread reads it without a lock.
                percent = int(std::lround(fraction * 100));
            });
        });
    while (!future.isFinished()) {
        QThread::msleep(kWaitStepMs);
        // The cancel travels one way only, from the host to the worker, whose tools check their
        // own flag.
        if (host.ActionCanceled.load())
            worker.ActionCanceled = true;
        // The progress is set only when it changes, so a percent that stays at 46 over many polls
        // costs nothing.
        if (percent.load() != host.progress())
            host.setProgress(percent.load());
        host.pumpIfDue();
    }
    // The worker's log lines are appended in one batch on the host's thread, after the worker is
    // done.
    for (const QString& line : worker.MemoLog())
        host.appendLog(line);
    return future.result();
}

// Picks the dialog's content by status. NothingToFit (clips only) shows the show's whole length
// against the music; otherwise it shows the shortest show the stills allow against the music.
void showCannotFit(Host& host, const TimingPlan& plan)
{
    const QString music = formatShowTime(secondsOfFrames(plan.musicFrames));
    const QString content =
        plan.status == TimingPlan::Status::NothingToFit
            ? host.message(kClipsOnlyMessage).arg(formatShowTime(secondsOfFrames(plan.totalFrames)), music)
            : host.message(kCannotFitMessages[1])
                  .arg(formatShowTime(secondsOfFrames(plan.shortestFrames)), music);
    host.taskDialog(
        {host.message(kCannotFitMessages[0]), content, host.message(kCannotFitMessages[2])});
}

} // namespace

JobTiming planJobTiming(Host& host, const project::SlideList& slides, const QStringList& musicFiles,
                        project::TimingMode mode)
{
    JobTiming timing;
    // As set never looks at the music, and with no music there is nothing to fit to. stillFrames
    // stays empty, which means the times as set.
    if (mode == project::TimingMode::AsSet || musicFiles.isEmpty())
        return timing;
    const TimingFacts facts = gatherOnWorker(host, slides, musicFiles);
    // This is checked before the facts, because a cancelled gather can stop with music missing,
    // and this path shows no dialog.
    if (host.ActionCanceled.load()) {
        timing.failed = true;
        return timing;
    }
    if (!facts.musicComplete()) {
        host.appendLog(QStringLiteral("Music analysis failed: ") + facts.error);
        host.taskDialog({host.message(kCannotAnalyseMessages[0]),
                         host.message(kCannotAnalyseMessages[1]) + QStringLiteral("\r\n\r\n") +
                             QDir::toNativeSeparators(facts.failedMusic),
                         host.message(kCannotAnalyseMessages[2])});
        // Setting ActionCanceled as well as failed keeps the promise of JobTiming::failed that the
        // flag is set after a dialog.
        host.ActionCanceled = true;
        timing.failed = true;
        return timing;
    }
    const TimingPlan plan = planShow(slides, mode, facts);
    if (!plan.planned()) {
        showCannotFit(host, plan);
        host.ActionCanceled = true;
        timing.failed = true;
        return timing;
    }
    host.appendLog(QStringLiteral("Music timing: show %1 s, music %2 s, %3 of %4 changes on a beat")
                       .arg(QString::number(secondsOfFrames(plan.totalFrames), 'f', 2),
                            QString::number(secondsOfFrames(plan.musicFrames), 'f', 2),
                            QString::number(plan.changesOnBeat), QString::number(plan.changes)));
    // Only a planned show fills stillFrames, with one count per slide; a clip keeps its own
    // length.
    timing.stillFrames = plan.frames;
    return timing;
}

} // namespace vistarel::render::music
