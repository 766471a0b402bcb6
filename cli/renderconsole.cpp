/*
 * Runs a render job from the command line. ConsoleRenderHost turns the host's stage and progress
 * calls into a ProgressReport, and while it exists SIGINT, SIGTERM and SIGHUP cancel the job
 * through it. takeProgressOptions reads --progress and --quiet first. renderOnConsole then builds
 * the report and the host, runs the job, sends the final report and maps the outcome, or the
 * signal that ended it, to an exit code.
 */
#include "cli/renderconsole.h"

#include "cli/argscanner.h"
#include "project/appdata.h"
#include "project/slidelist.h"

#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace vistarel::cli {

namespace {

// The job being cancelled by a signal; the handler only stores into lock-free atomics.
std::atomic<render::Host*> g_cancelHost{nullptr};
// The last signal received, or 0 when none arrived. It is read after the job to tell a
// cancellation from a failure.
std::atomic<int> g_signal{0};

// Runs inside the signal handler, so it only records the signal and asks the current host to
// cancel. The job itself does the cleanup after the handler returns.
extern "C" void onCancelSignal(int signal)
{
    g_signal.store(signal);
    if (render::Host* host = g_cancelHost.load())
        host->requestCancel();
}

// Ctrl-C, a terminal that goes away and a polite kill all cancel the job, which then
// removes its work files and the partial video before the program ends.
void installCancelHandler(bool install)
{
    struct sigaction action{};
    // When uninstalling, SIG_DFL restores the default action, so a later signal ends the program
    // the usual way.
    action.sa_handler = install ? onCancelSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

QString stageName(render::RenderStage stage)
{
    switch (stage) {
    case render::RenderStage::Started:
        return QStringLiteral("started");
    case render::RenderStage::AnalysingMusic:
        return QStringLiteral("music");
    case render::RenderStage::Exporting:
        return QStringLiteral("exporting");
    case render::RenderStage::Encoding:
        return QStringLiteral("encoding");
    case render::RenderStage::Succeeded:
        return QStringLiteral("done");
    case render::RenderStage::Failed:
        return QStringLiteral("failed");
    case render::RenderStage::Cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

} // namespace

ConsoleRenderHost::ConsoleRenderHost(const QString& appDataDir, const lang::MessageList& messages,
                                     ProgressReport& report)
    : ConsoleHost(appDataDir, messages)
    , m_report(report)
{
    // The handler loads and stores these atomics, so they must be lock-free to be usable from
    // inside a signal handler.
    static_assert(std::atomic<bool>::is_always_lock_free);
    static_assert(std::atomic<int>::is_always_lock_free);
    static_assert(std::atomic<render::Host*>::is_always_lock_free);
    m_clock.start();
    // The signal is reset before the handler goes in, so a signal seen by an earlier host does not
    // count for this one. Only the most recently constructed host receives cancels.
    g_signal = 0;
    g_cancelHost = this;
    installCancelHandler(true);
}

ConsoleRenderHost::~ConsoleRenderHost()
{
    // The handler is removed before the pointer is cleared, so no handler call runs after this
    // host is gone.
    installCancelHandler(false);
    g_cancelHost = nullptr;
}

int ConsoleRenderHost::interruptSignal() const
{
    return g_signal.load();
}

ProgressPoint ConsoleRenderHost::point() const
{
    ProgressPoint p;
    p.stage = m_stage;
    p.state = m_state;
    p.percent = progress();
    p.frame = frame();
    p.frameTotal = frameTotal();
    p.elapsedSeconds = double(m_clock.elapsed()) / 1000.0;
    p.remainingSeconds = estimateRemainingSeconds(p.elapsedSeconds, p.percent);
    return p;
}

void ConsoleRenderHost::showStage(render::RenderStage stage)
{
    const int id = render::stageStateMessage(stage);
    // A message id of 0 or less means the stage has no state line, and the state stays empty.
    m_state = id > 0 ? message(id) : QString();
    m_stage = stageName(stage);
    // The end is reported by finish(), with the video's size.
    if (stage != render::RenderStage::Succeeded && stage != render::RenderStage::Failed &&
        stage != render::RenderStage::Cancelled)
        m_report.stageChanged(point());
}

void ConsoleRenderHost::progressChanged(int percent)
{
    // Repeated percentages are dropped, so the reports see only changes; the bar and JSON reports
    // would otherwise write the same point again.
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    m_report.progressed(point());
}

void ConsoleRenderHost::finish(JobEnd end, const QString& output, qint64 bytes)
{
    ProgressPoint p = point();
    // The stage name follows the end chosen by renderOnConsole, even when the last stage the job
    // showed was a different one.
    if (end == JobEnd::Cancelled)
        p.stage = QStringLiteral("cancelled");
    m_report.finished(p, end, output, bytes);
}

render::DialogResult ConsoleRenderHost::taskDialog(const lang::TaskDialogText& text)
{
    // Closes the bar line first, so the dialog text does not run on after it.
    m_report.interrupt();
    return ConsoleHost::taskDialog(text);
}

void ConsoleRenderHost::messageBox(const QString& text)
{
    m_report.interrupt();
    ConsoleHost::messageBox(text);
}

void takeProgressOptions(ArgScanner& args, ConsoleRenderOptions& options)
{
    options.progress = defaultProgressStyle();
    // An unknown value is recorded as a failure in args, which lists the three choices.
    if (const std::optional<QString> style = args.value(QStringLiteral("--progress"))) {
        if (const auto known = progressStyleOf(*style))
            options.progress = *known;
        else
            args.fail(choiceError(
                QStringLiteral("--progress"), *style,
                {QStringLiteral("plain"), QStringLiteral("bar"), QStringLiteral("json")}));
    }
    // Checked after --progress, so --quiet wins over any --progress value.
    if (args.flag(QStringLiteral("--quiet")))
        options.progress = ProgressStyle::Quiet;
}

int renderOnConsole(CliContext& context, const project::SlideList& slides,
                    const render::RenderJobSettings& settings, const ConsoleRenderOptions& options)
{
    const std::unique_ptr<ProgressReport> report =
        makeProgressReport(options.progress, context.out);
    ConsoleRenderHost host(project::AppDataDir(), context.messages, *report);
    render::RenderJobHooks hooks;
    hooks.openVideo = options.openVideo;
    hooks.keepWorkFiles = options.keepWork;
    hooks.stageChanged = [&host](render::RenderStage stage) { host.showStage(stage); };
    const render::RenderJobResult result = render::runRenderJob(host, slides, settings, hooks);

    const bool succeeded = result.outcome == render::RenderOutcome::Succeeded;
    // A signal is consulted only when the job did not succeed, so a signal arriving during a
    // successful job still gives exit 0.
    const int signal = succeeded ? 0 : host.interruptSignal();
    if (result.outcome != render::RenderOutcome::Refused) {
        // A Refused job gets no final report. For other outcomes, a failed result with SIGINT
        // recorded counts as Cancelled.
        const JobEnd end = succeeded ? JobEnd::Done : signal ? JobEnd::Cancelled : JobEnd::Failed;
        host.finish(end, succeeded ? result.outputFile : QString(),
                    succeeded ? QFileInfo(result.outputFile).size() : 0);
    }
    const bool quiet = options.progress == ProgressStyle::Quiet;
    // Standard output carries only the JSON lines when they are asked for.
    const bool plainOut = !quiet && options.progress != ProgressStyle::Json;
    if (options.keepWork && !quiet && result.outcome != render::RenderOutcome::Refused) {
        // Goes to standard output for plain and bar styles. In JSON style it goes to standard
        // error, so standard output keeps only the JSON lines.
        if (plainOut)
            context.out << "work files kept in: " << host.AppDataDir() << Qt::endl;
        else
            std::fprintf(stderr, "work files kept in: %s\n", qPrintable(host.AppDataDir()));
    }
    if (signal)
        return 128 + signal; // the shell's code for a command ended by that signal
    if (!succeeded)
        return kExitFailure;
    if (plainOut)
        context.out << result.outputFile << Qt::endl;
    return kExitOk;
}

} // namespace vistarel::cli
