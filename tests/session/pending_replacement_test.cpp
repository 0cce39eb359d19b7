// The replacement of the working database by a restored one at start-up: the
// working file goes only when its safety copy is complete.
#include "app/session.h"
#include "tests/support/test_support.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void writeAll(const fs::path &p, const std::string &data)
{
    // Creates the DataBase and BACKUP folders in the fresh temporary folder before writing.
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << data;
}

// A fixed time gives the safety copy a known name. Day 5, zero-based month 2 shown as 3, year 2026
// and 9:07:03 become "_BDLPU_5.3.2026_9.7.3.fdb", without zero padding.
std::tm fixedTime()
{
    std::tm t{};
    t.tm_mday = 5;
    t.tm_mon = 2; // March
    t.tm_year = 2026 - 1900;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    return t;
}

class PendingReplacement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts with a working database and a restored one waiting in BACKUP, with
        // short distinct contents, so each file's origin can be read back.
        writeAll(working(), "old database");
        writeAll(pending(), "restored database");
    }

    fs::path working() const { return dir / "DataBase/BDLPU.FDB"; }
    fs::path pending() const { return dir / "BACKUP/BDLPU.fdb"; }
    fs::path safety() const { return dir / "BACKUP/_BDLPU_5.3.2026_9.7.3.fdb"; }

    void run()
    {
        // runStartup is off, so only the replacement step runs. Questions are answered in order
        // from msgs.answers, and everything shown is recorded for the checks.
        lx::TDM::Options o;
        o.messages = &msgs;
        o.programFolder = dir.path();
        o.runStartup = false;
        lx::TDM dm(o);
        dm.PendingDatabaseReplacement(fixedTime());
    }

    lx::test::PrivateRegistry registry;
    lx::test::TempDir dir;
    lx::RecordingMessages msgs;
};

TEST_F(PendingReplacement, ConfirmedReplacesAndKeepsASafetyCopy)
{
    // One Yes answers the single confirmation question.
    msgs.answers = {lx::MsgResult::Yes};
    run();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, "Подтверждаете замену базы?");
    EXPECT_EQ(msgs.shown[0].caption, " Внимание");
    EXPECT_EQ(readAll(working()), "restored database");
    EXPECT_EQ(readAll(safety()), "old database");
    // After a successful replacement the pending file is gone from BACKUP.
    EXPECT_FALSE(fs::exists(pending()));
}

TEST_F(PendingReplacement, DeclinedChangesNothing)
{
    msgs.answers = {lx::MsgResult::No};
    run();
    EXPECT_EQ(readAll(working()), "old database");
    EXPECT_EQ(readAll(pending()), "restored database");
    EXPECT_FALSE(fs::exists(safety()));
}

TEST_F(PendingReplacement, NoPendingFileAsksNothing)
{
    fs::remove(pending());
    run();
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(readAll(working()), "old database");
}

TEST_F(PendingReplacement, LockedDatabaseStaysInPlace)
{
    msgs.answers = {lx::MsgResult::Yes};
    // A server holding the database keeps an exclusive lock on the file.
    int fd = ::open(working().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    run();
    ::close(fd);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[1].text, "Замена базы не произведена!");
    EXPECT_EQ(readAll(working()), "old database");
    EXPECT_EQ(readAll(pending()), "restored database");
}

TEST_F(PendingReplacement, FailedSafetyCopyKeepsTheWorkingDatabase)
{
    // Something already stands where the safety copy would go.
    fs::create_directories(safety());
    msgs.answers = {lx::MsgResult::Yes};
    run();
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[1].text, "Замена базы не произведена!");
    EXPECT_EQ(readAll(working()), "old database");
    EXPECT_EQ(readAll(pending()), "restored database");
}

TEST_F(PendingReplacement, FailedCopyOfTheRestoredDatabasePutsTheSafetyCopyBack)
{
    // The restored file is larger than the files this process may write, so
    // its copy fails after the working database has been moved aside (a full
    // disk, as far as the program can tell); the small safety copy still fits.
    writeAll(pending(), std::string(256 * 1024, 'r'));
    msgs.answers = {lx::MsgResult::Yes};
    {
        // SIGXFSZ is ignored, so going over the size limit becomes a failed write rather than
        // ending the test process.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 64 * 1024;
        // Only the soft limit is lowered, and it is restored right after run, before any later
        // assertion can leave the function.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        run();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[1].text, "Ошибка при копировании базы!");
    EXPECT_EQ(msgs.shown[1].caption, " Внимание");
    EXPECT_EQ(readAll(working()), "old database");
    EXPECT_EQ(readAll(safety()), "old database");
    EXPECT_EQ(readAll(pending()), std::string(256 * 1024, 'r')) << "the restored file stays";
    // No partial file named after the working database with ".part" may remain.
    EXPECT_FALSE(fs::exists(working().string() + ".part"));
}

TEST_F(PendingReplacement, NamesAreFoundWhateverTheirCase)
{
    // Both the folder and the file are renamed to lower case; the replacement must write into them
    // and not create a new "DataBase" folder.
    fs::rename(dir / "DataBase", dir / "database");
    fs::rename(dir / "database/BDLPU.FDB", dir / "database/bdlpu.fdb");
    msgs.answers = {lx::MsgResult::Yes};
    run();
    EXPECT_EQ(readAll(dir / "database/bdlpu.fdb"), "restored database");
    EXPECT_FALSE(fs::exists(dir / "DataBase"));
}

} // namespace
