#pragma once

#include "render/export/renderjob.h"

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

#include <cstdint>
#include <memory>
#include <optional>

namespace vistarel::cli {

// How a render shows its progress: a bar redrawn on one line of standard error, plain
// lines there, JSON objects one a line on standard output (for scripts and other
// programs' progress bars), or nothing but errors.
enum class ProgressStyle { Bar, Plain, Json, Quiet };

// "plain", "bar" or "json".
std::optional<ProgressStyle> progressStyleOf(const QString& text);
// A bar when standard error is a terminal, plain lines otherwise.
ProgressStyle defaultProgressStyle();

// How a job ended, as the report names it.
enum class JobEnd { Done, Failed, Cancelled };

// One moment of a job.
struct ProgressPoint
{
    QString stage;          // "started", "exporting", "encoding", "done", "failed", "cancelled"
    QString state;          // the state line of the user's language (may be empty)
    int percent = 0;        // 0..100 over the whole job
    std::int64_t frame = 0; // the frames behind the running stage's progress
    std::int64_t frameTotal = 0;
    double elapsedSeconds = 0;
    std::optional<double> remainingSeconds; // unknown until the job has made progress
};

// The seconds a job still needs when its progress grows at the pace it has had.
std::optional<double> estimateRemainingSeconds(double elapsedSeconds, int percent);

// The size of a file for people: "812 KB", "4.2 MB".
QString readableSize(qint64 bytes);

class ProgressReport
{
public:
    virtual ~ProgressReport() = default;

    // A new stage began.
    virtual void stageChanged(const ProgressPoint& point) = 0;
    // The percentage changed.
    virtual void progressed(const ProgressPoint& point) = 0;
    // Something else is about to be written to standard error (a dialog).
    virtual void interrupt() {}
    // The job ended; output and bytes describe the video when it is Done.
    virtual void finished(const ProgressPoint& point, JobEnd end, const QString& output,
                          qint64 bytes) = 0;
};

// The report of a style; Json writes to out, the others to standard error.
std::unique_ptr<ProgressReport> makeProgressReport(ProgressStyle style, QTextStream& out);

} // namespace vistarel::cli
