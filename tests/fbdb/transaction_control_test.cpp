// The script splitter against crafted scripts: COMMIT and ROLLBACK however
// they are dressed, the other statements that would end or start a
// transaction behind the runner (refused), and the limits on INPUT includes.
// The layer's own refusal on a database is in transaction_test.cpp.

#include "fbdb/sql_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using Kind = fb::ScriptStatement::Kind;
using ::testing::HasSubstr;

struct DressedCase
{
    const char *name;
    std::string script;
    std::optional<Kind> kind; // the kind of the script's last statement; none: refused
};

void PrintTo(const DressedCase &c, std::ostream *os)
{
    *os << c.name;
}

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
        DressedCase{"RollbackWithLineCommentAndTerminatorBelow", "ROLLBACK -- x\n;",
                    Kind::Rollback},
        DressedCase{"CommitWorkOverTwoLines", "commit\n  work\n;", Kind::Commit},
        DressedCase{"CommentBetweenWords", "COMMIT/*a*/WORK;", Kind::Commit},
        // SET TERM never set back: the script's closing "COMMIT;" arrives with its ";".
        DressedCase{"CommitUnderUnfinishedSetTerm",
                    "SET TERM ^ ;\nCREATE TABLE T (A INTEGER)^\nCOMMIT;\n", Kind::Commit},
        DressedCase{"RollbackToSavepointIsPlainSql", "ROLLBACK WORK TO SAVEPOINT S1;", Kind::Sql},
        DressedCase{"CommitRetain", "COMMIT RETAIN;", std::nullopt},
        DressedCase{"CommitRetaining", "commit retaining;", std::nullopt},
        DressedCase{"RollbackWorkRetainWithComment", "ROLLBACK /* x */ WORK RETAIN;", std::nullopt},
        DressedCase{"SetTransaction", "SET TRANSACTION READ ONLY;", std::nullopt},
        DressedCase{"CommitFollowedByMoreUnderSetTerm",
                    "SET TERM ^ ;\nCOMMIT;\nSELECT 1 FROM RDB$DATABASE;\n", std::nullopt}),
    caseName);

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
    const fb::IncludeResolver resolver =
        [](const std::string &, const std::string &) -> std::optional<fb::ScriptSource> {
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
