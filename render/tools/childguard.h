#pragma once

#include <sys/types.h>

namespace vistarel::render {

// Called in a child process between fork and exec: the child is killed when `parent` (the
// program) ends, however it ends (a crash, kill -9), so no tool outlives the program.
// Returns false when the parent has already gone; the child should then _exit at once.
// Async-signal-safe. The signal is tied to the thread that forked: fork only on a thread
// that waits for the child.
bool dieWithParent(pid_t parent);

} // namespace vistarel::render
