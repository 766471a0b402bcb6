/*
 * Implements four ways to show a render's progress behind ProgressReport, chosen by
 * makeProgressReport: a bar redrawn on standard error, plain log lines there, compact JSON lines
 * on the given stream, or nothing. The render side calls stageChanged and progressed as the job
 * runs, interrupt before it writes other text to standard error, and finished once at the end. The
 * free helpers turn times, sizes and the remaining-time estimate into text for these reports.
 */
#include "cli/progressreport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace vistarel::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr int kPlainStep = 10; // percent between two plain lines

QString clockText(double seconds)
{
    // Rounds to whole seconds before splitting, so 125.6 becomes 126 and prints as "2:06". Minutes
    // do not wrap into hours: 3725 gives "62:05".
    const auto whole = static_cast<long long>(std::nearbyint(seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString timesText(const ProgressPoint& point)
{
    QString text = clockText(point.elapsedSeconds);
    if (point.remainingSeconds)
        text +=
            QStringLiteral(", ~") + clockText(*point.remainingSeconds) + QStringLiteral(" left");
    return text;
}

void printLine(const QString& text)
{
    // Flushed at once so each line reaches a log or terminal as it is written.
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

QString doneText(const ProgressPoint& point, JobEnd end, const QString& output, qint64 bytes)
{
    // Only Done names the output and its size. Every end shows the elapsed time with one decimal.
    switch (end) {
    case JobEnd::Done:
        return QStringLiteral("done in %1 s: %2 (%3)")
            .arg(point.elapsedSeconds, 0, 'f', 1)
            .arg(output, readableSize(bytes));
    case JobEnd::Failed:
        return QStringLiteral("failed after %1 s").arg(point.elapsedSeconds, 0, 'f', 1);
    case JobEnd::Cancelled:
        return QStringLiteral("cancelled after %1 s").arg(point.elapsedSeconds, 0, 'f', 1);
    }
    return {};
}

// One line redrawn in place.
class BarReport : public ProgressReport
{
public:
    void stageChanged(const ProgressPoint& point) override { draw(point); }
    void progressed(const ProgressPoint& point) override { draw(point); }
    // m_shown is true while the cursor sits at the end of a bar line that has no newline yet.
    // Ending that line lets the following text start on its own line, and the next draw then
    // starts a fresh bar.
    void interrupt() override
    {
        if (m_shown)
            std::fputc('\n', stderr);
        m_shown = false;
    }
    void finished(const ProgressPoint& point, JobEnd end, const QString& output,
                  qint64 bytes) override
    {
        // The last draw shows the final percent before the line is closed and the outcome is
        // printed below it.
        draw(point);
        interrupt();
        printLine(doneText(point, end, output, bytes));
    }

private:
    void draw(const ProgressPoint& point)
    {
        // Integer arithmetic: 45% gives 45*30/100 = 13 '#' followed by 17 '-'.
        const int filled = point.percent * kBarWidth / 100;
        const QString bar = QString(filled, u'#') + QString(kBarWidth - filled, u'-');
        // "\r" returns to the start of the line and ESC[K erases the rest of it, so a shorter
        // redraw leaves no leftovers from the previous one.
        std::fprintf(stderr, "\r\033[K[%s] %3d%%  %s  %s", qPrintable(bar), point.percent,
                     qPrintable(timesText(point)), qPrintable(point.state));
        std::fflush(stderr);
        m_shown = true;
    }

    bool m_shown = false;
};

// A line per stage and per ten percent, for logs.
class PlainReport : public ProgressReport
{
public:
    void stageChanged(const ProgressPoint& point) override
    {
        if (!point.state.isEmpty())
            printLine(point.state);
    }
    void progressed(const ProgressPoint& point) override
    {
        // Rounds down to a multiple of ten (47 becomes 40) and prints only when that passes the
        // last printed step. This gives at most one line per ten percent, and since m_lastStep
        // starts at 0 a 0% line is never printed.
        const int step = point.percent / kPlainStep * kPlainStep;
        if (step <= m_lastStep)
            return;
        m_lastStep = step;
        printLine(QStringLiteral("%1%  %2").arg(step, 3).arg(timesText(point)));
    }
    void finished(const ProgressPoint& point, JobEnd end, const QString& output,
                  qint64 bytes) override
    {
        if (!point.state.isEmpty())
            printLine(point.state);
        printLine(doneText(point, end, output, bytes));
    }

private:
    int m_lastStep = 0;
};

// One JSON object a line on standard output.
class JsonReport : public ProgressReport
{
public:
    explicit JsonReport(QTextStream& out)
        : m_out(out)
    {
    }

    void stageChanged(const ProgressPoint& point) override { write(objectOf(point)); }
    void progressed(const ProgressPoint& point) override { write(objectOf(point)); }
    // The JobEnd is not written separately; a reader tells the outcome from the point's stage.
    // Output and bytes appear only when an output name was given.
    void finished(const ProgressPoint& point, JobEnd, const QString& output, qint64 bytes) override
    {
        QJsonObject object = objectOf(point);
        if (!output.isEmpty()) {
            object.insert(QStringLiteral("output"), output);
            object.insert(QStringLiteral("bytes"), double(bytes));
        }
        write(object);
    }

private:
    static QJsonObject objectOf(const ProgressPoint& point)
    {
        // Seconds are rounded to tenths, so 12.34 becomes 12.3.
        const auto tenths = [](double seconds) { return std::nearbyint(seconds * 10) / 10; };
        return {{"stage", point.stage},
                {"percent", point.percent},
                {"frame", double(point.frame)},
                {"frameTotal", double(point.frameTotal)},
                {"elapsedSeconds", tenths(point.elapsedSeconds)},
                {"remainingSeconds", point.remainingSeconds
                                         ? QJsonValue(tenths(*point.remainingSeconds))
                                         : QJsonValue()}};
    }
    void write(const QJsonObject& object)
    {
        // Qt::endl flushes the stream, so each object arrives as one complete line.
        m_out << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
    }

    QTextStream& m_out;
};

class QuietReport : public ProgressReport
{
public:
    void stageChanged(const ProgressPoint&) override {}
    void progressed(const ProgressPoint&) override {}
    void finished(const ProgressPoint&, JobEnd, const QString&, qint64) override {}
};

} // namespace

std::optional<ProgressStyle> progressStyleOf(const QString& text)
{
    if (text == QStringLiteral("plain"))
        return ProgressStyle::Plain;
    if (text == QStringLiteral("bar"))
        return ProgressStyle::Bar;
    if (text == QStringLiteral("json"))
        return ProgressStyle::Json;
    return std::nullopt;
}

ProgressStyle defaultProgressStyle()
{
    // isatty returns 1 only for a terminal; a pipe, a file or an error all give plain lines.
    return ::isatty(STDERR_FILENO) == 1 ? ProgressStyle::Bar : ProgressStyle::Plain;
}

std::optional<double> estimateRemainingSeconds(double elapsedSeconds, int percent)
{
    // At 100% or more nothing is left. At 0% or below there is no pace to extrapolate from, and
    // dividing by percent would be impossible.
    if (percent >= 100)
        return 0.0;
    if (percent <= 0)
        return std::nullopt;
    // Linear extrapolation: 30 s elapsed at 20% gives 30*80/20 = 120 s left.
    return elapsedSeconds * (100 - percent) / percent;
}

QString readableSize(qint64 bytes)
{
    // Uses 1024-based units. 1500 bytes are 1.46 KB and print as "1 KB"; 5,000,000 bytes are 4.77
    // MB and print as "4.8 MB".
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(std::nearbyint(double(bytes) / 1024));
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

std::unique_ptr<ProgressReport> makeProgressReport(ProgressStyle style, QTextStream& out)
{
    switch (style) {
    case ProgressStyle::Bar:
        return std::make_unique<BarReport>();
    case ProgressStyle::Plain:
        return std::make_unique<PlainReport>();
    case ProgressStyle::Json:
        return std::make_unique<JsonReport>(out);
    case ProgressStyle::Quiet:
        // Quiet falls through to the silent report below.
        break;
    }
    return std::make_unique<QuietReport>();
}

} // namespace vistarel::cli
