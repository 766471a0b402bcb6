#pragma once

#include <csignal>

#include <sys/resource.h>

namespace vistarel::testing {

// While it lives, every write past `bytes` into any file of this process fails (EFBIG), as
// writes do on a full disk: the real write calls fail, not a stand-in. Restores the limit
// and SIGXFSZ's handling when it goes.
class WriteLimit
{
public:
    explicit WriteLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~WriteLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace vistarel::testing
