#include "platform/termination_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace lx::platform {

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int signo)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    // A full pipe already holds a request; losing this one changes nothing.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

int install()
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    struct sigaction sa
    {
    };
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    return g_pipe[0];
}

} // namespace

int terminationSignalFd()
{
    static std::once_flag once;
    static int fd = -1;
    std::call_once(once, [] { fd = install(); });
    return fd;
}

int takeTerminationSignal()
{
    const int fd = terminationSignalFd();
    unsigned char byte = 0;
    while (fd >= 0) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n == 1)
            return byte;
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return 0;
}

} // namespace lx::platform
