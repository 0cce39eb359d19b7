// lanerix-cli backup and restore on a program folder, run as a child process.
#include "app/backup_file_name.h"
#include "tests/dbadmin/dbadmin_fixture.h"
#include "tests/support/command.h"

#include <gtest/gtest.h>

#include <ctime>

namespace fs = std::filesystem;

namespace {

class CliBackupRestore : public testing::Test
{
protected:
    // The program folder is built once for the whole suite. Each test copies it into its own home
    // in SetUp, so no test sees another's backups or restored files.
    static void SetUpTestSuite()
    {
        made = new lx::test::TempDir;
        lx::test::makeProgramFolder(made->path());
        lx::test::addCertificates(lx::test::dbParams({}, made->path() / "DataBase" / "BDLPU.FDB"));
    }
    static void TearDownTestSuite()
    {
        delete made;
        made = nullptr;
    }

    void SetUp() override { fs::copy(made->path(), home.path(), fs::copy_options::recursive); }

    lx::test::CommandResult run(std::vector<std::string> args)
    {
        // Every command gets the CLI binary and --home in front, so it works on this test's copy
        // only.
        args.insert(args.begin(), {LX_CLI_PATH, "--home", home.path().string()});
        return lx::test::runCommand(args);
    }

    fs::path working() const { return home / "DataBase" / "BDLPU.FDB"; }

    // Trailing newlines are removed first, then the text after the last remaining newline is
    // returned. For example "a\nb\n\n" gives "b", and text with no newline comes back whole. The
    // CLI prints the path it wrote as its last line.
    static std::string lastLine(const std::string &out)
    {
        std::string s = out;
        while (!s.empty() && s.back() == '\n')
            s.pop_back();
        return s.substr(s.rfind('\n') == std::string::npos ? 0 : s.rfind('\n') + 1);
    }

    static inline lx::test::TempDir *made = nullptr;
    lx::test::PrivateRegistry registry;
    lx::test::TempDir home;
};

// tm_year and tm_mon are converted to calendar values (years since 1900 plus 1900, and a month
// counted from 0 plus 1), so the name matches the window's proposal for today. localtime_r is the
// POSIX reentrant form.
std::string todaysBackupName(const std::string &database)
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return lx::DefaultBackupFileName(database, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

TEST_F(CliBackupRestore, BackupThenRestoreGivesTheSameRows)
{
    const std::string expected = todaysBackupName(working().string());
    const auto backup = run({"backup"});
    ASSERT_EQ(backup.status, 0) << backup.err;
    const std::string file = lastLine(backup.out);
    // The name the window proposes, unless the day changed meanwhile.
    if (file != expected) {
        EXPECT_EQ(file, todaysBackupName(working().string()));
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    // The protocol printed to stdout includes gbak's own lines.
    EXPECT_NE(backup.out.find("gbak:"), std::string::npos) << backup.out;

    const auto restore = run({"restore", file, "--out", (home / "again.fdb").string()});
    ASSERT_EQ(restore.status, 0) << restore.err;
    EXPECT_EQ(lastLine(restore.out), (home / "again.fdb").string());
    EXPECT_NE(restore.out.find("gbak:"), std::string::npos);
    EXPECT_EQ(lx::test::certificateRows(lx::test::dbParams({}, home / "again.fdb")),
              lx::test::certificateRows(lx::test::dbParams({}, working())));
}

TEST_F(CliBackupRestore, RestoreTargets)
{
    ASSERT_EQ(run({"backup", "--out", (home / "x.fbk").string()}).status, 0);
    // Without a target: a stamped name in BACKUP; with --replace: the pending replacement.
    const auto stamped = run({"restore", (home / "x.fbk").string()});
    ASSERT_EQ(stamped.status, 0) << stamped.err;
    const fs::path file = lastLine(stamped.out);
    EXPECT_EQ(file.parent_path(), home / "BACKUP");
    // rfind with position 0 succeeds only when the name starts with "x_BUP_", so it works as a
    // starts-with test.
    EXPECT_EQ(file.filename().string().rfind("x_BUP_", 0), 0u) << file;
    EXPECT_TRUE(fs::is_regular_file(file));

    const auto replace = run({"restore", (home / "x.fbk").string(), "--replace"});
    ASSERT_EQ(replace.status, 0) << replace.err;
    // With --replace the restore writes the fixed pending replacement file in BACKUP.
    EXPECT_EQ(lastLine(replace.out), (home / "BACKUP" / "BDLPU.fdb").string());
    EXPECT_TRUE(fs::is_regular_file(home / "BACKUP" / "BDLPU.fdb"));
}

TEST_F(CliBackupRestore, TruncatedBackupWithReplaceFailsAndPreparesNothing)
{
    ASSERT_EQ(run({"backup", "--out", (home / "x.fbk").string()}).status, 0);
    lx::test::truncateToHalf(home / "x.fbk");
    const auto r = run({"restore", (home / "x.fbk").string(), "--replace"});
    // Status 1 means the operation failed, as opposed to 2 for a bad command line.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("база данных не восстановлена"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(home / "BACKUP" / "BDLPU.fdb"));
    // A failed restore may leave BACKUP absent or empty, but never with a partial file in it.
    EXPECT_TRUE(!fs::exists(home / "BACKUP") || fs::is_empty(home / "BACKUP"));
}

TEST_F(CliBackupRestore, BackupOfAMissingDatabaseFails)
{
    const auto r = run({"backup", "--database", (home / "missing.fdb").string(), "--out",
                        (home / "m.fbk").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("резервная копия не создана"), std::string::npos) << r.err;
}

TEST_F(CliBackupRestore, HelpAndUsage)
{
    for (const char *command : {"backup", "restore"}) {
        const auto help = run({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.out.find(std::string("lanerix-cli [--home DIR] ") + command),
                  std::string::npos);
        EXPECT_NE(help.out.find("Exit status 0"), std::string::npos) << help.out;
    }
    // The cases are --out with no value, an unknown option, restore with no file, --out together
    // with --replace, and two files given.
    const std::vector<std::vector<std::string>> wrong = {
        {"backup", "--out"},
        {"backup", "--bogus"},
        {"restore"},
        {"restore", "a.fbk", "--out", "b.fdb", "--replace"},
        {"restore", "a.fbk", "b.fbk"},
    };
    for (const auto &args : wrong) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 2) << args[0] << ' ' << args.size();
        EXPECT_NE(r.err.find("usage: lanerix-cli"), std::string::npos);
    }
}

} // namespace
