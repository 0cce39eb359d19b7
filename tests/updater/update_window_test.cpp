// The library's window (offscreen): the log page and status line in host
// mode, and closing refused while a run is busy.

#include "updater/ui/update_window.h"

#include "common/messages.h"
#include "offscreen_app.h"
#include "tests/support/temp_dir.h"
#include "updater/update_engine.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace lx::upd;

namespace {

class UpdateWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global flags are reset before host mode is turned on, so no flag set by another test
        // carries over.
        lx::test::OffscreenApp();
        Flags() = {};
        Flags().HostMode = true;
    }
    void TearDown() override { Flags() = {}; }

    UpdateEngine::Options Options()
    {
        UpdateEngine::Options o;
        o.messages = &messages;
        return o;
    }
    lx::RecordingMessages messages;
    // The engine keeps its log beside the current folder: a temporary one.
    lx::test::TempDir dir;
    // Declared after dir, so the folder exists before InFolder enters it, since members are built
    // in declaration order.
    lx::test::InFolder inDir{dir.path()};
};

TEST_F(UpdateWindowTest, HostShowsTheLogPageOnlyWhenAsked)
{
    UpdateEngine engine(Options());
    TfrmUpdate w(engine);
    engine.SetView(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvant - Обновление"));

    // Without ShowWindow, showing the log page leaves the window hidden.
    w.ShowPage(WizardPage::Finish);
    EXPECT_FALSE(w.isVisible());
    engine.Settings.ShowWindow = true;
    w.ShowPage(WizardPage::Finish);
    EXPECT_TRUE(w.isVisible());

    // LogBoth also reaches the log page, which then holds both lines joined by "\n".
    engine.LogBoth("первая");
    EXPECT_EQ(engine.Log.FileName, dir / "updblog.txt");
    w.AddLogPageLine("вторая");
    EXPECT_EQ(w.logText(), QStringLiteral("первая\nвторая"));
    w.SetStatus(kRunFailedStatus, true);
    EXPECT_EQ(w.statusText(), QStringLiteral(" ВНИМАНИЕ: В ПРОЦЕССЕ ОБНОВЛЕНИЯ ПРОИЗОШЛИ ОШИБКИ.\n"
                                             " ОБРАТИТЕСЬ ЗА ПОМОЩЬЮ К РАЗРАБОТЧИКАМ СИСТЕМЫ."));
    w.ClearLogPage();
    EXPECT_TRUE(w.logText().isEmpty());

    w.SetShowInHost(false);
    EXPECT_FALSE(w.isVisible());
    // Detaches the window before it is destroyed, because w goes out of scope before engine.
    engine.SetView(nullptr);
}

TEST_F(UpdateWindowTest, HostModeLeavesNoWizardButtonToPress)
{
    UpdateEngine engine(Options());
    TfrmUpdate w(engine);
    engine.SetView(&w);
    WizardPage shown = WizardPage::Start;
    for (WizardPage page : {WizardPage::SelectTask, WizardPage::Finish, WizardPage::Check}) {
        // In host mode only Finish changes CurrentPage; SelectTask and Check leave it where it
        // was.
        w.ShowPage(page);
        if (page == WizardPage::Finish)
            shown = page;
        // Re-enabling brings back no button in host mode.
        w.SetBusy(false);
        w.SetNextEnabled(true);
        EXPECT_FALSE(w.aiBack->isEnabled());
        EXPECT_FALSE(w.aiNext->isEnabled());
        EXPECT_FALSE(w.aiClose->isEnabled());
        // Only the log page is ever shown to a host.
        EXPECT_EQ(w.CurrentPage(), shown);
    }
    engine.SetView(nullptr);
}

TEST_F(UpdateWindowTest, ClosingIsRefusedWhileBusy)
{
    UpdateEngine engine(Options());
    TfrmUpdate w(engine);
    w.show();
    // SetBusy(true) makes close() do nothing until it is cleared.
    w.SetBusy(true);
    w.close();
    EXPECT_TRUE(w.isVisible());
    w.SetBusy(false);
    w.close();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
