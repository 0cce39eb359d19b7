// What a crafted package may not do: files and archive entries beyond the
// size limits, archives that unpack into more than the limits allow, section
// files loaded again and again, over-long lines in the window; and the
// temporary package folder, which is gone after every run.

#include "engine_fixture.h"
#include "updater/package_archive.h"
#include "updater/update_log.h"
#include "zip_maker.h"

#include "common/errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace lx::upd;
using lx::test::MakeZip;
using lx::test::TempFolder;
using lx::test::WriteCp1251;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// Writes in pieces of 1 MiB so any size needs one buffer; a size of 1 MiB plus one byte takes a
// full piece and then a single byte.
void WriteBytes(const fs::path &file, std::size_t size, char fill)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string chunk(1 << 20, fill);
    for (std::size_t left = size; left > 0;) {
        const std::size_t n = std::min(left, chunk.size());
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
}

// Returns the text of an lx::Error or "<no error>", so a missing error shows as a failed match;
// any other exception leaves the test.
template <class F> std::string ErrorOf(F &&f)
{
    try {
        f();
    } catch (const lx::Error &e) {
        return e.what();
    }
    return "<no error>";
}

TEST(PackageLimits, FileBeyondTheLimitIsRefused)
{
    TempFolder dir;
    // A file of exactly kMaxPackageFileSize with no newline loads as one line; one byte more is
    // refused.
    WriteBytes(dir / "limit.sql", kMaxPackageFileSize, 'a');
    EXPECT_EQ(LoadLines(dir / "limit.sql").size(), 1u);
    WriteBytes(dir / "over.sql", kMaxPackageFileSize + 1, 'a');
    EXPECT_THAT(ErrorOf([&] { LoadLines(dir / "over.sql"); }), HasSubstr("слишком велик"));
}

TEST(PackageLimits, SectionFilesLoadedAgainAndAgainAreLimitedInAll)
{
    TempFolder dir;
    WriteBytes(dir / "big.sql", std::size_t(1) << 20, '-');
    // Each operation loads big.sql again; three loads of 1 MiB pass and forty fail, so the limit
    // is on the sum of all loads, not on each file.
    auto package = [](int operations) {
        std::string text = "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n";
        for (int i = 0; i < operations; ++i)
            text += "[OPERATION]\n[EXECUTE FILENAME=big.sql]\n";
        return SplitLines(text);
    };
    EXPECT_EQ(ParseOperations(package(3), dir.path(), {}).size(), 3u);
    EXPECT_THAT(ErrorOf([&] { ParseOperations(package(40), dir.path(), {}); }),
                HasSubstr("Пакет обновления слишком велик"));
}

// --- archives ---------------------------------------------------------------------------------

TEST(ArchiveLimits, OversizedEntryIsRefusedAndLeavesNoFile)
{
    TempFolder dir;
    // 17 MB of zeros pack into a few kilobytes.
    MakeZip(dir / "bomb.zip",
            {{"small.upd", "[HEADER]\n"}, {"bomb.upd", std::string((17u << 20), '\0')}}, "tremok");
    // The entry is over the per-entry limit although the archive is small; the error names the
    // entry and no part of it is left in out.
    const std::string error =
        ErrorOf([&] { UnpackArchive(dir / "bomb.zip", dir / "out", "tremok"); });
    EXPECT_THAT(error, HasSubstr("Ошибка распаковки zip-архива \"bomb.zip\": файл \"bomb.upd\""));
    EXPECT_FALSE(fs::exists(dir / "out/bomb.upd"));
}

TEST(ArchiveLimits, AllArchivesTogetherAreLimited)
{
    TempFolder dir;
    fs::create_directories(dir / "Update");
    const std::string part(15u << 20, 'x');
    // Each entry and each archive is within limits; together they are not.
    MakeZip(dir / "Update/a.zip", {{"a1.sql", part}, {"a2.sql", part}}, "tremok");
    MakeZip(dir / "Update/b.zip", {{"b1.sql", part}, {"b2.sql", part}, {"b3.sql", part}}, "tremok");
    // a.zip brings 30 MiB and b1 and b2 another 30; b3 takes the sum from 60 to 75 MiB and is the
    // entry named, so the shared limit is counted across archives and lies between those sums.
    EXPECT_THAT(ErrorOf([&] { UnpackArchives(dir / "Update", dir / "out", "tremok"); }),
                HasSubstr("Ошибка распаковки zip-архива \"b.zip\": файл \"b3.sql\""));
    EXPECT_FALSE(fs::exists(dir / "out/b3.sql"));
}

TEST(ArchiveLimits, TooManyEntriesAreRefusedBeforeAnythingIsWritten)
{
    TempFolder dir;
    std::vector<lx::test::ZipEntry> entries;
    // i runs to kMaxArchiveEntries inclusive, one entry over the limit; the archive has no
    // password, and the out folder must not even be created.
    for (std::size_t i = 0; i <= kMaxArchiveEntries; ++i)
        entries.push_back({"f" + std::to_string(i) + ".sql", ""});
    MakeZip(dir / "many.zip", entries, nullptr);
    EXPECT_THAT(ErrorOf([&] { UnpackArchive(dir / "many.zip", dir / "out", "tremok"); }),
                HasSubstr("слишком много файлов в архиве"));
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(ArchiveLimits, ArchiveErrorsAreInRussian)
{
    TempFolder dir;
    MakeZip(dir / "secret.zip", {{"a.upd", "[HEADER]\nTASK=1\n"}}, "other");
    std::ofstream(dir / "broken.zip") << "this is not a zip archive";
    // Each failure gets its own reason after the archive's name: a wrong password, or a file that
    // is not a zip archive.
    EXPECT_EQ(ErrorOf([&] { UnpackArchive(dir / "secret.zip", dir / "out", "tremok"); }),
              "Ошибка распаковки zip-архива \"secret.zip\": неверный пароль архива");
    EXPECT_EQ(ErrorOf([&] { UnpackArchive(dir / "broken.zip", dir / "out", "tremok"); }),
              "Ошибка распаковки zip-архива \"broken.zip\": файл не является zip-архивом");
}

// --- lines shown in the window
// --------------------------------------------------------------------

TEST(DisplayLines, LongLinesAreCutOnCharacterBoundaries)
{
    std::string exact;
    // Я takes two bytes in UTF-8, so the limit counts characters: exactly kMaxDisplayLine of them
    // pass unchanged, one more is cut back to that many and followed by kDisplayLineCut.
    for (std::size_t i = 0; i < kMaxDisplayLine; ++i)
        exact += "Я";
    EXPECT_EQ(DisplayLine(exact), exact);
    EXPECT_EQ(DisplayLine(exact + "Ж"), exact + kDisplayLineCut);
    EXPECT_EQ(DisplayLine("short"), "short");
}

// --- the engine
// ------------------------------------------------------------------------------------

class PackageFolderTest : public lx::test::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The default temporary folder is below the current directory; here it moves into the
        // test's folder under the name the engine builds from the clock.
        engine->TempPackageFolder = dir / "12.12.2026";
        SetVersion(10);
    }

    // An archive with a 10 -> 11 package that creates a table.
    void ZippedStep(const std::string &table)
    {
        // The text is converted to Windows-1251 before zipping, as packages are stored.
        const std::string package = lx::enc::utf8ToCp1251(
            "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\n[EXECUTE]\n"
            "CREATE TABLE " +
            table + " (A INTEGER);\n" + lx::test::VersionScript(11));
        MakeZip(dir / "Update/pack.zip", {{"step.upd", package}}, "tremok");
    }
};

TEST_F(PackageFolderTest, RemovedAfterABatchAndTheUpdateFolderRestored)
{
    ZippedStep("FROM_ZIP");
    ASSERT_TRUE(Connect());
    // BuildUpdateNames unpacks the archive into the temporary folder and counts its one package;
    // after the batch the folder is gone and UpdateFolder points back to Update.
    EXPECT_EQ(engine->BuildUpdateNames(1), 1);
    EXPECT_TRUE(fs::exists(dir / "12.12.2026/step.upd"));
    EXPECT_EQ(engine->RunBatch(), 0);
    EXPECT_FALSE(fs::exists(dir / "12.12.2026"));
    EXPECT_EQ(engine->Settings.UpdateFolder, dir / "Update");
    engine->Disconnect();
    EXPECT_TRUE(TableExists("FROM_ZIP"));
}

TEST_F(PackageFolderTest, RemovedWhenUnpackingFails)
{
    MakeZip(dir / "Update/a.zip", {{"a.upd", "[HEADER]\n"}}, "tremok");
    // b.zip has another password, so BuildUpdateNames throws; the folder is removed and
    // UpdateFolder restored on that path too.
    MakeZip(dir / "Update/b.zip", {{"b.upd", "[HEADER]\n"}}, "wrong");
    EXPECT_THROW(engine->BuildUpdateNames(1), lx::Error);
    EXPECT_FALSE(fs::exists(dir / "12.12.2026"));
    EXPECT_EQ(engine->Settings.UpdateFolder, dir / "Update");
}

TEST_F(PackageFolderTest, RemovedWithTheContextAndLeftoversNeverListed)
{
    // A run that never finished left a package of its own behind.
    WriteCp1251(
        dir / "12.12.2026/stale.upd",
        "[HEADER]\nTASK=1\nGLOBALEND\n[OPERATION]\n[EXECUTE]\nCREATE TABLE STALE (A INTEGER);\n");
    ZippedStep("FROM_ZIP");
    ASSERT_TRUE(Connect());
    // The stale package is not counted and its file is gone once the archive is unpacked; the
    // folder itself goes when the engine is destroyed, while pack.zip stays.
    EXPECT_EQ(engine->BuildUpdateNames(1), 1);
    EXPECT_FALSE(fs::exists(dir / "12.12.2026/stale.upd"));
    engine.reset();
    EXPECT_FALSE(fs::exists(dir / "12.12.2026"));
    EXPECT_TRUE(fs::exists(dir / "Update/pack.zip"));
}

TEST_F(PackageFolderTest, OverlongLinesAreCutOnThePageAndKeptWholeInTheLog)
{
    std::string name;
    for (int i = 0; i < 100000; ++i)
        name += "Я";
    Package("step_10_11.upd",
            "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\nNAME=" + name +
                "\n[EXECUTE]\nCREATE TABLE T1 (A INTEGER);\n");
    ASSERT_TRUE(Connect());
    engine->Settings.Task = 1;
    engine->RunBatch();
    bool shown = false;
    for (const auto &line : view.page) {
        // Each shown character may take two bytes, so a page line is at most twice kMaxDisplayLine
        // bytes plus the cut marker.
        EXPECT_LE(line.size(), 2 * kMaxDisplayLine + std::string(kDisplayLineCut).size());
        if (line.rfind("Текущая операция: Я", 0) == 0) {
            shown = true;
            EXPECT_THAT(line, EndsWith(kDisplayLineCut));
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_THAT(LogText(), HasSubstr("Выполнение обновления: " + name + "\n"));
}

} // namespace
