/*
 * Decodes a music file with ffmpeg into a pipe of mono 32-bit float samples at the analysis rate.
 * SampleStream turns the piped byte pieces into samples and feeds each piece to a BeatTracker as
 * it arrives, so the decoded sound is never held whole. Progress is measured against the duration
 * that ffprobe reports, when ffprobe is present. After the decode, confirmedBeats filters the
 * tracker's beats against its onsets, and the tempo is taken from the beats it keeps.
 */
#include "render/music/musicanalysis.h"

#include "render/music/beatgrid.h"
#include "render/music/beattracker.h"
#include "render/tools/argsplit.h"
#include "render/tools/mediaprobe.h"
#include "render/tools/pipedrun.h"
#include "render/tools/toolrunner.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace vistarel::render::music {

namespace {

// Turns the byte stream of 32-bit floats into samples for the tracker; a sample split
// between two pieces is kept until the rest arrives.
class SampleStream
{
public:
    explicit SampleStream(BeatTracker& tracker)
        : m_tracker(tracker)
    {
    }

    void take(QByteArrayView bytes)
    {
        // Between calls m_bytes holds at most three bytes, the start of a split sample. For
        // example, pieces of 10 then 6 bytes: the first yields 2 samples and keeps 2 bytes; the
        // second makes 8 bytes, which yields 2 more.
        m_bytes.append(bytes);
        const std::size_t count = std::size_t(m_bytes.size()) / sizeof(float);
        m_samples.resize(count);
        // Copying the bytes, rather than reading them through a float pointer, keeps to float's
        // alignment and aliasing rules. With fewer than four bytes, count is 0 and the tracker
        // gets an empty span.
        std::memcpy(m_samples.data(), m_bytes.constData(), count * sizeof(float));
        m_tracker.feed(m_samples);
        // Only the whole samples are removed; a split tail waits for the next piece.
        m_bytes.remove(0, qsizetype(count * sizeof(float)));
        // The running count serves both the progress and the check below that anything was decoded
        // at all.
        m_total += count;
    }
    std::size_t total() const { return m_total; }

private:
    BeatTracker& m_tracker;
    QByteArray m_bytes;
    std::vector<float> m_samples;
    std::size_t m_total = 0;
};

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

QString analysisDecodeArguments(const QString& file)
{
    // Selects the first sound stream, downmixes it to one channel and resamples it to the analysis
    // rate. The output is raw little-endian float32 on standard output ("-"), and the file name is
    // quoted as a single argument.
    return QStringLiteral("-nostdin -v error -i ") + quotedArgument(file) +
           QStringLiteral(" -map 0:a:0 -ac 1 -ar %1 -f f32le -").arg(kAnalysisSampleRate);
}

std::optional<MusicAnalysis> analyseMusicFile(Host& host, const QString& file,
                                              const AnalysisProgress& progress, QString* error)
{
    const QString ffmpeg = GetFFmpegPath();
    if (!QFileInfo::exists(ffmpeg)) {
        setError(error, QStringLiteral("ffmpeg not found: ") + ffmpeg);
        return std::nullopt;
    }
    // Without ffprobe the expected length is 0, and then no progress is reported until the final
    // 1.0.
    const double expected = QFileInfo::exists(GetFFProbePath())
                                ? GetAudioDurationFFProbe(host, GetFFProbePath(), file)
                                : 0;
    BeatTracker tracker;
    SampleStream stream(tracker);
    // For example, 180 s at 22050 Hz gives 3,969,000 expected samples.
    const double expectedSamples = expected * kAnalysisSampleRate;
    const PipedRunResult run =
        RunProcessPiped(host, ffmpeg, analysisDecodeArguments(file), [&](QByteArrayView bytes) {
            stream.take(bytes);
            // Clamped at 1.0, since the decode can outrun the duration that ffprobe reported.
            if (progress && expectedSamples > 0)
                progress(std::min(1.0, double(stream.total()) / expectedSamples));
        });
    // A run that delivers no sample fails even with exit code 0, since there is nothing to
    // analyse. A cancel is told apart by kRunCancelled.
    if (run.exitCode != 0 || stream.total() == 0) {
        setError(error, run.exitCode == kRunCancelled
                            ? QStringLiteral("cancelled")
                            : QStringLiteral("ffmpeg could not decode the sound (exit code %1): %2")
                                  .arg(run.exitCode)
                                  .arg(run.errorText));
        return std::nullopt;
    }
    // finish() pads the last partial hop, and track.seconds comes from the samples fed, so the
    // stored length is the decoded one.
    const BeatTrack track = tracker.finish();
    MusicAnalysis analysis;
    analysis.seconds = track.seconds;
    analysis.beats = confirmedBeats(track.beats, track.onsets, track.seconds);
    analysis.bpm = tempoOfBeats(analysis.beats);
    // This final report is also what moves the progress when no duration was known.
    if (progress)
        progress(1.0);
    return analysis;
}

} // namespace vistarel::render::music
