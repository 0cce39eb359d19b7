#pragma once
// Runs a program as a child process (no shell: arguments go as they are) and
// collects its exit status, standard output and standard error. A child that
// runs past its time limit is killed, so a hang fails the test in seconds.
// Its standard input is /dev/null.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace lx::test {

struct CommandResult
{
    int status = -1; // exit status; -1 when the child did not exit normally
    int signal = 0;  // the signal that ended it, 0 for none
    bool timedOut = false;
    long peakKib = 0; // its peak resident memory
    std::string out;
    std::string err;
};

struct CommandOptions
{
    std::chrono::seconds timeLimit{60};
    unsigned long addressSpaceLimit = 0; // bytes (RLIMIT_AS in the child); 0 = none
    // Set in the child's environment (over the test's own values of these names).
    std::vector<std::pair<std::string, std::string>> env;
};

CommandResult runCommand(const std::vector<std::string> &argv, const CommandOptions &options = {});

} // namespace lx::test
