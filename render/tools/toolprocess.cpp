#include "render/tools/toolprocess.h"

#include "render/tools/argsplit.h"
#include "render/tools/childguard.h"
#include "render/tools/processtree.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vistarel::render::toolprocess {

namespace {

constexpr int kPassWaitMs = 100;
constexpr int kFallbackPollMs = 5;

} // namespace

void UniqueFd::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

StartedTool::~StartedTool()
{
    if (pid > 0 && !reaped) {
        KillProcessTree(pid);
        reap();
    }
}

void StartedTool::reap()
{
    pid_t result;
    while ((result = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    statusKnown = result == pid;
    reaped = true;
}

namespace {

// Everything the child needs between fork and exec, prepared before the fork: the child
// of a threaded program may only make async-signal-safe calls.
struct ChildPlan
{
    pid_t parent = -1;
    const char* tool = nullptr;
    char* const* argv = nullptr;
    const char* workDir = nullptr; // nullptr: stay in the current folder
    int outputFd = -1;             // the output pipe's write end: standard output
    int errorOutputFd = -1;        // standard error: the output pipe or a pipe of its own
    int errorFd = -1;              // reports a failed exec (close-on-exec)
};

[[noreturn]] void failInChild(const ChildPlan& plan, int error)
{
    [[maybe_unused]] const ssize_t written = ::write(plan.errorFd, &error, sizeof error);
    ::_exit(127);
}

// The child's side of a start: it dies with the program, gets default signal handling and
// an empty signal mask whatever the program has set, standard input from /dev/null, its
// output streams into the pipes, the work folder as current folder; then the tool.
[[noreturn]] void execTool(const ChildPlan& plan)
{
    if (!dieWithParent(plan.parent))
        ::_exit(127);
    struct sigaction defaultAction
    {
    };
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &defaultAction, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int input = ::open("/dev/null", O_RDONLY);
    if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(plan.outputFd, STDOUT_FILENO) < 0 ||
        ::dup2(plan.errorOutputFd, STDERR_FILENO) < 0)
        failInChild(plan, errno);
    if (plan.workDir && ::chdir(plan.workDir) != 0)
        failInChild(plan, errno);
    ::execve(plan.tool, plan.argv, environ);
    failInChild(plan, errno);
}

// Forks and execs the plan; returns 0 with *pid set, or the error that kept the tool from
// starting (the child is then collected).
int forkTool(ChildPlan plan, pid_t* pid)
{
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return errno;
    UniqueFd errorRead(errorPipe[0]);
    UniqueFd errorWrite(errorPipe[1]);
    plan.errorFd = errorWrite.get();
    plan.parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        return errno;
    if (child == 0)
        execTool(plan);
    errorWrite.reset();
    int error = 0;
    ssize_t size;
    while ((size = ::read(errorRead.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (size == ssize_t(sizeof error)) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return error;
    }
    *pid = child;
    return 0;
}

// A descriptor that becomes readable when the process ends; -1 where the kernel has none.
int openProcessFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

QString startFailure(const QString& tool, const QString& workDir, int error)
{
    return QStringLiteral("cannot start \"%1\" in \"%2\": %3")
        .arg(tool, workDir, QString::fromLocal8Bit(std::strerror(error)));
}

// A pipe whose read end is non-blocking; false when the system refuses one.
bool openPipe(UniqueFd& readEnd, UniqueFd& writeEnd)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return true;
}

} // namespace

std::optional<QString> startTool(StartedTool& started, const QString& tool,
                                 const QString& arguments, const QString& workDir,
                                 ErrorStream errors)
{
    UniqueFd outputWrite;
    UniqueFd errorWrite;
    if (!openPipe(started.output, outputWrite) ||
        (errors == ErrorStream::Separate && !openPipe(started.errors, errorWrite)))
        return startFailure(tool, workDir, errno);

    std::vector<QByteArray> encoded{QFile::encodeName(tool)};
    for (const QString& argument : splitArgumentText(arguments))
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const QByteArray encodedWorkDir = QFile::encodeName(workDir);
    ChildPlan plan;
    plan.tool = encoded.front().constData();
    plan.argv = argv.data();
    plan.workDir = encodedWorkDir.isEmpty() ? nullptr : encodedWorkDir.constData();
    plan.outputFd = outputWrite.get();
    plan.errorOutputFd = errors == ErrorStream::Separate ? errorWrite.get() : outputWrite.get();
    pid_t pid = -1;
    const int error = forkTool(plan, &pid);
    if (error != 0)
        return startFailure(tool, workDir, error);
    started.pid = pid;
    started.exitFd.reset(openProcessFd(pid));
    return std::nullopt;
}

bool hasEnded(const StartedTool& started)
{
    siginfo_t info{};
    const int result =
        ::waitid(P_PID, static_cast<id_t>(started.pid), &info, WEXITED | WNOHANG | WNOWAIT);
    return result == 0 && info.si_pid == started.pid;
}

bool waitForEnd(const StartedTool& started)
{
    if (started.exitFd.get() >= 0) {
        pollfd entry{started.exitFd.get(), POLLIN, 0};
        int result;
        while ((result = ::poll(&entry, 1, kPassWaitMs)) < 0 && errno == EINTR) {
        }
        return result > 0;
    }
    // Kernels without process descriptors: look in short steps.
    for (int waited = 0; waited < kPassWaitMs; waited += kFallbackPollMs) {
        if (hasEnded(started))
            return true;
        ::poll(nullptr, 0, kFallbackPollMs);
    }
    return hasEnded(started);
}

int exitCodeOf(const StartedTool& started)
{
    if (!started.statusKnown)
        return 128;
    const int status = started.status;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 128;
}

} // namespace vistarel::render::toolprocess
