/*
 * Supplies the shared database fixture. Environment variables choose the server address and the
 * admin password, and params builds connection settings for a file in the test's temporary folder.
 * SetUp makes the folder, creates the database and opens a transaction, in that order. TearDown
 * releases them in reverse: it drops the transaction, then the database if it is still attached,
 * and removes the folder last.
 */
#include "fbdb_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace fbtest {

std::string testServer()
{
    const char *s = std::getenv("LANERIX_TEST_SERVER");
    return s ? s : "";
}

std::string adminPassword()
{
    const char *s = std::getenv("LANERIX_ADMIN_PASSWORD");
    // A variable that is unset or empty falls back to the built-in password.
    return s && *s ? s : "pondrelix";
}

std::string databaseName(Where where, const std::string &path)
{
    return where == Where::Server ? testServer() + ":" + path : path;
}

std::string whereName(const ::testing::TestParamInfo<Where> &info)
{
    return info.param == Where::Server ? "Server" : "Embedded";
}

void DbTest::SetUp()
{
    if (GetParam() == Where::Server && testServer().empty())
        GTEST_SKIP() << "LANERIX_TEST_SERVER is not set";
    makeFolder();
    db.create(params());
    tr = std::make_unique<fb::Transaction>(db);
}

void DbTest::TearDown()
{
    tr.reset();
    if (db.isAttached()) {
        try {
            db.dropDatabase();
        } catch (const fb::Error &e) {
            ADD_FAILURE() << "drop: " << e.what();
        }
    }
    folder.reset();
}

void DbTest::makeFolder()
{
    folder = std::make_unique<lx::test::TempDir>();
    dir = folder->path().string();
}

fb::ConnectParams DbTest::params(const std::string &file, int dialect,
                                 const std::string &charset) const
{
    fb::ConnectParams p;
    p.database = databaseName(GetParam(), filePath(file));
    p.user = "SYSDBA";
    p.password = adminPassword();
    p.charset = charset;
    p.dialect = dialect;
    return p;
}

void DbTest::ddl(const std::string &sql)
{
    fb::executeImmediate(*tr, sql);
    tr->commit();
}

} // namespace fbtest
