// The progress window offscreen: a run to the end with its final message,
// Escape during a run, the stop and close buttons, the labels and the
// protocol toggle.
#include "common/ui/progress_window.h"
#include "tests/support/modal_watchdog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using lx::TVProgress;

TEST(ProgressWindow, RunToTheEndShowsValuesProtocolAndFinalMessage)
{
    lx::test::ModalWatchdog watchdog;
    lx::RecordingMessages messages;
    lx::ui::TQtProgress qt(messages);
    TVProgress &p = qt.Progress();
    bool wasVisible = false;
    const int r = p.RunWithProgress(true, "файл", "Обновление прошло успешно!",
                                    [&](TVProgress &self, const std::string &) {
                                        // This is checked inside the callback because the window
                                        // is hidden again by the time RunWithProgress returns.
                                        wasVisible = qt.Window().isVisible();
                                        // Stop is enabled and Close disabled while the callback
                                        // runs, so Close becomes usable only once the run is
                                        // stopped.
                                        EXPECT_TRUE(qt.Window().StopButton()->isEnabled());
                                        EXPECT_FALSE(qt.Window().CloseButton()->isEnabled());
                                        self.StartStage(0, 50, "Загрузка");
                                        self.StepBy(20);
                                        self.AddProtocolLine("запись", 1);
                                        // The code given to FinishRun becomes the return value of
                                        // RunWithProgress, and with code 1 the success text is the
                                        // message shown afterwards.
                                        self.FinishRun(1);
                                    });
    EXPECT_TRUE(wasVisible);
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(qt.Window().isVisible());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Обновление прошло успешно!"});
    const lx::ui::TfrmProgr &w = qt.Window();
    EXPECT_EQ(w.LabelText("PosCurrent"), QStringLiteral("20"));
    EXPECT_EQ(w.LabelText("PosEnd"), QStringLiteral("50"));
    EXPECT_EQ(w.LabelText("Status"), QStringLiteral("Загрузка"));
    EXPECT_EQ(w.LabelText("PanelStatus"), QStringLiteral("Загрузка"));
    // Two lines are counted: the header that StartStage wrote, plus the one added entry, as the
    // protocol text below shows.
    EXPECT_EQ(w.LabelText("Lines"), QStringLiteral("Строк: 2"));
    EXPECT_EQ(w.ProtocolEdit()->toPlainText(), QStringLiteral("--- Загрузка ---\n   запись"));
    EXPECT_TRUE(watchdog.closed().isEmpty());
}

// Escape ends the run the same way Stop does: r is 2, the protocol's last line is
// kProgressStopLine, and kProgressStoppedText replaces "Готово!" as the final message.
TEST(ProgressWindow, EscapeStopsAndCloses)
{
    lx::test::ModalWatchdog watchdog;
    lx::RecordingMessages messages;
    lx::ui::TQtProgress qt(messages);
    TVProgress &p = qt.Progress();
    int steps = 0;
    const int r =
        p.RunWithProgress(true, "", "Готово!", [&](TVProgress &self, const std::string &) {
            self.StartStage(0, 1000, "Шаги");
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // postEvent needs an event on the heap and takes ownership of it, so a clone is posted
            // rather than the stack object.
            QApplication::postEvent(&qt.Window(), esc.clone());
            // The key arrives at the next refresh, which lets the messages run.
            while (!self.Stopped() && steps < 1000) {
                ++steps;
                self.StepBy(1);
                // The 1 ms sleep spreads the steps over at least a second of real time.
                std::this_thread::sleep_for(1ms);
            }
            self.FinishRun(self.Stopped() ? 2 : 1);
        });
    EXPECT_EQ(r, 2);
    EXPECT_LT(steps, 1000);
    EXPECT_EQ(p.Protocol().back(), lx::kProgressStopLine);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{lx::kProgressStoppedText});
    EXPECT_TRUE(watchdog.closed().isEmpty());
}

// Clicking Stop disables Stop and enables Close. The callback returns without calling FinishRun,
// yet r is still 2 and the stopped text is the only message shown.
TEST(ProgressWindow, StopButtonEnablesCloseWhichEndsTheRun)
{
    lx::test::ModalWatchdog watchdog;
    lx::RecordingMessages messages;
    lx::ui::TQtProgress qt(messages);
    TVProgress &p = qt.Progress();
    // The callback returns without finishing the run: the window stays until
    // the user closes it.
    const int r = p.RunWithProgress(true, "", "Готово!", [&](TVProgress &, const std::string &) {
        QTest::mouseClick(qt.Window().StopButton(), Qt::LeftButton);
        EXPECT_FALSE(qt.Window().StopButton()->isEnabled());
        EXPECT_TRUE(qt.Window().CloseButton()->isEnabled());
        // The Close click is queued with a zero delay, so it runs from the event loop once the
        // callback has returned rather than inside it. Giving the button as the context drops the
        // call if the button is destroyed first.
        QTimer::singleShot(0, qt.Window().CloseButton(),
                           [&] { QTest::mouseClick(qt.Window().CloseButton(), Qt::LeftButton); });
    });
    EXPECT_EQ(r, 2);
    EXPECT_TRUE(p.Stopped());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{lx::kProgressStoppedText});
    EXPECT_TRUE(watchdog.closed().isEmpty());
}

// An exception from the callback passes out of RunWithProgress, but the window is hidden first and
// no final message is shown.
TEST(ProgressWindow, ErrorOfTheCallbackClosesWithFailure)
{
    lx::test::ModalWatchdog watchdog;
    lx::RecordingMessages messages;
    lx::ui::TQtProgress qt(messages);
    EXPECT_THROW(qt.Progress().RunWithProgress(
                     true, "", "Готово!",
                     [](TVProgress &, const std::string &) { throw std::runtime_error("сбой"); }),
                 std::runtime_error);
    EXPECT_FALSE(qt.Window().isVisible());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(watchdog.closed().isEmpty());
}

TEST(ProgressWindow, LongRunShowsTheCappedTimes)
{
    lx::test::ModalWatchdog watchdog;
    lx::RecordingMessages messages;
    lx::ui::TQtProgress qt(messages);
    TVProgress &p = qt.Progress();
    auto t = std::chrono::steady_clock::time_point{} + 1000s;
    // Now is replaced by a clock the test moves by hand, so the elapsed time can be set to any
    // value without waiting.
    p.Now = [&t] { return t; };
    p.RunWithProgress(true, "", "", [&](TVProgress &self, const std::string &) {
        self.StartStage(0, 100, "Долго");
        // With 25 hours passed, Elapsed shows 23:59:59: the display stops just short of a day
        // instead of wrapping or growing.
        t += 25h;
        self.SetStatus("Долго"); // a refresh
        self.FinishRun(1);
    });
    EXPECT_EQ(qt.Window().LabelText("Elapsed"), QStringLiteral("23:59:59"));
    EXPECT_EQ(qt.Window().LabelText("Total"), QStringLiteral("00:00:00")); // current = begin
}

// While the protocol is hidden, AddProtocolLine drops its line instead of keeping it for later. No
// StartStage is called, so there is no stage header, and only the line added after the second
// click ends up in Protocol().
TEST(ProgressWindow, ProtocolToggleHidesTheProtocolAndStopsRecording)
{
    lx::test::ModalWatchdog watchdog;
    lx::RecordingMessages messages;
    lx::ui::TQtProgress qt(messages);
    TVProgress &p = qt.Progress();
    p.RunWithProgress(true, "", "", [&](TVProgress &self, const std::string &) {
        qt.Window().ProtocolButton()->click();
        EXPECT_FALSE(self.ProtVisible());
        EXPECT_FALSE(qt.Window().ProtocolEdit()->isVisible());
        EXPECT_EQ(qt.Window().LabelText("Lines"), QString());
        self.AddProtocolLine("не записана");
        qt.Window().ProtocolButton()->click();
        EXPECT_TRUE(self.ProtVisible());
        self.AddProtocolLine("записана");
        self.FinishRun(1);
    });
    EXPECT_EQ(p.Protocol(), std::vector<std::string>{"записана"});
}

} // namespace
