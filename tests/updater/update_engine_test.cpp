// The update engine on real (embedded) databases: connecting and the system
// tables, running packages, errors, validation, macros, batches, backup and
// restore.

#include "engine_fixture.h"

#include "updater/connect_error.h"
#include "zip_maker.h"

#include <gmock/gmock.h>

using namespace lx::upd;
using lx::MsgResult;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {

// The status lines and the mail failure box as the user reads them, written
// out here so that a changed text in the engine shows.
const std::string kDoneStatusText = " ОБНОВЛЕНИЕ УСПЕШНО ЗАВЕРШЕНО.\r НАЖМИТЕ \"ДАЛЕЕ\" ДЛЯ "
                                    "ПРОВЕРКИ ДРУГИХ ВОЗМОЖНЫХ ОБНОВЛЕНИЙ.";
const std::string kFailedStatusText = " ВНИМАНИЕ: В ПРОЦЕССЕ ОБНОВЛЕНИЯ ПРОИЗОШЛИ ОШИБКИ.\r "
                                      "ОБРАТИТЕСЬ ЗА ПОМОЩЬЮ К РАЗРАБОТЧИКАМ СИСТЕМЫ.";
const std::string kMailFailedText = "Письмо с описанием ошибки не отправлено";

class EngineTest : public lx::test::EngineFixture
{
};

// With No scripted the helper adds no Yes; the engine asks once, logs the refusal, returns false
// and creates no system tables.
TEST_F(EngineTest, RefusingTheSystemTablesLeavesConnectFalse)
{
    messages.answers = {MsgResult::No};
    EXPECT_FALSE(Connect());
    ASSERT_EQ(messages.shown.size(), 1u); // the question is asked in host mode as well
    EXPECT_EQ(messages.shown[0].text, "Создать необходимые таблицы для поддержки работы модуля?");
    EXPECT_THAT(LogText(), HasSubstr("Пользователь отказался от создания системных таблиц."));
    engine->Disconnect();
    EXPECT_FALSE(TableExists("SYS$TASK"));
}

TEST_F(EngineTest, AFailedAttachIsReportedForWhatItIsNotAsAWrongPassword)
{
    std::vector<std::string> errors;
    engine->Events.OnError = [&errors](const std::string &text) { errors.push_back(text); };
    // The file does not exist; OnError gets exactly one text, which starts with
    // kDatabaseFileProblem and does not speak of a password, and the log carries it too.
    EXPECT_FALSE(engine->Connect("", (dir / "absent.fdb").string(), "SYSDBA"));
    ASSERT_EQ(errors.size(), 1u);
    // rfind from position 0 only looks at the start, so it returns 0 exactly when the text begins
    // with the prefix.
    EXPECT_EQ(errors[0].rfind(kDatabaseFileProblem, 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].find("пароль"), std::string::npos) << errors[0];
    EXPECT_THAT(LogText(), HasSubstr(kDatabaseFileProblem));
}

TEST_F(EngineTest, ConnectCreatesSystemTablesAndRegistersTasks)
{
    SetVersion(10);
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(engine->HasSystemTables());
    // Tasks has three entries: the first shows the version read from LANERIX_GET_VER, the second
    // none; TaskVersion(1) is 10 and task 7 gives 0.
    ASSERT_EQ(engine->Tasks.size(), 3u);
    EXPECT_EQ(engine->Tasks[0].DisplayName, "Lanerix (Версия БД: 10)");
    EXPECT_EQ(engine->Tasks[1].DisplayName, "Lanerix-Страхователь (Версия не определена)");
    EXPECT_EQ(engine->TaskVersion(1), 10);
    EXPECT_EQ(engine->TaskVersion(7), 0);
    EXPECT_THAT(LogText(), HasSubstr("База данных успешно открыта."));
    EXPECT_THAT(LogText(), HasSubstr("ServName = " + db.string()));

    // A second connect finds the tables and asks nothing.
    messages.shown.clear();
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(engine->Tasks.size(), 3u);
}

TEST_F(EngineTest, BatchRunsStepsInOrderWithBackup)
{
    SetVersion(10);
    // The 11 -> 12 step is written first, yet before and done list 10 -> 11 then 11 -> 12, and
    // done matches before pair by pair.
    Step(11, 12, "CREATE TABLE T12 (A INTEGER);");
    Step(10, 11, "CREATE TABLE T11 (A INTEGER);\nINSERT INTO T11 VALUES (1);");
    ASSERT_TRUE(Connect());
    engine->Settings.Task = 1;
    engine->Settings.CreateBackup = true;
    std::vector<std::pair<int, int>> before, done;
    engine->Events.OnBeforeUpdate = [&](int b, int e, bool &) { before.emplace_back(b, e); };
    engine->Events.OnUpdateDone = [&](int b, int e) { done.emplace_back(b, e); };
    engine->Settings.BatchRun = true;

    EXPECT_EQ(engine->RunBatch(), 0);
    EXPECT_THAT(before, ElementsAre(std::pair(10, 11), std::pair(11, 12)));
    EXPECT_EQ(done, before);
    EXPECT_EQ(engine->TaskVersion(1), 12);
    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT A FROM T11"), "1");
    EXPECT_TRUE(TableExists("T12"));
    // The backup name is the database file's stem plus the fixture clock's date and time.
    EXPECT_TRUE(fs::exists(dir / "BACKUP/test_12.12.2026_10.15.fbk"));
    EXPECT_EQ(view.status, kDoneStatusText);
    EXPECT_THAT(LogText(), HasSubstr("Обновление успешно завершено."));
    EXPECT_FALSE(Flags().AutoRun); // the batch clears it at its end
}

TEST_F(EngineTest, FailingExecuteIsLoggedAndRestoredFromBackup)
{
    SetVersion(10);
    Sql({"CREATE TABLE KEEP (A INTEGER)", "INSERT INTO KEEP VALUES (7)"});
    Step(10, 11,
         "CREATE TABLE T11 (A INTEGER);\nDELETE FROM KEEP;\nINSERT INTO NO_SUCH_TABLE VALUES (1);",
         "[ERROR]\nINSERT INTO KEEP VALUES (8);\n");
    ASSERT_TRUE(Connect());
    engine->Settings.Task = 1;
    engine->Settings.CreateBackup = true;
    engine->Settings.AutoRestore = true;
    engine->Settings.BatchRun = true;
    std::vector<std::string> sectionErrors, executeErrors;
    engine->Events.OnSectionError = [&](const std::string &t) { sectionErrors.push_back(t); };
    engine->Events.OnExecuteError = [&](const std::string &, const std::string &sql, int, bool &) {
        executeErrors.push_back(sql);
    };

    // RunBatch returns 1 on failure; OnExecuteError gets the failing statement without its
    // semicolon and OnSectionError names the section.
    EXPECT_EQ(engine->RunBatch(), 1);
    EXPECT_THAT(sectionErrors, ElementsAre("Ошибка исполнения секции Execute."));
    EXPECT_THAT(executeErrors, ElementsAre("INSERT INTO NO_SUCH_TABLE VALUES (1)"));
    const std::string log = LogText();
    EXPECT_THAT(log, HasSubstr("Ошибка в команде: INSERT INTO NO_SUCH_TABLE VALUES (1)"));
    EXPECT_THAT(log, HasSubstr("Ошибка обновления."));
    EXPECT_THAT(log, HasSubstr("База данных из резервной копии восстановлена."));
    // Mail cannot be delivered in the fixture, so the failure box is shown.
    EXPECT_THAT(messages.texts(), Contains(kMailFailedText));

    // The restored database is the one before the run.
    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "10");
    EXPECT_FALSE(TableExists("T11"));
    EXPECT_EQ(Scalar("SELECT LIST(A) FROM KEEP"), "7");
}

TEST_F(EngineTest, ErrorSectionRunsAndLaterOperationIsValidatedButNotExecuted)
{
    SetVersion(10);
    Sql({"CREATE TABLE MARK (M VARCHAR(20))",
         "CREATE PROCEDURE OK_MSG RETURNS (MSG INTEGER) AS BEGIN MSG = 0; SUSPEND; END"});
    Package("three.upd", "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n"
                         "[OPERATION]\nNAME=one\n[EXECUTE]\nINSERT INTO MARK VALUES ('x1');\n"
                         "[OPERATION]\nNAME=two\n[EXECUTE]\nINSERT INTO NOPE VALUES (1);\n"
                         "[ERROR]\nINSERT INTO MARK VALUES ('e2');\n"
                         "[OPERATION]\nNAME=three\n[VALIDATE PROCNAME=OK_MSG]\n"
                         "INSERT INTO MARK VALUES ('v3');\n"
                         "[EXECUTE]\nINSERT INTO MARK VALUES ('x3');\n");
    ASSERT_TRUE(Connect());
    // The manual path: BuildUpdateList, PrepareUpdate on entry 0, then RunUpdate, which returns 1
    // here because operation two fails.
    engine->BuildUpdateList(1, -1);
    ASSERT_TRUE(engine->PrepareUpdate(0, true));
    EXPECT_EQ(engine->RunUpdate(), 1);
    engine->Disconnect();
    // x1 comes from one, e2 from the error section of two and v3 from the validate section of
    // three; x3 is missing, so after the failure the later operation is only validated.
    EXPECT_EQ(Scalar("SELECT LIST(M, ',') FROM (SELECT M FROM MARK ORDER BY M)"), "e2,v3,x1");
    // The logged operation name is in upper case although the package wrote it in lower case.
    EXPECT_THAT(LogText(), HasSubstr("Выполнение обновления: THREE"));
}

TEST_F(EngineTest, IgnoredErrorsAreLoggedAndTheUpdateSucceeds)
{
    SetVersion(10);
    Package("ign.upd", "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\n"
                       "[EXECUTE IGNOREERRORS=ON]\nINSERT INTO NOPE VALUES (1);\n"
                       "CREATE TABLE AFTER_ERROR (A INTEGER);\n" +
                           lx::test::VersionScript(11));
    ASSERT_TRUE(Connect());
    engine->BuildUpdateList(1, -1);
    ASSERT_TRUE(engine->PrepareUpdate(0, true));
    // With IGNOREERRORS=ON the failed INSERT is logged, the next statement still runs, RunUpdate
    // returns 0 and the status is the success text.
    EXPECT_EQ(engine->RunUpdate(), 0);
    EXPECT_THAT(LogText(), HasSubstr("Внимание: контроль ошибок в файле настроек был отключен"));
    EXPECT_EQ(view.status, kDoneStatusText);
    engine->Disconnect();
    EXPECT_TRUE(TableExists("AFTER_ERROR"));
}

TEST_F(EngineTest, NegativeValidationCodeSkipsTheOperation)
{
    SetVersion(10);
    // SKIP_IT returns -1; the package names it in lower case and it is still found.
    Sql({"CREATE PROCEDURE SKIP_IT RETURNS (CODE INTEGER) AS BEGIN CODE = -1; SUSPEND; END"});
    Package("skip.upd", "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n"
                        "[OPERATION]\n[VALIDATE PROCNAME=skip_it]\nUPDATE RDB$DATABASE SET "
                        "RDB$DESCRIPTION = NULL WHERE 1 = 0;\n"
                        "[EXECUTE]\nCREATE TABLE SKIPPED (A INTEGER);\n"
                        "[SUCCESS]\nCREATE TABLE SKIPPED_TOO (A INTEGER);\n"
                        "[OPERATION]\n[EXECUTE]\nCREATE TABLE RAN (A INTEGER);\n" +
                            lx::test::VersionScript(11));
    ASSERT_TRUE(Connect());
    engine->BuildUpdateList(1, -1);
    ASSERT_TRUE(engine->PrepareUpdate(0, true));
    // A negative code skips both the EXECUTE and SUCCESS sections of that operation, and the next
    // operation still runs.
    EXPECT_EQ(engine->RunUpdate(), 0);
    engine->Disconnect();
    EXPECT_FALSE(TableExists("SKIPPED"));
    EXPECT_FALSE(TableExists("SKIPPED_TOO"));
    EXPECT_TRUE(TableExists("RAN"));
}

TEST_F(EngineTest, ValidateWithoutProcedureFailsTheCheckButTheOperationRuns)
{
    SetVersion(10);
    Package("noproc.upd",
            "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n"
            "[OPERATION]\n[VALIDATE]\nUPDATE RDB$DATABASE SET RDB$DESCRIPTION = NULL WHERE 1 = 0;\n"
            "[EXECUTE]\nCREATE TABLE STILL_RUNS (A INTEGER);\n");
    ASSERT_TRUE(Connect());
    std::vector<std::pair<std::string, int>> checks;
    engine->Events.OnCheckMessage = [&](const std::string &t, int c) { checks.emplace_back(t, c); };
    engine->BuildUpdateList(1, -1);
    ASSERT_TRUE(engine->PrepareUpdate(0, true));
    EXPECT_EQ(engine->RunUpdate(), 0);
    // Without PROCNAME the validation is reported through OnCheckMessage with code 0 and the
    // status is the failure text, yet RunUpdate returns 0 and the EXECUTE section runs.
    EXPECT_THAT(checks,
                ElementsAre(std::pair(std::string("Ошибка исполнения секции Validate."), 0)));
    EXPECT_EQ(view.status, kFailedStatusText);
    engine->Disconnect();
    EXPECT_TRUE(TableExists("STILL_RUNS"));
}

TEST_F(EngineTest, MacrosAreReplacedInAnyLetterCase)
{
    SetVersion(10);
    Package("macro.upd", "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\n"
                         "[EXECUTE]\nCREATE TABLE M (A VARCHAR(5), B VARCHAR(5));\n"
                         "INSERT INTO M VALUES (%%AAA%%, %%aaa%%);\n" +
                             lx::test::VersionScript(11));
    engine->AddMacro("AAA", "5");
    // Macro names match in any case and the value is put in single quotes, so both placeholders in
    // the package become '5' and A || B gives 55.
    EXPECT_EQ(engine->ApplyMacros("x %%Aaa%% y"), "x '5' y");
    ASSERT_TRUE(Connect());
    engine->BuildUpdateList(1, -1);
    ASSERT_TRUE(engine->PrepareUpdate(0, true));
    EXPECT_EQ(engine->RunUpdate(), 0);
    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT A || B FROM M"), "55");
}

TEST_F(EngineTest, BrokenSequenceChangesNothingAndMakesNoBackup)
{
    SetVersion(10);
    Step(10, 11, "CREATE TABLE T11 (A INTEGER);");
    Step(12, 13, "CREATE TABLE T13 (A INTEGER);");
    ASSERT_TRUE(Connect());
    engine->Settings.Task = 1;
    engine->Settings.CreateBackup = true;
    engine->Settings.AutoRestore = true;
    engine->Settings.BatchRun = true;
    // 10 -> 11 is followed by 12 -> 13, so 11 -> 12 is missing; the sequence is checked before any
    // step or backup, so T11 is never created and no BACKUP folder appears.
    EXPECT_EQ(engine->RunBatch(), 1);
    EXPECT_THAT(LogText(), HasSubstr("Ошибка в последовательности версий обновлений."));
    EXPECT_FALSE(fs::exists(dir / "BACKUP"));
    engine->Disconnect();
    EXPECT_FALSE(TableExists("T11"));
}

TEST_F(EngineTest, CancelFromBeforeUpdateStopsTheBatch)
{
    SetVersion(10);
    Step(10, 11, "CREATE TABLE T11 (A INTEGER);");
    ASSERT_TRUE(Connect());
    engine->Settings.Task = 1;
    engine->Settings.BatchRun = true;
    // Setting cancel stops the batch before the step runs: RunBatch returns 1 and the status is
    // the interrupted text.
    engine->Events.OnBeforeUpdate = [](int, int, bool &cancel) { cancel = true; };
    EXPECT_EQ(engine->RunBatch(), 1);
    EXPECT_EQ(view.status, " ОБНОВЛЕНИЕ ПРЕРВАНО ПОЛЬЗОВАТЕЛЕМ.");
    engine->Disconnect();
    EXPECT_FALSE(TableExists("T11"));
}

TEST_F(EngineTest, SecondBackupInTheSameMinuteGetsSuffix)
{
    SetVersion(10);
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(engine->CreateBackup());
    // The second backup in the same clock minute gets the _1 suffix; file copies with .old follow
    // the same naming.
    EXPECT_TRUE(engine->CreateBackup());
    EXPECT_TRUE(fs::exists(dir / "BACKUP/test_12.12.2026_10.15.fbk"));
    EXPECT_TRUE(fs::exists(dir / "BACKUP/test_12.12.2026_10.15_1.fbk"));

    EXPECT_TRUE(engine->CreateFileCopy());
    EXPECT_TRUE(engine->CreateFileCopy());
    int backupErrors = 0;
    // A copy error adds 1 and a backup error 100, so a total of 1 means one copy error and no
    // backup error.
    engine->Events.OnBackupError = [&](bool isCopy) { backupErrors += isCopy ? 1 : 100; };
    EXPECT_FALSE(engine->CreateFileCopy()); // the "_1" name again: never overwritten
    EXPECT_EQ(backupErrors, 1);
    EXPECT_TRUE(fs::exists(dir / "BACKUP/test_12.12.2026_10.15.old"));
    EXPECT_TRUE(fs::exists(dir / "BACKUP/test_12.12.2026_10.15_1.old"));
}

TEST_F(EngineTest, PackageUserIsSwitchedAndRestored)
{
    SetVersion(10);
    // GRANT ALL lets BUILDER insert into WHO; the EXECUTE section names Builder, whose login is
    // given with AddUserLogin after Connect.
    Sql({"CREATE TABLE WHO (U VARCHAR(31))", "GRANT ALL ON WHO TO BUILDER"});
    Package("user.upd", "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\n"
                        "[EXECUTE USERNAME=Builder]\nINSERT INTO WHO VALUES (CURRENT_USER);\n"
                        "[SUCCESS]\nINSERT INTO WHO VALUES (CURRENT_USER);\n"
                        "[OPERATION]\n[EXECUTE]\n" +
                            lx::test::VersionScript(11));
    ASSERT_TRUE(Connect());
    engine->AddUserLogin("Builder", "secret");
    engine->BuildUpdateList(1, -1);
    ASSERT_TRUE(engine->PrepareUpdate(0, true));
    EXPECT_EQ(engine->RunUpdate(), 0);
    // After the switched sections the engine returns to its own connection and sets
    // ConnectionRestored; both inserts recorded BUILDER, so SUCCESS ran as that user as well.
    EXPECT_TRUE(Flags().ConnectionRestored);
    const std::string log = LogText();
    EXPECT_THAT(log, HasSubstr("Переключение соединения. Пользователь = Builder"));
    EXPECT_THAT(log, HasSubstr("Соединение успешно восстановлено."));
    engine->Disconnect();
    EXPECT_EQ(Scalar("SELECT LIST(U) FROM WHO"), "BUILDER,BUILDER");
}

TEST_F(EngineTest, MissingSectionFileFailsTheUpdate)
{
    SetVersion(10);
    Package("file.upd", "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\n"
                        "[EXECUTE FILENAME=absent.sql]\n");
    ASSERT_TRUE(Connect());
    engine->BuildUpdateList(1, -1);
    ASSERT_TRUE(engine->PrepareUpdate(0, true));
    EXPECT_EQ(engine->RunUpdate(), 1);
    EXPECT_THAT(LogText(), HasSubstr("Файл обновления секции EXECUTE: "));
}

TEST_F(EngineTest, UpdateNamesFollowTheCurrentVersion)
{
    SetVersion(11);
    Step(10, 11, "SELECT 1 FROM RDB$DATABASE;");
    Step(11, 12, "SELECT 1 FROM RDB$DATABASE;");
    Package("end.upd", "[HEADER]\nTASK=1\nGLOBALEND\nCAPTION=итог\n[OPERATION]\n[EXECUTE]\n");
    ASSERT_TRUE(Connect());
    // At version 11 the 10 -> 11 step is left out; 11 -> 12 and the GLOBALEND package are named,
    // the latter with its CAPTION in upper case; task 2 has no packages, gives 0 and logs that
    // none were found.
    EXPECT_EQ(engine->BuildUpdateNames(1), 2);
    EXPECT_THAT(engine->UpdateNames,
                ElementsAre("Обновление с версии 11 до 12", "Заключительное обновление (ИТОГ)"));
    EXPECT_EQ(engine->BuildUpdateNames(2), 0);
    EXPECT_THAT(LogText(), HasSubstr("Файлы обновлений не найдены в директории: "));
}

TEST_F(EngineTest, ZippedPackagesAreUnpackedIntoTheTemporaryFolder)
{
    SetVersion(10);
    const std::string package =
        lx::enc::utf8ToCp1251("[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\n"
                              "[EXECUTE FILENAME=sql\\step.sql]\n");
    lx::test::MakeZip(
        dir / "Update/pack.zip",
        {{"step.upd", package},
         {"sql/step.sql", "CREATE TABLE FROM_ZIP (A INTEGER);\n" + lx::test::VersionScript(11)}},
        "tremok");
    // The temporary folder is the start folder and the date; here it goes below the test's folder.
    EXPECT_EQ(engine->TempPackageFolder, fs::current_path() / "12.12.2026");
    engine->TempPackageFolder = dir / "12.12.2026";
    ASSERT_TRUE(Connect());
    EXPECT_EQ(engine->BuildUpdateNames(1), 1);
    // After BuildUpdateNames the engine reads packages from the temporary folder, so the FILENAME
    // reference resolves inside it.
    EXPECT_EQ(engine->Settings.UpdateFolder, dir / "12.12.2026");
    ASSERT_TRUE(engine->PrepareUpdate(0, true));
    EXPECT_EQ(engine->RunUpdate(), 0);
    engine->Disconnect();
    EXPECT_TRUE(TableExists("FROM_ZIP"));
}

} // namespace
