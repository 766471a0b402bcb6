#pragma once

// The process side of the tool runners (toolrunner.cpp, pipedrun.cpp): starting a tool
// with its output on pipes, waiting for its end, collecting it. Internal to render/tools.

#include <QString>

#include <optional>

#include <sys/types.h>

namespace vistarel::render::toolprocess {

// Closes a file descriptor when it goes out of scope.
class UniqueFd
{
public:
    explicit UniqueFd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~UniqueFd() { reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1);

private:
    int m_fd;
};

// A started tool: its id, a descriptor that becomes readable when it ends (when the
// kernel offers one), and the read ends of its output pipes (non-blocking). The destructor
// makes sure no tool outlives the run and no zombie is left behind.
struct StartedTool
{
    pid_t pid = -1;
    UniqueFd exitFd;
    UniqueFd output; // standard output, and standard error unless it has its own pipe
    UniqueFd errors; // standard error when started with ErrorStream::Separate
    bool reaped = false;
    bool statusKnown = false;
    int status = 0;

    StartedTool() = default;
    StartedTool(const StartedTool&) = delete;
    StartedTool& operator=(const StartedTool&) = delete;
    ~StartedTool();
    void reap();
};

// Where the tool's standard error goes: into the output pipe, or into a pipe of its own.
enum class ErrorStream { WithOutput, Separate };

// Starts `tool` (a full path) with `arguments` split as by splitArgumentText (no shell), in
// `workDir` (empty: the current folder), standard input /dev/null, dying with the program.
// Returns the reason as text when it could not be started.
std::optional<QString> startTool(StartedTool& started, const QString& tool,
                                 const QString& arguments, const QString& workDir,
                                 ErrorStream errors);

// Whether the tool has ended, without reaping it.
bool hasEnded(const StartedTool& started);

// Waits up to 100 ms for the tool to end, without reaping it (so that its id cannot be
// reused before a kill). Returns whether it has ended.
bool waitForEnd(const StartedTool& started);

// The exit code, 128 + the signal number for a tool that a signal ended, and 128 when the
// end is unknown (the process was collected elsewhere): never 0 unless the tool said so.
int exitCodeOf(const StartedTool& started);

} // namespace vistarel::render::toolprocess
