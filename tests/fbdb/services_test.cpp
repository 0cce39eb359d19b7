// Backup and restore through the service manager, with and without replacing
// an existing database.

#include "fbdb/services.h"
#include "fbdb_fixture.h"

#include <filesystem>

namespace {

using fbtest::DbTest;

// Each test starts from the fixture's x.fdb, whose MARK table holds one known row, so a restored
// copy can be recognised by that row's text.
class Services : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Returns early when the base SetUp skipped, so no DDL runs without a database.
        if (IsSkipped())
            return;
        ddl("CREATE TABLE MARK (WHAT VARCHAR(20))");
        ddl("INSERT INTO MARK (WHAT) VALUES ('из копии')");
    }

    fb::ServiceParams service() const
    {
        fb::ServiceParams p;
        // The embedded run passes an empty server name, and the server run uses the same address
        // as the database connections.
        p.server = GetParam() == fbtest::Where::Server ? fbtest::testServer() : "";
        p.password = fbtest::adminPassword();
        return p;
    }

    // A database of its own with one marked row, detached again.
    void makeOtherDatabase(const std::string &file, const std::string &mark)
    {
        fb::Database d;
        d.create(params(file));
        // The transaction is committed after CREATE TABLE so the INSERT prepared next can see the
        // table. The same transaction object is then used again.
        fb::Transaction t(d);
        fb::executeImmediate(t, "CREATE TABLE MARK (WHAT VARCHAR(20))");
        t.commit();
        fb::Statement ins(t, "INSERT INTO MARK (WHAT) VALUES (:W)");
        ins.setText("W", mark);
        ins.execute();
        t.commit();
        d.detach();
    }

    std::string markOf(const std::string &file)
    {
        fb::Database d;
        d.attach(params(file));
        fb::Transaction t(d);
        fb::Statement sel(t, "SELECT WHAT FROM MARK");
        sel.execute();
        // An empty table gives "<empty>" instead of failing, so a test comparing marks reports
        // what it actually found.
        std::string mark = sel.fetch() ? sel.text(0) : "<empty>";
        // The helper only reads, so it closes the cursor and rolls back before detaching.
        sel.close();
        t.rollback();
        d.detach();
        return mark;
    }

    // Backs up x.fdb to x.fbk while the fixture's own connection is still attached, and collects
    // every output line the service reports.
    std::vector<std::string> backup()
    {
        std::vector<std::string> lines;
        fb::backupDatabase(service(), filePath("x.fdb"), filePath("x.fbk"),
                           [&](const std::string &line) { lines.push_back(line); });
        return lines;
    }
};

bool anyLineContains(const std::vector<std::string> &lines, const std::string &part)
{
    for (const auto &l : lines)
        if (l.find(part) != std::string::npos)
            return true;
    return false;
}

TEST_P(Services, BackupAndRestoreIntoANewFile)
{
    const auto lines = backup();
    EXPECT_TRUE(std::filesystem::file_size(filePath("x.fbk")) > 0);
    // The line count printed on failure shows whether the service sent any output at all.
    EXPECT_TRUE(anyLineContains(lines, "gbak:")) << lines.size() << " lines";
    EXPECT_TRUE(anyLineContains(lines, "MARK"));

    std::vector<std::string> restoreLines;
    fb::restoreDatabase(service(), filePath("x.fbk"), filePath("new.fdb"), false,
                        [&](const std::string &line) { restoreLines.push_back(line); });
    EXPECT_TRUE(anyLineContains(restoreLines, "gbak:"));
    EXPECT_EQ(markOf("new.fdb"), "из копии");
}

TEST_P(Services, RestoreWithoutReplaceLeavesAnExistingDatabase)
{
    backup();
    makeOtherDatabase("busy.fdb", "старая");
    try {
        // No output callback is needed here. The restore must be refused because busy.fdb exists
        // and replace is false.
        fb::restoreDatabase(service(), filePath("x.fbk"), filePath("busy.fdb"), false, {});
        ADD_FAILURE() << "restored over an existing database";
    } catch (const fb::Error &e) {
        EXPECT_NE(std::string(e.what()).find("already exists"), std::string::npos) << e.what();
    }
    // The old mark shows that the refused restore left the existing file intact.
    EXPECT_EQ(markOf("busy.fdb"), "старая");
}

TEST_P(Services, RestoreWithReplaceOverwritesAnExistingDatabase)
{
    backup();
    makeOtherDatabase("busy.fdb", "старая");
    // With replace set to true, the same restore succeeds and the copy's mark replaces the old
    // one.
    fb::restoreDatabase(service(), filePath("x.fbk"), filePath("busy.fdb"), true, {});
    EXPECT_EQ(markOf("busy.fdb"), "из копии");
}

TEST_P(Services, FailuresRaiseErrors)
{
    EXPECT_THROW(fb::backupDatabase(service(), filePath("missing.fdb"), filePath("m.fbk"), {}),
                 fb::Error);
    EXPECT_THROW(
        fb::restoreDatabase(service(), filePath("missing.fbk"), filePath("m.fdb"), false, {}),
        fb::Error);
    // A failed restore must not leave a partial target file behind.
    EXPECT_FALSE(std::filesystem::exists(filePath("m.fdb")));
}

TEST_P(Services, FullDiskDuringBackupRaises)
{
    // Every write to /dev/full fails as on a full disk; the service reports it
    // only in its output.
    std::filesystem::create_symlink("/dev/full", filePath("full.fbk"));
    // The call itself reports no failure status, so backupDatabase has to turn the error lines in
    // the output into an fb::Error.
    EXPECT_THROW(fb::backupDatabase(service(), filePath("x.fdb"), filePath("full.fbk"), {}),
                 fb::Error);
}

TEST_P(Services, BackupReportsItsSizeAndRestoreTakesItsOptions)
{
    fb::BackupOptions bo;
    bo.nonTransportable = true;
    const std::uint64_t written =
        fb::backupDatabase(service(), filePath("x.fdb"), filePath("x.fbk"), {}, {}, bo);
    // The returned byte count must equal the size of the file actually written.
    EXPECT_EQ(written, std::filesystem::file_size(filePath("x.fbk")));

    fb::RestoreOptions ro;
    // The page size and buffer count are read back from the restored database's monitoring table,
    // to confirm that these options reached the service.
    ro.pageSize = 4096;
    ro.pageBuffers = 3000;
    ro.useAllSpace = true;
    fb::restoreDatabase(service(), filePath("x.fbk"), filePath("new.fdb"), ro, {});
    fb::Database d;
    d.attach(params("new.fdb"));
    fb::Transaction t(d);
    fb::Statement st(t, "SELECT MON$PAGE_SIZE, MON$PAGE_BUFFERS FROM MON$DATABASE");
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.int32(0), 4096);
    EXPECT_EQ(st.int32(1), 3000);
    st.close();
    t.rollback();
}

TEST(ServiceOutput, ErrorLines)
{
    // A line that only mentions ERROR, such as the column ERROR_TEXT, is progress, and so is an
    // empty line. Failure phrases and WARNING lines count as errors.
    const std::pair<const char *, bool> cases[] = {
        {"gbak:writing domains", false},
        {"gbak:    restoring column ERROR_TEXT", false},
        {"gbak:closing file, committing, and finishing. 1024 bytes written", false},
        {"", false},
        {"free disk space exhausted", true},
        {"-Exiting before completion due to errors", true},
        {"gbak: ERROR:unexpected end of file on backup file", true},
        {"gbak:Exiting before completion due to errors", true},
        {"gbak: WARNING:function UDF is not defined", true},
    };
    for (const auto &[line, error] : cases)
        EXPECT_EQ(fb::isServiceErrorLine(line), error) << line;
}

// A single drive letter before a colon stays part of a local path. A longer host, including an
// IPv6 address in brackets or a host with a /port suffix, is split off at the colon before the
// path.
TEST(SplitServerPath, HostsAndLocalPaths)
{
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(fb::splitServerPath("/var/db/x.fdb"), (P{"", "/var/db/x.fdb"}));
    EXPECT_EQ(fb::splitServerPath("C:\\DB\\X.FDB"), (P{"", "C:\\DB\\X.FDB"}));
    EXPECT_EQ(fb::splitServerPath("server:C:\\DB\\X.FDB"), (P{"server", "C:\\DB\\X.FDB"}));
    EXPECT_EQ(fb::splitServerPath("127.0.0.1/3051:/db/x.fdb"), (P{"127.0.0.1/3051", "/db/x.fdb"}));
    EXPECT_EQ(fb::splitServerPath("[::1]:/db/x.fdb"), (P{"[::1]", "/db/x.fdb"}));
}

FBDB_ON_BOTH_ENGINES(Services);

} // namespace
