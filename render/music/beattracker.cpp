#include "render/music/beattracker.h"

#include <aubio/aubio.h>

#include <algorithm>

namespace vistarel::render::music {

namespace {

// 23 ms windows every 11.6 ms: the time and frequency resolution aubio's tracker is
// tuned for (1024 and 512 samples at 44.1 kHz).
constexpr uint_t kWindowSamples = 512;
constexpr uint_t kHopSamples = 256;
// Two onset detectors listen side by side: high-frequency content (aubio's default, made
// for percussive attacks) misses attacks under loud broadband noise, where the spectral
// energy still hears them. Each takes back its own detection lag, measured on sharp
// attacks (aubio's default of 4.3 hops places them some milliseconds early).
struct OnsetMethod
{
    const char* name;
    uint_t delayHops;
};
constexpr OnsetMethod kOnsetMethods[] = {{"hfc", 3}, {"energy", 3}};

// Frees an aubio object with its own function.
template <typename T, void (*Free)(T*)> struct AubioDeleter
{
    void operator()(T* object) const { Free(object); }
};
using TempoPtr = std::unique_ptr<aubio_tempo_t, AubioDeleter<aubio_tempo_t, del_aubio_tempo>>;
using OnsetPtr = std::unique_ptr<aubio_onset_t, AubioDeleter<aubio_onset_t, del_aubio_onset>>;
using VectorPtr = std::unique_ptr<fvec_t, AubioDeleter<fvec_t, del_fvec>>;

} // namespace

struct BeatTracker::Detectors
{
    TempoPtr tempo;
    std::vector<OnsetPtr> onsets;
    VectorPtr hop{new_fvec(kHopSamples)};
    VectorPtr tempoOut{new_fvec(2)};
    VectorPtr onsetOut{new_fvec(1)};
    bool ready() const
    {
        return tempo && std::all_of(onsets.begin(), onsets.end(),
                                    [](const OnsetPtr& onset) { return bool(onset); });
    }
};

BeatTracker::BeatTracker(unsigned sampleRate)
    : m_detectors(std::make_unique<Detectors>())
    , m_sampleRate(sampleRate)
{
    m_detectors->tempo.reset(new_aubio_tempo("default", kWindowSamples, kHopSamples, sampleRate));
    for (const OnsetMethod& method : kOnsetMethods) {
        OnsetPtr& onset = m_detectors->onsets.emplace_back(
            new_aubio_onset(method.name, kWindowSamples, kHopSamples, sampleRate));
        if (onset)
            aubio_onset_set_delay(onset.get(), method.delayHops * kHopSamples);
    }
}

BeatTracker::~BeatTracker() = default;

void BeatTracker::feed(std::span<const float> samples)
{
    fvec_t* hop = m_detectors->hop.get();
    while (!samples.empty()) {
        const std::size_t take = std::min<std::size_t>(samples.size(), kHopSamples - m_filled);
        std::copy_n(samples.begin(), take, hop->data + m_filled);
        m_filled += take;
        m_fed += take;
        samples = samples.subspan(take);
        if (m_filled == kHopSamples)
            analyseHop();
    }
}

BeatTrack BeatTracker::finish()
{
    if (m_filled > 0) {
        fvec_t* hop = m_detectors->hop.get();
        std::fill(hop->data + m_filled, hop->data + kHopSamples, 0.0f);
        analyseHop();
    }
    m_track.seconds = double(m_fed) / m_sampleRate;
    // Detections in the padding lie past the end.
    const auto pastEnd = [this](double t) { return t > m_track.seconds; };
    std::erase_if(m_track.beats, pastEnd);
    std::erase_if(m_track.onsets, pastEnd);
    std::sort(m_track.onsets.begin(), m_track.onsets.end());
    m_track.onsets.erase(std::unique(m_track.onsets.begin(), m_track.onsets.end()),
                         m_track.onsets.end());
    return std::move(m_track);
}

void BeatTracker::analyseHop()
{
    Detectors& d = *m_detectors;
    m_filled = 0;
    if (!d.ready())
        return; // aubio refused the settings: nothing is detected
    aubio_tempo_do(d.tempo.get(), d.hop.get(), d.tempoOut.get());
    if (d.tempoOut->data[0] != 0) {
        const double beat = aubio_tempo_get_last_s(d.tempo.get());
        if (m_track.beats.empty() || beat > m_track.beats.back())
            m_track.beats.push_back(beat);
    }
    for (const OnsetPtr& onset : d.onsets) {
        aubio_onset_do(onset.get(), d.hop.get(), d.onsetOut.get());
        if (d.onsetOut->data[0] != 0)
            m_track.onsets.push_back(aubio_onset_get_last_s(onset.get()));
    }
}

} // namespace vistarel::render::music
