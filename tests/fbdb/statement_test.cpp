// Prepared statements: named parameters, re-execution, cursors, procedures,
// affected rows and wrong use.

#include "fbdb_fixture.h"

#include <functional>

namespace {

using fbtest::DbTest;

// SetUp adds table T to the fixture's database. insertRows fills it with rows whose NAME is "row
// i" and whose QTY is ten times the ID.
class Statements : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        ddl("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), QTY INTEGER)");
    }

    void insertRows(int n)
    {
        // One prepared statement serves every row. The rows stay uncommitted in tr, and later
        // statements on the same transaction still see them.
        fb::Statement ins(*tr, "INSERT INTO T (ID, NAME, QTY) VALUES (:ID, :NAME, :QTY)");
        for (int i = 1; i <= n; ++i) {
            ins.setInt("ID", i);
            ins.setText("NAME", "row " + std::to_string(i));
            ins.setInt("QTY", i * 10);
            ins.execute();
        }
    }

    // Errors raised by the wrapper itself carry SQL code 0, which sets them apart from server
    // errors, and their text must name what was wrong.
    static void expectUsageError(const std::function<void()> &fn, const std::string &textPart)
    {
        try {
            fn();
            ADD_FAILURE() << "no error";
        } catch (const fb::Error &e) {
            EXPECT_EQ(e.sqlCode(), 0) << e.what();
            EXPECT_NE(std::string(e.what()).find(textPart), std::string::npos) << e.what();
        }
    }
};

TEST_P(Statements, RepeatedParameterTakesOneValueWithoutRegardToCase)
{
    insertRows(5);
    // :id and :ID are one parameter because names ignore case. paramNames keeps the spelling of
    // the first occurrence, so there are two names.
    fb::Statement sel(*tr, "SELECT ID FROM T WHERE ID = :id OR ID = :ID + :Other ORDER BY ID");
    EXPECT_EQ(sel.paramNames(), (std::vector<std::string>{"id", "Other"}));
    EXPECT_TRUE(sel.hasParam("ID"));
    EXPECT_TRUE(sel.hasParam("other"));
    EXPECT_FALSE(sel.hasParam("I"));
    // With id = 1 and Other = 3 the condition becomes ID = 1 OR ID = 4, which selects rows 1 and
    // 4.
    sel.setInt("iD", 1);
    sel.setInt("OTHER", 3);
    sel.execute();
    std::vector<int> ids;
    while (sel.fetch())
        ids.push_back(sel.int32(0));
    EXPECT_EQ(ids, (std::vector<int>{1, 4}));

    // By position: the repeated name is one parameter there too.
    EXPECT_EQ(sel.paramIndex("I"), -1);
    // Binding by index also works with a 64-bit integer and with the string "3". id 2 and Other 3
    // select rows 2 and 5.
    sel.setValue(sel.paramIndex("Id"), fb::Value{std::int64_t{2}});
    sel.setValue(sel.paramIndex("other"), fb::Value{std::string("3")});
    sel.execute();
    ids.clear();
    while (sel.fetch())
        ids.push_back(sel.int32(0));
    EXPECT_EQ(ids, (std::vector<int>{2, 5}));
}

TEST_P(Statements, ColonInLiteralsAndCommentsIsNotAParameter)
{
    fb::Statement sel(*tr,
                      "SELECT ':notparam' AS A, '--x' AS B /* :c */, CAST(:P AS VARCHAR(5)) AS C\n"
                      "FROM RDB$DATABASE -- :d\n");
    // Only :P is a parameter. The colons in the literal and in both comments are ignored, and the
    // -- inside quotes does not start a comment.
    EXPECT_EQ(sel.paramNames(), std::vector<std::string>{"P"});
    sel.setText("P", "x");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.text("A"), ":notparam");
    // Column lookup by alias ignores case, so b finds B.
    EXPECT_EQ(sel.text("b"), "--x");
    EXPECT_EQ(sel.text("C"), "x");
}

TEST_P(Statements, PreparedOnceExecutedManyTimes)
{
    insertRows(200);
    fb::Statement sel(*tr, "SELECT NAME, QTY FROM T WHERE ID = :ID");
    // Steps the ID down by 7 from 200 and runs the prepared statement again each time. The second
    // fetch shows that each ID matches exactly one row.
    for (int i = 200; i >= 1; i -= 7) {
        sel.setInt("ID", i);
        sel.execute();
        ASSERT_TRUE(sel.fetch()) << i;
        EXPECT_EQ(sel.text("NAME"), "row " + std::to_string(i));
        EXPECT_EQ(sel.int32("QTY"), i * 10);
        EXPECT_FALSE(sel.fetch());
    }
}

TEST_P(Statements, ParameterValuesStayBetweenExecutions)
{
    fb::Statement ins(*tr, "INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)");
    // NAME is set once and used for all three inserts, so a bound value stays until it is changed.
    ins.setText("NAME", "same");
    for (int i = 1; i <= 3; ++i) {
        ins.setInt("ID", i);
        ins.execute();
    }
    fb::Statement cnt(*tr, "SELECT COUNT(*) FROM T WHERE NAME = 'same'");
    cnt.execute();
    ASSERT_TRUE(cnt.fetch());
    EXPECT_EQ(cnt.int32(0), 3);
}

TEST_P(Statements, ExecutingAgainRestartsAnOpenCursor)
{
    insertRows(3);
    fb::Statement sel(*tr, "SELECT ID FROM T ORDER BY ID");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.int32(0), 2);
    // Executing again while the cursor is midway starts from the first row, with no close needed.
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.int32(0), 1);
    sel.close();
    // After close no row is current, so reading a column fails.
    expectUsageError([&] { sel.int32(0); }, "no current row");
}

TEST_P(Statements, SelectableProcedureReturnsItsRows)
{
    ddl("CREATE PROCEDURE COUNT_TO (N INTEGER) RETURNS (I INTEGER, SQ BIGINT) AS\n"
        "BEGIN I = 1; WHILE (I <= :N) DO BEGIN SQ = I * I; SUSPEND; I = I + 1; END END");
    fb::Statement sel(*tr, "SELECT I, SQ FROM COUNT_TO(:N)");
    sel.setInt("N", 4);
    sel.execute();
    std::vector<std::int64_t> squares;
    while (sel.fetch())
        squares.push_back(sel.int64("SQ"));
    EXPECT_EQ(squares, (std::vector<std::int64_t>{1, 4, 9, 16}));
}

TEST_P(Statements, ExecuteProcedureGivesOneRow)
{
    ddl("CREATE PROCEDURE ADD_UP (A INTEGER, B INTEGER) RETURNS (S INTEGER) AS\n"
        "BEGIN S = A + B; END");
    fb::Statement ex(*tr, "EXECUTE PROCEDURE ADD_UP(:A, :B)");
    ex.setInt("A", 2);
    ex.setInt("B", 40);
    ex.execute();
    EXPECT_EQ(ex.int32("S"), 42); // readable at once
    EXPECT_TRUE(ex.fetch());      // and through fetch, once
    EXPECT_EQ(ex.int32("S"), 42);
    EXPECT_FALSE(ex.fetch());
}

TEST_P(Statements, InsertReturningGivesTheNewValues)
{
    fb::Statement ins(*tr,
                      "INSERT INTO T (ID, NAME) VALUES (:ID, UPPER(:NAME)) RETURNING ID, NAME");
    ins.setInt("ID", 9);
    ins.setText("NAME", "abc");
    // With RETURNING, the new row's values can be read straight after execute without fetch, and
    // UPPER shows they come from the server.
    ins.execute();
    EXPECT_EQ(ins.int32("ID"), 9);
    EXPECT_EQ(ins.text("NAME"), "ABC");
}

TEST_P(Statements, RowsAffectedCountsChangedRows)
{
    insertRows(10);
    struct Case
    {
        const char *sql;
        std::uint64_t rows;
    };
    // Ten rows exist. The cases change IDs 1 to 4, no rows above 100, IDs 8 to 10, and one
    // inserted row.
    for (const Case &c :
         {Case{"UPDATE T SET QTY = 0 WHERE ID <= 4", 4},
          Case{"UPDATE T SET QTY = 0 WHERE ID > 100", 0}, Case{"DELETE FROM T WHERE ID > 7", 3},
          Case{"INSERT INTO T (ID) VALUES (50)", 1}}) {
        fb::Statement st(*tr, c.sql);
        st.execute();
        EXPECT_EQ(st.rowsAffected(), c.rows) << c.sql;
    }
}

TEST_P(Statements, ColumnsByNameAndAlias)
{
    insertRows(1);
    fb::Statement sel(*tr, "SELECT ID, NAME AS TITLE, QTY * 2 AS DOUBLE_QTY FROM T");
    // An aliased column is found only by its alias, not by its original name.
    ASSERT_EQ(sel.columnCount(), 3);
    EXPECT_EQ(sel.columnName(1), "TITLE");
    EXPECT_EQ(sel.columnIndex("double_qty"), 2);
    EXPECT_EQ(sel.columnIndex("NAME"), -1);
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.text("Title"), "row 1");
    EXPECT_EQ(sel.int64("DOUBLE_QTY"), 20);
}

TEST_P(Statements, ManyColumnsAndRepeatedNames)
{
    // Enough columns to make the name index grow; a repeated name finds its first column.
    std::string sql = "SELECT 0 AS ID";
    // Columns c1 to c60 hold 3, 6 and so on up to 180. With the two ID columns the row has 62
    // columns.
    for (int i = 1; i <= 60; ++i)
        sql += ", " + std::to_string(i * 3) + " AS c" + std::to_string(i);
    sql += ", -1 AS ID FROM RDB$DATABASE";
    fb::Statement sel(*tr, sql);
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    ASSERT_EQ(sel.columnCount(), 62);
    for (int i = 1; i <= 60; ++i) {
        EXPECT_EQ(sel.columnIndex("C" + std::to_string(i)), i);
        EXPECT_EQ(sel.int32("c" + std::to_string(i)), i * 3);
    }
    // The first and last columns are both named ID. The lookup returns index 0, so the last one
    // can be reached only by position.
    EXPECT_EQ(sel.columnIndex("id"), 0);
    EXPECT_EQ(sel.int32(61), -1);
    EXPECT_EQ(sel.columnIndex("C61"), -1);
}

TEST_P(Statements, WrongUseRaisesErrors)
{
    insertRows(1);
    fb::Statement sel(*tr, "SELECT ID FROM T WHERE ID = :ID");
    expectUsageError([&] { sel.setInt("NOPE", 1); }, "NOPE");
    // The statement has a single parameter, so both 1 and -1 are out of range.
    expectUsageError([&] { sel.setValue(1, fb::Value{std::int64_t{1}}); }, "out of range");
    expectUsageError([&] { sel.setValue(-1, fb::Value{}); }, "out of range");
    // A fetch before any execute is a usage error, not a false result.
    expectUsageError([&] { sel.fetch(); }, "before execute");
    sel.setInt("ID", 1);
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    expectUsageError([&] { sel.text(1); }, "out of range");
    expectUsageError([&] { sel.text(-1); }, "out of range");
    expectUsageError([&] { sel.int32("MISSING"); }, "MISSING");
    expectUsageError([&] { sel.columnName(5); }, "out of range");
    // After the single row, fetch returns false and no row is current.
    EXPECT_FALSE(sel.fetch());
    expectUsageError([&] { sel.int32(0); }, "no current row");
}

TEST_P(Statements, DdlThroughAStatementKeepsItsVariables)
{
    // The :X in the body is a procedure variable and must reach the server unchanged for the
    // CREATE to succeed.
    fb::Statement create(*tr, "CREATE PROCEDURE TWICE (X INTEGER) RETURNS (Y INTEGER) AS\n"
                              "BEGIN Y = :X * 2; SUSPEND; END");
    create.execute();
    // The commit makes the new procedure usable by the next statement.
    tr->commit();
    fb::Statement sel(*tr, "SELECT Y FROM TWICE(:X)");
    sel.setInt("X", 21);
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.int32(0), 42);
}

TEST_P(Statements, ExecuteBlockTakesHeaderParameters)
{
    // Only the header's :A is a parameter, while :A and :X in the body stay variables. So A = 4
    // gives X = 5 and R = 50.
    fb::Statement blk(*tr, "EXECUTE BLOCK (A INTEGER = :A) RETURNS (R INTEGER) AS\n"
                           "DECLARE X INTEGER; BEGIN X = :A + 1; R = :X * 10; SUSPEND; END");
    EXPECT_EQ(blk.paramNames(), std::vector<std::string>{"A"});
    blk.setInt("A", 4);
    blk.execute();
    ASSERT_TRUE(blk.fetch());
    EXPECT_EQ(blk.int32("R"), 50);
}

FBDB_ON_BOTH_ENGINES(Statements);

} // namespace
