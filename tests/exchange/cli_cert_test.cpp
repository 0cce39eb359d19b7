// lanerix-cli cert: one stored certificate shown and changed from scripts,
// through the editor's save with its checks and its row version.
#include "cli_program_folder.h"

#include "app/ini_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using CliResult = lx::test::CommandResult;

// The fixture gives each test its own program folder: certificate 1 is closed, certificate 2 is
// open, and both were inserted with a row version of 1. Members are built in declaration order, so
// registry exists before folder is made and is destroyed after it.
class CliCert : public testing::Test
{
protected:
    // Takes args by value because it prepends the tool path, --home with the folder and the "cert"
    // subcommand, so each test passes only the words after "cert". It runs with default options,
    // which means no memory limit and no extra environment.
    CliResult run(std::vector<std::string> args)
    {
        args.insert(args.begin(), {LX_CLI_PATH, "--home", folder.home.path().string(), "cert"});
        return lx::test::runCommand(args, {});
    }
    // Returns the first column of each row followed by ";". For example, one row holding 3 gives
    // "3;" and no rows give "".
    std::string query(const std::string &sql) { return folder.query(sql); }
    // Runs one statement on the folder's database and commits it.
    void exec(const std::string &sql)
    {
        // The statement runs on its own attachment and is committed before the method returns. The
        // tool started by the next run() is a separate process, so it only sees committed changes.
        fb::Database db;
        db.attach(lx::test::dbParams({}, folder.home / "DataBase" / "BDLPU.FDB"));
        fb::Transaction tr(db);
        tr.start();
        fb::executeImmediate(tr, sql);
        tr.commit();
    }

    lx::test::PrivateRegistry registry;
    lxtest::CliProgramFolder folder;
};

TEST_F(CliCert, ShowPrintsEveryColumnAndTheRowVersion)
{
    // Show prints one KEY=value line per column, starting with ID, SURNAME and NAME. Dates are
    // printed as dd.mm.yyyy and an empty BATCHNO as nothing after "=". The last line gives the row
    // version.
    const CliResult r = run({"show", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("ID=2\nSURNAME=Иванова\nNAME=Мария\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nLN_CODE=" + lxtest::LnNumber(2) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nLN_DATE=01.03.2021\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nBATCHNO=\n"), std::string::npos) << r.out;
    const std::string tail = "\nROW_VERSION=1\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    // With N columns, there are N column lines plus the ROW_VERSION line, each ending in a
    // newline, so the output has N+1 newlines. A column printed twice or left out changes the
    // count.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'),
              static_cast<long>(lx::kCertificateColumnCount) + 1);
}

TEST_F(CliCert, SetSavesThroughTheEditorAndPrintsTheNewVersion)
{
    // Show reports 1 on the untouched row, and the first set below reports 3. This direct update
    // must therefore take the row to version 2, and the check below proves that the set's save
    // does not clear the stamp.
    exec("update BD_HL set BATCHNO = 'L_1234567890_2021_03_12_01' where ID = 2");
    // Set takes LN_DATE in ISO form. The query below reads it back through SQL concatenation as
    // 2021-03-02.
    const CliResult r = run({"set", "2", "SURNAME=Петрова", "LN_DATE=2021-03-02"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ROW_VERSION=3\n");
    EXPECT_EQ(query("select SURNAME || '|' || LN_DATE || '|' || BATCHNO || '|' || MODIFY_USER || "
                    "'|' || ROW_VERSION from BD_HL where ID = 2"),
              "Петрова|2021-03-02|L_1234567890_2021_03_12_01|lanerix-cli|3;");

    // --if-version 3 matches the stored version, so the save goes ahead and moves it to 4. A
    // mismatch ends with status 3, as the next test shows.
    const CliResult again = run({"set", "2", "NAME=Анна", "--if-version", "3"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "ROW_VERSION=4\n");
}

// Every way a command can end, with its exit status; nothing is written
// unless it ends with 0.
TEST_F(CliCert, ExitStatusSaysHowItEnded)
{
    // One command line, its expected exit status, and a piece of text expected somewhere in
    // standard error.
    struct Case
    {
        std::vector<std::string> args;
        int status;
        const char *errorHas; // in standard error
    };
    // Status 3 means the --if-version check failed. Status 1 means a missing ID, a value the
    // column cannot take, or a save-check finding. Status 2 means misuse of the command line: a
    // column that cannot be set, a missing or non-numeric ID, --if-version without a value, extra
    // words after show, or an unknown subcommand.
    const Case cases[] = {
        {{"set", "2", "SURNAME=Петрова", "--if-version", "7"}, 3, "версия записи 1, а не 7"},
        {{"set", "99", "SURNAME=Петрова"}, 1, "ЛН с ID 99 не найден"},
        {{"show", "99"}, 1, "ЛН с ID 99 не найден"},
        {{"set", "2", "LN_DATE=вчера"}, 1, "не подходит для поля LN_DATE"},
        // Another certificate's number is a finding of the save checks.
        {{"set", "2", "LN_CODE=777412154728"}, 1, "уже существует"},
        {{"set", "2", "BATCHNO=L_1"}, 2, "BATCHNO cannot be set"},
        {{"set", "2", "ROW_VERSION=9"}, 2, "cannot be set"},
        {{"set", "2"}, 2, "usage:"},
        {{"set", "x", "SURNAME=Петрова"}, 2, "usage:"},
        {{"set", "2", "SURNAME=Петрова", "--if-version"}, 2, "usage:"},
        {{"show", "2", "SURNAME=Петрова"}, 2, "usage:"},
        {{"drop", "2"}, 2, "usage:"},
    };
    // This snapshot covers every row and includes ROW_VERSION. A write that changed nothing but
    // bumped the version would still make the comparison after each case fail.
    const std::string before = query("select SURNAME || LN_CODE || ROW_VERSION from BD_HL");
    for (const Case &c : cases) {
        // Builds a label from the arguments joined by spaces, so SCOPED_TRACE names the case that
        // failed.
        std::string name;
        for (const auto &a : c.args)
            name += a + " ";
        SCOPED_TRACE(name);
        const CliResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_NE(r.err.find(c.errorHas), std::string::npos) << r.err;
        EXPECT_EQ(query("select SURNAME || LN_CODE || ROW_VERSION from BD_HL"), before);
    }
}

TEST_F(CliCert, IgnoringFindingsSavesAsTheWindowsIgnoreDoes)
{
    // The duplicate-number finding is still reported on standard error, but with --ignore-findings
    // the save goes ahead and the status is 0.
    const CliResult r = run({"set", "2", "LN_CODE=777412154728", "--ignore-findings"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("уже существует"), std::string::npos) << r.err;
    EXPECT_EQ(query("select LN_CODE from BD_HL where ID = 2"), "777412154728;");
}

// On the server, with the row held by another workstation's write: the
// command gives up after the lock timeout with the Russian message and
// writes nothing.
TEST_F(CliCert, ARowHeldElsewhereOnTheServerEndsWithStatus1)
{
    // The embedded engine cannot serve a second process holding the row, so the test needs a
    // server.
    if (lx::test::testServer().empty())
        GTEST_SKIP() << "no test server (LANERIX_TEST_SERVER)";
    // The setting is written before the tool starts, so the child process reads a LockTimeout of 1
    // and gives up quickly rather than waiting on the held row.
    lx::TIniValues(lx::kMainKey).WriteInteger("LockTimeout", 1);
    const std::filesystem::path file = folder.home / "DataBase" / "BDLPU.FDB";
    const fb::ConnectParams params = lx::test::dbParams({lx::test::testServer()}, file);
    fb::Database db;
    db.attach(params);
    fb::Transaction tr(db);
    tr.start();
    // This update stays uncommitted while the tool runs, so the row is held by this transaction.
    // --database points the tool at the same server database through params.database.
    fb::executeImmediate(tr, "update BD_HL set NAME = 'Анна' where ID = 2");
    const CliResult r = run({"set", "2", "SURNAME=Петрова", "--database", params.database});
    // The commit has to come after run() returns. Committing before it would release the row, and
    // the tool's save would then succeed.
    tr.commit();
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("Запись занята на другом рабочем месте. Повторите попытку."),
              std::string::npos)
        << r.err;
    // A fresh transaction reads the committed state. NAME is this transaction's change, and the
    // surname must still be Иванова, proving the tool wrote nothing.
    tr.start();
    fb::Statement st(tr, "select SURNAME || '|' || NAME from BD_HL where ID = 2");
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.text(0), "Иванова|Анна");
}

} // namespace
