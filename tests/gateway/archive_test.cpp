// The archive: the report list built from it, sorting, backup and restore
// (with crafted backups whose entries would land outside the archive), deletion.
#include "common/messages.h"
#include "encoding/encoding.h"
#include "gateway/archive_backup.h"
#include "gateway/report_list.h"
#include "tests/gateway/fund_receipts.h"
#include "tests/support/temp_dir.h"

#include "tests/gateway/test_files.h"
#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace lx;
using namespace lx::gateway;
using ::testing::ElementsAre;

namespace {

using lx::test::put;
using lx::test::slurp;

// tm_isdst = -1 lets mktime decide whether daylight time applies on that date, so the fields come
// back unchanged as local time. Names built from them, such as the backup's zip, then match the
// literal texts below.
std::time_t localTime(int y, int mo, int d, int h, int mi, int s)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Report identifiers. Each report lives in an archive folder of that name, and its companion files
// use the identifier as their stem (.inf, .err, .p7e).
const char *kId1 = "1111-2222-33333-01-0000000001";
const char *kId2 = "1111-2222-33333-01-0000000002";

// data() is the data folder inside the temp dir, and arc() is its ARC folder. Each ops() call
// builds a fresh TArchiveOperations that shares messages, which records texts and supplies the
// scripted answers to questions, and appends every status line to status.
class Archive : public ::testing::Test
{
protected:
    fs::path data() const { return dir / "data"; }
    fs::path arc() const { return dir / "data" / "ARC"; }
    TArchiveOperations ops()
    {
        return TArchiveOperations(data(), messages,
                                  [this](const std::string &t) { status.push_back(t); });
    }

    test::TempDir dir;
    RecordingMessages messages;
    std::vector<std::string> status;
};

// ---- report list

TEST_F(Archive, ReportListStatesKindsSourcesAndRestoredMark)
{
    // Report 1 has an .xml source, an .ef4 file and an .inf holding the organisation in CP1251.
    // The list decodes that name to UTF-8, reads the kind Ф4 from the .ef4, and reports the state
    // as in work because there is no .err or .p7e.
    put(arc() / kId1 / "F4_2026.xml", "<F4REPORT/>");
    put(arc() / kId1 / "F4_2026.ef4", "x");
    put(arc() / kId1 / (std::string(kId1) + ".inf"), enc::utf8ToCp1251("ГБУЗ Больница"));
    // Errors reported, then the receipt: the receipt wins.
    put(arc() / kId2 / "b.esl", "x");
    put(arc() / kId2 / (std::string(kId2) + ".err"), "e");
    put(arc() / kId2 / (std::string(kId2) + ".p7e"), "r");
    // A register folder with its accepted result beside the source.
    put(arc() / "3" / "3.xml", "<result/>");
    put(arc() / "3" / "L_77.xml", "<LPU/>");
    put(arc() / "3" / "L_77.eln", "x");
    put(arc() / "3" / "3.err", "e");
    put(arc() / "3" / "Depository.dep", "01_01_2026_00_00_00\r\n");

    const auto rows = FillReportList(arc(), "xml", "p7e");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, kId1);
    EXPECT_EQ(rows[0].source, "F4_2026.xml");
    EXPECT_EQ(rows[0].org, "ГБУЗ Больница");
    // The sent time is written day first, as dd-mm-yyyy hh:mm.
    EXPECT_THAT(rows[0].sent,
                ::testing::MatchesRegex("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}"));
    EXPECT_EQ(rows[0].state, kStateInWork);
    EXPECT_EQ(rows[0].type, "Ф4");
    EXPECT_EQ(rows[0].restored, "");
    // Kinds follow the file extensions: .esl gives РП and .eln gives РЛН.
    EXPECT_EQ(rows[1].state, kStateDone);
    EXPECT_EQ(rows[1].type, "РП");
    EXPECT_EQ(rows[2].id, "3");
    EXPECT_EQ(rows[2].source, "L_77.xml");
    EXPECT_EQ(rows[2].type, "РЛН");
    // Folder 3 has an .err and no receipt, so it is in errors, and its Depository.dep gives the
    // restored mark.
    EXPECT_EQ(rows[2].state, kStateErrors);
    EXPECT_EQ(rows[2].restored, "Восстановлен.");
}

TEST_F(Archive, NoArchiveFolderGivesNoRows)
{
    // A missing ARC folder is an empty list, not an error.
    EXPECT_TRUE(FillReportList(arc(), "xml", "p7e").empty());
}

TEST(ReportListSort, ByTextWithoutCaseSoDatesSortDayFirst)
{
    std::vector<ReportRow> rows(3);
    rows[0].id = "b";
    rows[0].sent = "02-01-2013 09:00";
    rows[0].org = "больница";
    rows[1].id = "a";
    rows[1].sent = "01-12-2013 10:00";
    rows[1].org = "Аптека";
    rows[2].id = "c";
    rows[2].sent = "01-12-2013 10:00";
    rows[2].org = "БОЛЬНИЦА";
    // The column number picks the text to compare. Column 3 holds the sent text, compared as it
    // stands, so 01-12-2013 sorts before 02-01-2013 even though it is the later date, and a and c,
    // which tie, keep their order. Column 2 compares organisations without case, so больница and
    // БОЛЬНИЦА tie and c stays ahead of b. Column 0 sorts by id.
    SortReportList(rows, 3);
    EXPECT_EQ(rows[0].id + rows[1].id + rows[2].id, "acb"); // equal texts keep their order
    SortReportList(rows, 2);
    EXPECT_EQ(rows[0].id + rows[1].id + rows[2].id, "acb");
    SortReportList(rows, 0);
    EXPECT_EQ(rows[0].id + rows[1].id + rows[2].id, "abc");
}

// ---- backup and restore

TEST_F(Archive, BackupAndRestoreRoundTrip)
{
    put(arc() / kId1 / "a.xml", "source");
    put(arc() / kId1 / (std::string(kId1) + ".inf"), "org");
    // The content contains a NUL byte, so the round trip checks that files are stored byte for
    // byte.
    put(arc() / kId2 / "b.ef4", std::string("\0\1binary", 8));
    const std::time_t when = localTime(2026, 3, 5, 7, 8, 9);

    // Backup asks one question first, and the scripted Yes confirms it. The zip lands in the data
    // folder, named day_month_year_hour_minute_second from the given time. Each file adds a status
    // line, and the status is cleared to empty at the end.
    messages.answers = {MsgResult::Yes};
    const auto zip = ops().Backup(when);
    ASSERT_TRUE(zip);
    EXPECT_EQ(*zip, data() / "05_03_2026_07_08_09.zip");
    EXPECT_TRUE(fs::exists(*zip));
    EXPECT_EQ(messages.texts().back(), "Архивация завершена!");
    EXPECT_EQ(status.back(), "");
    EXPECT_THAT(status, ::testing::Contains("Идет процесс резервного копирования файлов: a.xml"));

    // The archive is wiped and one file is put back with other content, to see that the restore
    // keeps existing files. Every restored folder gets a Depository.dep holding the restore time
    // in the same format plus CRLF.
    fs::remove_all(arc());
    put(arc() / kId2 / "b.ef4", "kept as it is");
    messages.answers = {MsgResult::Yes};
    const std::time_t restoreTime = localTime(2026, 4, 1, 10, 0, 0);
    EXPECT_TRUE(ops().Restore([&] { return std::optional<fs::path>(*zip); }, restoreTime));
    EXPECT_EQ(messages.texts().back(), "Восстановление данных прошло успешно!");
    EXPECT_EQ(slurp(arc() / kId1 / "a.xml"), "source");
    EXPECT_EQ(slurp(arc() / kId1 / (std::string(kId1) + ".inf")), "org");
    EXPECT_EQ(slurp(arc() / kId1 / "Depository.dep"), "01_04_2026_10_00_00\r\n");
    // An existing file is not overwritten and its folder gets no mark.
    EXPECT_EQ(slurp(arc() / kId2 / "b.ef4"), "kept as it is");
    EXPECT_FALSE(fs::exists(arc() / kId2 / "Depository.dep"));
}

TEST_F(Archive, BackingUpAnEmptyArchiveWritesNoZip)
{
    fs::create_directories(arc());
    messages.answers = {MsgResult::Yes};
    // With nothing to archive, Backup returns no path, shows a message and leaves no zip behind.
    EXPECT_FALSE(ops().Backup(std::time(nullptr)));
    EXPECT_EQ(messages.texts().back(), "Нет Файлов для архивации!");
    for (const auto &e : fs::directory_iterator(data()))
        EXPECT_NE(e.path().extension(), ".zip");
}

TEST_F(Archive, DecliningWritesNothing)
{
    put(arc() / kId1 / "a.xml", "source");
    // One No declines the backup and the other declines the restore before the chooser is called.
    // The data folder keeps its single entry, ARC.
    messages.answers = {MsgResult::No, MsgResult::No};
    EXPECT_FALSE(ops().Backup(std::time(nullptr)));
    bool chooserOpened = false;
    EXPECT_FALSE(ops().Restore(
        [&] {
            chooserOpened = true;
            return std::optional<fs::path>();
        },
        std::time(nullptr)));
    EXPECT_FALSE(chooserOpened);
    EXPECT_EQ(std::distance(fs::directory_iterator(data()), fs::directory_iterator()), 1);
}

TEST_F(Archive, AZipOutsideTheDataFolderAsksAgain)
{
    const fs::path outside = dir / "elsewhere.zip";
    // Entries in these backups are stored as absolute paths without the leading slash.
    put(outside,
        test::zipArchive({{(arc() / kId1 / "a.xml").string().substr(1), "x"}}, dir.path()));
    messages.answers = {MsgResult::Yes, MsgResult::Yes};
    int opened = 0;
    // A zip outside the data folder is not used: the chooser is called again, and its empty answer
    // the second time ends the restore with false and nothing written.
    EXPECT_FALSE(ops().Restore(
        [&]() -> std::optional<fs::path> {
            return ++opened == 1 ? std::optional<fs::path>(outside) : std::nullopt;
        },
        std::time(nullptr)));
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(fs::exists(arc() / kId1 / "a.xml"));
}

struct CraftedEntry
{
    const char *name;
    // The entry's stored name from the archive folder's path (without "/").
    std::function<std::string(const fs::path &arc, const fs::path &root)> entry;
    const char *escapee; // a path below root that must not appear
};

class CraftedBackup : public Archive, public ::testing::WithParamInterface<CraftedEntry>
{
};

TEST_P(CraftedBackup, AnEntryOutsideTheArchiveIsRefusedAndNothingLandsThere)
{
    // The link inside ARC points at dir/outside, so an entry written through it would land outside
    // the archive.
    fs::create_directories(arc());
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", arc() / "link");
    const std::string name = GetParam().entry(arc(), dir.path());
    // The crafted entry sits between two good ones, which shows the restore stops at the bad
    // entry: the first file is written and the last is not.
    put(data() / "05_03_2026_07_08_09.zip",
        test::zipArchive({{(arc() / kId1 / "first.xml").string().substr(1), "fine"},
                          {name, "evil"},
                          {(arc() / kId1 / "after.xml").string().substr(1), "never"}},
                         dir.path()));
    messages.answers = {MsgResult::Yes};
    EXPECT_FALSE(
        ops().Restore([&] { return std::optional<fs::path>(data() / "05_03_2026_07_08_09.zip"); },
                      std::time(nullptr)));
    // Three texts appear: the confirmation question, kNotABackup shown under the caption
    // Внимание!, and the error summary.
    EXPECT_THAT(messages.texts(), ElementsAre(::testing::_, std::string(kNotABackup),
                                              "Восстановление данных прошло с ошибками!"));
    EXPECT_EQ(messages.shown[1].caption, "Внимание!");
    EXPECT_FALSE(fs::exists(dir / GetParam().escapee)) << name;
    // What came before the stop stays; nothing after it is written.
    EXPECT_EQ(slurp(arc() / kId1 / "first.xml"), "fine");
    EXPECT_FALSE(fs::exists(arc() / kId1 / "after.xml"));
}

// The cases are: .. climbing out of the archive; .. that resolves to another report inside ARC,
// which is still refused; an absolute path to the temp root; a sibling folder ARCX sharing the ARC
// prefix as text; a path through the symlink; and the ARC folder itself as a file name.
INSTANTIATE_TEST_SUITE_P(
    Entries, CraftedBackup,
    ::testing::Values(CraftedEntry{"DotDotUp",
                                   [](const fs::path &a, const fs::path &) {
                                       return (a / kId1).string().substr(1) + "/../../../evil.txt";
                                   },
                                   "evil.txt"},
                      CraftedEntry{"DotDotThatStaysInside",
                                   [](const fs::path &a, const fs::path &) {
                                       return (a / kId1).string().substr(1) + "/../" + kId2 +
                                              "/evil.txt";
                                   },
                                   "data/ARC/1111-2222-33333-01-0000000002/evil.txt"},
                      CraftedEntry{"AnotherFolder",
                                   [](const fs::path &, const fs::path &r) {
                                       return (r / "evil.txt").string().substr(1);
                                   },
                                   "evil.txt"},
                      CraftedEntry{"SiblingWithTheSamePrefix",
                                   [](const fs::path &a, const fs::path &) {
                                       return a.string().substr(1) + "X/evil.txt";
                                   },
                                   "data/ARCX/evil.txt"},
                      CraftedEntry{"ThroughASymlink",
                                   [](const fs::path &a, const fs::path &) {
                                       return (a / "link" / "evil.txt").string().substr(1);
                                   },
                                   "outside/evil.txt"},
                      CraftedEntry{
                          "TheArchiveFolderItself",
                          [](const fs::path &a, const fs::path &) { return a.string().substr(1); },
                          "data/ARC/evil.txt"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Archive, AnEntryWithoutExtensionIsADamagedBackup)
{
    const fs::path zip = data() / "01_01_2026_00_00_00.zip";
    put(zip, test::zipArchive({{(arc() / kId1 / "noext").string().substr(1), "x"}}, dir.path()));
    messages.answers = {MsgResult::Yes};
    EXPECT_FALSE(ops().Restore([&] { return std::optional<fs::path>(zip); }, std::time(nullptr)));
    ASSERT_EQ(messages.texts().size(), 3u);
    // rfind(text, 0) == 0 checks that the message starts with this text, so more may follow it.
    EXPECT_EQ(messages.texts()[1].rfind("Файл, который был выбран для восстановления данных, не "
                                        "соответствует архиву резервного копирования, возможно "
                                        "файл был изменен вручную!",
                                        0),
              0u);
    EXPECT_FALSE(fs::exists(arc() / kId1 / "noext"));
}

// ---- deletion

TEST_F(Archive, DeletesTheSelectedReports)
{
    put(arc() / kId1 / "a.xml", "x");
    put(arc() / kId1 / "b.ef4", "x");
    put(arc() / kId2 / "c.xml", "x");
    put(dir / "other" / "keep.txt", "x");
    messages.answers = {MsgResult::Yes};
    // One confirmation covers the whole call. "../other" leads outside the archive, so it is not
    // removed and is named in a failure message, while kId1's folder is deleted along with every
    // file in it.
    EXPECT_TRUE(ops().DeleteReports({kId1, "../other"}).size() == 1);
    EXPECT_FALSE(fs::exists(arc() / kId1));
    EXPECT_TRUE(fs::exists(dir / "other" / "keep.txt"));
    EXPECT_THAT(messages.texts(),
                ElementsAre("Выполнить операцию удаления?", "Не удалось удалить отчет. ../other "));
    // Declining deletes nothing and returns an empty list.
    messages.answers = {MsgResult::No};
    EXPECT_TRUE(ops().DeleteReports({kId2}).empty());
    EXPECT_TRUE(fs::exists(arc() / kId2 / "c.xml"));
}

} // namespace
