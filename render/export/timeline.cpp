/*
 * Turns slide records and list lines into the export's numbers and strings without side effects.
 * Settings come from a record, or from its absence. Seconds and milliseconds become 25 fps frame
 * counts through a saturating half-to-even rounding. Concat list lines are built and closed, and
 * work files are named. estimateFrameTotal and planProgress both read a slide through
 * resolveSlideSettings and displayFrames, so a change in either moves both estimates.
 */
#include "render/export/timeline.h"

#include "project/optionlists.h"
#include "render/motion/slidemotion.h"
#include "render/tools/mediaprobe.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vistarel::render {

namespace {

const QString kDurationPrefix = QStringLiteral("duration ");

// Round half to even into an int, saturating instead of overflowing.
int roundToInt(double value)
{
    const double rounded = std::nearbyint(value);
    // One test catches NaN and anything at or below INT_MIN: a NaN fails both comparisons and
    // lands on 0, while -3e9 lands on INT_MIN.
    if (!(rounded > double(INT_MIN)))
        return rounded < 0 ? INT_MIN : 0; // NaN counts 0
    return rounded >= double(INT_MAX) ? INT_MAX : int(rounded);
}

} // namespace

SlideSettings resolveSlideSettings(const project::TMyImageInfo* record, bool firstSlide)
{
    SlideSettings settings;
    if (!record) {
        settings.effect = firstSlide ? kFadeInEffect : 0;
        return settings;
    }
    settings.effect = record->Transition & 0xFF;
    settings.transitionMs = project::transitionMsOfPosition(record->TransitionDuration);
    settings.displaySeconds = project::displaySecondsOfDuration(record->Duration);
    settings.stretch = record->Stretch;
    settings.blur = record->BlurBackground && !record->Stretch;
    return settings;
}

int transitionFrameCount(std::int64_t transitionMs)
{
    // At 25 frames a second, 1000 ms gives 25 frames and 60 ms gives 1.5, rounded to 2. 20 ms
    // gives 0.5, rounded to 0 and raised to the minimum of 2.
    return std::max(2, roundToInt(double(transitionMs) / 1000.0 * kFramesPerSecond));
}

int framesOfSeconds(double seconds)
{
    // Half to even: 0.5 s is 12.5 frames and gives 12, not 13.
    return roundToInt(seconds * kFramesPerSecond);
}

int displayFrames(const SlideFacts& slide, const SlideSettings& settings)
{
    // A planned count of 0 is kept as 0; only a negative one falls back to the set seconds, e.g. 5
    // s gives 125 frames.
    return slide.stillFrames >= 0 ? slide.stillFrames : settings.displaySeconds * kFramesPerSecond;
}

int estimateFrameTotal(const std::vector<SlideFacts>& slides)
{
    std::int64_t total = 0;
    for (const SlideFacts& slide : slides) {
        std::int64_t ms = 1000;
        if (slide.record && slide.record->TransitionDuration >= 0 &&
            slide.record->TransitionDuration <= 9)
            ms = project::transitionMsOfPosition(slide.record->TransitionDuration);
        total += framesOfSeconds(double(ms) / 1000.0);
        if (slide.isVideo)
            total += framesOfSeconds(slide.clipSeconds);
        else
            total += displayFrames(slide, resolveSlideSettings(slide.record, false));
    }
    return int(std::clamp<std::int64_t>(total, INT_MIN, INT_MAX));
}

QString concatFileLine(const QString& path)
{
    QString escaped = path;
    // A path it's.jpg becomes file 'it'\''s.jpg': the quote closes, an escaped quote follows, and
    // a new quote opens.
    escaped.replace(u'\'', QStringLiteral("'\\''"));
    return QStringLiteral("file '") + escaped + u'\'';
}

QString concatDurationLine(double seconds)
{
    return kDurationPrefix + QString::number(seconds, 'f', 5);
}

QString fallbackDurationLine()
{
    return QStringLiteral("duration 0.04");
}

double sumListDurations(const QStringList& lines)
{
    double sum = 0;
    for (const QString& line : lines) {
        if (line.startsWith(kDurationPrefix))
            sum += parseToolNumber(line.mid(kDurationPrefix.size()));
    }
    return sum;
}

QStringList closedRunList(QStringList lines)
{
    // lines[size-2] is the file line of the last entry: for file a, duration 0.04, file b,
    // duration 2 it appends file b once more.
    if (lines.size() >= 2 && lines.last().startsWith(kDurationPrefix))
        lines.append(lines[lines.size() - 2]);
    return lines;
}

QStringList closedFramesList(QStringList lines)
{
    if (lines.size() >= 2 && lines.last().startsWith(kDurationPrefix)) {
        lines.append(lines[lines.size() - 2]);
        // The repeated frame gets one more frame time of 0.04 s.
        lines.append(concatDurationLine(kFrameSeconds));
    }
    return lines;
}

double runEncodeSeconds(const QStringList& lines)
{
    return std::max(kFrameSeconds, sumListDurations(lines));
}

QString withTrailingSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString FrameFileName(const QString& folder, int frameNumber)
{
    return withTrailingSlash(folder) + QString::asprintf("frame_%08d.jpg", frameNumber);
}

QString SegmentFileName(const QString& folder, int segmentNumber)
{
    return withTrailingSlash(folder) + QString::asprintf("seg_%03d.mkv", segmentNumber);
}

QString runListFileName(const QString& folder, int segmentNumber)
{
    return withTrailingSlash(folder) + QString::asprintf("run_%03d.txt", segmentNumber);
}

QString clipOverlayFileName(const QString& folder, int segmentNumber)
{
    return withTrailingSlash(folder) + QString::asprintf("clipsub_%03d.png", segmentNumber);
}

ProgressPlan planProgress(const std::vector<SlideFacts>& slides)
{
    // Joining the segments by copy, against encoding a frame.
    constexpr double kCopyShare = 0.03;
    double jpegFrames = 0;
    double videoFrames = 0;
    bool hasClip = false;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        const SlideFacts& slide = slides[i];
        const SlideSettings settings = resolveSlideSettings(slide.record, i == 0);
        if (settings.effect != 0) {
            jpegFrames += transitionFrameCount(settings.transitionMs);
            // A transition's frames are both written as JPEG and encoded into the video, so they
            // count on both sides.
            videoFrames += transitionFrameCount(settings.transitionMs);
        }
        if (slide.isVideo) {
            hasClip = true;
            videoFrames += framesOfSeconds(slide.clipSeconds);
        } else {
            const double stillFrames = displayFrames(slide, settings);
            // A still picture writes one JPEG whatever its length; a moving one writes each of its
            // display frames.
            jpegFrames += motion::slideMotionOf(slide.record, false).moves() ? stillFrames : 1;
            videoFrames += stillFrames;
        }
    }
    if (hasClip)
        return {jpegFrames * kWrittenFrameWork + videoFrames, videoFrames * kCopyShare};
    // Pictures only: one 125-frame still gives 0.3 against 125, so the export's share rounds to 0
    // %.
    return {jpegFrames * kWrittenFrameWork, videoFrames};
}

int ProgressPlan::exportPercent(double done) const
{
    const double total = exportFrames + finalFrames;
    if (!(total > 0))
        return 0;
    // Work beyond exportFrames is capped, and the result never passes finalStartPercent, so the
    // ring does not step back when the final stage starts.
    return int(std::clamp(std::nearbyint(std::min(done, exportFrames) / total * 100), 0.0,
                          double(finalStartPercent())));
}

int ProgressPlan::finalStartPercent() const
{
    const double total = exportFrames + finalFrames;
    // An empty plan splits the ring at 50.
    return total > 0 ? int(std::nearbyint(exportFrames / total * 100)) : 50;
}

} // namespace vistarel::render
