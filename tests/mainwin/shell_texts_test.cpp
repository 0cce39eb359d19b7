// Texts and switches of the shell without windows: the command-line switches,
// the title rule and the proposed backup file.

#include "app/backup_file_name.h"
#include "app/command_line.h"
#include "app/main_window_text.h"

#include "tests/support/case_name.h"
#include <gtest/gtest.h>

namespace {

// Expected results for one argument list, one field for each of the four switch predicates.
struct SwitchCase
{
    std::vector<std::string> args; // without the executable
    bool testMode, debug, firstLowerTest, anyLowerTest;
};

class Switches : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(Switches, EachSwitchHasItsOwnRule)
{
    // The executable is given as a full path. The test at 308 shows that one predicate also looks
    // inside that path.
    std::vector<std::string> argv = {"/opt/lanerix/lanerix"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    EXPECT_EQ(lx::TestModeSwitch(argv), GetParam().testMode);
    EXPECT_EQ(lx::DebugSwitch(argv), GetParam().debug);
    EXPECT_EQ(lx::FirstParamIsLowerTest(argv), GetParam().firstLowerTest);
    EXPECT_EQ(lx::CommandLineHasLowerTest(argv), GetParam().anyLowerTest);
}

// From this table: TestModeSwitch finds "-test" in any case anywhere in an argument. DebugSwitch
// needs the first argument to be exactly "-debug" in any case. FirstParamIsLowerTest needs the
// first argument to be exactly lower-case "-test". CommandLineHasLowerTest finds lower-case
// "-test" anywhere, even inside "-testing".
INSTANTIATE_TEST_SUITE_P(Cases, Switches,
                         ::testing::Values(SwitchCase{{}, false, false, false, false},
                                           SwitchCase{{"-TEST"}, true, false, false, false},
                                           SwitchCase{{"-test"}, true, false, true, true},
                                           SwitchCase{{"-debug"}, false, true, false, false},
                                           SwitchCase{{"-DEBUG", "-test"}, true, true, false, true},
                                           SwitchCase{{"x", "-DEBUG"}, false, false, false, false},
                                           SwitchCase{{"-debugger"}, false, false, false, false},
                                           SwitchCase{{"/a-TeStb"}, true, false, false, false},
                                           SwitchCase{{"-tes", "t"}, false, false, false, false},
                                           SwitchCase{{"-testing"}, true, false, false, true}),
                         [](const auto &i) {
                             return lx::test::CaseName(i.index, i.param.args, "no switches");
                         });

// CommandLineHasLowerTest also searches the program path. TestModeSwitch does not, so "x-TEST" in
// the path does not turn test mode on.
TEST(Switches, LowerTestInTheProgramPathCounts)
{
    EXPECT_TRUE(lx::CommandLineHasLowerTest({"/opt/x-test/lanerix"}));
    EXPECT_FALSE(lx::TestModeSwitch({"/opt/x-TEST/lanerix"}));
}

TEST(MainWindowText, TitleAndPanels)
{
    EXPECT_EQ(lx::MainWindowTitle("ГБУЗ ГП 1", "2.0.4.21", false),
              "Lanerix  ГБУЗ ГП 1 версия 2.0.4.21");
    // With an empty institution the three spaces run together, and the test-mode suffix goes after
    // the version.
    EXPECT_EQ(lx::MainWindowTitle("", "2.0.4.21", true),
              "Lanerix   версия 2.0.4.21 Тестовый режим");
    // The text inserts two spaces between the path and the given version part. That part already
    // starts with its own space, which gives three blanks in the result.
    const std::string db = lx::DatabasePanelText("srv:/data/БД.fdb", " версия базы 11");
    EXPECT_EQ(db, "База данных: srv:/data/БД.fdb   версия базы 11");
    // Six pixels per character, not per byte of the UTF-8 text.
    EXPECT_EQ(lx::DatabasePanelWidth(db), 6 * 46);
    EXPECT_EQ(lx::UserPanelText("Однопользовательский режим"),
              "Пользователь: Однопользовательский режим");
}

struct BackupCase
{
    std::string database;
    int year, month, day;
    std::string expected;
};

class BackupName : public ::testing::TestWithParam<BackupCase>
{
};

// The backup name is QV plus two-digit year, month and day plus .FBK, in the database's folder.
// For example 2031-12-31 gives QV311231.FBK. The database's own file name plays no part, as the
// other.fdb case shows.
TEST_P(BackupName, BesideTheDatabaseWithTheDate)
{
    const auto &c = GetParam();
    EXPECT_EQ(lx::DefaultBackupFileName(c.database, c.year, c.month, c.day), c.expected);
}

// A host prefix before the first colon is dropped and the rest of the path kept as it is, Windows
// backslashes included.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupName,
    ::testing::Values(BackupCase{"/opt/lanerix/DataBase/BDLPU.FDB", 2026, 3, 5,
                                 "/opt/lanerix/DataBase/QV260305.FBK"},
                      BackupCase{"/opt/lanerix/database/bdlpu.fdb", 2031, 12, 31,
                                 "/opt/lanerix/database/QV311231.FBK"},
                      // A server's backup service writes on the server: a path there.
                      BackupCase{"server:C:\\LPU\\Base\\BDLPU.FDB", 2026, 3, 5,
                                 "C:\\LPU\\Base\\QV260305.FBK"},
                      BackupCase{"127.0.0.1:/srv/fb/bdlpu.fdb", 2026, 3, 5, "/srv/fb/QV260305.FBK"},
                      BackupCase{"/srv/fb/other.fdb", 2026, 3, 5, "/srv/fb/QV260305.FBK"}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.expected); });

} // namespace
