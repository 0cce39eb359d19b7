// Backup and restore of certificate databases: the stamped restore name, the
// round trip, and restores that fail without leaving anything behind.
#include "app/backup_file_name.h"
#include "app/session.h"
#include "dbadmin/backup_restore.h"
#include "tests/dbadmin/dbadmin_fixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// tm_mon counts from 0 and tm_year from 1900, so this is 12 December 2026, 09:05:07. The names
// below print it as 12.12.2026_9.5.7, without zero padding.
std::tm stamp()
{
    std::tm t{};
    t.tm_mday = 12;
    t.tm_mon = 11;
    t.tm_year = 2026 - 1900;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    return t;
}

TEST(RestoreTargetName, StampedNameInTheBackupFolder)
{
    // Each expected name is the backup's base name without its extension, then "_BUP_", the stamp
    // and ".fdb", inside folder/BACKUP. A leading "old_" is dropped, for example
    // "old_bdlpu_march.fbk" gives "bdlpu_march_BUP_…". Backslash paths split the same way, and
    // letter case is kept.
    struct
    {
        const char *backup, *file;
    } cases[] = {
        {"/arch/BDLPU.FBK", "BDLPU_BUP_12.12.2026_9.5.7.fdb"},
        {"/arch/old_bdlpu_march.fbk", "bdlpu_march_BUP_12.12.2026_9.5.7.fdb"},
        {"D:\\ARCH\\COPY1.FBK", "COPY1_BUP_12.12.2026_9.5.7.fdb"},
        {"/arch/Copy1.fbk", "Copy1_BUP_12.12.2026_9.5.7.fdb"},
        // A folder named like the database does not make its name.
        {"/home/BDLPU_ARCH/copy.fbk", "copy_BUP_12.12.2026_9.5.7.fdb"},
        {"/arch/noext", "noext_BUP_12.12.2026_9.5.7.fdb"},
    };
    const fs::path folder = "/opt/lanerix";
    for (const auto &c : cases)
        EXPECT_EQ(lx::dbadmin::RestoreTargetName(folder, c.backup, stamp()),
                  folder / "BACKUP" / c.file)
            << c.backup;
    // The pending replacement has a fixed name, BACKUP/BDLPU.fdb, whatever backup it came from.
    EXPECT_EQ(lx::dbadmin::PendingReplacementFile(folder), folder / "BACKUP" / "BDLPU.fdb");
}

class BackupRestore : public testing::TestWithParam<lx::test::DbTarget>
{
protected:
    void SetUp() override
    {
        // The server variant needs a running server named by the environment, and is skipped when
        // none is set.
        if (!GetParam().server.empty() && lx::test::testServer().empty())
            GTEST_SKIP() << "LANERIX_TEST_SERVER is not set";
        // Each test gets its own source database with two certificates, inside its own temporary
        // dir.
        source = lx::test::makeCertificateDb(GetParam(), dir / "source.fdb");
        lx::test::addCertificates(source);
    }

    // Writes the backup of the source; returns its protocol.
    std::vector<std::string> backup(const fs::path &file)
    {
        std::vector<std::string> lines;
        // Each protocol line is handed to the callback as it arrives and collected in order.
        lx::dbadmin::BackupDatabase(source.database, file.string(), "pondrelix",
                                    [&](const std::string &l) { lines.push_back(l); });
        return lines;
    }

    lx::test::TempDir dir;
    fb::ConnectParams source;
};

TEST_P(BackupRestore, RestoredDatabaseHasTheSameRows)
{
    const auto protocol = backup(dir / "copy.fbk");
    EXPECT_GT(protocol.size(), 5u);
    std::vector<std::string> lines;
    const fs::path restored = dir / "BACKUP" / "restored.fdb";
    // false forbids overwriting, and BACKUP does not exist yet, so the restore must create the
    // folder itself.
    lx::dbadmin::RestoreDatabase((dir / "copy.fbk").string(), restored, false, "pondrelix",
                                 [&](const std::string &l) { lines.push_back(l); });
    EXPECT_GT(lines.size(), 5u);
    const std::string rows = lx::test::certificateRows(source);
    // The Cyrillic surname has to survive, and its presence keeps the comparison below from
    // matching two empty results.
    EXPECT_NE(rows.find("Иванова"), std::string::npos);
    EXPECT_EQ(lx::test::certificateRows(lx::test::dbParams({}, restored)), rows);
    // Only the restored database is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "BACKUP"), fs::directory_iterator()), 1);
}

// A restore from a half-sized backup must throw and leave nothing behind. A new target never
// appears, and an existing target it was allowed to replace keeps its old bytes.
TEST_P(BackupRestore, TruncatedBackupLeavesNothingBehind)
{
    backup(dir / "copy.fbk");
    lx::test::truncateToHalf(dir / "copy.fbk");
    fs::create_directories(dir / "BACKUP");
    // Into a new name, and over an existing file with the replacement allowed.
    std::ofstream(dir / "BACKUP" / "kept.fdb") << "an older file";
    for (const auto &[target, overwrite] :
         {std::pair{dir / "BACKUP" / "new.fdb", false}, {dir / "BACKUP" / "kept.fdb", true}}) {
        EXPECT_THROW(lx::dbadmin::RestoreDatabase((dir / "copy.fbk").string(), target, overwrite,
                                                  "pondrelix", {}),
                     std::exception)
            << target;
    }
    EXPECT_FALSE(fs::exists(dir / "BACKUP" / "new.fdb"));
    std::ifstream kept(dir / "BACKUP" / "kept.fdb");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an older file");
    // A count of 1, just kept.fdb, shows that neither attempt left a partial or temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "BACKUP"), fs::directory_iterator()), 1);
}

// With overwrite false, an existing target makes the restore throw before the file is touched.
TEST_P(BackupRestore, ExistingTargetIsRefusedWithoutReplacement)
{
    backup(dir / "copy.fbk");
    fs::create_directories(dir / "BACKUP");
    const fs::path target = dir / "BACKUP" / "taken.fdb";
    std::ofstream(target) << "somebody's file";
    EXPECT_THROW(
        lx::dbadmin::RestoreDatabase((dir / "copy.fbk").string(), target, false, "pondrelix", {}),
        std::exception);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "somebody's file");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "BACKUP"), fs::directory_iterator()), 1);
}

// The name "Резервное копирование" proposes is one the database's own
// backup service can write: for a server's database a path on that server.
// Given with the server's name in front, the name is taken the same way.
TEST_P(BackupRestore, ProposedBackupNameIsWrittenBesideTheDatabase)
{
    const fs::path proposed = dir / "QV260305.FBK";
    // The proposed name is QV followed by the two-digit year, month and day, with .FBK, in the
    // database's own folder. For 2026-03-05 that gives QV260305.FBK.
    EXPECT_EQ(lx::DefaultBackupFileName(source.database, 2026, 3, 5), proposed.string());
    std::vector<std::string> names = {proposed.string()};
    // Only in the server variant is a name also tried with the server prefix typed in front.
    if (!GetParam().server.empty())
        names.push_back(GetParam().server + ":" + (dir / "typed.fbk").string());
    for (const std::string &name : names) {
        EXPECT_NO_THROW(lx::dbadmin::BackupDatabase(source.database, name, "pondrelix", {}))
            << name;
    }
    EXPECT_TRUE(fs::exists(proposed));
    if (!GetParam().server.empty()) {
        EXPECT_TRUE(fs::exists(dir / "typed.fbk"));
    }
    const fs::path restored = dir / "BACKUP" / "restored.fdb";
    lx::dbadmin::RestoreDatabase(proposed.string(), restored, false, "pondrelix", {});
    EXPECT_EQ(lx::test::certificateRows(lx::test::dbParams({}, restored)),
              lx::test::certificateRows(source));
}

// A prefix is removed only when it names the database's own server, compared without regard to
// case (SRV matches srv). A local database leaves the name as given, and a drive letter such as
// "C:" is not taken as a server.
TEST(BackupFileOnServer, OnlyTheDatabasesServerIsTakenOffTheName)
{
    struct
    {
        const char *database, *backup, *expected;
    } cases[] = {
        {"/db/BDLPU.FDB", "/db/QV.FBK", "/db/QV.FBK"},
        {"C:\\DB\\BDLPU.FDB", "C:\\DB\\QV.FBK", "C:\\DB\\QV.FBK"},
        {"srv:/db/BDLPU.FDB", "srv:/db/QV.FBK", "/db/QV.FBK"},
        {"srv:/db/BDLPU.FDB", "SRV:/db/QV.FBK", "/db/QV.FBK"},
        {"srv:C:\\DB\\BDLPU.FDB", "C:\\DB\\QV.FBK", "C:\\DB\\QV.FBK"},
        {"srv:/db/BDLPU.FDB", "/db/QV.FBK", "/db/QV.FBK"},
        // Another machine's name is not this server's to drop.
        {"srv:/db/BDLPU.FDB", "other:/db/QV.FBK", "other:/db/QV.FBK"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lx::dbadmin::BackupFileOnServer(c.database, c.backup), c.expected)
            << c.database << " " << c.backup;
}

// Each target gives the suite a name through DbTarget::name(), one run local and one through
// 127.0.0.1.
INSTANTIATE_TEST_SUITE_P(Targets, BackupRestore,
                         testing::Values(lx::test::DbTarget{""}, lx::test::DbTarget{"127.0.0.1"}),
                         [](const auto &info) { return info.param.name(); });

// A replacement that failed is not carried out at the next start: nothing
// is asked and the working database keeps its rows.
TEST(PendingReplacement, FailedRestoreLeavesTheWorkingDatabase)
{
    lx::test::PrivateRegistry registry;
    lx::test::TempDir folder;
    lx::test::makeProgramFolder(folder.path());
    const auto working = lx::test::dbParams({}, folder / "DataBase" / "BDLPU.FDB");
    lx::test::addCertificates(working);
    const std::string before = lx::test::certificateRows(working);

    lx::test::TempDir other;
    const auto params = lx::test::makeCertificateDb({}, other / "other.fdb");
    lx::dbadmin::BackupDatabase(params.database, (other / "other.fbk").string(), "pondrelix", {});
    lx::test::truncateToHalf(other / "other.fbk");
    // The restore goes into the pending replacement file with overwrite allowed, exactly as a
    // confirmed replacement would, and the half-sized backup makes it throw.
    EXPECT_THROW(lx::dbadmin::RestoreDatabase((other / "other.fbk").string(),
                                              lx::dbadmin::PendingReplacementFile(folder.path()),
                                              true, "pondrelix", {}),
                 std::exception);
    // With no pending file, the next start has nothing to offer as a replacement.
    EXPECT_FALSE(fs::exists(folder / "BACKUP" / "BDLPU.fdb"));

    lx::RecordingMessages messages; // strict: a replacement question fails the test
    {
        lx::TDM::Options o;
        o.programFolder = folder.path();
        o.messages = &messages;
        // Starting with this program folder must connect to the working database. The scope ends
        // it before the rows are read back.
        lx::TDM dm(std::move(o));
        EXPECT_TRUE(dm.Connected());
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(lx::test::certificateRows(working), before);
}

} // namespace
