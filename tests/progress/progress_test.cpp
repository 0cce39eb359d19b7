// TVProgress without a window and with a recording view: results and final
// messages, stages, protocol, stop, times and the refresh throttle.
#include "common/progress.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using lx::TVProgress;

// One row for ProgressTimes: elapsed seconds, the begin, current and end positions, and the
// expected total and remaining seconds.
struct TimesCase
{
    const char *name;
    std::int64_t elapsed, begin, current, end;
    std::int64_t total, remaining;
};

class ProgressTimesTest : public ::testing::TestWithParam<TimesCase>
{
};

TEST_P(ProgressTimesTest, TotalAndRemaining)
{
    const TimesCase &c = GetParam();
    const lx::TProgressTimes t = lx::ProgressTimes(c.elapsed, c.begin, c.current, c.end);
    EXPECT_EQ(t.elapsed, c.elapsed);
    EXPECT_EQ(t.total, c.total);
    EXPECT_EQ(t.remaining, c.remaining);
}

// Quarter: 25 of 100 done in 10 s gives a total of 10*100/25 = 40, so 30 remain. FractionDropped:
// 10*10/3 = 33.3 is truncated to 33, so 23 remain. OffsetBegin counts from begin: 50 of 200 in 20
// s gives 80. With current at begin both values are 0. PastEnd gives a total of 50*100/200 = 25,
// and the remaining time is held at 0 rather than -25.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressTimesTest,
    ::testing::Values(TimesCase{"CurrentAtBeginGivesZero", 30, 5, 5, 100, 0, 0},
                      TimesCase{"Quarter", 10, 0, 25, 100, 40, 30},
                      TimesCase{"FractionDropped", 10, 0, 3, 10, 33, 23},
                      TimesCase{"OffsetBegin", 20, 100, 150, 300, 80, 60},
                      TimesCase{"PastEndNoNegativeRemaining", 50, 0, 200, 100, 25, 0}),
    [](const auto &info) { return lx::test::CaseName(info, info.param.name); });

TEST(ProgressTime, FormatsAndCapsAtADay)
{
    // Times are shown as hours:minutes:seconds. 86400 seconds or more shows as 23:59:59, and a
    // negative value shows as its magnitude, so -61 reads 00:01:01.
    const std::pair<std::int64_t, const char *> cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},     {3661, "01:01:01"}, {86399, "23:59:59"},
        {86400, "23:59:59"}, {400000, "23:59:59"}, {-61, "00:01:01"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(lx::FormatProgressTime(seconds), text) << seconds;
}

struct ResultCase
{
    const char *name;
    int finish; // 0: the callback never finishes the run
    const char *finalMessage;
    int result;
    std::vector<std::string> shown;
};

class ProgressResultTest : public ::testing::TestWithParam<ResultCase>
{
};

TEST_P(ProgressResultTest, ResultAndMessage)
{
    const ResultCase &c = GetParam();
    lx::RecordingMessages messages;
    TVProgress p(messages);
    std::string seen;
    const int r = p.RunWithProgress(true, "arg", c.finalMessage,
                                    [&](TVProgress &self, const std::string &argument) {
                                        seen = argument;
                                        if (c.finish)
                                            self.FinishRun(c.finish);
                                    });
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(seen, "arg");
    EXPECT_EQ(messages.texts(), c.shown);
}

// Finishing with 1 shows the final message only if it is non-empty, 2 shows the stopped text
// instead, and 3 shows nothing. A callback that never calls FinishRun gets result 2 and the
// stopped text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressResultTest,
    ::testing::Values(
        ResultCase{"DoneShowsFinalMessage", 1, "Готово!", 1, {"Готово!"}},
        ResultCase{"DoneWithoutMessage", 1, "", 1, {}},
        ResultCase{"Stopped", 2, "Готово!", 2, {lx::kProgressStoppedText}},
        ResultCase{"FailedSaysNothing", 3, "Готово!", 3, {}},
        ResultCase{"NeverFinishedCountsAsClosed", 0, "Готово!", 2, {lx::kProgressStoppedText}}),
    [](const auto &info) { return lx::test::CaseName(info, info.param.name); });

TEST(Progress, ErrorOfTheCallbackReachesTheCallerWithoutMessage)
{
    lx::RecordingMessages messages;
    TVProgress p(messages);
    // The exception leaves RunWithProgress as it was thrown, no message is shown, and Running() is
    // false afterwards.
    EXPECT_THROW(p.RunWithProgress(
                     true, "", "Готово!",
                     [](TVProgress &, const std::string &) { throw std::runtime_error("сбой"); }),
                 std::runtime_error);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(p.Running());
}

TEST(Progress, StageSetsValuesAndProtocolLine)
{
    lx::RecordingMessages messages;
    TVProgress p(messages);
    // StartStage(10, 20, name, 12) sets the range and a current position of 12, and StepBy(3) then
    // gives 15. The stage name enters the protocol framed by dashes. A line added with level 2 is
    // indented by three spaces per level, six here, while an empty line stays empty.
    p.RunWithProgress(false, "", "", [](TVProgress &self, const std::string &) {
        self.StartStage(10, 20, "Этап", 12);
        self.StepBy(3);
        self.AddProtocolLine("строка", 2);
        self.AddProtocolLine("", 2);
        self.FinishRun(1);
    });
    EXPECT_EQ(p.PosBeg(), 10);
    EXPECT_EQ(p.PosEnd(), 20);
    EXPECT_EQ(p.PosCurrent(), 15);
    EXPECT_EQ(p.Status(), "Этап");
    EXPECT_EQ(p.Protocol(), (std::vector<std::string>{"--- Этап ---", "      строка", ""}));
}

TEST(Progress, HiddenProtocolDropsLinesUnlessAskedToKeepThem)
{
    lx::RecordingMessages messages;
    TVProgress p(messages);
    // While the protocol is hidden, lines are dropped. Once WriteProtIfInvisible is set, the lines
    // added after it are kept.
    p.RunWithProgress(false, "", "", [](TVProgress &self, const std::string &) {
        self.SetProtVisible(false);
        self.AddProtocolLine("пропала");
        self.WriteProtIfInvisible = true;
        self.AddProtocolLine("осталась");
        self.FinishRun(1);
    });
    EXPECT_EQ(p.Protocol(), std::vector<std::string>{"осталась"});
}

TEST(Progress, StopWorksOnlyWhenAllowed)
{
    // StopRun takes effect only when the run was started with stopping allowed. Then Stopped()
    // becomes true and kProgressStopLine is the last protocol line. Otherwise the callback
    // finishes with 1.
    for (const bool allowed : {true, false}) {
        lx::RecordingMessages messages;
        TVProgress p(messages);
        const int r =
            p.RunWithProgress(allowed, "", "Готово!", [](TVProgress &self, const std::string &) {
                self.StopRun();
                self.FinishRun(self.Stopped() ? 2 : 1);
            });
        EXPECT_EQ(p.Stopped(), allowed);
        EXPECT_EQ(r, allowed ? 2 : 1);
        const bool logged = !p.Protocol().empty() && p.Protocol().back() == lx::kProgressStopLine;
        EXPECT_EQ(logged, allowed);
    }
}

TEST(Progress, SaveProtocolWritesLinesAndNothingWhenEmpty)
{
    lx::test::TempDir dir;
    lx::RecordingMessages messages;
    TVProgress p(messages);
    // An empty protocol gives false and creates no file. A folder that does not exist also gives
    // false. Each saved line ends in a newline, and level 1 indents by three spaces.
    EXPECT_FALSE(p.SaveProtocol((dir / "empty.txt").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.txt"));

    p.AddProtocolLine("первая");
    p.AddProtocolLine("вторая", 1);
    EXPECT_TRUE(p.SaveProtocol((dir / "prot.txt").string()));
    std::ifstream in(dir / "prot.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "первая\n   вторая\n");
    EXPECT_FALSE(p.SaveProtocol((dir / "no" / "such" / "folder.txt").string()));
}

// Counts refreshes and lets the test stop the run from "the window".
class RecordingView : public lx::IProgressView
{
public:
    // progress lets Refresh call StopRun on the run it watches. A stopAt of -1 turns stopping off.
    // linesSeen is how many protocol lines have been handed over so far, and it is checked against
    // first on each refresh.
    TVProgress *progress = nullptr;
    int refreshes = 0;
    std::int64_t stopAt = -1;
    int result = 0;
    std::size_t linesSeen = 0;

    // Runs the start function at once and returns whatever EndModal stored during it.
    int RunModal(const std::function<void()> &start) override
    {
        start();
        return result;
    }
    void EndModal(int r) override { result = r; }
    void Refresh(const TVProgress &p, std::size_t first) override
    {
        ++refreshes;
        EXPECT_EQ(first, linesSeen); // every line is handed over once
        linesSeen = p.Protocol().size();
        if (stopAt >= 0 && p.PosCurrent() >= stopAt)
            progress->StopRun();
    }
};

TEST(Progress, RefreshesByTimeNotByStep)
{
    lx::RecordingMessages messages;
    RecordingView view;
    TVProgress p(messages, &view);
    view.progress = &p;
    // A clock that advances one microsecond at every reading: a million
    // steps take about a second, which is ten refreshes at 100 ms.
    auto t = std::chrono::steady_clock::time_point{};
    p.Now = [&t] { return t += 1us; };
    p.RunWithProgress(true, "", "", [](TVProgress &self, const std::string &) {
        self.StartStage(0, 1000000, "Шаги");
        for (int i = 0; i < 1000000; ++i)
            self.StepBy(1);
        self.FinishRun(1);
    });
    EXPECT_EQ(p.PosCurrent(), 1000000);
    // The bounds are loose around the ten expected refreshes, because the count depends on how
    // often Now is read per step and not on the number of steps.
    EXPECT_GE(view.refreshes, 5);
    EXPECT_LE(view.refreshes, 40);
}

TEST(Progress, StopFromTheWindowIsSeenByTheCallback)
{
    lx::RecordingMessages messages;
    RecordingView view;
    view.stopAt = 7;
    TVProgress p(messages, &view);
    view.progress = &p;
    // An interval of 0 makes every step refresh, so Refresh sees position 7 right after the
    // seventh step and stops the run. The loop then exits with steps at 7.
    p.RefreshInterval = 0ms;
    int steps = 0;
    const int r =
        p.RunWithProgress(true, "", "Готово!", [&](TVProgress &self, const std::string &) {
            self.StartStage(0, 100, "Шаги");
            while (!self.Stopped() && steps < 100) {
                ++steps;
                self.StepBy(1);
            }
            self.FinishRun(self.Stopped() ? 2 : 1);
        });
    EXPECT_EQ(r, 2);
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{lx::kProgressStoppedText});
}

TEST(Progress, ElapsedTimeOfTheStage)
{
    lx::RecordingMessages messages;
    TVProgress p(messages);
    // The clock is frozen and moved by hand. Position 5 of 10 is reached 30 s after StartStage,
    // then half a second more passes. Elapsed is whole seconds, 30.5 truncated to 30, so the total
    // is 30*10/5 = 60 and the remaining time is 30.
    auto t = std::chrono::steady_clock::time_point{} + 1000s;
    p.Now = [&t] { return t; };
    p.StartStage(0, 10, "Этап");
    t += 30s;
    p.SetPosCurrent(5);
    t += 500ms;
    const lx::TProgressTimes times = p.Times();
    EXPECT_EQ(times.elapsed, 30);
    EXPECT_EQ(times.total, 60);
    EXPECT_EQ(times.remaining, 30);
}

} // namespace
