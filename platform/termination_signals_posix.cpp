/*
 * Turns SIGTERM and SIGINT into bytes on a non-blocking pipe. The handler writes the signal number
 * to the write end. terminationSignalFd creates the pipe and installs the handlers on its first
 * call, then hands out the read end. takeTerminationSignal reads one pending signal from it.
 * keepTerminationSignals puts the handler back if other code replaced it, and only after a
 * successful install.
 */
#include "platform/termination_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace lx::platform {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_installed{false};

extern "C" void onTerminationSignal(int signo)
{
    // write may change errno, and the interrupted code may be about to read it, so errno is put
    // back afterwards.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    // A full pipe already holds a request; losing this one changes nothing.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void installHandler(int signo)
{
    struct sigaction sa
    {
    };
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(signo, &sa, nullptr);
}

int install()
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    installHandler(SIGTERM);
    installHandler(SIGINT);
    g_installed = true;
    return g_pipe[0];
}

} // namespace

int terminationSignalFd()
{
    static std::once_flag once;
    static int fd = -1;
    // Runs install only once; if pipe2 fails, fd stays -1 for good and is never retried.
    std::call_once(once, [] { fd = install(); });
    return fd;
}

void keepTerminationSignals()
{
    if (!g_installed)
        return;
    for (const int signo : {SIGTERM, SIGINT}) {
        struct sigaction current
        {
        };
        if (::sigaction(signo, nullptr, &current) == 0 &&
            ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != onTerminationSignal))
            installHandler(signo);
    }
}

int takeTerminationSignal()
{
    const int fd = terminationSignalFd();
    unsigned char byte = 0;
    while (fd >= 0) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n == 1)
            return byte;
        // An empty non-blocking pipe fails with EAGAIN and ends the loop, so 0 means no signal is
        // pending.
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return 0;
}

} // namespace lx::platform
