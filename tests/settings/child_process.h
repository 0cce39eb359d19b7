#pragma once
// Runs a built executable as a child with an address-space limit, its output
// caught in a file, and a watchdog that kills it when it hangs.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace lx::test {

struct ChildResult
{
    bool hung = false;  // killed by the watchdog
    int signal = 0;     // the signal that ended it, 0 when it exited
    int exitCode = -1;  // its exit status when it exited
    std::string output; // standard output and standard error together
};

struct ChildOptions
{
    std::vector<std::pair<std::string, std::string>> env; // added to the test's environment
    rlim_t addressSpace = 300u << 20;
    // Far beyond any sound run: only a hang gets there.
    std::chrono::seconds watchdog{60};
};

inline ChildResult runChild(const std::string &program, const std::vector<std::string> &args,
                            const std::filesystem::path &outputFile, const ChildOptions &options)
{
    ChildResult r;
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char *> cargv;
    for (auto &a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // The environment is made before the fork: between fork and exec the
    // child may only call what is safe in a copy of a threaded process.
    std::vector<std::string> envStrings;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto &[name, value] : options.env)
            replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced)
            envStrings.push_back(entry);
    }
    for (const auto &[name, value] : options.env)
        envStrings.push_back(name + "=" + value);
    std::vector<char *> cenv;
    for (auto &e : envStrings)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);
    const rlimit limit{options.addressSpace, options.addressSpace};

    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return r;
    }
    if (pid == 0) {
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0)
            ::_exit(126);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setrlimit(RLIMIT_AS, &limit);
        ::execve(program.c_str(), cargv.data(), cenv.data());
        ::_exit(127);
    }

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + options.watchdog;
    while (true) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            ADD_FAILURE() << "waitpid failed";
            return r;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            r.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!r.hung) {
        if (WIFSIGNALED(status))
            r.signal = WTERMSIG(status);
        else if (WIFEXITED(status))
            r.exitCode = WEXITSTATUS(status);
    }
    std::ifstream in(outputFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    r.output = text.str();
    return r;
}

} // namespace lx::test
