// Named parameters are found only where SQL can hold a parameter.

#include "fbdb/fbdb.h"
#include "fbdb/sql_params.h"

#include "tests/support/case_name.h"
#include <gtest/gtest.h>

namespace {

// One parse: the input SQL, the expected text with each real parameter turned into ?, and the
// names in order of appearance, repeats included.
struct ParseCase
{
    const char *sql;
    const char *expectedSql;
    std::vector<std::string> names;
};

class ParseNamedParams : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseNamedParams, ReplacesOnlyRealParameters)
{
    const ParseCase &c = GetParam();
    const fb::ParsedSql p = fb::parseNamedParams(c.sql);
    EXPECT_EQ(p.sql, c.expectedSql);
    EXPECT_EQ(p.names, c.names);
}

// The cases cover literals with doubled quotes, quoted identifiers, line and block comments,
// q-literals with any delimiter, non-ASCII names that are left alone, array slices and an
// unterminated string. Procedure and trigger bodies keep their :variables, while EXECUTE BLOCK
// replaces only the parameters in its header.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNamedParams,
    ::testing::Values(
        ParseCase{"SELECT * FROM T WHERE ID = :ID", "SELECT * FROM T WHERE ID = ?", {"ID"}},
        ParseCase{"UPDATE T SET A=:a,B=:B_2 WHERE ID=:a",
                  "UPDATE T SET A=?,B=? WHERE ID=?",
                  {"a", "B_2", "a"}},
        ParseCase{"SELECT ':X', 'it''s :Y' FROM T WHERE A=:Z",
                  "SELECT ':X', 'it''s :Y' FROM T WHERE A=?",
                  {"Z"}},
        ParseCase{"SELECT \"COL:A\" FROM T WHERE A=:P", "SELECT \"COL:A\" FROM T WHERE A=?", {"P"}},
        ParseCase{
            "SELECT 1 -- :NOT\nFROM T WHERE A=:P", "SELECT 1 -- :NOT\nFROM T WHERE A=?", {"P"}},
        ParseCase{"SELECT /* :NOT\n :ALSO */ 1 FROM T WHERE A=:P",
                  "SELECT /* :NOT\n :ALSO */ 1 FROM T WHERE A=?",
                  {"P"}},
        ParseCase{"SELECT q'{:NOT}' FROM T WHERE A=:P", "SELECT q'{:NOT}' FROM T WHERE A=?", {"P"}},
        ParseCase{"SELECT Q'!a:b!' FROM T", "SELECT Q'!a:b!' FROM T", {}},
        ParseCase{"SELECT A FROM T WHERE B = 'Привет :NOT' AND C = :Имя_нет",
                  "SELECT A FROM T WHERE B = 'Привет :NOT' AND C = :Имя_нет",
                  {}},
        ParseCase{"SELECT ARR[1:2] FROM T", "SELECT ARR[1:2] FROM T", {}},
        ParseCase{"SELECT 'unterminated :X", "SELECT 'unterminated :X", {}},
        ParseCase{"INSERT INTO T (A) VALUES (:A) RETURNING ID",
                  "INSERT INTO T (A) VALUES (?) RETURNING ID",
                  {"A"}},
        ParseCase{"CREATE PROCEDURE P RETURNS (X INT) AS BEGIN SELECT 1 FROM RDB$DATABASE INTO :X; "
                  "SUSPEND; END",
                  "CREATE PROCEDURE P RETURNS (X INT) AS BEGIN SELECT 1 FROM RDB$DATABASE INTO :X; "
                  "SUSPEND; END",
                  {}},
        ParseCase{"  create or alter trigger TR for T before insert as begin new.A = :x; end",
                  "  create or alter trigger TR for T before insert as begin new.A = :x; end",
                  {}},
        ParseCase{"EXECUTE BLOCK (A INT = :A) RETURNS (R INT) AS BEGIN R = :A; SUSPEND; END",
                  "EXECUTE BLOCK (A INT = ?) RETURNS (R INT) AS BEGIN R = :A; SUSPEND; END",
                  {"A"}},
        ParseCase{"EXECUTE PROCEDURE P(:A, :B)", "EXECUTE PROCEDURE P(?, ?)", {"A", "B"}}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.sql); });

// A bare ? is refused with a usage error that has SQL code 0, and its text points to the :NAME
// form.
TEST(ParseNamedParamsErrors, BarePlaceholderIsRefused)
{
    try {
        fb::parseNamedParams("SELECT * FROM T WHERE A = ?");
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.sqlCode(), 0);
        EXPECT_NE(std::string(e.what()).find(":NAME"), std::string::npos) << e.what();
    }
}

// A ? inside a string literal is plain text and does not raise that error.
TEST(ParseNamedParamsErrors, QuestionMarkInLiteralIsText)
{
    const auto p = fb::parseNamedParams("SELECT '?' FROM T WHERE A = :A");
    EXPECT_EQ(p.sql, "SELECT '?' FROM T WHERE A = ?");
    EXPECT_EQ(p.names, std::vector<std::string>{"A"});
}

} // namespace
