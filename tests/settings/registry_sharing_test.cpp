// Several users of one registry file: objects that stand for separate copies
// of the library in one process, threads, and separate processes.

#include "registry/registry.h"
#include "tests/settings/settings_fixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using lx::reg::Key;
using lx::reg::Registry;

namespace {

class RegistrySharing : public lx::test::RegistryFileTest
{
};

void increment(Key &key, const std::string &name)
{
    key.registry().transaction(
        [&] { key.writeInteger(name, key.readInteger(name).value_or(0) + 1); });
}

TEST_F(RegistrySharing, SeparateObjectsSeeEachOthersWrites)
{
    auto a = Registry::create(file());
    auto b = Registry::create(file());
    auto keyA = a->openKey("Software\\QUORVANT\\RUDivuze", true);
    auto keyB = b->openKey("Software\\QUORVANT\\RUDivuze", true);

    // Values of equal length written in quick succession: the change must be
    // noticed even when size and time stamp of the file stay the same.
    for (int i = 0; i < 50; ++i) {
        const std::string text = std::to_string(i % 10);
        keyA->writeString("BaseIndex", text);
        ASSERT_EQ(keyB->readString("BaseIndex"), text) << "round " << i;
        keyB->writeString("BaseIndex", text == "5" ? "6" : "5");
        ASSERT_EQ(keyA->readString("BaseIndex"), text == "5" ? "6" : "5") << "round " << i;
    }

    // Another writer's file with the same size and time stamp as the one read
    // before (a coarse clock) is still noticed.
    keyA->writeString("BaseIndex", "1");
    ASSERT_EQ(keyB->readString("BaseIndex"), "1");
    struct stat before
    {
    };
    ASSERT_EQ(::stat(file().c_str(), &before), 0);
    keyA->writeString("BaseIndex", "2");
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file().c_str(), times, 0), 0);
    EXPECT_EQ(keyB->readString("BaseIndex"), "2");

    // A write through a stale object keeps what the other one wrote meanwhile.
    keyA->writeString("Database_ 0", "\"a\";\"\";\"/a.fdb\"");
    keyB->writeString("Database_ 1", "\"b\";\"\";\"/b.fdb\"");
    keyA->writeString("DefaultPassword", "x");
    auto fresh = Registry::create(file())->openKey("Software\\QUORVANT\\RUDivuze", false);
    EXPECT_THAT(fresh->valueNames(),
                ::testing::UnorderedElementsAre("BaseIndex", "Database_ 0", "Database_ 1",
                                                "DefaultPassword"));

    // Deleting and recreating the key through one object is seen by the other.
    b->deleteKey("Software\\QUORVANT\\RUDivuze");
    EXPECT_FALSE(keyA->exists());
}

TEST_F(RegistrySharing, ThreadsWithObjectsOfTheirOwnLoseNoIncrement)
{
    constexpr int kThreads = 3;
    constexpr int kRounds = 60;
    std::atomic<int> errors = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t, &errors] {
            try {
                auto reg = Registry::create(file()); // as another copy of the library would
                auto key = reg->openKey("Counters", true);
                for (int i = 0; i < kRounds; ++i) {
                    increment(*key, "Count");
                    key->writeInteger("t" + std::to_string(t) + "_" + std::to_string(i), i);
                }
            } catch (const std::exception &) {
                ++errors;
            }
        });
    }
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(errors, 0);

    auto key = Registry::create(file())->openKey("Counters", false);
    EXPECT_EQ(key->readInteger("Count"), kThreads * kRounds);
    EXPECT_EQ(key->valueNames().size(), std::size_t(1 + kThreads * kRounds));
}

TEST_F(RegistrySharing, ThreadsSharingOneObjectLoseNoIncrement)
{
    auto key = Key::open("Counters");
    std::atomic<int> errors = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            try {
                for (int i = 0; i < 60; ++i)
                    increment(*key, "Count");
            } catch (const std::exception &) {
                ++errors;
            }
        });
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(Registry::create(file())->openKey("Counters", false)->readInteger("Count"), 180);
}

TEST_F(RegistrySharing, ProcessesLoseNoUpdate)
{
    constexpr int kChildren = 3;
    constexpr int kRounds = 60;
    Key::open("Counters")->writeInteger("Count", 0);

    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int rc = 0;
            try {
                auto reg = Registry::create(file());
                auto key = reg->openKey("Counters", true);
                for (int i = 0; i < kRounds; ++i) {
                    increment(*key, "Count");
                    key->writeString("p" + std::to_string(c) + "_" + std::to_string(i), "x");
                }
            } catch (...) {
                rc = 1;
            }
            ::_exit(rc);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    auto key = Registry::create(file())->openKey("Counters", false);
    EXPECT_EQ(key->readInteger("Count"), kChildren * kRounds);
    for (int c = 0; c < kChildren; ++c)
        for (int i = 0; i < kRounds; ++i)
            EXPECT_TRUE(key->valueExists("p" + std::to_string(c) + "_" + std::to_string(i)))
                << c << "/" << i;
}

} // namespace
