/*
 * Runs a program as a child process and collects its stdout, stderr, exit status or signal, and
 * peak resident memory. The child gets a chosen environment, stdin from /dev/null, an optional
 * address-space limit and a time limit. childEnvironment builds the environment before the fork.
 * runCommand then forks, execs argv[0] by path with no PATH search, and polls both pipes until
 * they close or the deadline passes, killing the child on timeout. It finally reaps the child with
 * wait4 to get the usage figures. If argv is empty or a pipe or the fork fails, it returns a
 * default CommandResult.
 */
#include "tests/support/command.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace lx::test {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// True when built with AddressSanitizer, detected through either GCC's macro or Clang's feature
// test; it only decides whether the address-space limit is applied.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The child's environment, made before the fork: between fork and exec a copy
// of a threaded process may only call what is safe there.
std::vector<std::string> childEnvironment(const CommandOptions &options)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        // An inherited entry is dropped when its name matches any override, so each overridden
        // variable appears once. For example, PATH=/bin inherited with options.env setting PATH to
        // x drops PATH=/bin and appends PATH=x after the inherited entries.
        for (const auto &[name, value] : options.env)
            replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    for (const auto &[name, value] : options.env)
        env.push_back(name + "=" + value);
    return env;
}

} // namespace

CommandResult runCommand(const std::vector<std::string> &argv, const CommandOptions &options)
{
    CommandResult r;
    int outPipe[2], errPipe[2];
    // An empty argv returns the default result before any pipe is made, so nothing needs closing.
    if (argv.empty() || ::pipe(outPipe) != 0)
        return r;
    if (::pipe(errPipe) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return r;
    }
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStrings = childEnvironment(options);
    std::vector<char *> env;
    for (std::string &e : envStrings)
        env.push_back(e.data());
    env.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child reads nothing: stdin comes from /dev/null, so a program that waits for input
        // sees end of file at once.
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0)
            ::dup2(null, STDIN_FILENO);
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        // Under AddressSanitizer the child maps terabytes of shadow memory at
        // start, so an address-space limit would only stop it from starting;
        // the peak resident memory still tells how much it used.
        if (options.addressSpaceLimit && !kAddressSanitizer) {
            const rlimit lim{options.addressSpaceLimit, options.addressSpaceLimit};
            ::setrlimit(RLIMIT_AS, &lim);
        }
        ::execve(args[0], args.data(), env.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The write ends are already closed in the parent for every outcome. Otherwise the reads below
    // would never see end of file. On fork failure the read ends are closed as well.
    if (pid < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return r;
    }

    const auto deadline = std::chrono::steady_clock::now() + options.timeLimit;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string *sinks[2] = {&r.out, &r.err};
    // The number of pipes not yet at end of file; the loop ends when both have been closed by the
    // child.
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Once the deadline passes, the child is killed and the output read so far is kept; pipes
        // still open are closed after the loop.
        if (left.count() <= 0) {
            r.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        // poll waits at most until the deadline. An interrupted call is retried with the remaining
        // time computed afresh.
        const int n = ::poll(fds, 2, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR count as readable, so read returns 0 or fails and the pipe is
            // closed instead of being polled forever.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buf[4096];
            const ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(got));
            } else {
                ::close(fds[i].fd);
                // poll ignores a negative descriptor, so the closed pipe drops out of later
                // rounds.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd &f : fds)
        if (f.fd >= 0)
            ::close(f.fd);
    int st = 0;
    rusage usage{};
    // Retried on EINTR; this also reaps a child killed after a timeout and fills in the resource
    // usage.
    while (::wait4(pid, &st, 0, &usage) < 0 && errno == EINTR) {
    }
    // On Linux ru_maxrss is given in kilobytes.
    r.peakKib = usage.ru_maxrss;
    // A normal exit sets status, and death by a signal sets signal. A timed-out child therefore
    // shows SIGKILL in signal, with timedOut set.
    if (WIFEXITED(st))
        r.status = WEXITSTATUS(st);
    else if (WIFSIGNALED(st))
        r.signal = WTERMSIG(st);
    return r;
}

} // namespace lx::test
