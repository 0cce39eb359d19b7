// SIGTERM and SIGINT stay the program's after the embedded engine's first
// use: the engine's own handler would shut the attachments down from a thread
// of its own while the program ends in order on its main thread (now and then
// a SIGSEGV instead of the orderly end).

#include "fbdb/fbdb.h"
#include "fbdb/services.h"
#include "platform/termination_signals.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct FirstUse
{
    const char *name;
    // Enters the engine for the first time in the process; may fail.
    std::function<void(const fs::path &dir)> run;
};

void PrintTo(const FirstUse &use, std::ostream *os)
{
    *os << use.name;
}

bool sameHandler(const struct sigaction &a, const struct sigaction &b)
{
    return (a.sa_flags & SA_SIGINFO) == (b.sa_flags & SA_SIGINFO) &&
           ((a.sa_flags & SA_SIGINFO) ? a.sa_sigaction == b.sa_sigaction
                                      : a.sa_handler == b.sa_handler);
}

// Runs in a process of its own (the handlers are the process's); ends it
// with 0 when everything held, else 1 with the failures on standard error.
[[noreturn]] void checkInChild(const FirstUse &use, const fs::path &dir)
{
    std::string failures;
    if (lx::platform::terminationSignalFd() < 0)
        failures += "no pipe for the signals\n";
    struct sigaction mine[2] = {};
    const int signals[2] = {SIGTERM, SIGINT};
    for (int i = 0; i < 2; ++i)
        ::sigaction(signals[i], nullptr, &mine[i]);

    try {
        use.run(dir);
    } catch (const std::exception &) {
        // A failed first use has entered the engine all the same.
    }
    for (int i = 0; i < 2; ++i) {
        struct sigaction now = {};
        ::sigaction(signals[i], nullptr, &now);
        if (!sameHandler(now, mine[i]))
            failures += "signal " + std::to_string(signals[i]) +
                        " no longer goes to the program's handler\n";
    }

    try {
        fb::Database db;
        db.create(lx::test::dbParams({}, dir / "after.fdb"));
        for (const int signo : signals) {
            std::raise(signo);
            if (lx::platform::takeTerminationSignal() != signo)
                failures += "signal " + std::to_string(signo) + " did not reach the pipe\n";
        }
        // The attachment is still the program's to end.
        fb::Transaction tr(db);
        tr.start();
        fb::Statement st(tr, "select 1 from RDB$DATABASE");
        st.execute();
        if (!st.fetch())
            failures += "the query after the signals returned no row\n";
        st.close();
        tr.commit();
        db.detach();
    } catch (const std::exception &e) {
        failures += std::string("after the signals: ") + e.what() + '\n';
    }
    std::cerr << failures;
    std::exit(failures.empty() ? 0 : 1);
}

class TerminationSignals : public ::testing::TestWithParam<FirstUse>
{
};

TEST_P(TerminationSignals, StayTheProgramsAfterTheEnginesFirstUse)
{
    // A fresh process: a forked copy of this one would inherit an engine
    // (and its handlers) that earlier tests have started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    lx::test::TempDir dir;
    EXPECT_EXIT(checkInChild(GetParam(), dir.path()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    , TerminationSignals,
    ::testing::Values(FirstUse{"database",
                               [](const fs::path &dir) {
                                   fb::Database db;
                                   db.create(lx::test::dbParams({}, dir / "first.fdb"));
                                   db.detach();
                               }},
                      FirstUse{"serviceManager",
                               [](const fs::path &dir) {
                                   fb::ServiceParams p;
                                   p.password = "pondrelix";
                                   fb::backupDatabase(p, (dir / "missing.fdb").string(),
                                                      (dir / "missing.fbk").string(),
                                                      [](const std::string &) {});
                               }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
