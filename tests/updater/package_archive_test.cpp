// Password-protected package archives: unpacking, wrong passwords, damaged
// archives and entry names that would leave the target folder.

#include "updater/package_archive.h"

#include "common/errors.h"
#include "temp_folder.h"
#include "zip_maker.h"

#include "tests/support/case_name.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace lx::upd;
using lx::test::MakeZip;
using lx::test::ReadFile;
using lx::test::TempFolder;
using ::testing::StartsWith;

namespace fs = std::filesystem;

namespace {

// A folder entry and a nested file: UnpackArchives returns true, creates the nested folder and
// replaces a file already in the target.
TEST(PackageArchive, UnpacksFoldersAndOverwrites)
{
    TempFolder dir;
    const auto update = dir / "Update";
    const auto target = dir / "12.12.2026";
    fs::create_directories(update);
    MakeZip(update / "pack.zip",
            {{"v10.upd", "[HEADER]\nTASK=1\n"}, {"sql/", ""}, {"sql/step.sql", "select 1;"}},
            "tremok");
    fs::create_directories(target);
    std::ofstream(target / "v10.upd") << "old content";

    EXPECT_TRUE(UnpackArchives(update, target, "tremok"));
    EXPECT_EQ(ReadFile(target / "v10.upd"), "[HEADER]\nTASK=1\n");
    EXPECT_EQ(ReadFile(target / "sql/step.sql"), "select 1;");
}

// Only names ending in lower-case .zip are archives; with none found UnpackArchives returns false
// and does not create the target folder.
TEST(PackageArchive, OnlyLowerCaseZipExtensionCounts)
{
    TempFolder dir;
    MakeZip(dir / "PACK.ZIP", {{"a.upd", "x"}}, "tremok");
    MakeZip(dir / "other.Zip", {{"b.upd", "x"}}, "tremok");
    EXPECT_TRUE(FindArchives(dir.path()).empty());
    EXPECT_FALSE(UnpackArchives(dir.path(), dir / "out", "tremok"));
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(PackageArchive, WrongPasswordAndDamagedArchiveGiveTheArchiveError)
{
    TempFolder dir;
    MakeZip(dir / "secret.zip", {{"a.upd", "[HEADER]\nTASK=1\n"}}, "other");
    std::ofstream(dir / "broken.zip") << "this is not a zip archive";

    // A wrong password and a file that is not an archive both end in lx::Error with the same
    // prefix naming the archive; ArchiveLimits checks the full texts.
    for (const char *name : {"secret.zip", "broken.zip"}) {
        try {
            UnpackArchive(dir / name, dir / "out", "tremok");
            ADD_FAILURE() << name << " unpacked";
        } catch (const lx::Error &e) {
            EXPECT_THAT(e.what(),
                        StartsWith(std::string("Ошибка распаковки zip-архива \"") + name + "\":"));
        }
    }
}

// The password is an argument: the same archive fails with one word and unpacks with the one it
// was made with.
TEST(PackageArchive, PasswordIsASettingNotAConstant)
{
    TempFolder dir;
    MakeZip(dir / "a.zip", {{"a.upd", "content"}}, "another-word");
    EXPECT_THROW(UnpackArchive(dir / "a.zip", dir / "out", "tremok"), lx::Error);
    UnpackArchive(dir / "a.zip", dir / "out", "another-word");
    EXPECT_EQ(ReadFile(dir / "out/a.upd"), "content");
}

class UnsafeEntryTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(UnsafeEntryTest, IsRefusedBeforeAnythingIsWritten)
{
    TempFolder dir;
    const auto target = dir / "Update/tmp";
    // The good entry comes first: nothing of the archive may land anyway.
    MakeZip(dir / "evil.zip", {{"good.upd", "x"}, {GetParam(), "escaped"}}, "tremok");
    try {
        UnpackArchive(dir / "evil.zip", target, "tremok");
        ADD_FAILURE() << "unpacked " << GetParam();
    } catch (const lx::Error &e) {
        EXPECT_THAT(e.what(), StartsWith("Ошибка распаковки zip-архива \"evil.zip\":"));
    }
    // The good entry and both places an escaping name could land are checked, so any file written
    // before the refusal would fail the test.
    EXPECT_FALSE(fs::exists(target / "good.upd"));
    EXPECT_FALSE(fs::exists(dir / "Update/escaped.upd"));
    EXPECT_FALSE(fs::exists(dir / "escaped.upd"));
}

// The names cover parent segments, a parent segment after a subfolder, backslash separators,
// absolute paths in both styles, a drive letter and a bare parent name.
INSTANTIATE_TEST_SUITE_P(PackageArchive, UnsafeEntryTest,
                         ::testing::Values("../escaped.upd", "sub/../../escaped.upd",
                                           "..\\escaped.upd", "/tmp/lx-escaped-absolute.upd",
                                           "\\escaped.upd", "C:\\escaped.upd", ".."),
                         [](const auto &i) { return lx::test::CaseName(i.index, i.param); });

TEST(PackageArchive, DotSegmentsInsideTheFolderAreFine)
{
    TempFolder dir;
    // Dot segments that stay inside the target are dropped and backslashes act as folder
    // separators, so win\b.upd lands as out/win/b.upd.
    MakeZip(dir / "a.zip", {{"./sub/./a.upd", "x"}, {"win\\b.upd", "y"}}, "tremok");
    UnpackArchive(dir / "a.zip", dir / "out", "tremok");
    EXPECT_EQ(ReadFile(dir / "out/sub/a.upd"), "x");
    EXPECT_EQ(ReadFile(dir / "out/win/b.upd"), "y");
}

} // namespace
