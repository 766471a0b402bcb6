#include "render/tools/childguard.h"

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace vistarel::render {

bool dieWithParent(pid_t parent)
{
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return false;
    // The parent may have ended before the request took effect.
    return ::getppid() == parent;
}

} // namespace vistarel::render
