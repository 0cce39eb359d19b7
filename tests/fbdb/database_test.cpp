// Attaching, creating and detaching.

#include "fbdb_fixture.h"

#include <filesystem>

namespace {

using fbtest::DbTest;

class Databases : public DbTest
{
};

// Creates in an inner scope and detaches, checks the file remains under the Cyrillic folder, then
// reattaches with the same parameters and expects dropDatabase to remove the file.
TEST_P(Databases, CyrillicFolderNames)
{
    const std::string sub = filePath("База данных");
    std::filesystem::create_directory(sub);
    fb::ConnectParams p = params("База данных/Учёт.fdb");
    {
        fb::Database d;
        d.create(p);
        EXPECT_TRUE(d.isAttached());
        d.detach();
        EXPECT_FALSE(d.isAttached());
    }
    EXPECT_TRUE(std::filesystem::exists(sub + "/Учёт.fdb"));
    fb::Database d;
    d.attach(p);
    EXPECT_EQ(d.params().database, p.database);
    d.dropDatabase();
    EXPECT_FALSE(std::filesystem::exists(sub + "/Учёт.fdb"));
}

// Although "UTF8" is passed to params, the created database's default character set must read back
// as WIN1251, and the page size as the 16384 given to create.
TEST_P(Databases, CreatedWithWin1251AndTheGivenPageSize)
{
    fb::Database d;
    d.create(params("p.fdb", 3, "UTF8"), 16384);
    fb::Transaction t(d);
    fb::Statement sel(
        t, "SELECT TRIM(RDB$CHARACTER_SET_NAME), (SELECT MON$PAGE_SIZE FROM MON$DATABASE)"
           " FROM RDB$DATABASE");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.text(0), "WIN1251");
    EXPECT_EQ(sel.int32(1), 16384);
    sel.close();
    t.commit();
    d.dropDatabase();
}

TEST_P(Databases, ConnectionCarriesRoleAndDialect)
{
    // The role must exist and be granted to SYSDBA before an attachment can use it.
    ddl("CREATE ROLE CLERK");
    ddl("GRANT CLERK TO SYSDBA");
    fb::ConnectParams p = params();
    p.role = "CLERK";
    fb::Database d;
    d.attach(p);
    fb::Transaction t(d);
    fb::Statement sel(t, "SELECT CURRENT_ROLE, MON$SQL_DIALECT FROM MON$DATABASE");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.text(0), "CLERK");
    EXPECT_EQ(sel.int32(1), 3);
}

// db is the fixture's already attached database; the later calls act on a detached database or ask
// for dialect 2, and each must throw fb::Error.
TEST_P(Databases, WrongUseIsRefused)
{
    EXPECT_THROW(db.attach(params()), fb::Error); // already attached
    fb::Database d;
    fb::ConnectParams p = params("y.fdb");
    p.dialect = 2;
    EXPECT_THROW(d.create(p), fb::Error);
    EXPECT_THROW(d.dropDatabase(), fb::Error);
    fb::Transaction t(d);
    EXPECT_THROW(t.start(), fb::Error);
    EXPECT_THROW(fb::Statement(t, "SELECT 1 FROM RDB$DATABASE"), fb::Error);
    d.detach(); // detaching a detached database does nothing
}

FBDB_ON_BOTH_ENGINES(Databases);

} // namespace
