#pragma once

#include "project/optionlists.h"
#include "render/host.h"
#include "render/music/musicanalysis.h"
#include "render/music/timingplan.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace vistarel::project {
class SlideList;
}

// A show's timing from its slide list and music files: gathering what the files say
// (clip lengths, music lengths and beats) and planning with it.
namespace vistarel::render::music {

// What the timing of a show needs to know of its media files.
struct TimingFacts
{
    QHash<QString, double> clipSeconds; // by file; 0 for a clip that cannot be probed
    std::vector<MusicAnalysis> music;   // per music file, in list order
    QString failedMusic;                // the music file that could not be read, if any
    QString error;                      // why (for the log)

    bool musicComplete() const { return failedMusic.isEmpty(); }
};

// Probes the clips among `slideFiles` and analyses the music files (from the cache when it
// can; the decoded lengths are what the final encode plays, which a container's duration
// is not always). `progress` gets 0..1 over the music. Stops at the first music file that
// cannot be read, or when host.ActionCanceled is set. Runs the tools on the calling thread
// with `host`.
TimingFacts gatherTimingFacts(Host& host, const QStringList& slideFiles,
                              const QStringList& musicFiles, const AnalysisProgress& progress);

// The slides as the timing sees them: kind, display time as set, transition frames (as
// the export resolves them), and clip lengths from `clipSeconds` (0 when missing).
std::vector<PlanSlide> planSlidesOf(const project::SlideList& slides,
                                    const QHash<QString, double>& clipSeconds);

// The plan of the slide list under `mode` with the music of `facts` (which must be
// complete for a mode other than as set).
TimingPlan planShow(const project::SlideList& slides, project::TimingMode mode,
                    const TimingFacts& facts);

// A length for people: "m:ss.cc", or "h:mm:ss.cc" from one hour on.
QString formatShowTime(double seconds);

// The host a worker thread runs the tools with: no dialogs, no message pump; cancelled
// by setting its ActionCanceled.
class WorkerHost : public ConsoleHost
{
public:
    explicit WorkerHost(const QString& appDataDir);
};

} // namespace vistarel::render::music
