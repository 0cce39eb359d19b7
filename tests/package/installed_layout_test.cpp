// The program folder of a build tree and of an installed program, and the
// filling of the shared data folder from the shipped defaults (first start,
// package upgrade, a clinic's own edits).
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using lx::platform::fillDataFolder;
using lx::platform::InstalledLayout;
using lx::platform::resolveProgramFolder;

namespace {

// Makes any missing parent folders first, so a test can write a nested path in one call. The text
// is written as-is in binary mode.
void writeFile(const fs::path &file, const std::string &text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProgramFolder, ChosenByHomeThenByTheExecutablesPlace)
{
    lx::test::TempDir tmp;
    const fs::path programs = tmp / "usr/lib/lanerix";
    const fs::path build = tmp / "build/prog";
    fs::create_directories(programs);
    fs::create_directories(build);
    // For the "installed through a link" case to give layout.data, resolveProgramFolder has to
    // treat this link as the programs folder.
    fs::create_directory_symlink(programs, tmp / "linked");
    const InstalledLayout layout{programs, tmp / "var/lib/lanerix", tmp / "defaults"};

    struct Case
    {
        const char *name;
        fs::path exe;
        std::string home;
        InstalledLayout layout;
        fs::path expected;
    };
    // In these cases a non-empty home wins in both the installed and the build layout. An
    // executable in the compiled programs folder, reached directly, through the link or with a
    // trailing slash, maps to the data folder. Any other place, including the parent usr/lib, maps
    // to the executable's own place, and so does any place when the layout is empty.
    const Case cases[] = {
        {"build tree", build, "", layout, build},
        {"installed", programs, "", layout, layout.data},
        {"installed through a link", tmp / "linked", "", layout, layout.data},
        {"installed, trailing slash", programs / "", "", layout, layout.data},
        {"home wins over installed", programs, (tmp / "clinic").string(), layout, tmp / "clinic"},
        {"home wins in a build tree", build, (tmp / "clinic").string(), layout, tmp / "clinic"},
        {"a sibling of the programs folder", tmp / "usr/lib", "", layout, tmp / "usr/lib"},
        {"no compiled layout", programs, "", InstalledLayout{}, programs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveProgramFolder(c.exe, c.home, c.layout), c.expected) << c.name;
}

TEST(ProgramFolder, BuildTreeIsNotInstalled)
{
    // The tests run from the build tree: its program folder is the
    // executable's (or LANERIX_HOME), never the shared data folder.
    EXPECT_FALSE(lx::platform::runningInstalled());
    EXPECT_NE(lx::platform::programFolder(), lx::platform::compiledLayout().data);
}

class DataFolder : public ::testing::Test
{
protected:
    lx::test::TempDir tmp;
    fs::path defaults = tmp / "defaults";
    fs::path data = tmp / "data";

    // The defaults hold four files: two update steps and two templates, one of them in a nested
    // forms folder.
    void SetUp() override
    {
        writeFile(defaults / "Update/lanerix_10_11.upd", "step 10-11");
        writeFile(defaults / "Update/lanerix_11_12.upd", "step 11-12");
        writeFile(defaults / "TEMPLATE/LN.frx", "shipped template");
        writeFile(defaults / "TEMPLATE/forms/Spravka.frx", "shipped form");
    }
};

TEST_F(DataFolder, FirstFillMakesFoldersAndCopiesDefaultsGroupWritable)
{
    const auto written = fillDataFolder(defaults, data);
    // On a first fill every default file is written, four in all.
    EXPECT_EQ(written.size(), 4u);
    // All six folders are made even though the defaults contain only Update and TEMPLATE. Each
    // must be group-writable and carry set-gid.
    for (const char *sub :
         {"DataBase", "DataBase/QVADDRESS", "BACKUP", "OUTPUT", "Update", "TEMPLATE"}) {
        ASSERT_TRUE(fs::is_directory(data / sub)) << sub;
        const fs::perms p = fs::status(data / sub).permissions();
        EXPECT_NE(p & fs::perms::group_write, fs::perms::none) << sub;
        EXPECT_NE(p & fs::perms::set_gid, fs::perms::none) << sub;
    }
    EXPECT_EQ(readFile(data / "Update/lanerix_11_12.upd"), "step 11-12");
    EXPECT_EQ(readFile(data / "TEMPLATE/forms/Spravka.frx"), "shipped form");
    const fs::perms p = fs::status(data / "TEMPLATE/LN.frx").permissions();
    EXPECT_NE(p & fs::perms::group_write, fs::perms::none);
    // A copied file is group-writable but gives others no access at all.
    EXPECT_EQ(p & fs::perms::others_all, fs::perms::none);
    // No name with .part appended may be left next to a copied file.
    EXPECT_FALSE(fs::exists(data / "Update/lanerix_11_12.upd.part"));
}

TEST_F(DataFolder, ClinicsFilesAreKeptAndNewPackagesArrive)
{
    fillDataFolder(defaults, data);
    // The clinic edits LN.frx, adds files that have no default, and deletes Spravka.frx.
    writeFile(data / "TEMPLATE/LN.frx", "edited by the clinic");
    writeFile(data / "DataBase/BDLPU.FDB", "the clinic's database");
    writeFile(data / "Update/own_fix.upd", "the administrator's package");
    fs::remove(data / "TEMPLATE/forms/Spravka.frx");
    // A newer package: a changed step and a new one.
    writeFile(defaults / "Update/lanerix_11_12.upd", "step 11-12, corrected");
    writeFile(defaults / "Update/lanerix_12_13.upd", "step 12-13");

    // A file whose default changed since the last fill is replaced (11-12), and a new default
    // arrives (12-13). A file the clinic edited while its default stayed the same is kept
    // (LN.frx), and a deleted default file comes back (Spravka.frx). Unchanged 10-11 is not
    // written again.
    auto written = fillDataFolder(defaults, data);
    // Both lists are compared sorted, so the test does not depend on the order of the returned
    // paths.
    std::sort(written.begin(), written.end());
    const std::vector<fs::path> expected = {data / "TEMPLATE/forms/Spravka.frx",
                                            data / "Update/lanerix_11_12.upd",
                                            data / "Update/lanerix_12_13.upd"};
    EXPECT_EQ(written, expected);
    EXPECT_EQ(readFile(data / "TEMPLATE/LN.frx"), "edited by the clinic");
    EXPECT_EQ(readFile(data / "DataBase/BDLPU.FDB"), "the clinic's database");
    EXPECT_EQ(readFile(data / "Update/own_fix.upd"), "the administrator's package");
    EXPECT_EQ(readFile(data / "Update/lanerix_11_12.upd"), "step 11-12, corrected");
    EXPECT_EQ(readFile(data / "Update/lanerix_12_13.upd"), "step 12-13");
    EXPECT_EQ(readFile(data / "Update/lanerix_10_11.upd"), "step 10-11");

    // Nothing changed since: nothing is written again.
    EXPECT_TRUE(fillDataFolder(defaults, data).empty());
}

TEST_F(DataFolder, WithoutDefaultsOnlyTheFoldersAreMade)
{
    // A missing defaults folder is not an error: nothing is copied, but the folders are still made
    // and are left empty.
    EXPECT_TRUE(fillDataFolder(tmp / "missing", data).empty());
    EXPECT_TRUE(fs::is_directory(data / "DataBase/QVADDRESS"));
    EXPECT_TRUE(fs::is_empty(data / "Update"));
}

TEST_F(DataFolder, AFolderThatCannotBeMadeIsAnError)
{
    // A file where a folder must be (root writes anywhere, so no permissions).
    writeFile(data / "BACKUP", "not a folder");
    // BACKUP is one of the folders the fill must make. A regular file under that name makes the
    // call throw fs::filesystem_error instead of being skipped.
    EXPECT_THROW(fillDataFolder(defaults, data), fs::filesystem_error);
}

} // namespace
