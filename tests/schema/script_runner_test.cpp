// Running split scripts against a throw-away database: the automatic commit
// after DDL, failures with their statement and line, skipping failures on
// request, COMMIT and ROLLBACK inside a script, and the dialect check.
#include "fbdb/sql_script.h"
#include "tests/schema/schema_fixture.h"

#include <gtest/gtest.h>

using namespace schematest;

namespace {

// Each test gets a fresh database file in its own temporary folder and one long-lived transaction
// that the scripts run in, so a test can commit it or query it afterwards.
class ScriptRunner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.create(localParams(dir / "run.fdb"));
        tr = std::make_unique<fb::Transaction>(db);
    }
    void TearDown() override
    {
        // The transaction is released first, so none is still open on the connection when it is
        // detached.
        tr.reset();
        db.detach();
    }

    fb::ScriptRunResult run(const std::string &script, const fb::ScriptRunOptions &options = {})
    {
        // Scripts are split with no include resolver and under the source name "test.sql", which
        // the failure tests then find in the error's statement.
        return fb::runScript(*tr, fb::splitScript(script, {}, "test.sql"), options);
    }

    // What another transaction sees: only committed work.
    std::vector<std::string> committedRows(const std::string &sql)
    {
        // A separate transaction sees only committed data, which lets the tests tell DDL committed
        // by the runner from rows still pending in tr.
        fb::Transaction other(db);
        return column(other, sql);
    }

    TempFolder dir;
    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
};

} // namespace

TEST_F(ScriptRunner, LaterStatementsSeeObjectsCreatedEarlierInTheScript)
{
    // Four statements run: the table, the trigger and two inserts; the SET TERM lines are splitter
    // commands and are not counted. The values 1 and 2 come back as 10 and 20, which shows that
    // the trigger created in the same run already fires.
    const auto r = run("create table t (a integer);\n"
                       "set term ^ ;\n"
                       "create trigger t_bi for t before insert as begin new.a = new.a * 10; end^\n"
                       "set term ; ^\n"
                       "insert into t values (1);\n"
                       "insert into t values (2);\n");
    EXPECT_EQ(r.executed, 4u);
    EXPECT_EQ(r.ignored, 0u);
    EXPECT_EQ(column(*tr, "select a from t order by a"), (std::vector<std::string>{"10", "20"}));
    // DDL is committed as it runs; the inserts are left to the caller.
    EXPECT_TRUE(committedRows("select a from t").empty());
    tr->commit();
    EXPECT_EQ(committedRows("select a from t order by a"), (std::vector<std::string>{"10", "20"}));
}

TEST_F(ScriptRunner, WithoutAutomaticCommitNewObjectsAreNotYetUsable)
{
    fb::ScriptRunOptions o;
    o.autoCommitDdl = false;
    try {
        run("create table t (a integer);\ninsert into t values (1);", o);
        FAIL() << "no error";
    } catch (const fb::ScriptError &e) {
        EXPECT_FALSE(e.isParseError());
        EXPECT_EQ(e.statement().text, "insert into t values (1)");
        EXPECT_EQ(e.statement().line, 1);
    }
}

TEST_F(ScriptRunner, StopsAtTheFailingStatementAndNamesIt)
{
    std::vector<std::pair<std::size_t, std::string>> seen;
    fb::ScriptRunOptions o;
    // Progress is reported before each statement runs, with the total of 4 even though the fourth
    // never runs.
    o.progress = [&](const fb::ScriptStatement &st, std::size_t index, std::size_t count) {
        EXPECT_EQ(count, 4u);
        seen.emplace_back(index, st.text);
    };
    try {
        run("create table t (a integer);\n"
            "insert into t values (1);\n"
            "\n"
            "insert into missing_table values (2);\n"
            "insert into t values (3);\n",
            o);
        FAIL() << "no error";
    } catch (const fb::ScriptError &e) {
        EXPECT_FALSE(e.isParseError());
        EXPECT_EQ(e.statement().text, "insert into missing_table values (2)");
        // Lines are zero-based and the blank line counts, so the failing insert, on the fourth
        // script line, reports 3.
        EXPECT_EQ(e.statement().line, 3);
        EXPECT_EQ(e.statement().source, "test.sql");
        EXPECT_NE(e.sqlCode(), 0);
        EXPECT_NE(std::string(e.what()).find("MISSING_TABLE"), std::string::npos) << e.what();
    }
    // Nothing after the failure ran; what ran before it stays in the transaction.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back().first, 2u);
    // The runner does not roll back on failure: the row inserted before the error is still visible
    // in tr.
    EXPECT_EQ(column(*tr, "select a from t"), std::vector<std::string>{"1"});
}

TEST_F(ScriptRunner, SkipsFailuresTheCallerIgnores)
{
    std::vector<std::string> failed;
    fb::ScriptRunOptions o;
    // Returning true makes the runner count the failure as ignored and go on with the next
    // statement.
    o.ignoreError = [&](const fb::Error &e, const fb::ScriptStatement &st) {
        EXPECT_FALSE(std::string(e.what()).empty());
        failed.push_back(st.text);
        return true;
    };
    const auto r = run("create table t (a integer);\n"
                       "insert into nowhere values (1);\n"
                       "insert into t values (2);\n",
                       o);
    // Of three statements one is ignored, so only the two that succeeded count as executed.
    EXPECT_EQ(r.executed, 2u);
    EXPECT_EQ(r.ignored, 1u);
    EXPECT_EQ(failed, std::vector<std::string>{"insert into nowhere values (1)"});
    EXPECT_EQ(column(*tr, "select a from t"), std::vector<std::string>{"2"});
}

TEST_F(ScriptRunner, DdlRefusedAtCommitIsThatStatementsFailure)
{
    // A unique index over duplicate values is refused only when committed.
    run("create table t (a integer);\ninsert into t values (1);\ninsert into t values "
        "(1);\ncommit;");
    std::vector<std::string> failed;
    fb::ScriptRunOptions o;
    o.ignoreError = [&](const fb::Error &, const fb::ScriptStatement &st) {
        failed.push_back(st.text);
        return true;
    };
    const auto r = run("create unique index t_a on t (a);\ncreate table u (b integer);\n"
                       "insert into u values (5);",
                       o);
    // The refusal comes at the automatic commit after the index statement, yet it is reported as
    // that statement's failure and skipped like any other. The two later statements still run.
    EXPECT_EQ(failed, std::vector<std::string>{"create unique index t_a on t (a)"});
    EXPECT_EQ(r.executed, 2u);
    tr->commit();
    EXPECT_EQ(committedRows("select b from u"), std::vector<std::string>{"5"});
    // A count of 0 shows that the refused index left no trace in the catalogue.
    EXPECT_EQ(committedRows("select count(*) from rdb$indices where rdb$index_name = 'T_A'"),
              std::vector<std::string>{"0"});
}

TEST_F(ScriptRunner, CommitAndRollbackInTheScriptEndTheTransaction)
{
    // Trace: 1 is rolled back, 2 is committed by "commit work", and 3 is left pending in tr.
    // Another transaction therefore sees only 2, while tr sees 2 and 3.
    run("create table t (a integer);\n"
        "insert into t values (1);\n"
        "rollback;\n"
        "insert into t values (2);\n"
        "commit work;\n"
        "insert into t values (3);\n");
    EXPECT_EQ(committedRows("select a from t"), std::vector<std::string>{"2"});
    EXPECT_EQ(column(*tr, "select a from t order by a"), (std::vector<std::string>{"2", "3"}));
}

TEST_F(ScriptRunner, DialectOfTheScriptMustMatchTheConnection)
{
    // A matching dialect followed by SET NAMES runs without error.
    EXPECT_NO_THROW(run("SET SQL DIALECT 3;\nset names WIN1251;"));
    try {
        run("create table t (a integer);\nSET SQL DIALECT 1;\ncreate table u (b integer);");
        FAIL() << "no error";
    } catch (const fb::ScriptError &e) {
        EXPECT_EQ(e.statement().line, 1);
    }
    EXPECT_EQ(committedRows("select count(*) from rdb$relations where rdb$relation_name = 'U'"),
              std::vector<std::string>{"0"});
}

TEST_F(ScriptRunner, CyrillicTextReachesTheDatabaseIntact)
{
    // The terminator inside the quoted literal does not split the statement. An octet length of 11
    // for these 11 characters means one byte each, so the text is not stored as UTF-8, which would
    // give 19 octets.
    run("create table t (s varchar(20));\ninsert into t values ('Пред ВК; ёЁ');");
    EXPECT_EQ(scalar(*tr, "select s from t"), "Пред ВК; ёЁ");
    EXPECT_EQ(scalar(*tr, "select octet_length(s) from t"), "11");
}

TEST_F(ScriptRunner, QueriesRunForTheirEffect)
{
    // A selectable procedure that writes: a script may call it with SELECT.
    const auto r = run("create table log (a integer);\n"
                       "set term ^ ;\n"
                       "create procedure p returns (n integer) as begin\n"
                       "  insert into log values (7); n = 1; suspend; end^\n"
                       "set term ; ^\n"
                       "select * from p;\n"
                       "with x as (select 1 a from rdb$database) select a from x;\n");
    EXPECT_EQ(r.executed, 4u);
    EXPECT_EQ(column(*tr, "select a from log"), (std::vector<std::string>{"7"}));
}
