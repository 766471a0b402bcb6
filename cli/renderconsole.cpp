#include "cli/renderconsole.h"

#include "project/appdata.h"
#include "project/slidelist.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace vistarel::cli {

namespace {

constexpr int kBarWidth = 30;

// The job being cancelled by a signal; the handler only stores into lock-free atomics.
std::atomic<render::Host*> g_cancelHost{nullptr};
std::atomic<int> g_cancelSignal{0};

extern "C" void onCancelSignal(int signal)
{
    g_cancelSignal.store(signal);
    if (render::Host* host = g_cancelHost.load())
        host->requestCancel();
}

// Ctrl-C, a terminal that goes away and a polite kill all cancel the job, which then
// removes its work files and the partial video before the program ends.
void installCancelHandler(bool install)
{
    struct sigaction action{};
    action.sa_handler = install ? onCancelSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace

ConsoleRenderHost::ConsoleRenderHost(const QString& appDataDir, const lang::MessageList& messages)
    : ConsoleHost(appDataDir, messages)
    , m_terminal(::isatty(STDERR_FILENO) == 1)
{
    static_assert(std::atomic<bool>::is_always_lock_free);
    static_assert(std::atomic<render::Host*>::is_always_lock_free);
    g_cancelSignal = 0;
    g_cancelHost = this;
    installCancelHandler(true);
}

ConsoleRenderHost::~ConsoleRenderHost()
{
    installCancelHandler(false);
    g_cancelHost = nullptr;
    endBar();
}

int ConsoleRenderHost::cancelSignal() const
{
    return g_cancelSignal.load();
}

void ConsoleRenderHost::showStage(render::RenderStage stage)
{
    const int id = render::stageStateMessage(stage);
    m_state = id > 0 ? message(id) : QString();
    if (m_terminal) {
        drawBar();
    } else if (!m_state.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(m_state));
    }
}

void ConsoleRenderHost::progressChanged(int /*percent*/)
{
    if (m_terminal)
        drawBar();
}

void ConsoleRenderHost::drawBar()
{
    const int filled = progress() * kBarWidth / 100;
    const QString bar = QString(filled, u'#') + QString(kBarWidth - filled, u'-');
    std::fprintf(stderr, "\r\033[K[%s] %3d%%  %s", qPrintable(bar), progress(),
                 qPrintable(m_state));
    std::fflush(stderr);
    m_barShown = true;
}

void ConsoleRenderHost::endBar()
{
    if (m_barShown)
        std::fputc('\n', stderr);
    m_barShown = false;
}

render::DialogResult ConsoleRenderHost::taskDialog(const lang::TaskDialogText& text)
{
    endBar();
    return ConsoleHost::taskDialog(text);
}

void ConsoleRenderHost::messageBox(const QString& text)
{
    endBar();
    ConsoleHost::messageBox(text);
}

int renderOnConsole(CliContext& context, const project::SlideList& slides,
                    const render::RenderJobSettings& settings, const ConsoleRenderOptions& options)
{
    ConsoleRenderHost host(project::AppDataDir(), context.messages);
    render::RenderJobHooks hooks;
    hooks.openVideo = options.openVideo;
    hooks.keepWorkFiles = options.keepWork;
    hooks.stageChanged = [&host](render::RenderStage stage) { host.showStage(stage); };
    const render::RenderJobResult result = render::runRenderJob(host, slides, settings, hooks);
    host.endBar();

    if (options.keepWork && result.outcome != render::RenderOutcome::Refused)
        context.out << "work files kept in: " << host.AppDataDir() << Qt::endl;
    // The shell's convention for a program ended by a signal: 130, 143, 129.
    if (host.cancelSignal() != 0 && result.outcome != render::RenderOutcome::Succeeded)
        return 128 + host.cancelSignal();
    if (result.outcome != render::RenderOutcome::Succeeded)
        return kExitFailure;
    context.out << result.outputFile << Qt::endl;
    return kExitOk;
}

} // namespace vistarel::cli
