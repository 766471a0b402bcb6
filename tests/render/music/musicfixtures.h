#pragma once

#include <QString>

#include <vector>

namespace vistarel::musictest {

// A piece of music for the beat tests: clicks on the beat over a pad chord with pink noise
// mixed under them, encoded as MP3 by the ffmpeg beside the test. The tempo is `bpm`, or
// `bpm` up to `changeAt` seconds and `laterBpm` from there on (a beat falls on the change).
struct ClickTrack
{
    double bpm = 120;
    double seconds = 30;
    double changeAt = 0; // 0: no change
    double laterBpm = 0;

    // The true beats, in seconds.
    std::vector<double> beats() const;
    // Writes the MP3; false (with a warning) when ffmpeg fails.
    bool write(const QString& path) const;
};

// The largest distance from a found beat to the nearest true one, in seconds.
double worstMiss(const std::vector<double>& found, const std::vector<double>& truth);

} // namespace vistarel::musictest
