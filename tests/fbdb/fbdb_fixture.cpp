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
    return s && *s ? s : "pondrelix";
}

std::string makeTempDir()
{
    // Under /tmp so that the server (running as another process) reaches it too.
    std::string tmpl = "/tmp/lx-fbdb-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

void removeTree(const std::string &dir)
{
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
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
    dir = makeTempDir();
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
    if (!dir.empty())
        removeTree(dir);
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
