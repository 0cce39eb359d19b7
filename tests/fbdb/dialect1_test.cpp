// A dialect 1 database (as the address database is): DATE holds a time,
// large NUMERICs are doubles, double quotes delimit strings.

#include "fbdb_fixture.h"

namespace {

using namespace std::chrono;
using fbtest::DbTest;

// Overrides the shared SetUp instead of calling it, because this database must be created as
// dialect 1 under its own file name, so the skip check and the folder are set up here again.
class Dialect1 : public DbTest
{
protected:
    void SetUp() override
    {
        if (GetParam() == fbtest::Where::Server && fbtest::testServer().empty())
            GTEST_SKIP() << "LANERIX_TEST_SERVER is not set";
        makeFolder();
        db.create(params("d1.fdb", 1));
        tr = std::make_unique<fb::Transaction>(db);
        ddl("CREATE TABLE A (ID INTEGER NOT NULL, NAME VARCHAR(40), D DATE, SUM15 NUMERIC(15,2),"
            " SUM9 NUMERIC(9,2))");
    }
};

TEST_P(Dialect1, TypesAndQuotesOfTheOldDialect)
{
    fb::Statement ins(
        *tr, "INSERT INTO A (ID, NAME, D, SUM15, SUM9) VALUES (:ID, :NAME, :D, :S15, :S9)");
    ins.setInt("ID", 1);
    ins.setText("NAME", "Москва");
    // The day-first date string includes a time of day, which a dialect 1 DATE keeps, as the
    // Timestamp comparison below shows.
    ins.setText("D", "15.03.2024 10:20:30");
    ins.setText("S15", "1234567.89");
    ins.setText("S9", "12.34");
    ins.execute();
    // commitRetaining keeps tr usable, so the SELECT below runs on the same transaction.
    tr->commitRetaining();

    fb::Statement sel(
        *tr, "SELECT NAME, D, SUM15, SUM9, \"quoted\" AS Q FROM A WHERE NAME = \"Москва\"");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.text("NAME"), "Москва");
    EXPECT_EQ(sel.value("D"), fb::Value(fb::Timestamp{2024y / 3 / 15, 10, 20, 30, 0}));
    EXPECT_EQ(sel.date("D"), fb::Date(2024y / 3 / 15));
    // NUMERIC(15,2) comes back as a double in this dialect, so it is compared with a tolerance,
    // while the smaller SUM9 reads back as exact text.
    EXPECT_DOUBLE_EQ(sel.dbl("SUM15"), 1234567.89);
    EXPECT_EQ(sel.text("SUM9"), "12.34");
    EXPECT_EQ(sel.text("Q"), "quoted");
    EXPECT_FALSE(sel.fetch());
}

TEST_P(Dialect1, DatabaseReportsDialectOne)
{
    fb::Statement sel(*tr, "SELECT MON$SQL_DIALECT FROM MON$DATABASE");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.int32(0), 1);
}

TEST_P(Dialect1, GeneratorsCount)
{
    ddl("CREATE GENERATOR G1");
    EXPECT_EQ(fb::nextGeneratorValue(*tr, "G1"), 1);
    EXPECT_EQ(fb::nextGeneratorValue(*tr, "G1", 5), 6);
}

FBDB_ON_BOTH_ENGINES(Dialect1);

} // namespace
