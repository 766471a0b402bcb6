/*
 * Gathers what the timing needs: clip lengths by probing, and music analyses through the cache. It
 * also turns a slide list into PlanSlide values for planTiming. WorkerHost is the ConsoleHost a
 * worker thread uses, with an empty message list and printDialogs off. formatShowTime renders
 * lengths for the dialogs.
 */
#include "render/music/showtiming.h"

#include "project/mediakind.h"
#include "project/slidelist.h"
#include "render/export/timeline.h"
#include "render/music/musiccache.h"
#include "render/tools/mediaprobe.h"

#include <cmath>

namespace vistarel::render::music {

namespace {

const lang::MessageList& noMessages()
{
    // A static, so every WorkerHost shares one empty list whose reference outlives any of them.
    static const lang::MessageList messages;
    return messages;
}

void probeClips(Host& host, const QStringList& slideFiles, TimingFacts& facts)
{
    for (const QString& file : slideFiles) {
        if (host.ActionCanceled.load())
            return;
        // A file that appears more than once is probed only once; stills are skipped.
        if (!project::IsVideoFile(file) || facts.clipSeconds.contains(file))
            continue;
        double seconds = 0;
        bool hasSound = false;
        // A failed probe still records the file, with 0 s, so it is not probed again.
        if (!ProbeVideoClip(host, file, seconds, hasSound))
            seconds = 0;
        facts.clipSeconds.insert(file, seconds);
    }
}

} // namespace

WorkerHost::WorkerHost(const QString& appDataDir)
    : ConsoleHost(appDataDir, noMessages())
{
    printDialogs = false;
}

TimingFacts gatherTimingFacts(Host& host, const QStringList& slideFiles,
                              const QStringList& musicFiles, const AnalysisProgress& progress)
{
    TimingFacts facts;
    // Clips are probed first. A cancel during probing also ends the music loop, which checks the
    // same flag.
    probeClips(host, slideFiles, facts);
    const double count = double(musicFiles.size());
    for (qsizetype i = 0; i < musicFiles.size() && !host.ActionCanceled.load(); ++i) {
        const QString& file = musicFiles[i];
        // Maps file i's own 0..1 onto its share of the whole. For example, with 3 files, file 1 at
        // 0.5 gives (1 + 0.5) / 3 = 0.5.
        const auto part = [&progress, i, count](double fraction) {
            if (progress)
                progress((double(i) + fraction) / count);
        };
        const auto analysis = cachedMusicAnalysis(host, file, part, &facts.error);
        if (!analysis) {
            // The first failure ends the loop: music then holds only the files before it, and
            // facts.error was set by the analysis.
            facts.failedMusic = file;
            break;
        }
        facts.music.push_back(*analysis);
    }
    // A cancel between files leaves failedMusic empty, so musicComplete() alone does not prove
    // that every file was analysed; planJobTiming checks the cancel first.
    if (progress && facts.musicComplete())
        progress(1.0);
    return facts;
}

std::vector<PlanSlide> planSlidesOf(const project::SlideList& slides,
                                    const QHash<QString, double>& clipSeconds)
{
    std::vector<PlanSlide> plan;
    for (int i = 0; i < slides.count(); ++i) {
        const QString file = slides.fileName(i);
        const SlideSettings settings = resolveSlideSettings(slides.settings(i), i == 0);
        PlanSlide slide;
        slide.clip = project::IsVideoFile(file);
        // A clip's length comes from the probed seconds, 0 when unprobed; a still's comes from its
        // set seconds times the frame rate.
        slide.frames = slide.clip ? framesOfSeconds(clipSeconds.value(file, 0.0))
                                  : settings.displaySeconds * kFramesPerSecond;
        slide.transitionFrames =
            settings.effect != 0 ? transitionFrameCount(settings.transitionMs) : 0;
        plan.push_back(slide);
    }
    return plan;
}

TimingPlan planShow(const project::SlideList& slides, project::TimingMode mode,
                    const TimingFacts& facts)
{
    return planTiming(planSlidesOf(slides, facts.clipSeconds), mode, joinMusicPass(facts.music));
}

QString formatShowTime(double seconds)
{
    // Negative times are clamped to 0. Rounding to hundredths first carries overflow into the
    // seconds: 59.999 becomes 6000 hundredths, shown as "1:00.00", not "0:60.00".
    const auto hundredths = std::llround(std::max(0.0, seconds) * 100);
    const auto wholeSeconds = hundredths / 100;
    const QString rest = QStringLiteral("%1.%2")
                             .arg(wholeSeconds % 60, 2, 10, QChar(u'0'))
                             .arg(hundredths % 100, 2, 10, QChar(u'0'));
    const auto minutes = wholeSeconds / 60;
    // For example, 3725.5 s gives 372550 hundredths, 3725 s and 62 minutes, so the result is
    // "1:02:05.50".
    if (minutes < 60)
        return QString::number(minutes) + u':' + rest;
    return QStringLiteral("%1:%2:").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0')) + rest;
}

} // namespace vistarel::render::music
