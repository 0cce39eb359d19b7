// lanerix-cli --help, --version and every command's --help: the text goes to
// standard output with status 0, names the command's usage and its exit codes.
#include "tests/support/command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

#ifdef LX_CLI_PATH

// Runs the tool built at LX_CLI_PATH with the given arguments after its path, with a 20-second
// limit on each run.
lx::test::CommandResult cli(const std::vector<std::string> &args)
{
    std::vector<std::string> argv{LX_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    lx::test::CommandOptions options;
    options.timeLimit = std::chrono::seconds(20);
    return lx::test::runCommand(argv, options);
}

// The command words of the tool's own help line "Commands: a b c".
std::vector<std::string> listedCommands(const std::string &help)
{
    std::vector<std::string> words;
    const auto at = help.find("Commands:");
    if (at == std::string::npos)
        return words;
    // The slice starts after the 9 characters of "Commands:" and ends at that line's newline. If
    // there is no newline, find returns npos, the length becomes huge and substr takes the rest of
    // the text. For "Commands: a b\n" the words are a and b.
    std::istringstream line(help.substr(at + 9, help.find('\n', at) - at - 9));
    for (std::string w; line >> w;)
        words.push_back(w);
    return words;
}

TEST(CliHelp, ToolHelpListsTheCommands)
{
    const auto r = cli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // rfind(text, 0) == 0 is a prefix test, because it looks for a match only at position 0.
    EXPECT_EQ(r.out.rfind("usage: lanerix-cli [--home DIR] COMMAND [ARGS...]\n", 0), 0u);
    EXPECT_NE(r.out.find("Exit status"), std::string::npos);
    const auto commands = listedCommands(r.out);
    for (const char *known : {"initdb", "check", "upgrade", "home", "register", "check-version"})
        EXPECT_NE(std::find(commands.begin(), commands.end(), known), commands.end()) << known;
}

TEST(CliHelp, EveryCommandExplainsItselfAndItsExitCodes)
{
    // The list comes from the tool's own help, so a command added there is checked here as well.
    // An empty list fails before the loop.
    const auto commands = listedCommands(cli({"--help"}).out);
    ASSERT_FALSE(commands.empty());
    for (const std::string &c : commands) {
        for (const char *help : {"--help", "-h"}) {
            const auto r = cli({c, help});
            EXPECT_EQ(r.status, 0) << c << ' ' << help << ": " << r.err;
            EXPECT_EQ(r.out.rfind("usage: lanerix-cli", 0), 0u) << c << ' ' << help;
            EXPECT_NE(r.out.find("Exit status"), std::string::npos) << c << ' ' << help;
            EXPECT_EQ(r.err, "") << c << ' ' << help;
        }
    }
}

TEST(CliHelp, VersionAndWrongCommandLines)
{
    auto r = cli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("lanerix-cli ", 0), 0u);
    EXPECT_NE(r.out.find_first_of("0123456789"), std::string::npos);

    // No arguments, an unknown command, and --home without its folder are each usage errors:
    // status 2, nothing on standard output, and the usage line first on standard error.
    const std::vector<std::vector<std::string>> wrong = {{}, {"no-such-command"}, {"--home"}};
    for (const auto &args : wrong) {
        r = cli(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "") << ::testing::PrintToString(args);
        EXPECT_EQ(r.err.rfind("usage: lanerix-cli", 0), 0u) << ::testing::PrintToString(args);
    }
}

TEST(CliHelp, HomePrintsTheProgramFolder)
{
    // The build tree's tool: LANERIX_HOME (here --home) names the folder.
    auto r = cli({"--home", "/tmp/lanerix-clinic", "home"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "/tmp/lanerix-clinic\n");
    // Without --home the program folder is the folder that holds the executable.
    r = cli({"home"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::filesystem::path(LX_CLI_PATH).parent_path().string() + "\n");
}

#endif

} // namespace
