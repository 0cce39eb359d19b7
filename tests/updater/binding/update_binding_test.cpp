// The program's upgrade of an older certificate database at start-up through
// the updater library: finding and refusing libraries, other attachments, the
// operator's refusal and a real upgrade from version 10 to 11.

#include "app/session.h"
#include "common/messages.h"
#include "db_query.h"
#include "dbadmin/update_binding.h"
#include "encoding/encoding.h"
#include "registry/registry.h"
#include "temp_folder.h"
#include "tests/support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace lx;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {

// The file name looked up in each candidate folder. InstallLibrary creates a symlink with this
// name pointing to a built library.
const std::string kLibraryName = "libQVUpdate.so";

class BindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved first so TearDown can restore it even if a test changed the current folder.
        oldFolder = fs::current_path();
        auto key = reg::Key::open("Software\\QUORVANT\\QVUpdate", true);
        key->writeString("SmtpUrl", "smtp://127.0.0.1:1");
        key->writeString("SupportMailbox", "support@localhost");
        program = dir / "prog";
        // The program folder is made at version 10, so the session's version check finds the
        // database old.
        test::makeProgramFolder(program, 10);
        fs::create_directories(program / "Update");
        // Every shipped package is copied into the program's Update folder. copy_file throws on an
        // existing target, so this relies on the folder being freshly created.
        for (const auto &e : fs::directory_iterator(UPDATE_PACKAGES_DIR))
            fs::copy_file(e.path(), program / "Update" / e.path().filename());
    }
    void TearDown() override { fs::current_path(oldFolder); }

    void InstallLibrary(const fs::path &folder, const char *file = QVUPDATE_LIBRARY_FILE)
    {
        fs::create_directories(folder);
        // create_symlink throws if the name already exists, so each folder can take only one
        // install per test.
        fs::create_symlink(file, folder / kLibraryName);
    }

    // A session that runs its start-up, with UpdateDatabase as the update hook and every message
    // box going to the recording stub.
    std::unique_ptr<TDM> StartSession()
    {
        TDM::Options o;
        o.programFolder = program;
        o.messages = &messages;
        o.updateHook = &UpdateDatabase;
        return std::make_unique<TDM>(std::move(o));
    }

    // A session without its start-up, connected to the program's database
    // (through server when one is named) with its transaction started.
    std::unique_ptr<TDM> ConnectedSession(const std::string &server = "")
    {
        TDM::Options o;
        o.programFolder = program;
        o.messages = &messages;
        o.runStartup = false;
        auto dm = std::make_unique<TDM>(std::move(o));
        const std::string file = (program / "DataBase/BDLPU.FDB").string();
        // A named server gives the same server:path form that dbParams builds.
        dm->Connect(server.empty() ? file : server + ":" + file);
        dm->Transact().start();
        return dm;
    }

    // VER is read as a 64-bit integer. Any other type gives "?", which then fails the comparison
    // visibly.
    std::string Version(TDM &dm)
    {
        TReadQuery q(dm, "select VER from LANERIX_GET_VER");
        const fb::Value v = q.Field("VER");
        if (auto i = std::get_if<std::int64_t>(&v))
            return std::to_string(*i);
        return "?";
    }

    test::PrivateRegistry registry;
    test::TempFolder dir;
    fs::path program;
    fs::path oldFolder;
    RecordingMessages messages;
};

// The library asks once per database to create its system tables.
const MsgResult kCreateSystemTables = MsgResult::Yes;

TEST_F(BindingTest, SingleUserStartUpgradesVersion10ToTheCurrentOne)
{
    InstallLibrary(program);
    // The single scripted answer accepts the library's question about creating its system tables.
    messages.answers = {kCreateSystemTables};
    auto dm = StartSession();
    ASSERT_TRUE(dm->Connected()) << testing::PrintToString(messages.texts());
    const std::string current = std::to_string(dbadmin::currentDatabaseVersion());
    // The upgrade notice names the version that was reached.
    EXPECT_EQ(dm->DbVersionText, " !!! Произведено обновление базы до версии " + current);
    EXPECT_EQ(Version(*dm), current);
    EXPECT_TRUE(dm->Transact().isActive());

    // At least one .fbk file in BACKUP shows that a backup was written before the steps ran.
    bool backup = false;
    for (const auto &e : fs::directory_iterator(program / "BACKUP"))
        backup = backup || e.path().extension() == ".fbk";
    EXPECT_TRUE(backup);
    // The log lies in the program folder, beside the folder the session makes current.
    const std::string log = test::ReadFile(program / "lanerix_log.txt");
    EXPECT_THAT(log, HasSubstr("Lanerix локальная версия"));
    EXPECT_THAT(log, HasSubstr("Обновление успешно завершено."));
}

TEST_F(BindingTest, FailedBatchLeavesVersion10AndTheSessionConnected)
{
    InstallLibrary(program);
    // A 10-to-11 package of the test's own, which fails on its only statement.
    test::WriteCp1251(program / "Update/lanerix_10_11.upd",
                      "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\n"
                      "[EXECUTE]\nINSERT INTO NO_SUCH_TABLE VALUES (1);\n");
    messages.answers = {kCreateSystemTables};
    auto dm = StartSession();
    EXPECT_FALSE(dm->Connected()); // the version check failed: the session disconnects
    const std::string log = test::ReadFile(program / "lanerix_log.txt");
    EXPECT_THAT(log, HasSubstr("Ошибка в команде: INSERT INTO NO_SUCH_TABLE VALUES (1)"));

    // Called directly, the binding leaves the session connected and reports 2.
    dm->Connect((program / "DataBase/BDLPU.FDB").string());
    dm->Transact().start();
    dm->DbVersion = 10;
    EXPECT_EQ(UpdateDatabase(*dm), 2);
    EXPECT_TRUE(dm->Connected());
    EXPECT_TRUE(dm->Transact().isActive());
    EXPECT_EQ(Version(*dm), "10");
}

// What the program's database holds, read over a connection of the test's own.
std::string Query(const fs::path &database, const std::string &sql)
{
    fb::ConnectParams p;
    p.database = database.string();
    // The program's admin password, so this connection is independent of the session's.
    p.password = AdminPassword();
    return test::QueryScalar(p, sql);
}

TEST_F(BindingTest, PackageFailingAfterAlterAndDeleteIsUndoneAndTheProgramDoesNotOpen)
{
    InstallLibrary(program);
    const fs::path database = program / "DataBase/BDLPU.FDB";
    // Puts all rows into one text: the count, then each ID=CODE=NAME in ID order. Any lost or
    // changed row therefore alters the string.
    const std::string rows =
        "SELECT COUNT(*) || ':' || LIST(ID || '=' || CODE || '=' || NAME, ';') "
        "FROM (SELECT * FROM KL_CAUSE_DISABILITY ORDER BY ID)";
    // The column count shows whether NEWCOL survived the restore.
    const std::string columns = "SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                "WHERE RDB$RELATION_NAME = 'KL_CAUSE_DISABILITY'";
    const std::string rowsBefore = Query(database, rows);
    const std::string columnsBefore = Query(database, columns);
    // rfind at position 0 tests for a "0:" prefix. Rows are needed so that the DELETE has
    // something to lose.
    ASSERT_NE(rowsBefore.rfind("0:", 0), 0u) << "the classifier has rows to lose";
    test::WriteCp1251(program / "Update/lanerix_10_11.upd",
                      "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\n"
                      "[EXECUTE]\nALTER TABLE KL_CAUSE_DISABILITY ADD NEWCOL INTEGER;\n"
                      "DELETE FROM KL_CAUSE_DISABILITY;\n"
                      "INSERT INTO NO_SUCH_TABLE VALUES (1);\n");

    messages.answers = {kCreateSystemTables};
    auto dm = StartSession();
    EXPECT_FALSE(dm->Connected());
    // The expected notice is built from the log file by UpdateRestoredText.
    EXPECT_THAT(messages.texts(), Contains(UpdateRestoredText(program / "lanerix_log.txt")))
        << test::ReadFile(program / "lanerix_log.txt");
    // The session is destroyed first, so the test's own connections read the database alone.
    dm.reset();
    EXPECT_EQ(Query(database, "SELECT VER FROM LANERIX_GET_VER"), "10");
    EXPECT_EQ(Query(database, rows), rowsBefore);
    EXPECT_EQ(Query(database, columns), columnsBefore);
}

TEST_F(BindingTest, FailedBackupRunsNoStepAndSaysSo)
{
    InstallLibrary(program);
    // Where the backup folder should be there is a file: no backup can be written.
    test::WriteCp1251(program / "BACKUP", "not a folder");
    // Confirms that a file, not a folder, occupies the backup path before the run.
    ASSERT_TRUE(fs::is_regular_file(program / "BACKUP"));
    messages.answers = {kCreateSystemTables};
    auto dm = StartSession();
    EXPECT_FALSE(dm->Connected());
    EXPECT_THAT(messages.texts(), Contains(std::string(kUpdateBackupFailedText)));
    dm.reset();
    EXPECT_EQ(Query(program / "DataBase/BDLPU.FDB", "SELECT VER FROM LANERIX_GET_VER"), "10");
    const std::string log = test::ReadFile(program / "lanerix_log.txt");
    // No EXECUTE section was started, so no step ran against the database.
    EXPECT_THAT(log, Not(HasSubstr("Выполнение секции EXECUTE")));
}

TEST_F(BindingTest, OperatorOnVersion10IsToldToAskTheAdministrator)
{
    InstallLibrary(program);
    TDM::Options o;
    o.programFolder = program;
    o.messages = &messages;
    o.updateHook = &UpdateDatabase;
    o.runStartup = false;
    TDM dm(std::move(o));
    dm.Connect((program / "DataBase/BDLPU.FDB").string());
    dm.Transact().start();
    // The role this test treats as an operator. CheckDatabaseVersion must refuse the upgrade,
    // throw and disconnect.
    dm.UserRole = 1;
    try {
        dm.CheckDatabaseVersion();
        ADD_FAILURE() << "no error";
    } catch (const lx::Error &e) {
        EXPECT_STREQ(e.what(), "Необходимо обновить БД. Обратитесь к администратору.");
    }
    EXPECT_FALSE(dm.Connected());
    EXPECT_FALSE(fs::exists(program / "lanerix_log.txt")); // the library was never used
}

struct AttachmentCase
{
    // Suffix of the generated test name.
    const char *name;
    // Answers given to the questions in order.
    std::vector<MsgResult> answers;
    // Expected number of Yes/No questions captioned "Внимание".
    size_t questions;
    // Expected UpdateDatabase result: 1 means upgraded to the current version, 2 means refused and
    // left at 10.
    int result;
};

class SecondAttachmentTest : public BindingTest,
                             public ::testing::WithParamInterface<AttachmentCase>
{
};

TEST_P(SecondAttachmentTest, AsksTwoQuestions)
{
    InstallLibrary(program);
    const auto session = ConnectedSession();
    TDM &dm = *session;
    const std::string db = (program / "DataBase/BDLPU.FDB").string();
    dm.DbVersion = 10;
    // A second attachment to the same file, which the update has to close or refuse over.
    auto other = std::make_unique<fb::Database>();
    other->attach(dm.ConnectionParams(db));

    messages.answers.assign(GetParam().answers.begin(), GetParam().answers.end());
    EXPECT_EQ(UpdateDatabase(dm), GetParam().result);
    std::vector<std::string> questions;
    // Only Yes/No questions with that caption count, so other messages are left out.
    for (const auto &s : messages.shown)
        if (s.buttons == MsgButtons::YesNo && s.caption == "Внимание")
            questions.push_back(s.text);
    ASSERT_EQ(questions.size(), GetParam().questions);
    // Each case expects at least one question, so index 0 is valid once the size assert has
    // passed.
    EXPECT_EQ(questions[0], "Закрыть все прочие активные соединения?");
    const bool refused = GetParam().result == 2;
    const auto texts = messages.texts();
    // The refusal notice appears exactly once when the update is refused, and never otherwise.
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         "Есть активные соединения с БД. Обновление невозможно"),
              refused ? 1 : 0);
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(Version(dm),
              GetParam().result == 1 ? std::to_string(dbadmin::currentDatabaseVersion()) : "10");
    try {
        other->detach();
    } catch (const fb::Error &) {
        // Dropped by the update: that is the point.
    }
}

// FirstAnswerNo stops at the first question. SecondAnswerNo accepts it and refuses the second.
// BothYes accepts both and the system-tables question, and the upgrade runs.
INSTANTIATE_TEST_SUITE_P(
    Binding, SecondAttachmentTest,
    ::testing::Values(AttachmentCase{"FirstAnswerNo", {MsgResult::No}, 1, 2},
                      AttachmentCase{"SecondAnswerNo", {MsgResult::Yes, MsgResult::No}, 2, 2},
                      AttachmentCase{
                          "BothYes", {MsgResult::Yes, MsgResult::Yes, kCreateSystemTables}, 2, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BindingTest, ALoneConnectionIsTheOnlyOne)
{
    // The engine's own attachments (cache writer, garbage collector) do not
    // count: nothing is asked and nothing is refused.
    std::vector<std::string> servers = {""};
    // The server pass runs only when LANERIX_TEST_SERVER is set.
    if (!test::testServer().empty())
        servers.push_back(test::testServer());
    for (const std::string &server : servers) {
        const auto dm = ConnectedSession(server);
        // Each pass opens one session, so its connection must be the only one counted.
        EXPECT_TRUE(CheckActiveConnections(*dm)) << (server.empty() ? "embedded" : server);
        EXPECT_TRUE(messages.shown.empty()) << testing::PrintToString(messages.texts());
    }
}

TEST_F(BindingTest, LibraryOfVersion8IsRefused)
{
    // FAKE8_LIBRARY_FILE is linked under the expected name, and start-up must refuse it and not
    // connect.
    InstallLibrary(program, FAKE8_LIBRARY_FILE);
    auto dm = StartSession();
    EXPECT_FALSE(dm->Connected());
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_THAT(
        messages.texts(),
        Contains(HasSubstr("Приложение \"Обновление базы данных\" имеет более раннюю версию "
                           "чем необходимо.")));
}

TEST_F(BindingTest, MissingLibraryGivesTheNotFoundText)
{
    TqvUpdateDatabase module(messages, program);
    // A system folder that does not exist, with no library in the program folder, leaves the
    // search empty.
    module.SystemFolder = dir / "nowhere";
    EXPECT_THROW(module.SetActive(true), EUpdateModuleException);
    // The exception carries no display. ShowMessageText puts the stored text on screen as a single
    // message.
    module.ShowMessageText();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_THAT(
        messages.shown[0].text,
        HasSubstr("Приложение \"Обновление базы данных\" не найдено.\rПожалуйста скачайте"));
}

TEST_F(BindingTest, LibraryIsLookedUpInOrder)
{
    const fs::path registered = dir / "registered";
    const fs::path sibling = dir / "QVUpdate";
    const fs::path system = dir / "system";
    TqvUpdateDatabase module(messages, program);
    module.SystemFolder = system;
    auto key = reg::Key::open(kQVModulesKey, true);
    key->writeString("InstallPath", registered.string());

    // Nothing is installed anywhere yet, so the search finds nothing.
    EXPECT_FALSE(module.LocateLibrary(kLibraryName));
    // Each later install goes to a folder searched before the earlier ones: system, then the
    // sibling folder, then the registered path, then the program folder.
    InstallLibrary(system);
    EXPECT_EQ(module.LocateLibrary(kLibraryName), system);
    InstallLibrary(sibling); // "../QVUpdate" beside the program folder
    // Compared canonically because the sibling folder is reached through ".." from the program
    // folder.
    EXPECT_EQ(module.LocateLibrary(kLibraryName), fs::canonical(sibling));
    InstallLibrary(registered);
    EXPECT_EQ(module.LocateLibrary(kLibraryName), registered);
    InstallLibrary(program);
    EXPECT_EQ(module.LocateLibrary(kLibraryName), program);
    // After the search, the current folder is the program folder.
    EXPECT_EQ(fs::current_path(), program);
}

TEST(SplitDatabaseName, Table)
{
    struct Case
    {
        const char *name, *server, *path;
    };
    const Case cases[] = {
        {"server:C:\\DB\\BDLPU.FDB", "server", "C:\\DB\\BDLPU.FDB"},
        {"C:\\DB\\BDLPU.FDB", "", "C:\\DB\\BDLPU.FDB"},
        {"/var/db/bdlpu.fdb", "", "/var/db/bdlpu.fdb"},
        {"dbhost:/var/db/bdlpu.fdb", "dbhost", "/var/db/bdlpu.fdb"},
        {"BDLPU.FDB", "", "BDLPU.FDB"},
    };
    // In this table a one-letter prefix before the colon, such as C:, is a drive and stays in the
    // path, while a longer prefix becomes the server.
    for (const auto &c : cases) {
        const auto r = SplitDatabaseName(c.name);
        EXPECT_EQ(r.server, c.server) << c.name;
        EXPECT_EQ(r.path, c.path) << c.name;
    }
}

TEST(DoBeforeUpdate, StopsStepsBelowTheSessionVersion)
{
    RecordingMessages m;
    TDM::Options o;
    o.messages = &m;
    o.runStartup = false;
    TDM dm(std::move(o));
    dm.DbVersion = 10;
    // With DbVersion 10, steps beginning at 9 or at 0 are cancelled, while steps beginning at 10
    // or 11 go ahead.
    for (auto [begin, cancel] :
         {std::pair(9, true), std::pair(10, false), std::pair(11, false), std::pair(0, true)}) {
        // c starts as the opposite of the expected value, so passing proves that DoBeforeUpdate
        // wrote it.
        bool c = !cancel;
        DoBeforeUpdate(dm, begin, begin + 1, c);
        EXPECT_EQ(c, cancel) << begin;
    }
}

} // namespace
