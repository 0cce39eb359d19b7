// The engine's failure paths on real (embedded) databases: a backup that fails
// stops the run before any script, a restore never destroys the database it
// should replace, an update is done only when the database reports its end
// version, and a failing section under a package's user is rolled back.

#include "engine_fixture.h"

#include "common/errors.h"

#include <gmock/gmock.h>

#include <functional>

using namespace lx::upd;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {

// A step that changes the schema and the data, then fails.
const char *const kFailingStep = "CREATE TABLE T11 (A INTEGER);\n"
                                 "ALTER TABLE KEEP ADD B INTEGER;\n"
                                 "DELETE FROM KEEP;\n"
                                 "INSERT INTO NO_SUCH_TABLE VALUES (1);";

class SafetyTest : public lx::test::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        SetVersion(10);
        Sql({"CREATE TABLE KEEP (A INTEGER)", "INSERT INTO KEEP VALUES (7)"});
    }

    // A batch of task 1 as the program runs it: backup first, restore on failure.
    void HostBatch()
    {
        engine->Settings.Task = 1;
        engine->Settings.BatchRun = true;
        engine->Settings.CreateBackup = true;
        engine->Settings.AutoRestore = true;
        engine->Events.OnBeforeUpdate = [this](int b, int e, bool &) { steps.emplace_back(b, e); };
    }

    // The n-th backup name of the fixture's minute ("" or "_1").
    fs::path BackupName(const std::string &suffix) const
    {
        return dir / "BACKUP" / ("test_12.12.2026_10.15" + suffix + ".fbk");
    }

    // Restored copies left beside the database.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> found;
        for (const auto &e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().find("_restored_") != std::string::npos)
                found.push_back(e.path().filename().string());
        return found;
    }

    std::vector<std::pair<int, int>> steps;
};

// --- a backup that failed --------------------------------------------------------------

struct BackupFailure
{
    const char *name;
    bool batch;
    // Spoils the place where the backup goes.
    std::function<void(const fs::path &first, const fs::path &second)> spoil;
};

void DiskFull(const fs::path &first, const fs::path &second)
{
    // Writing to /dev/full fails with "no space left on device".
    fs::create_directories(first.parent_path());
    fs::create_symlink("/dev/full", first);
    fs::create_symlink("/dev/full", second);
}

void NotAFile(const fs::path &first, const fs::path &second)
{
    fs::create_directories(first);
    fs::create_directories(second);
}

class BackupFailureTest : public SafetyTest, public ::testing::WithParamInterface<BackupFailure>
{
};

TEST_P(BackupFailureTest, StopsTheUpdateBeforeAnyScript)
{
    Step(10, 11, kFailingStep);
    GetParam().spoil(BackupName(""), BackupName("_1"));
    ASSERT_TRUE(Connect());
    HostBatch();
    int backupErrors = 0;
    engine->Events.OnBackupError = [&](bool isCopy) { backupErrors += isCopy ? 100 : 1; };

    int result = -1;
    if (GetParam().batch) {
        result = engine->RunBatch();
    } else {
        engine->Settings.BatchRun = false;
        engine->BuildUpdateList(1, -1);
        ASSERT_TRUE(engine->PrepareUpdate(0, true));
        result = engine->RunUpdate();
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(backupErrors, 1);
    EXPECT_THAT(steps, IsEmpty());
    EXPECT_EQ(view.status, kBackupFailedStop);
    const std::string log = LogText();
    EXPECT_THAT(log, HasSubstr(kBackupFailedStop));
    EXPECT_THAT(log, Not(HasSubstr("Выполнение секции EXECUTE")));
    EXPECT_THAT(log, Not(HasSubstr("Восстановление базы данных")));

    engine->Disconnect();
    EXPECT_FALSE(TableExists("T11"));
    EXPECT_EQ(Scalar("SELECT LIST(A) FROM KEEP"), "7");
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "10");
}

INSTANTIATE_TEST_SUITE_P(Engine, BackupFailureTest,
                         ::testing::Values(BackupFailure{"DiskFullBatch", true, DiskFull},
                                           BackupFailure{"DiskFullSingle", false, DiskFull},
                                           BackupFailure{"ServiceErrorBatch", true, NotAFile},
                                           BackupFailure{"ServiceErrorSingle", false, NotAFile}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- restores -----------------------------------------------------------------------------

TEST_F(SafetyTest, FailedStepIsRestoredIntoPlaceWithTheRestoreOptions)
{
    Step(10, 11, kFailingStep);
    ASSERT_TRUE(Connect());
    HostBatch();
    EXPECT_EQ(engine->RunBatch(), 1);
    EXPECT_THAT(LogText(), HasSubstr("База данных из резервной копии восстановлена."));
    EXPECT_EQ(view.status, " ВОССТАНОВЛЕНИЕ БАЗЫ ДАННЫХ УСПЕШНО ЗАВЕРШЕНО.");

    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "10");
    EXPECT_FALSE(TableExists("T11"));
    EXPECT_EQ(Scalar("SELECT LIST(A) FROM KEEP"), "7");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KEEP'"),
              "1");
    EXPECT_EQ(Scalar("SELECT MON$PAGE_SIZE FROM MON$DATABASE"), "4096");
    EXPECT_EQ(Scalar("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE"), "3000");
    EXPECT_THAT(Leftovers(), IsEmpty());
}

struct SpoiledBackup
{
    const char *name;
    std::function<void(const fs::path &backup)> spoil;
    // As for a backup on another machine: the engine never read the file, so
    // only the restore and its check can tell.
    bool unknownFile = false;
};

class SpoiledBackupTest : public SafetyTest, public ::testing::WithParamInterface<SpoiledBackup>
{
};

TEST_P(SpoiledBackupTest, RestoreLeavesTheDatabaseByteIdentical)
{
    ASSERT_TRUE(Connect());
    engine->Settings.Task = 1;
    ASSERT_TRUE(engine->CreateBackup());
    const fs::path backup = engine->LastBackup.BackupFile;
    ASSERT_TRUE(fs::exists(backup));
    if (GetParam().unknownFile)
        engine->LastBackup.FileSize.reset();
    Sql({"INSERT INTO KEEP VALUES (8)"}); // the database moved on since the backup
    engine->Disconnect();
    GetParam().spoil(backup);
    const std::string before = lx::test::ReadFile(db);

    EXPECT_THROW(engine->RestoreFromBackup(), lx::Error);
    EXPECT_EQ(lx::test::ReadFile(db), before);
    EXPECT_THAT(Leftovers(), IsEmpty());
    EXPECT_EQ(view.status, kRestoreFailedStatus);
    EXPECT_THAT(LogText(), HasSubstr("не восстановлена, рабочая база данных не изменена"));
    EXPECT_THAT(LogText(), Not(HasSubstr("База данных из резервной копии восстановлена.")));
    EXPECT_EQ(Scalar("SELECT LIST(A) FROM KEEP"), "7,8");
}

void Resize(const fs::path &file, double share)
{
    fs::resize_file(file, static_cast<std::uintmax_t>(fs::file_size(file) * share));
}

void Remove(const fs::path &f)
{
    fs::remove(f);
}
void Empty(const fs::path &f)
{
    Resize(f, 0);
}
void CutInTheMiddle(const fs::path &f)
{
    Resize(f, 0.5);
}
void Overwrite(const fs::path &f)
{
    const auto size = fs::file_size(f);
    lx::test::WriteCp1251(f, std::string(size, 'x'));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, SpoiledBackupTest,
    ::testing::Values(SpoiledBackup{"Missing", Remove}, SpoiledBackup{"Empty", Empty},
                      SpoiledBackup{"CutInTheMiddle", CutInTheMiddle},
                      SpoiledBackup{"CutNearTheEnd", [](const fs::path &f) { Resize(f, 0.95); }},
                      SpoiledBackup{"Unreadable", Overwrite},
                      SpoiledBackup{"MissingUnknownFile", Remove, true},
                      SpoiledBackup{"EmptyUnknownFile", Empty, true},
                      SpoiledBackup{"CutInTheMiddleUnknownFile", CutInTheMiddle, true},
                      SpoiledBackup{"UnreadableUnknownFile", Overwrite, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SafetyTest, BatchWhoseBackupWasCutShortKeepsTheDatabaseItHas)
{
    Step(10, 11, kFailingStep);
    ASSERT_TRUE(Connect());
    HostBatch();
    // Between the backup and the first step, as a disk failing under it would.
    engine->Events.OnBeforeUpdate = [this](int, int, bool &) {
        Resize(engine->LastBackup.BackupFile, 0.5);
    };
    EXPECT_THROW(engine->RunBatch(), lx::Error);
    EXPECT_FALSE(Flags().AutoRun);
    EXPECT_THAT(LogText(), HasSubstr("не восстановлена, рабочая база данных не изменена"));

    // The database is the one the failed step left, still whole and usable.
    engine->Disconnect();
    EXPECT_TRUE(TableExists("T11"));
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "10");
    EXPECT_THAT(Leftovers(), IsEmpty());
}

// --- which updates count as done -------------------------------------------------------------

TEST_F(SafetyTest, AfterAFailedPackageTheNextNeverRuns)
{
    Step(10, 11, kFailingStep);
    Step(11, 12, "CREATE TABLE T12 (A INTEGER);");
    ASSERT_TRUE(Connect());
    HostBatch();
    engine->Settings.CreateBackup = false;
    EXPECT_EQ(engine->RunBatch(), 1);
    EXPECT_THAT(steps, ElementsAre(std::pair(10, 11)));
    engine->Disconnect();
    EXPECT_FALSE(TableExists("T12"));
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "10");
}

struct EndVersionCase
{
    const char *name;
    std::string operations;
    const char *reported;
};

class EndVersionTest : public SafetyTest, public ::testing::WithParamInterface<EndVersionCase>
{
};

TEST_P(EndVersionTest, UpdateThatMissesItsEndVersionFailsAndIsRestored)
{
    Package("odd.upd",
            "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n" + GetParam().operations);
    ASSERT_TRUE(Connect());
    HostBatch();
    int done = 0;
    engine->Events.OnUpdateDone = [&](int, int) { ++done; };
    EXPECT_EQ(engine->RunBatch(), 1);
    EXPECT_EQ(done, 0);
    const std::string log = LogText();
    EXPECT_THAT(log, HasSubstr(std::string("После обновления база данных сообщает версию ") +
                               GetParam().reported + " вместо 11."));
    EXPECT_THAT(log, Not(HasSubstr("Обновление успешно завершено.")));
    EXPECT_THAT(log, HasSubstr("База данных из резервной копии восстановлена."));
    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "10");
    EXPECT_FALSE(TableExists("T11"));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EndVersionTest,
    ::testing::Values(EndVersionCase{"NoOperation", "", "10"},
                      EndVersionCase{"VersionUnchanged",
                                     "[OPERATION]\n[EXECUTE]\nCREATE TABLE T11 (A INTEGER);\n",
                                     "10"},
                      EndVersionCase{"VersionBeyond",
                                     "[OPERATION]\n[EXECUTE]\nCREATE TABLE T11 (A INTEGER);\n" +
                                         lx::test::VersionScript(12),
                                     "12"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- a package's own database user ---------------------------------------------------------

TEST_F(SafetyTest, FailingSectionUnderThePackageUserIsRolledBackBeforeSwitchingBack)
{
    Sql({"CREATE TABLE WHO (U VARCHAR(31))", "GRANT ALL ON WHO TO BUILDER"});
    Package("user.upd", "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\n"
                        "[EXECUTE USERNAME=Builder]\nINSERT INTO WHO VALUES (CURRENT_USER);\n"
                        "INSERT INTO NO_SUCH_TABLE VALUES (1);\n");
    ASSERT_TRUE(Connect());
    engine->AddUserLogin("Builder", "secret");
    engine->BuildUpdateList(1, -1);
    ASSERT_TRUE(engine->PrepareUpdate(0, true));
    EXPECT_EQ(engine->RunUpdate(), 1);
    EXPECT_TRUE(Flags().ConnectionRestored);
    EXPECT_THAT(LogText(), HasSubstr("Соединение успешно восстановлено."));
    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM WHO"), "0");
}

TEST_F(SafetyTest, FailedSwitchToThePackageUserFailsTheUpdateAndRestores)
{
    // Longer than any login name may be: the connection cannot be opened.
    const std::string user(40, 'U');
    Package("user.upd", "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n"
                        "[OPERATION]\n[EXECUTE]\nCREATE TABLE T11 (A INTEGER);\n"
                        "[OPERATION]\n[EXECUTE USERNAME=" +
                            user + "]\nCREATE TABLE T_USER (A INTEGER);\n" +
                            "[OPERATION]\n[EXECUTE]\n" + lx::test::VersionScript(11));
    ASSERT_TRUE(Connect());
    HostBatch();
    engine->AddUserLogin(user, "secret");
    EXPECT_EQ(engine->RunBatch(), 1);
    const std::string log = LogText();
    EXPECT_THAT(log, HasSubstr("Переключение соединения. Пользователь = " + user));
    EXPECT_THAT(log, HasSubstr("Ошибка переключения соединения."));
    EXPECT_THAT(log, HasSubstr("База данных из резервной копии восстановлена."));
    engine->Disconnect();
    EXPECT_FALSE(TableExists("T11"));
    EXPECT_FALSE(TableExists("T_USER"));
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "10");
}

// --- a run that was cut off --------------------------------------------------------------

// Thrown from an event to end a run where it stands, as a killed process
// would: nothing after that point runs (it is not a std::exception, which
// the engine would catch).
struct Killed
{
};

class InterruptedRunTest : public SafetyTest
{
protected:
    // The program's next start: a new engine on the same folders.
    void NextStart()
    {
        engine->Disconnect();
        steps.clear();
        MakeEngine();
        ASSERT_TRUE(Connect());
        HostBatch();
    }

    bool MarkLeft() const { return fs::exists(engine->InterruptedUpdateMark()); }

    // A batch killed after the autocommit section of 10 -> 11 committed its
    // first statement; the package then holds just that statement, as if
    // the kill had come right after it. Returns the backup the run made.
    fs::path KilledInsideTheSection()
    {
        Step(10, 11, "ALTER TABLE KEEP ADD B INTEGER;\nINSERT INTO NO_SUCH_TABLE VALUES (1);");
        EXPECT_TRUE(Connect());
        HostBatch();
        engine->Events.OnExecuteError = [](const std::string &, const std::string &, int, bool &) {
            throw Killed{};
        };
        EXPECT_THROW(engine->RunBatch(), Killed);
        EXPECT_TRUE(MarkLeft());
        Step(10, 11, "ALTER TABLE KEEP ADD B INTEGER;");
        return engine->LastBackup.BackupFile;
    }
};

TEST_F(InterruptedRunTest, HalfDoneSectionIsUndoneFromTheFirstBackupBeforeTheRetry)
{
    const fs::path firstBackup = KilledInsideTheSection();
    NextStart();
    EXPECT_EQ(engine->RunBatch(), 0) << LogText();
    EXPECT_THAT(LogText(), HasSubstr("было прервано. База данных восстанавливается из резервной "
                                     "копии, сделанной перед ним: " +
                                     firstBackup.string()));
    EXPECT_FALSE(MarkLeft());
    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "11");
    EXPECT_EQ(Scalar("SELECT LIST(A) FROM KEEP"), "7");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KEEP'"),
              "2");
    // The half-updated database was backed up as well before it was replaced.
    EXPECT_TRUE(fs::exists(BackupName("_1")));
    EXPECT_THAT(Leftovers(), IsEmpty());
}

TEST_F(InterruptedRunTest, BatchCutOffBetweenPackagesStartsAgainFromItsBackup)
{
    Step(10, 11, "CREATE TABLE T11 (A INTEGER);");
    Step(11, 12, "CREATE TABLE T12 (A INTEGER);");
    ASSERT_TRUE(Connect());
    HostBatch();
    engine->Events.OnBeforeUpdate = [](int begin, int, bool &) {
        if (begin == 11)
            throw Killed{};
    };
    EXPECT_THROW(engine->RunBatch(), Killed);
    ASSERT_TRUE(MarkLeft());

    NextStart();
    // The program refuses steps below the version it read at its start (11),
    // and the step 10 -> 11 was approved in the run that was cut off.
    engine->Events.OnBeforeUpdate = [this](int b, int e, bool &cancel) {
        steps.emplace_back(b, e);
        cancel = b < 11;
    };
    EXPECT_EQ(engine->RunBatch(), 0) << LogText();
    EXPECT_THAT(LogText(), HasSubstr("(с версии 10 до версии 12) было прервано"));
    EXPECT_THAT(steps, ElementsAre(std::pair(11, 12)));
    EXPECT_FALSE(MarkLeft());
    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "12");
    EXPECT_TRUE(TableExists("T11"));
    EXPECT_TRUE(TableExists("T12"));
}

TEST_F(InterruptedRunTest, MarkOfARunThatReachedItsEndVersionRestoresNothing)
{
    Step(10, 11, "CREATE TABLE T11 (A INTEGER);");
    ASSERT_TRUE(Connect());
    HostBatch();
    // Cut off after the database reported its new version, before the mark went.
    engine->Events.OnUpdateDone = [](int, int) { throw Killed{}; };
    EXPECT_THROW(engine->RunBatch(), Killed);
    ASSERT_TRUE(MarkLeft());
    // Work done in the updated database since.
    Sql({"INSERT INTO KEEP VALUES (8)"});

    Step(11, 12, "CREATE TABLE T12 (A INTEGER);");
    NextStart();
    EXPECT_EQ(engine->RunBatch(), 0) << LogText();
    EXPECT_THAT(LogText(), Not(HasSubstr("было прервано")));
    EXPECT_FALSE(MarkLeft());
    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT LIST(A) FROM KEEP"), "7,8");
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "12");
}

TEST_F(InterruptedRunTest, WithoutItsBackupTheRunStopsAndKeepsTheMark)
{
    fs::remove(KilledInsideTheSection());
    NextStart();
    EXPECT_EQ(engine->RunBatch(), 1);
    EXPECT_THAT(LogText(), HasSubstr("Прерванное обновление не может быть продолжено"));
    EXPECT_EQ(view.status, kRestoreFailedStatus);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(MarkLeft());
    // Left as the cut-off run left it: no script ran, nothing was restored over it.
    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "10");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'KEEP'"),
              "2");
    EXPECT_EQ(Scalar("SELECT LIST(A) FROM KEEP"), "7");
}

} // namespace
