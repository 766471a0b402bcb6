#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

// Beat and onset detection over decoded samples, through aubio.
namespace vistarel::render::music {

// The rate the music is decoded at for the analysis: beats need no more than 11 kHz of
// sound, and half of CD quality halves the work.
inline constexpr unsigned kAnalysisSampleRate = 22050;

// What the detectors heard in a stream of samples; times in seconds from its start.
struct BeatTrack
{
    double seconds = 0;         // the length of the samples fed
    std::vector<double> beats;  // the tempo tracker's beats, ascending
    std::vector<double> onsets; // note attacks, ascending
};

// Runs aubio's tempo tracker and two onset detectors (512-sample windows, 256-sample
// hops) side by side over mono samples fed in pieces of any size. One stream per object; not
// thread-safe, but objects on different threads are independent.
class BeatTracker
{
public:
    explicit BeatTracker(unsigned sampleRate = kAnalysisSampleRate);
    ~BeatTracker();
    BeatTracker(const BeatTracker&) = delete;
    BeatTracker& operator=(const BeatTracker&) = delete;

    void feed(std::span<const float> samples);
    // Ends the stream (the last partial hop is padded with silence) and returns what was
    // found. Feeding afterwards is not allowed.
    BeatTrack finish();

private:
    void analyseHop();

    struct Detectors;
    std::unique_ptr<Detectors> m_detectors;
    unsigned m_sampleRate;
    std::size_t m_filled = 0; // samples in the current hop
    std::size_t m_fed = 0;    // samples fed in all
    BeatTrack m_track;
};

} // namespace vistarel::render::music
