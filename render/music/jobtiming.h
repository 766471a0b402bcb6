#pragma once

#include "project/optionlists.h"
#include "render/host.h"

#include <QStringList>

#include <array>
#include <vector>

namespace vistarel::project {
class SlideList;
}

namespace vistarel::render::music {

// What a render job's timing step decided.
struct JobTiming
{
    bool failed = false;          // a dialog said why; host.ActionCanceled is set
    std::vector<int> stillFrames; // per slide, the export's display frames; empty: as set
};

// The render job's timing step: for a mode other than as set (and some music), gathers
// the clip lengths and the music's analysis on a worker thread (from the cache when it
// can) while the window stays alive and the progress ring follows the analysis, then
// plans the show. A music file that cannot be analysed, or music that the show cannot be
// fitted to, is said in a dialog and fails the step; a cancel fails it without one. On
// the host's thread.
JobTiming planJobTiming(Host& host, const project::SlideList& slides, const QStringList& musicFiles,
                        project::TimingMode mode);

// Message ids: the show cannot be fitted (instruction, content with the shortest show and
// the music's length, footer); clips only (content with both lengths); a music file that
// cannot be analysed (instruction, content followed by the file, footer); the state line
// while the music is analysed.
inline constexpr std::array<int, 3> kCannotFitMessages{162, 163, 164};
inline constexpr int kClipsOnlyMessage = 169;
inline constexpr std::array<int, 3> kCannotAnalyseMessages{166, 167, 168};
inline constexpr int kAnalysingMusicMessage = 160;

} // namespace vistarel::render::music
