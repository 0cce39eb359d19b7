// The main window on a real session: title, status bar, program folders, and
// closing with its children.

#include "app/build_info.h"
#include "app/command_line.h"
#include "tests/mainwin/shell_fixture.h"
#include "tests/mainwin/test_child.h"

#include <QLabel>
#include <QMdiArea>

#include "tests/support/case_name.h"
#include <filesystem>

namespace {

using lx::test::ShellFixture;
using lx::test::TestChild;
namespace fs = std::filesystem;

// Fixture for tests on a live session. It adds one helper that makes a named institution the
// session's current one, so tests can check how the window shows it.
class MainWindow : public ShellFixture
{
protected:
    // Inserts a row flagged NOW_LPU = 1 in a transaction of its own and commits it before calling
    // ReadCurrentLpu. The row is therefore already stored when the session reads the current
    // institution again. The window sees the new name only on its next show.
    void SetCurrentLpu(const std::string &name)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::Statement st(tr, "insert into KL_LPU (LPU_NAME, LPU_OGRN, NOW_LPU) "
                             "values (:LPU_NAME, '1027700132195', 1)");
        st.setText("LPU_NAME", name);
        st.execute();
        tr.commit();
        dm->ReadCurrentLpu();
    }
};

TEST_F(MainWindow, TitleAndStatusBarFollowTheSession)
{
    ASSERT_TRUE(dm->Connected());
    SetCurrentLpu("ГБУЗ «Городская поликлиника № 3»");
    window->show();

    const QString version = QString::fromLatin1(lx::build::kFileVersion);
    // The title is the product name, two spaces, the institution, " версия " and the build's file
    // version. No test-mode suffix is expected, because the fixture sets the command line to the
    // bare executable.
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Lanerix  ГБУЗ «Городская поликлиника № 3» версия ") + version);

    // The panel text is built from the session's actual connection parameters and the schema
    // version. So the check holds wherever the fixture put the database.
    const QString dbText =
        QStringLiteral("База данных: ") + QString::fromStdString(dm->BASE().params().database) +
        QStringLiteral("   версия базы ") + QString::number(lx::dbadmin::currentDatabaseVersion());
    EXPECT_EQ(window->DatabasePanel->text(), dbText);
    // Wide enough for the whole text, and never below six pixels a character.
    EXPECT_GE(window->DatabasePanel->width(), 6 * dbText.size());
    // Both lower bounds must hold: six pixels per character, and the real advance width of the
    // text in the panel's own font.
    EXPECT_GE(window->DatabasePanel->width(),
              window->DatabasePanel->fontMetrics().horizontalAdvance(dbText));
    EXPECT_EQ(window->UserPanel->text(),
              QStringLiteral("Пользователь: Однопользовательский режим"));
    // The selected-rows panel has a fixed width that does not depend on its text.
    EXPECT_EQ(window->SelectedRowsPanel->width(), 130);
    // Starting up and showing the window must record no message at all.
    EXPECT_EQ(messages.shown.size(), 0u);
}

// The title and user are read again on each show, not only on the first one. Changes made while
// the window is hidden must appear after the next show.
TEST_F(MainWindow, ShowingAgainRefreshesTitleAndUser)
{
    window->show();
    window->hide();
    SetCurrentLpu("Другая больница");
    dm->UserName = "ivanova";
    window->show();
    EXPECT_TRUE(
        window->windowTitle().startsWith(QStringLiteral("Lanerix  Другая больница версия ")));
    EXPECT_EQ(window->UserPanel->text(), QStringLiteral("Пользователь: ivanova"));
}

// One command-line case: the arguments after the executable name, and whether the title should end
// with the test-mode suffix.
struct SwitchCase
{
    std::vector<std::string> args;
    bool testMode;
};

class MainWindowTestMode : public MainWindow, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(MainWindowTestMode, TitleEndsWithTestModeWhenTheSwitchIsGiven)
{
    // The executable name comes first, as in a real argv, so the extra arguments start at index 1.
    std::vector<std::string> args = {"lanerix"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // The command line is global to the process. The fixture's TearDown sets it back to the bare
    // executable, so a switch does not leak into later tests.
    lx::SetCommandLine(args);
    window->show();
    EXPECT_EQ(window->windowTitle().endsWith(QStringLiteral(" Тестовый режим")),
              GetParam().testMode);
}

// The switch matches in any letter case and inside a longer argument ("/x-TestMode"). It does not
// match when split across two arguments ("-TES", "T").
INSTANTIATE_TEST_SUITE_P(Switches, MainWindowTestMode,
                         ::testing::Values(SwitchCase{{}, false}, SwitchCase{{"-TEST"}, true},
                                           SwitchCase{{"-debug", "-test"}, true},
                                           SwitchCase{{"/x-TestMode"}, true},
                                           SwitchCase{{"-TES", "T"}, false}),
                         [](const auto &i) {
                             return lx::test::CaseName(i.index, i.param.args, "no switches");
                         });

TEST_F(MainWindow, ShowingCreatesBackupAndOutputFolders)
{
    // An existing folder in another letter case is the same folder.
    fs::create_directories(folder.path() / "backup");
    window->show();
    EXPECT_TRUE(fs::is_directory(folder.path() / "backup"));
    // Only the existing lower-case folder must remain; no second folder in upper case may appear
    // beside it.
    EXPECT_FALSE(fs::exists(folder.path() / "BACKUP"));
    // OUTPUT did not exist beforehand, so showing the window must create it.
    EXPECT_TRUE(fs::is_directory(folder.path() / "OUTPUT"));
}

// Children must close in the order they were opened, and the window's Closed signal must fire
// exactly once.
TEST_F(MainWindow, ClosingClosesChildrenInOrderAndEndsTheProgram)
{
    std::vector<std::string> closed;
    window->show();
    dmm->ShowMdiWindow("A", [&] { return new TestChild("first", &closed); });
    dmm->ShowMdiWindow("B", [&] { return new TestChild("second", &closed); });
    dmm->ShowMdiWindow("C", [&] { return new TestChild("third", &closed); });
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(closedSignals, 1);
}

// A single child that ignores its close event cancels the whole close: close returns false, the
// window stays visible and Closed never fires.
TEST_F(MainWindow, ChildThatRefusesToCloseKeepsTheProgramOpen)
{
    window->show();
    auto *stubborn =
        static_cast<TestChild *>(dmm->ShowMdiWindow("A", [] { return new TestChild("unsaved"); }));
    stubborn->refuseClose = true;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closedSignals, 0);
    // Allows the child to close again, so the fixture's TearDown can close it through
    // CloseAllChildren.
    stubborn->refuseClose = false;
}

TEST_F(MainWindow, ExitClosesTheMainWindow)
{
    window->show();
    // The exit action goes through the same close path as close, so Closed fires once.
    dmm->actExit->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closedSignals, 1);
}

TEST_F(MainWindow, PlacementIsSavedOnCloseAndRestoredOnShow)
{
    window->show();
    window->setGeometry(40, 50, 800, 600);
    ASSERT_TRUE(window->close());
    // Destroying the first window after its close stored the placement lets the second window read
    // that placement when it is shown.
    window.reset();

    lx::ui::TfrmMainLPU again(*dm, *dmm);
    again.show();
    // Only the size is checked, not the position.
    EXPECT_EQ(again.size(), QSize(800, 600));
    again.hide();
}

} // namespace
