#pragma once

#include "render/host.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vistarel::render::music {

// What the show timing needs to know of one music file.
struct MusicAnalysis
{
    double seconds = 0;        // the decoded length, as the final encode plays it
    double bpm = 0;            // the tempo, 0 when no beat was found
    std::vector<double> beats; // seconds from the file's start, ascending

    friend bool operator==(const MusicAnalysis&, const MusicAnalysis&) = default;
};

// Told how far an analysis has come, 0..1.
using AnalysisProgress = std::function<void(double fraction)>;

// Decodes `file` with the ffmpeg beside the program into mono 32-bit float samples at
// 22.05 kHz, piped straight into the beat tracker, and keeps the confirmed beats
// (confirmedBeats). `progress` follows the decoding against the length ffprobe reports.
// nullopt when ffmpeg is missing, the file cannot be decoded or host.ActionCanceled
// stopped it; *error (if given) then says why. Runs the tools on the calling thread with
// `host` (a worker's own host when called off the window's thread).
std::optional<MusicAnalysis> analyseMusicFile(Host& host, const QString& file,
                                              const AnalysisProgress& progress,
                                              QString* error = nullptr);

// The ffmpeg arguments that decode a file's first sound stream for the analysis. Pure.
QString analysisDecodeArguments(const QString& file);

} // namespace vistarel::render::music
