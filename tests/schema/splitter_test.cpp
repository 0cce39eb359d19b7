// Splitting script text into statements: terminators, comments, literals,
// client commands, INPUT includes and line indices.
#include "fbdb/sql_script.h"

#include <gtest/gtest.h>

#include <map>

using fb::ScriptStatement;
using Kind = ScriptStatement::Kind;

namespace {

// One expected statement: its kind, its text without the terminator, and the zero-based line where
// it starts.
struct Expected
{
    Kind kind;
    std::string text;
    int line;
};

struct SplitCase
{
    const char *name;
    std::string script;
    std::vector<Expected> statements;
};

void expectStatements(const std::vector<ScriptStatement> &got, const std::vector<Expected> &want)
{
    // The sizes are asserted first, so the loop never indexes past the end of got.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("statement " + std::to_string(i));
        EXPECT_EQ(static_cast<int>(got[i].kind), static_cast<int>(want[i].kind));
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].line, want[i].line);
    }
}

} // namespace

// A statement's line is that of its first text, after skipped blanks and comments. In "plain
// statements" the select follows an empty line, so it reports 3. The terminator and surrounding
// whitespace are stripped from the text.
TEST(ScriptSplitter, SplitsStatementsWithTheirStartingLines)
{
    const std::vector<SplitCase> cases = {
        {"plain statements",
         "create table t (a integer);\ninsert into t values (1);\n\n  select * from t;\n",
         {{Kind::Sql, "create table t (a integer)", 0},
          {Kind::Sql, "insert into t values (1)", 1},
          {Kind::Sql, "select * from t", 3}}},
        {"statement over several lines",
         "select a,\n  b\nfrom t;",
         {{Kind::Sql, "select a,\n  b\nfrom t", 0}}},
        {"SET TERM around a procedure body",
         "set term ^ ;\n"
         "create procedure p returns (v integer) as\n"
         "begin\n"
         "  v = 1;\n"
         "  suspend;\n"
         "end^\n"
         "SET TERM ; ^\n"
         "commit;\n",
         {{Kind::Sql, "create procedure p returns (v integer) as\nbegin\n  v = 1;\n  suspend;\nend",
           1},
          {Kind::Commit, "commit", 7}}},
        {"terminator of several characters",
         "SET TERM !! ;\nselect 1 from rdb$database!!select 2 from rdb$database !!\nSET TERM ;!!",
         {{Kind::Sql, "select 1 from rdb$database", 1},
          {Kind::Sql, "select 2 from rdb$database", 1}}},
        {"comments before a statement are dropped, inside it kept",
         "-- heading; not a statement\n"
         "/* a block; comment\n   over two lines */\n"
         "select 1 /* inner; */ from rdb$database -- tail;\n"
         ";",
         {{Kind::Sql, "select 1 /* inner; */ from rdb$database -- tail;", 3}}},
        {"terminator inside string literals",
         "insert into t values ('a;b', 'it''s; fine');\nselect 1 from t;",
         {{Kind::Sql, "insert into t values ('a;b', 'it''s; fine')", 0},
          {Kind::Sql, "select 1 from t", 1}}},
        {"terminator and comment marks inside quoted identifiers",
         "create table \"A;B\" (\"--x\" integer);\nselect 1 from \"A;B\";",
         {{Kind::Sql, "create table \"A;B\" (\"--x\" integer)", 0},
          {Kind::Sql, "select 1 from \"A;B\"", 1}}},
        {"alternative quoting",
         "select q'{a;'b}' from rdb$database;\nselect Q'!x;y!' from rdb$database;",
         {{Kind::Sql, "select q'{a;'b}' from rdb$database", 0},
          {Kind::Sql, "select Q'!x;y!' from rdb$database", 1}}},
        {"literal over several lines moves the line count on",
         "insert into t values ('one\ntwo\nthree');\nselect 1 from t;",
         {{Kind::Sql, "insert into t values ('one\ntwo\nthree')", 0},
          {Kind::Sql, "select 1 from t", 3}}},
        {"client commands",
         "SET SQL DIALECT 3;\nset names WIN1251;\nCOMMIT WORK;\nrollback;\nRollback Work;\ncommit;",
         {{Kind::SetDialect, "SET SQL DIALECT 3", 0},
          {Kind::SetNames, "WIN1251", 1},
          {Kind::Commit, "COMMIT WORK", 2},
          {Kind::Rollback, "rollback", 3},
          {Kind::Rollback, "Rollback Work", 4},
          {Kind::Commit, "commit", 5}}},
        {"empty statements are skipped",
         ";;\n ; select 1 from rdb$database;;",
         {{Kind::Sql, "select 1 from rdb$database", 1}}},
        {"text after the last terminator is a statement",
         "select 1 from rdb$database;\nselect 2 from rdb$database\n",
         {{Kind::Sql, "select 1 from rdb$database", 0},
          {Kind::Sql, "select 2 from rdb$database", 1}}},
        {"only comments and blanks", "-- nothing here\n/* nor here */\n\n", {}},
        {"CR LF line ends",
         "select 1 from rdb$database;\r\n\r\nselect 2\r\nfrom rdb$database;\r\n",
         {{Kind::Sql, "select 1 from rdb$database", 0},
          {Kind::Sql, "select 2\r\nfrom rdb$database", 2}}},
        {"identifier ending in q is no alternative quote",
         "select seq'x;' from t;",
         {{Kind::Sql, "select seq'x;' from t", 0}}},
    };
    // The last case shows that the q ending the identifier seq does not open an alternative quote;
    // 'x;' is read as an ordinary literal, so its semicolon does not split.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectStatements(fb::splitScript(c.script), c.statements);
    }
}

TEST(ScriptSplitter, SetDialectCarriesTheNumber)
{
    // A SET SQL DIALECT statement carries its parsed number in dialect as well as its kind.
    const auto st = fb::splitScript("set sql dialect 1;");
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].dialect, 1);
}

TEST(ScriptSplitter, RefusesMalformedScriptsWithTheLineOfTheFault)
{
    struct Case
    {
        const char *name;
        std::string script;
        int line;
    };
    const std::vector<Case> cases = {
        {"unterminated string", "select 1 from t;\n\ninsert into t values ('abc);\n", 2},
        {"unterminated quoted identifier", "select 1 from \"T;\n", 0},
        {"unterminated comment", "select 1 from t;\n/* open\n comment;", 1},
        {"unterminated alternative quote", "select q'{abc from t;", 0},
        {"SET TERM without a terminator", "select 1 from t;\nSET TERM ;", 1},
        {"SET TERM with a quote", "SET TERM ' ;", 0},
        {"SET TERM with two words", "SET TERM a b;", 0},
        {"unknown dialect", "\nSET SQL DIALECT 4;", 1},
        {"SET NAMES without a name", "SET NAMES;", 0},
        {"INPUT without a file", "INPUT ;", 0},
        {"INPUT with an unclosed quote", "INPUT 'a.sql;", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            fb::splitScript(c.script);
            ADD_FAILURE() << "no error";
        } catch (const fb::ScriptError &e) {
            // isParseError tells these splitting faults apart from execution failures, for which
            // the runner tests expect false.
            EXPECT_TRUE(e.isParseError());
            EXPECT_EQ(e.statement().line, c.line);
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
}

namespace {

// Scripts by name; records every request.
struct FakeFiles
{
    // Scripts the resolver can return, keyed by the exact name written after INPUT.
    std::map<std::string, std::string> files;
    // Every call is recorded, refused ones included, so the tests can check which source asked for
    // which name.
    std::vector<std::pair<std::string, std::string>> requests; // (name, fromSource)

    fb::IncludeResolver resolver()
    {
        // Captures this, so the FakeFiles object must outlive the resolver. A missing name returns
        // nullopt, which is a refusal. A found script gets the source name "dir/" + name, and the
        // splitter passes that name as from for any INPUT nested inside it.
        return [this](const std::string &name,
                      const std::string &from) -> std::optional<fb::ScriptSource> {
            requests.emplace_back(name, from);
            auto it = files.find(name);
            if (it == files.end())
                return std::nullopt;
            return fb::ScriptSource{"dir/" + name, it->second};
        };
    }
};

} // namespace

TEST(ScriptSplitter, InputIncludesTheResolvedScriptInPlace)
{
    FakeFiles f;
    f.files["a.sql"] = "create table a (x integer);\n\nINPUT \"b.sql\";\ninsert into a values (1)^";
    f.files["b.sql"] = "\nSET TERM ^ ;\ncreate procedure p as begin exit; end^";
    const auto st = fb::splitScript("select 1 from rdb$database;\nINPUT 'a.sql';\ncommit^",
                                    f.resolver(), "main.sql");

    ASSERT_EQ(st.size(), 7u);
    const std::vector<std::tuple<Kind, std::string, int, std::string>> want = {
        {Kind::Sql, "select 1 from rdb$database", 0, "main.sql"},
        {Kind::Input, "a.sql", 1, "main.sql"},
        {Kind::Sql, "create table a (x integer)", 0, "dir/a.sql"},
        {Kind::Input, "b.sql", 2, "dir/a.sql"},
        {Kind::Sql, "create procedure p as begin exit; end", 2, "dir/b.sql"},
        // The terminator set inside b.sql stays in force, as in the command-line tool.
        {Kind::Sql, "insert into a values (1)", 3, "dir/a.sql"},
        {Kind::Commit, "commit", 2, "main.sql"},
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(st[i].kind), static_cast<int>(std::get<0>(want[i])));
        EXPECT_EQ(st[i].text, std::get<1>(want[i]));
        EXPECT_EQ(st[i].line, std::get<2>(want[i]));
        EXPECT_EQ(st[i].source, std::get<3>(want[i]));
    }
    // Each include is resolved relative to the script that names it.
    ASSERT_EQ(f.requests.size(), 2u);
    // The second request comes from "dir/a.sql", the name the resolver gave, not from the name
    // written after INPUT.
    EXPECT_EQ(f.requests[0], std::make_pair(std::string("a.sql"), std::string("main.sql")));
    EXPECT_EQ(f.requests[1], std::make_pair(std::string("b.sql"), std::string("dir/a.sql")));
}

TEST(ScriptSplitter, InputNameForms)
{
    // Single or double quotes are removed, a bare name runs up to the terminator, a doubled single
    // quote becomes one, and spaces inside quotes are kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"INPUT 'x y.sql';", "x y.sql"},
        {"input \"q.sql\";", "q.sql"},
        {"INPUT plain.sql;", "plain.sql"},
        {"INPUT 'it''s.sql';", "it's.sql"},
    };
    for (const auto &[script, name] : cases) {
        SCOPED_TRACE(script);
        FakeFiles f;
        f.files[name] = "select 1 from rdb$database;";
        const auto st = fb::splitScript(script, f.resolver());
        // The Input statement, then the one included select.
        ASSERT_EQ(st.size(), 2u);
        EXPECT_EQ(st[0].text, name);
        EXPECT_EQ(st[1].text, "select 1 from rdb$database");
    }
}

TEST(ScriptSplitter, InputIsRefusedWithoutResolverOrFileOrWhenNestedEndlessly)
{
    FakeFiles f;
    f.files["self.sql"] = "select 1 from rdb$database;\nINPUT self.sql;";
    struct Case
    {
        const char *name;
        std::string script;
        // An empty resolver means no includes are allowed at all, so any INPUT is a parse error.
        fb::IncludeResolver resolver;
    };
    const std::vector<Case> cases = {
        {"no resolver", "select 1 from t;\nINPUT 'a.sql';", {}},
        {"resolver refuses", "select 1 from t;\nINPUT 'missing.sql';", f.resolver()},
        {"endless nesting", "select 1 from t;\nINPUT self.sql;", f.resolver()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            fb::splitScript(c.script, c.resolver, "main.sql");
            ADD_FAILURE() << "no error";
        } catch (const fb::ScriptError &e) {
            EXPECT_TRUE(e.isParseError());
            EXPECT_EQ(e.statement().line, 1);
        }
    }
}

TEST(ScriptSplitter, RecognisesDdlStatements)
{
    // The leading keywords decide, in any letter case: "created_things" after select does not
    // count, SET GENERATOR and SET STATISTICS are DDL while SET TRANSACTION is not, and an empty
    // text is not DDL.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"CREATE TABLE t (a integer)", true},
        {"create or alter procedure p as begin end", true},
        {"alter table t add b integer", true},
        {"DROP INDEX i", true},
        {"recreate view v as select 1 from rdb$database", true},
        {"declare external function f", true},
        {"comment on table t is 'x'", true},
        {"grant select on t to public", true},
        {"revoke all on t from public", true},
        {"set generator g to 5", true},
        {"SET STATISTICS INDEX i", true},
        {"insert into t values (1)", false},
        {"update t set a = 1", false},
        {"execute block as begin end", false},
        {"select * from created_things", false},
        {"set transaction", false},
        {"", false},
    };
    for (const auto &[sql, ddl] : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(fb::isDdlStatement(sql), ddl);
    }
}
