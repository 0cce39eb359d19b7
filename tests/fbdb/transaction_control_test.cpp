// Statements that end or start a transaction behind the Transaction object:
// the splitter recognises COMMIT and ROLLBACK however they are dressed and
// refuses the other forms, the layer refuses them before they run, and the
// transaction stays usable (no handle freed by the server is touched again).
// Also the limits on INPUT includes.

#include "fbdb/sql_script.h"
#include "fbdb_fixture.h"

#include <gmock/gmock.h>

#include <map>
#include <optional>

namespace {

using fbtest::DbTest;
using Kind = fb::ScriptStatement::Kind;
using ::testing::HasSubstr;

struct DressedCase
{
    const char *name;
    std::string script;
    std::optional<Kind> kind; // the kind of the script's last statement; none: refused
};

std::string caseName(const ::testing::TestParamInfo<DressedCase> &info)
{
    return info.param.name;
}

class DressedTransactionControl : public ::testing::TestWithParam<DressedCase>
{
};

TEST_P(DressedTransactionControl, IsRecognisedOrRefused)
{
    const DressedCase &c = GetParam();
    if (!c.kind) {
        try {
            fb::splitScript(c.script);
            FAIL() << "not refused";
        } catch (const fb::ScriptError &e) {
            EXPECT_TRUE(e.isParseError());
            EXPECT_THAT(e.what(), HasSubstr("Команда управления транзакцией"));
        }
        return;
    }
    const auto statements = fb::splitScript(c.script);
    ASSERT_FALSE(statements.empty());
    EXPECT_EQ(static_cast<int>(statements.back().kind), static_cast<int>(*c.kind));
}

INSTANTIATE_TEST_SUITE_P(
    , DressedTransactionControl,
    ::testing::Values(
        DressedCase{"CommitWithBlockComment", "COMMIT /* done */;", Kind::Commit},
        DressedCase{"RollbackWithLineCommentAndTerminatorBelow", "ROLLBACK -- x\n;", Kind::Rollback},
        DressedCase{"CommitWorkOverTwoLines", "commit\n  work\n;", Kind::Commit},
        DressedCase{"CommentBetweenWords", "COMMIT/*a*/WORK;", Kind::Commit},
        // SET TERM never set back: the script's closing "COMMIT;" arrives with its ";".
        DressedCase{"CommitUnderUnfinishedSetTerm",
                    "SET TERM ^ ;\nCREATE TABLE T (A INTEGER)^\nCOMMIT;\n", Kind::Commit},
        DressedCase{"RollbackToSavepointIsPlainSql", "ROLLBACK WORK TO SAVEPOINT S1;", Kind::Sql},
        DressedCase{"CommitRetain", "COMMIT RETAIN;", std::nullopt},
        DressedCase{"CommitRetaining", "commit retaining;", std::nullopt},
        DressedCase{"RollbackWorkRetainWithComment", "ROLLBACK /* x */ WORK RETAIN;",
                    std::nullopt},
        DressedCase{"SetTransaction", "SET TRANSACTION READ ONLY;", std::nullopt},
        DressedCase{"CommitFollowedByMoreUnderSetTerm",
                    "SET TERM ^ ;\nCOMMIT;\nSELECT 1 FROM RDB$DATABASE;\n", std::nullopt}),
    caseName);

// --- on a database --------------------------------------------------------------------

class TransactionControl : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        ddl("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)");
    }

    void insert(int id) { fb::executeImmediate(*tr, "INSERT INTO T (ID) VALUES (" + std::to_string(id) + ")"); }

    // Committed rows of T, as a fresh transaction sees them.
    std::int64_t committedRows()
    {
        fb::Transaction t(db);
        fb::Statement cnt(t, "SELECT COUNT(*) FROM T");
        cnt.execute();
        cnt.fetch();
        return cnt.int64(0);
    }
};

TEST_P(TransactionControl, RefusedBeforeItRunsAndTheTransactionStaysUsable)
{
    for (const char *sql : {"COMMIT /* done */", "ROLLBACK -- x\n", "commit work retain",
                            "\n/* a */ COMMIT\n;", "SET TRANSACTION"}) {
        SCOPED_TRACE(sql);
        insert(1);
        try {
            fb::executeImmediate(*tr, sql);
            FAIL() << "not refused";
        } catch (const fb::Error &e) {
            EXPECT_THAT(e.what(), HasSubstr("Команда управления транзакцией"));
        }
        ASSERT_TRUE(tr->isActive());
        tr->rollback();
        EXPECT_EQ(committedRows(), 0);
    }
    // Prepared, it is refused as well.
    for (const char *sql : {"COMMIT", "ROLLBACK", "SET TRANSACTION"}) {
        SCOPED_TRACE(sql);
        insert(2);
        EXPECT_THROW(fb::Statement(*tr, sql), fb::Error);
        ASSERT_TRUE(tr->isActive());
        tr->rollback();
        EXPECT_EQ(committedRows(), 0);
    }
}

TEST_P(TransactionControl, SavepointsStayAllowed)
{
    insert(1);
    fb::executeImmediate(*tr, "SAVEPOINT S1");
    insert(2);
    fb::executeImmediate(*tr, "ROLLBACK /* part */ TO SAVEPOINT S1");
    tr->commit();
    EXPECT_EQ(committedRows(), 1);
}

TEST_P(TransactionControl, ScriptCommitInCommentsEndsTheTransactionThroughTheRunner)
{
    // The runner commits what came before and starts again; what follows is
    // still the caller's to roll back.
    const auto statements = fb::splitScript("INSERT INTO T (ID) VALUES (1);\n"
                                            "COMMIT /* done */;\n"
                                            "INSERT INTO T (ID) VALUES (2);\n"
                                            "ROLLBACK -- undo 2\n;\n"
                                            "INSERT INTO T (ID) VALUES (3);\n");
    fb::runScript(*tr, statements);
    ASSERT_TRUE(tr->isActive());
    tr->rollback();
    EXPECT_EQ(committedRows(), 1);
}

FBDB_ON_BOTH_ENGINES(TransactionControl);

// --- INPUT limits ---------------------------------------------------------------------------

TEST(ScriptIncludes, FanOutIsCutOffByTheNumberOfIncludes)
{
    // Level n includes level n + 1 ten times, down to level 15: within the
    // depth limit, but 10^15 includes without a limit on their number.
    auto level = [](int n) {
        if (n == 15)
            return std::string("SELECT 1 FROM RDB$DATABASE;\n");
        std::string text;
        for (int i = 0; i < 10; ++i)
            text += "INPUT level" + std::to_string(n + 1) + ".sql;\n";
        return text;
    };
    const fb::IncludeResolver resolver = [&](const std::string &name, const std::string &) {
        const int n = std::stoi(name.substr(5));
        return std::optional<fb::ScriptSource>(fb::ScriptSource{name, level(n)});
    };
    try {
        fb::splitScript(level(0), resolver, "level0.sql");
        FAIL() << "not refused";
    } catch (const fb::ScriptError &e) {
        EXPECT_TRUE(e.isParseError());
        EXPECT_THAT(e.what(), HasSubstr("Слишком много команд INPUT"));
    }
}

TEST(ScriptIncludes, IncludedTextIsLimited)
{
    // Forty includes of a 1 MB file, each small enough on its own.
    const std::string big(1 << 20, ' ');
    std::string main;
    for (int i = 0; i < 40; ++i)
        main += "INPUT big.sql;\n";
    const fb::IncludeResolver resolver = [&](const std::string &name, const std::string &) {
        return std::optional<fb::ScriptSource>(fb::ScriptSource{name, big});
    };
    try {
        fb::splitScript(main, resolver, "main.sql");
        FAIL() << "not refused";
    } catch (const fb::ScriptError &e) {
        EXPECT_THAT(e.what(), HasSubstr("Слишком большой объем скриптов"));
    }
    // Within the limits the same includes are taken.
    std::string few;
    for (int i = 0; i < 3; ++i)
        few += "INPUT big.sql;\n";
    EXPECT_EQ(fb::splitScript(few, resolver, "main.sql").size(), 3u);
}

TEST(ScriptIncludes, ResolverFailureBecomesAParseErrorWithItsReason)
{
    const fb::IncludeResolver resolver = [](const std::string &,
                                            const std::string &) -> std::optional<fb::ScriptSource> {
        throw std::runtime_error("Файл \"big.sql\" слишком велик (больше 16 МБ)");
    };
    try {
        fb::splitScript("SELECT 1 FROM RDB$DATABASE;\nINPUT big.sql;\n", resolver, "main.sql");
        FAIL() << "not refused";
    } catch (const fb::ScriptError &e) {
        EXPECT_TRUE(e.isParseError());
        EXPECT_THAT(e.what(), HasSubstr("слишком велик"));
        EXPECT_EQ(e.statement().line, 1);
    }
}

} // namespace
