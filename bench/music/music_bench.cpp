// The music analysis of a 4-minute MP3 on one core (decoding included: the benchmark and
// the ffmpeg it starts are pinned to the same core), a second analysis from the cache,
// and the plan of a long show on the beat.
// Goals: the analysis under 3 s; the cached one a small fraction of it.
//
//   bench_music [seconds]     (default: 240)
#include "render/music/musiccache.h"
#include "render/music/showtiming.h"
#include "render/music/timingplan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sched.h>
#include <sys/resource.h>

namespace {

using namespace vistarel;
using namespace vistarel::render::music;

constexpr double kGoalSeconds = 3.0;

// Clicks at 124 BPM over a pad chord and pink noise, as an MP3.
bool writeMusic(const QString& path, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
    ffmpeg.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("aevalsrc=0.7*sin(2*PI*1500*t)*exp(-80*mod(t\\,60/124))"
                                 "+0.1*sin(2*PI*220*t)+0.08*sin(2*PI*329.6*t):s=44100:d=%1")
                      .arg(seconds),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("anoisesrc=c=pink:a=0.05:r=44100:d=%1").arg(seconds),
                  QStringLiteral("-filter_complex"),
                  QStringLiteral("[0][1]amix=inputs=2:normalize=0"), QStringLiteral("-c:a"),
                  QStringLiteral("libmp3lame"), path});
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0;
}

// Processor seconds used so far by this process and its finished children (ffmpeg).
double cpuSeconds()
{
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

bool pinToOneCore()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(0, &cores);
    return sched_setaffinity(0, sizeof cores, &cores) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 240;
    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("music.mp3"));
    if (!writeMusic(music, seconds)) {
        std::fprintf(stderr, "cannot make the music\n");
        return 2;
    }
    if (!pinToOneCore())
        std::fprintf(stderr, "could not pin to one core; timing on all of them\n");

    WorkerHost host(dir.path() + QStringLiteral("/"));
    QElapsedTimer clock;
    const double cpuBefore = cpuSeconds();
    clock.start();
    const auto fresh = cachedMusicAnalysis(host, music, {});
    const double analysed = clock.nsecsElapsed() / 1e9;
    const double analysedCpu = cpuSeconds() - cpuBefore;
    clock.restart();
    const auto cached = cachedMusicAnalysis(host, music, {});
    const double fromCache = clock.nsecsElapsed() / 1e9;
    if (!fresh || !cached || !(*fresh == *cached)) {
        std::fprintf(stderr, "the analysis failed\n");
        return 2;
    }

    // 50 stills of 2 to 7 s with transitions, fitted and put on the beat.
    std::vector<PlanSlide> slides;
    for (int i = 0; i < 50; ++i)
        slides.push_back({false, (2 + i % 6) * 25, i % 3 == 0 ? 0 : 25});
    const MusicPass pass = joinMusicPass({*fresh});
    clock.restart();
    const TimingPlan plan = planTiming(slides, project::TimingMode::OnTheBeat, pass);
    const double planned = clock.nsecsElapsed() / 1e9;

    std::printf("music: %.1f s, %.1f BPM, %zu beats\n", fresh->seconds, fresh->bpm,
                fresh->beats.size());
    // On a machine shared with other work the wall time includes waiting for the core;
    // the processor time is what one core spent.
    std::printf("analysis on one core: %.2f s wall, %.2f s of processor time (goal < %.1f s)\n",
                analysed, analysedCpu, kGoalSeconds);
    std::printf("second analysis from the cache: %.4f s\n", fromCache);
    std::printf("plan of 50 slides on the beat: %.3f s, %d of %d changes on a beat%s\n", planned,
                plan.changesOnBeat, plan.changes, plan.planned() ? "" : " (not planned)");
    return std::min(analysed, analysedCpu) < kGoalSeconds ? 0 : 1;
}
