// The database session on real databases: start-up, version outcomes, commit
// helper, read query, error translation of real server errors.
#include "app/idle_commit.h"
#include "app/ini_values.h"
#include "app/session.h"
#include "common/errors.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using lx::test::DbTarget;

namespace {

// The version this build expects. The tests derive their other versions from it: kCurrent + 1
// gives a newer database that must be refused, kCurrent - 1 a database one step short, and 10 an
// older one.
const int kCurrent = lx::dbadmin::currentDatabaseVersion();

// A certificate database whose version procedure answers `version`.
void setVersion(const fb::ConnectParams &p, int version)
{
    // Uses a connection of its own, so the session's transaction plays no part. Because the
    // statement is CREATE OR ALTER, calling this again inside a loop just redefines the constant
    // that the procedure returns.
    fb::Database db;
    db.attach(p);
    fb::Transaction tr(db);
    fb::executeImmediate(tr, "CREATE OR ALTER PROCEDURE LANERIX_GET_VER RETURNS (VER INTEGER) AS "
                             "BEGIN VER = " +
                                 std::to_string(version) + "; SUSPEND; END");
    // The new procedure body is committed here, so the session's later version check reads the new
    // answer.
    tr.commit();
}

// Start-up is switched off, so each test connects explicitly and starts the transaction itself.
// Shown messages go into the recording object, where the tests inspect their text and caption.
lx::TDM::Options disconnectedOptions(lx::RecordingMessages &msgs, const fs::path &folder)
{
    lx::TDM::Options o;
    o.messages = &msgs;
    o.programFolder = folder;
    o.runStartup = false;
    return o;
}

// Runs once for each DbTarget. An empty server name opens the database file directly. A named
// server needs the test server and is skipped without it. Each test builds a fresh certificate
// database in its own temporary folder.
class SessionOnDatabase : public ::testing::TestWithParam<DbTarget>
{
protected:
    void SetUp() override
    {
        if (!GetParam().server.empty() && lx::test::testServer().empty())
            GTEST_SKIP() << "no test server (LANERIX_TEST_SERVER)";
        // The same parameters are used later by setVersion and by the tests' second connections,
        // so everything works on this one database file.
        params = lx::test::makeCertificateDb(GetParam(), dir / "cert.fdb");
    }

    // A session connected to the test database as the role given.
    std::unique_ptr<lx::TDM> connect(int role)
    {
        // The order matters: Connect, then start the transaction, then set UserRole, which the
        // version check reads when it picks its outcome and text. Role -2 is the single-user value
        // that start-up itself sets, as SessionStartup shows.
        auto dm = std::make_unique<lx::TDM>(disconnectedOptions(msgs, dir.path()));
        dm->Connect(params.database);
        dm->Transact().start();
        dm->UserRole = role;
        return dm;
    }

    // These members live as long as the fixture, so settings the tests write, such as LockTimeout,
    // go into this registry.
    lx::test::PrivateRegistry registry;
    lx::test::TempDir dir;
    lx::RecordingMessages msgs;
    fb::ConnectParams params;
};

TEST_P(SessionOnDatabase, CurrentVersionOpens)
{
    auto dm = connect(-2);
    EXPECT_TRUE(dm->CheckDatabaseVersion());
    EXPECT_EQ(dm->DbVersion, kCurrent);
    EXPECT_EQ(dm->DbVersionText, " версия базы " + std::to_string(kCurrent));
    EXPECT_TRUE(dm->Connected());
}

// Pairs a role with the exact error text that the version check must raise for a newer database.
struct NewerCase
{
    int role;
    const char *text;
};

TEST_P(SessionOnDatabase, NewerVersionIsRefusedWithTheRolesText)
{
    setVersion(params, kCurrent + 1);
    // Roles -2 and 0 get the bare mismatch text. Roles 1 and 2 get the same text with the advice
    // to contact the administrator.
    const NewerCase cases[] = {
        {-2, "Версия исполняемого файла не соответствует версии БД"},
        {0, "Версия исполняемого файла не соответствует версии БД"},
        {1, "Версия исполняемого файла не соответствует версии БД. Обратитесь к администратору."},
        {2, "Версия исполняемого файла не соответствует версии БД. Обратитесь к администратору."},
    };
    for (const auto &c : cases) {
        auto dm = connect(c.role);
        try {
            dm->CheckDatabaseVersion();
            // This line is reached only when the check returns instead of throwing.
            ADD_FAILURE() << "role " << c.role << " opened version " << kCurrent + 1;
        } catch (const lx::Error &e) {
            EXPECT_EQ(std::string(e.what()), c.text) << "role " << c.role;
        }
        EXPECT_FALSE(dm->Connected()) << "role " << c.role;
        // DbVersion still holds the version that was read, even though the database was refused.
        EXPECT_EQ(dm->DbVersion, kCurrent + 1);
    }
}

TEST_P(SessionOnDatabase, OlderVersionAsOperatorAsksForTheAdministrator)
{
    setVersion(params, 10);
    int hookCalls = 0;
    auto dm = connect(1);
    // The hook counts its calls and would report 1. For role 1 the check must raise without
    // calling it, so hookCalls stays 0.
    dm->UpdateHook = [&](lx::TDM &) { return ++hookCalls, 1; };
    try {
        dm->CheckDatabaseVersion();
        ADD_FAILURE() << "an operator opened version 10";
    } catch (const lx::Error &e) {
        EXPECT_EQ(std::string(e.what()), "Необходимо обновить БД. Обратитесь к администратору.");
    }
    EXPECT_EQ(hookCalls, 0);
    EXPECT_FALSE(dm->Connected());
}

// What an update hook did, and what the version check makes of it.
struct UpdateOutcome
{
    // The case name is printed with every failure message from the loop.
    const char *name;
    int result;        // what the hook reports
    int leftVersion;   // the version it leaves in the database
    bool throws;       // the hook raises instead of reporting
    const char *error; // the check's error, or nullptr when it returns
    // The value CheckDatabaseVersion must return. It also decides which DbVersionText is expected.
    bool opens;
};

TEST_P(SessionOnDatabase, OlderVersionInSingleUserModeRunsTheUpdate)
{
    // How the cases trace through the check. "updated" leaves kCurrent and reports 1, so the
    // database opens. The two "reports success" cases report 1 but leave kCurrent - 1 or 10, so
    // the check raises the mismatch. "refused" reports 2 and returns false without an error.
    // "raises" makes the hook's own error reach the caller.
    const UpdateOutcome cases[] = {
        {"updated", 1, kCurrent, false, nullptr, true},
        {"reports success one step short", 1, kCurrent - 1, false,
         "Версия исполняемого файла не соответствует версии БД", false},
        {"refused", 2, 10, false, nullptr, false},
        {"reports success at 10", 1, 10, false,
         "Версия исполняемого файла не соответствует версии БД", false},
        {"raises", 2, 10, true, "2.Ошибка в процедуре обновления. Анализируйте лог файл. ", false},
    };
    // The version is reset to 10 for each case, because the previous case's hook left another
    // version behind.
    for (const auto &c : cases) {
        setVersion(params, 10);
        auto dm = connect(-2);
        dm->UpdateHook = [&](lx::TDM &s) {
            // As the binding does: the update works while the session is closed,
            // and the session reconnects afterwards.
            s.Disconnect();
            // The version is written while the session is disconnected. The session then
            // reconnects, and the check reads this version again.
            setVersion(params, c.leftVersion);
            s.Connect(params.database);
            s.Transact().start();
            if (c.throws)
                throw lx::Error(c.error);
            return c.result;
        };
        try {
            // If the check returns, no error may have been expected. In the catch, ASSERT_NE stops
            // the test when an error arrives unexpectedly.
            EXPECT_EQ(dm->CheckDatabaseVersion(), c.opens) << c.name;
            EXPECT_EQ(c.error, nullptr) << c.name;
        } catch (const lx::Error &e) {
            ASSERT_NE(c.error, nullptr) << c.name << ": " << e.what();
            EXPECT_EQ(std::string(e.what()), c.error) << c.name;
        }
        // The session stays connected only on a database it may open.
        EXPECT_EQ(dm->Connected(), c.opens || !c.error) << c.name;
        // After an update, the text names the new version. Otherwise it keeps the version read
        // before the hook ran, 10, even when the hook left kCurrent - 1.
        if (c.opens)
            EXPECT_EQ(dm->DbVersionText,
                      " !!! Произведено обновление базы до версии " + std::to_string(kCurrent));
        else
            EXPECT_EQ(dm->DbVersionText, " версия базы 10") << c.name;
    }
}

// Role 0 on an older database returns false instead of throwing. The temporary program folder has
// no update application, so exactly one message is shown.
TEST_P(SessionOnDatabase, OlderVersionWithoutUpdateLibraryTellsWhereToGetIt)
{
    setVersion(params, 10);
    auto dm = connect(0);
    EXPECT_FALSE(dm->CheckDatabaseVersion());
    ASSERT_EQ(msgs.shown.size(), 1u);
    // rfind with position 0 works as a starts-with test. The same pattern is used throughout the
    // file.
    EXPECT_EQ(msgs.shown[0].text.rfind("Приложение \"Обновление базы данных\" не найдено.", 0), 0u);
}

TEST_P(SessionOnDatabase, ReadQueryAndRetainingCommit)
{
    auto dm = connect(-2);
    {
        // The query is scoped so that it is finished before the insert and the commits that
        // follow.
        lx::TReadQuery q(*dm, "select VER from LANERIX_GET_VER");
        // Field returns a variant, and integer columns come back as std::int64_t.
        EXPECT_EQ(std::get<std::int64_t>(q.Field("VER")), kCurrent);
    }
    fb::executeImmediate(dm->Transact(), "insert into BD_INSUREDS (NAME, OGRN, ID_TYPE_INSURED) "
                                         "values ('ООО Ромашка', '1027700132195', 0)");
    dm->TryCommit(false);
    EXPECT_TRUE(dm->Transact().isActive());

    // Another connection sees the committed row.
    fb::Database other;
    other.attach(params);
    fb::Transaction tr(other);
    fb::Statement st(tr, "select NAME from BD_INSUREDS where OGRN = '1027700132195'");
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.text(0), "ООО Ромашка");

    dm->TryCommit(true);
    EXPECT_FALSE(dm->Transact().isActive());
    dm->TryCommit(true); // an inactive transaction is left alone
    // None of the three TryCommit calls showed a message.
    EXPECT_TRUE(msgs.shown.empty());
}

TEST_P(SessionOnDatabase, FailedCommitIsShownAndRolledBack)
{
    auto dm = connect(-2);
    // The exception is committed before the trigger that raises it is created.
    fb::executeImmediate(dm->Transact(), "CREATE EXCEPTION E_NO_COMMIT 'commit refused'");
    dm->TryCommit(false);
    // The commit trigger raises only when this transaction's FAIL context variable is '1', so the
    // DDL commits at 217 and 222 still succeed.
    fb::executeImmediate(dm->Transact(),
                         "CREATE TRIGGER T_NO_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                         "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FAIL') = '1') THEN "
                         "EXCEPTION E_NO_COMMIT; END");
    dm->TryCommit(false);
    fb::executeImmediate(
        dm->Transact(),
        "insert into BD_INSUREDS (NAME, OGRN, ID_TYPE_INSURED) values ('X', '1', 0)");
    // The flag is set in the same transaction as the insert, so the next commit fails inside the
    // trigger.
    fb::executeImmediate(
        dm->Transact(),
        "execute block as begin rdb$set_context('USER_TRANSACTION', 'FAIL', '1'); end");
    dm->TryCommit(false);
    // A failed commit shows exactly one message. Its text carries the server's exception text and
    // ends with a double quote, and its caption has a leading space.
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_NE(msgs.shown[0].text.find("commit refused"), std::string::npos);
    EXPECT_EQ(msgs.shown[0].text.back(), '"');
    EXPECT_EQ(msgs.shown[0].caption, " Внимание");

    // The insert was rolled back.
    lx::TReadQuery q(*dm, "select count(*) N from BD_INSUREDS where OGRN = '1'");
    EXPECT_EQ(std::get<std::int64_t>(q.Field("N")), 0);
}

TEST_P(SessionOnDatabase, RealErrorsAreTranslated)
{
    auto dm = connect(-2);
    // Runs one statement through Guard. It returns the translated DbError text, or "no error" when
    // the statement succeeds.
    auto run = [&](const std::string &sql) -> std::string {
        try {
            dm->Guard([&] { fb::executeImmediate(dm->Transact(), sql); });
        } catch (const lx::DbError &e) {
            return e.what();
        }
        return "no error";
    };
    fb::executeImmediate(dm->Transact(), "create table T_PARENT (ID integer not null primary key)");
    fb::executeImmediate(
        dm->Transact(),
        "create table T_CHILD (ID integer not null, P integer references T_PARENT(ID))");
    // The tables are committed before any insert uses them.
    dm->TryCommit(false);
    fb::executeImmediate(dm->Transact(), "insert into T_PARENT values (1)");

    // Inserts primary key 1 a second time.
    const std::string unique = run("insert into T_PARENT values (1)");
    EXPECT_EQ(unique.rfind("Дублирование ключевого значения: ", 0), 0u) << unique;

    // Parent 5 does not exist. The translated foreign-key text itself begins with the
    // duplicate-key prefix.
    const std::string foreign = run("insert into T_CHILD values (1, 5)");
    EXPECT_EQ(
        foreign.rfind("Нарушение связки ключевых значений: Дублирование ключевого значения: ", 0),
        0u)
        << foreign;

    // ID is declared not null but is left out of the insert.
    const std::string required = run("insert into T_CHILD (P) values (1)");
    EXPECT_EQ(required.rfind("Незаполнены ОБЯЗАТЕЛЬНЫЕ ПОЛЯ.\r\n", 0), 0u) << required;

    // The keyword is misspelled, which gives a syntax error.
    const std::string badSql = run("selec 1 from rdb$database");
    EXPECT_EQ(badSql.rfind("Ошибка в SQL-выражении: ", 0), 0u) << badSql;
}

// Another workstation holds a row with an uncommitted write. The session's
// own write on that row waits no longer than the "LockTimeout" setting and
// then fails with the Russian message; the other's row stays as it is. The
// other workstation lets go once the write has ended (or after two minutes,
// so that a wait without end still finishes, with the write done).
TEST_P(SessionOnDatabase, WriteOnARowHeldElsewhereEndsWithTheBusyMessage)
{
    // The setting is written before the session connects, since the connection parameters take
    // lockTimeout from it, as the next test shows. One second keeps the blocked update short.
    lx::TIniValues(lx::kMainKey).WriteInteger("LockTimeout", 1);
    auto dm = connect(-2);
    fb::executeImmediate(dm->Transact(), "create table T_ROW (ID integer not null primary key, "
                                         "V integer)");
    dm->TryCommit(false);
    fb::executeImmediate(dm->Transact(), "insert into T_ROW values (1, 1)");
    dm->TryCommit(false);

    fb::Database other;
    other.attach(params);
    fb::Transaction otherTr(other);
    otherTr.start();
    // The second connection's uncommitted update holds the row that the session is about to write.
    fb::executeImmediate(otherTr, "update T_ROW set V = 2 where ID = 1");

    std::mutex m;
    std::condition_variable cv;
    bool writeEnded = false;
    // Only this thread commits otherTr, so the session's update meets the held row until
    // writeEnded is set.
    std::thread holder([&] {
        std::unique_lock lock(m);
        cv.wait_for(lock, std::chrono::minutes(2), [&] { return writeEnded; });
        otherTr.commit();
    });
    // The value stays "no error" if the update went through or raised a different error type.
    std::string told = "no error";
    try {
        dm->Guard(
            [&] { fb::executeImmediate(dm->Transact(), "update T_ROW set V = 3 where ID = 1"); });
    } catch (const lx::DbBusyError &e) {
        told = e.what();
    }
    {
        // writeEnded is set under the mutex, so the holder's wait predicate sees it.
        std::lock_guard lock(m);
        writeEnded = true;
    }
    cv.notify_all();
    // Joining first means the other workstation's write is committed before the session reads the
    // row.
    holder.join();
    EXPECT_EQ(told, lx::RowBusyText());
    dm->TryCommit(false);
    fb::Statement st(dm->Transact(), "select V from T_ROW where ID = 1");
    st.execute();
    ASSERT_TRUE(st.fetch());
    // The read gives 2, the other workstation's value, not the session's 3.
    EXPECT_EQ(st.int32(0), 2) << "the other workstation's write is kept";
}

// The wait is a setting of the main key, bounded by default.
TEST(SessionLockTimeout, ComesFromTheSettingWithAFewSecondsByDefault)
{
    lx::test::PrivateRegistry registry;
    lx::test::TempDir dir;
    lx::RecordingMessages msgs;
    struct Case
    {
        std::optional<int> setting;
        int expected;
    };
    // With no setting, the timeout is 5. The values 2 and 30 are used exactly as written.
    for (const Case c : {Case{std::nullopt, 5}, Case{2, 2}, Case{30, 30}}) {
        SCOPED_TRACE(c.setting ? std::to_string(*c.setting) : "none");
        lx::TIniValues ini(lx::kMainKey);
        // The value is deleted in the "none" case, so an earlier case cannot leave it set.
        if (c.setting)
            ini.WriteInteger("LockTimeout", *c.setting);
        else
            ini.DeleteValue("LockTimeout");
        lx::TDM dm(disconnectedOptions(msgs, dir.path()));
        // ConnectionParams only builds parameters, so "x.fdb" does not have to exist.
        EXPECT_EQ(dm.ConnectionParams("x.fdb").lockTimeout, c.expected);
    }
}

// Two targets: the direct file and the local server, each named by DbTarget::name().
INSTANTIATE_TEST_SUITE_P(Targets, SessionOnDatabase,
                         ::testing::Values(DbTarget{""}, DbTarget{"127.0.0.1"}),
                         [](const auto &info) { return info.param.name(); });

// Start-up on a program folder, through the embedded engine as the program does.
class SessionStartup : public ::testing::Test
{
protected:
    lx::test::PrivateRegistry registry;
    lx::test::TempDir dir;
    lx::RecordingMessages msgs;
};

TEST_F(SessionStartup, FreshProgramFolderOpensInSingleUserMode)
{
    // The NOW_LPU = 1 row is inserted before start-up, so start-up fills LpuName and LpuId from
    // it.
    lx::test::makeProgramFolder(dir.path());
    {
        fb::Database db;
        db.attach(lx::test::dbParams({}, dir / "DataBase/BDLPU.FDB"));
        fb::Transaction tr(db);
        fb::executeImmediate(tr, "insert into KL_LPU (LPU_NAME, LPU_OGRN, NOW_LPU) values ('ГБУЗ "
                                 "Поликлиника №1', '1027700132195', 1)");
        tr.commit();
    }
    // runStartup is left at its default, so the constructor itself connects and starts the
    // transaction.
    lx::TDM::Options o;
    o.messages = &msgs;
    o.programFolder = dir.path();
    lx::TDM dm(o);
    EXPECT_TRUE(msgs.shown.empty()) << (msgs.shown.empty() ? "" : msgs.shown[0].text);
    ASSERT_TRUE(dm.Connected());
    EXPECT_TRUE(dm.StartedLocal);
    EXPECT_EQ(dm.UserId, -2);
    EXPECT_EQ(dm.UserRole, -2);
    EXPECT_EQ(dm.UserName, "Однопользовательский режим");
    EXPECT_EQ(dm.DbVersion, kCurrent);
    EXPECT_TRUE(dm.Transact().isActive());
    EXPECT_EQ(dm.LpuName, "ГБУЗ Поликлиника №1");
    EXPECT_GT(dm.LpuId, 0);
    // The working database is written synchronously, whatever its creation did.
    lx::TReadQuery fw(dm, "select MON$FORCED_WRITES from MON$DATABASE");
    // MON$FORCED_WRITES is 1 when writes are synchronous.
    EXPECT_EQ(std::get<std::int64_t>(fw.Field("MON$FORCED_WRITES")), 1);
}

TEST_F(SessionStartup, MissingDatabaseShowsTheConnectionMessage)
{
    // The folder is empty, so start-up finds no database.
    lx::TDM::Options o;
    o.messages = &msgs;
    o.programFolder = dir.path();
    lx::TDM dm(o);
    EXPECT_FALSE(dm.Connected());
    EXPECT_FALSE(dm.StartedLocal);
    ASSERT_EQ(msgs.shown.size(), 1u);
    const std::string &t = msgs.shown[0].text;
    EXPECT_EQ(t.rfind("Ошибка :", 0), 0u);
    const std::string tail = "\r\nНе установлено соединение с базой.";
    EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
    // The caption starts with a space, the same as for failed commits.
    EXPECT_EQ(msgs.shown[0].caption, " Внимание");
}

TEST_F(SessionStartup, AddressProbes)
{
    lx::test::makeProgramFolder(dir.path());
    lx::TDM::Options o = disconnectedOptions(msgs, dir.path());
    lx::TDM dm(o);
    // The probes open the address database themselves, so the session needs no connection of its
    // own.
    EXPECT_TRUE(dm.AddressDbIsEmpty()); // a fresh address database holds no regions
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(dm.AddressDbLoadDate(), ""); // never loaded
    {
        fb::Database db;
        db.attach(lx::test::dbParams({}, dir / "DataBase/QVADDRESS/ADDRESS.FDB"));
        fb::Transaction tr(db);
        tr.start();
        // The date is written through a separate connection that is detached before the next probe
        // runs.
        fb::executeImmediate(tr, "update or insert into ADDR_LOAD (ID, LOAD_DATE) "
                                 "values (1, '2024-05-06 13:14:15') matching (ID)");
        tr.commit();
        db.detach();
    }
    // Only the date part of the stored timestamp is returned, without the time.
    EXPECT_EQ(dm.AddressDbLoadDate(), "2024-05-06");
    EXPECT_TRUE(msgs.shown.empty());

    // A missing address database: the error is shown, the probe says empty.
    dm.Settings().WriteString("DataAddr", (dir / "nowhere/ADDRESS.FDB").string());
    EXPECT_TRUE(dm.AddressDbIsEmpty());
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text.rfind("Ошибка :", 0), 0u);
    EXPECT_EQ(dm.AddressDbLoadDate(), "");
    EXPECT_EQ(msgs.shown.size(), 2u);
}

} // namespace

// ------------------------------------------------------------ idle commit

namespace {

class IdleCommit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The session runs on the local file only, with its transaction already started.
        params = lx::test::makeCertificateDb({}, dir / "idle.fdb");
        dm = std::make_unique<lx::TDM>(disconnectedOptions(msgs, dir.path()));
        dm->Connect(params.database);
        dm->Transact().start();
    }

    // Work of the session that nobody has committed yet.
    void WriteInSession(const std::string &name)
    {
        // The row stays uncommitted in the session's transaction until something commits it.
        fb::executeImmediate(dm->Transact(),
                             "insert into BD_INSUREDS (NAME, OGRN, ID_TYPE_INSURED) values ('" +
                                 name + "', '1027700132195', 0)");
    }

    // What another connection sees.
    std::int64_t VisibleElsewhere(const std::string &name)
    {
        // A new connection and transaction on each call see only what is committed at that moment.
        fb::Database other;
        other.attach(params);
        fb::Transaction tr(other);
        tr.start();
        fb::Statement st(tr, "select count(*) from BD_INSUREDS where NAME = :N");
        st.setText("N", name);
        st.execute();
        // count(*) always returns one row, so the fetch result is not checked.
        st.fetch();
        return st.int64(0);
    }

    lx::test::PrivateRegistry registry;
    lx::test::TempDir dir;
    lx::RecordingMessages msgs;
    fb::ConnectParams params;
    std::unique_ptr<lx::TDM> dm;
};

using namespace std::chrono_literals;

TEST_F(IdleCommit, CommitsRetainingOnceTheProgramHasIdledForTheTimeout)
{
    lx::TIdleCommit idle(*dm);
    ASSERT_EQ(idle.Timeout(), 5000ms);
    // An arbitrary fixed time point. Every time is passed in by the test, so no clock is read.
    const auto t0 = lx::TIdleCommit::Clock::time_point{} + 1h;
    WriteInSession("Ромашка");
    idle.Activity(t0);

    // The boundary is inclusive: 4999 ms after activity does nothing, and exactly 5000 ms commits.
    EXPECT_FALSE(idle.Tick(t0 + 4999ms));
    EXPECT_EQ(VisibleElsewhere("Ромашка"), 0);

    EXPECT_TRUE(idle.Tick(t0 + 5000ms));
    EXPECT_EQ(VisibleElsewhere("Ромашка"), 1);
    EXPECT_TRUE(dm->Transact().isActive()) << "a retaining commit keeps the transaction";

    // Nothing happened since: no more commits.
    EXPECT_FALSE(idle.Tick(t0 + 60s));

    // New activity starts the wait again.
    WriteInSession("Василек");
    // Activity at 61 s restarts the wait. A tick 1 s later does nothing, and 5 s later, at 66 s,
    // it commits.
    idle.Activity(t0 + 61s);
    EXPECT_FALSE(idle.Tick(t0 + 62s));
    EXPECT_TRUE(idle.Tick(t0 + 66s));
    EXPECT_EQ(VisibleElsewhere("Василек"), 1);
}

TEST_F(IdleCommit, WaitsWhileBusyOrHeld)
{
    lx::TIdleCommit idle(*dm);
    const auto t0 = lx::TIdleCommit::Clock::time_point{} + 1h;
    WriteInSession("Незабудка");
    idle.Activity(t0);
    // A busy tick does not commit, even 10 s after the activity. Neither does any tick while a
    // Hold exists. Once the Hold ends, the 21 s tick commits with no new activity.
    EXPECT_FALSE(idle.Tick(t0 + 10s, /*busy=*/true));
    {
        lx::TIdleCommit::Hold hold(idle);
        EXPECT_FALSE(idle.Tick(t0 + 20s));
    }
    EXPECT_EQ(VisibleElsewhere("Незабудка"), 0) << "half-done work stays uncommitted";
    EXPECT_TRUE(idle.Tick(t0 + 21s));
    EXPECT_EQ(VisibleElsewhere("Незабудка"), 1);
}

TEST_F(IdleCommit, DisconnectedSessionIsLeftAlone)
{
    lx::TIdleCommit idle(*dm);
    const auto t0 = lx::TIdleCommit::Clock::time_point{} + 1h;
    idle.Activity(t0);
    dm->Disconnect();
    // A disconnected session makes Tick return false and show no message.
    EXPECT_FALSE(idle.Tick(t0 + 10s));
    EXPECT_TRUE(msgs.shown.empty());
}

} // namespace
