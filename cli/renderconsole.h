#pragma once

#include "cli/clicontext.h"
#include "cli/progressreport.h"
#include "render/export/renderjob.h"
#include "render/host.h"

#include <QElapsedTimer>
#include <QString>

namespace vistarel::project {
class SlideList;
}

namespace vistarel::cli {

// The host of a render on the command line: progress goes to a ProgressReport, dialogs
// are printed on standard error, and Ctrl-C (SIGINT), SIGTERM or SIGHUP cancels the job.
class ConsoleRenderHost : public render::ConsoleHost
{
public:
    ConsoleRenderHost(const QString& appDataDir, const lang::MessageList& messages,
                      ProgressReport& report);
    ~ConsoleRenderHost() override;

    // Reports the beginning of a job stage.
    void showStage(render::RenderStage stage);
    // Reports the end of the job.
    void finish(JobEnd end, const QString& output, qint64 bytes);
    // The signal that cancelled the job, or 0.
    int interruptSignal() const;

    render::DialogResult taskDialog(const lang::TaskDialogText& text) override;
    void messageBox(const QString& text) override;

protected:
    void progressChanged(int percent) override;

private:
    ProgressPoint point() const;

    ProgressReport& m_report;
    QElapsedTimer m_clock;
    QString m_stage;
    QString m_state;
    int m_lastPercent = -1;
};

// Options of a headless render.
struct ConsoleRenderOptions
{
    bool keepWork = false;
    bool openVideo = false;
    ProgressStyle progress = ProgressStyle::Plain;
};

// Runs the render job for the slides with the settings, on a ConsoleRenderHost over the
// application-data folder, and reports the outcome. Returns the exit code: 0 for a
// video, 128 + the signal's number when a signal cancelled it (130 SIGINT, 143 SIGTERM,
// 129 SIGHUP), 1 otherwise.
int renderOnConsole(CliContext& context, const project::SlideList& slides,
                    const render::RenderJobSettings& settings, const ConsoleRenderOptions& options);

// Takes --progress plain|bar|json and --quiet out of the arguments into options.
void takeProgressOptions(class ArgScanner& args, ConsoleRenderOptions& options);

} // namespace vistarel::cli
