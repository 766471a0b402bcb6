/*
 * Generates test music with ffmpeg and measures how well found beats match it. ClickTrack::beats
 * lists the true beat times from the same tempo fields that sinceBeat turns into an aevalsrc
 * expression, so the clicks that write encodes land on those times. worstMiss then scores a
 * detector's output against that list.
 */
#include "musicfixtures.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cmath>

namespace vistarel::musictest {

namespace {

// The time since the last beat at t, as an expression of ffmpeg's aevalsrc.
QString sinceBeat(const ClickTrack& track)
{
    // The period 60 / bpm is printed with 17 significant digits so the filter's period matches the
    // double used by beats(). The commas are written as "\," because a bare comma would split the
    // filtergraph.
    const QString steady = QStringLiteral("mod(t\\,%1)").arg(60.0 / track.bpm, 0, 'g', 17);
    if (track.changeAt <= 0)
        return steady;
    // After the change the time since a beat is counted from changeAt itself, so a click falls
    // exactly on the change, as the header promises.
    return QStringLiteral("if(lt(t\\,%1)\\,%2\\,mod(t-%1\\,%3))")
        .arg(track.changeAt, 0, 'g', 17)
        .arg(steady)
        .arg(60.0 / track.laterBpm, 0, 'g', 17);
}

} // namespace

std::vector<double> ClickTrack::beats() const
{
    std::vector<double> beats;
    const double period = 60.0 / bpm;
    // Without a change the first loop runs to the end of the track.
    const double change = changeAt > 0 ? changeAt : seconds;
    // The 1e-9 keeps a first-tempo beat that lands on the change from being listed twice, since
    // the second loop starts with changeAt. Example: 120 BPM, change at 4 s; i = 8 gives 4.0,
    // which is not below 4 - 1e-9, so only the second loop adds 4.0.
    for (int i = 0; i * period < change - 1e-9; ++i)
        beats.push_back(i * period);
    for (int i = 0; changeAt > 0 && changeAt + i * 60.0 / laterBpm < seconds; ++i)
        beats.push_back(changeAt + i * 60.0 / laterBpm);
    return beats;
}

bool ClickTrack::write(const QString& path) const
{
    // Each click is a 1500 Hz tone that fades as exp(-80 × time since the beat), over three quiet
    // low tones.
    const QString music =
        QStringLiteral("aevalsrc=0.7*sin(2*PI*1500*t)*exp(-80*%1)+0.1*sin(2*PI*220*t)"
                       "+0.08*sin(2*PI*277.2*t)+0.08*sin(2*PI*329.6*t):s=44100:d=%2")
            .arg(sinceBeat(*this))
            .arg(seconds);
    const QString noise = QStringLiteral("anoisesrc=c=pink:a=0.05:r=44100:d=%1").arg(seconds);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // ffmpeg is taken from the test executable's folder. Channels are merged so readAll can put
    // the tool's error text into the warning. A run longer than 120 s counts as a failure.
    ffmpeg.start(
        QCoreApplication::applicationDirPath() + QStringLiteral("/ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"), music, QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"), noise, QStringLiteral("-filter_complex"),
         QStringLiteral("[0][1]amix=inputs=2:normalize=0"), QStringLiteral("-c:a"),
         QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("160k"), path});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAll().constData());
        return false;
    }
    return true;
}

// An empty `found` gives 0. An empty `truth` makes every found beat miss by 1e9.
double worstMiss(const std::vector<double>& found, const std::vector<double>& truth)
{
    double worst = 0;
    for (const double beat : found) {
        double nearest = 1e9;
        for (const double t : truth)
            nearest = std::min(nearest, std::abs(t - beat));
        worst = std::max(worst, nearest);
    }
    return worst;
}

} // namespace vistarel::musictest
