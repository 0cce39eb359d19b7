// What the package installs beside the programs: the desktop entries pass
// the desktop-file validator, the bash completion offers the tool's commands,
// the manual page carries every command's help.
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool onPath(const std::string &program)
{
    return lx::test::runCommand({"/bin/sh", "-c", "command -v " + program}).status == 0;
}

TEST(PackageFiles, DesktopEntriesAreValidAndRussian)
{
    if (!onPath("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    for (const char *entry : {"lanerix.desktop", "lanerix-updater.desktop"}) {
        const fs::path file = fs::path(LX_PACKAGING_DIR) / entry;
        const auto r =
            lx::test::runCommand({"/bin/sh", "-c", "desktop-file-validate \"$0\"", file.string()});
        EXPECT_EQ(r.status, 0) << entry << ": " << r.out << r.err;
        EXPECT_EQ(r.out + r.err, "") << entry;
        // Name and comment speak Russian (Cyrillic letters are 0xD0 or 0xD1 first in UTF-8).
        std::istringstream lines(readFile(file));
        int russian = 0;
        for (std::string line; std::getline(lines, line);)
            if ((line.rfind("GenericName=", 0) == 0 || line.rfind("Comment=", 0) == 0) &&
                line.find_first_of("\xD0\xD1") != std::string::npos)
                ++russian;
        EXPECT_EQ(russian, 2) << entry;
    }
}

// The package carries the report templates in its defaults, from which the
// shared data folder is filled: an installed program prints with them.
TEST(PackageFiles, TheReportTemplatesAreAmongTheShippedDefaults)
{
    lx::test::TempDir prefix;
    const auto r = lx::test::runCommand({LX_CMAKE_COMMAND, "--install", LX_BUILD_DIR, "--prefix",
                                         prefix.path().string(), "--component", "templates"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char *name : {"LN.fr3", "ClosedLN.fr3", "Form16BH.fr3"}) {
        const std::string shipped = readFile(fs::path(LX_TEMPLATE_SOURCE_DIR) / name);
        ASSERT_FALSE(shipped.empty()) << name;
        EXPECT_EQ(readFile(prefix.path() / LX_DEFAULTS_DIR / "TEMPLATE" / name), shipped) << name;
    }
}

#ifdef LX_CLI_PATH

// What bash completes after the words typed so far (the last one is the word
// being completed).
std::vector<std::string> complete(const std::vector<std::string> &words)
{
    std::string array;
    for (const auto &w : words)
        array += " '" + w + "'";
    const std::string script = "source '" LX_PACKAGING_BUILD_DIR "/lanerix-cli.bash'\n"
                               "COMP_WORDS=(lanerix-cli" +
                               array +
                               ")\n"
                               "COMP_CWORD=" +
                               std::to_string(words.size()) +
                               "\n"
                               "_lanerix_cli\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
    const auto r = lx::test::runCommand({"/bin/bash", "-c", script});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(PackageFiles, CompletionOffersTheCommands)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(complete({"check"}), (V{"check", "check-version"}));
    EXPECT_EQ(complete({"--home", "/tmp", "ini"}), (V{"initdb"}));
    EXPECT_EQ(complete({"--h"}), (V{"--help", "--home"}));
    // After the command, no command words come again.
    EXPECT_EQ(complete({"check", "ini"}), V{});
    const V all = complete({""});
    for (const char *c : {"initdb", "upgrade", "register", "gateway", "home", "--version"})
        EXPECT_NE(std::find(all.begin(), all.end(), c), all.end()) << c;
}

TEST(PackageFiles, ManualPageHasEveryCommand)
{
    const fs::path page = fs::path(LX_PACKAGING_BUILD_DIR) / "lanerix-cli.1";
    if (!fs::exists(page))
        GTEST_SKIP() << "help2man is not installed: no manual page was made";
    const std::string text = readFile(page);
    EXPECT_NE(text.find(".TH LANERIX-CLI \"1\""), std::string::npos);
    const auto help = lx::test::runCommand({LX_CLI_PATH, "--help"}).out;
    std::istringstream commands(help.substr(help.find("Commands:") + 9));
    std::string line;
    std::getline(commands, line);
    std::istringstream words(line);
    int seen = 0;
    for (std::string w; words >> w; ++seen)
        EXPECT_NE(text.find(".B " + w + "\n"), std::string::npos) << w;
    EXPECT_GT(seen, 0);
    EXPECT_NE(text.find("Exit status"), std::string::npos);
}

#endif

} // namespace
