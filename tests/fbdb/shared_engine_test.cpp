// The per-user engine folder that lets several processes open one database file.

#include "fbdb/shared_engine.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads the whole file, byte for byte, into a string.
std::string read(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const fs::path &file, const std::string &text)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete when write returns.
    std::ofstream(file, std::ios::binary) << text;
}

class SharedEngineRoot : public testing::Test
{
protected:
    // Lays out a minimal system engine folder with plugins, intl, a configuration file and a
    // message file. The per-user root is left for the code under test to create.
    SharedEngineRoot()
    {
        fs::create_directories(system / "plugins");
        fs::create_directories(system / "intl");
        write(system / "firebird.conf", "RemoteServicePort = 3050\n");
        write(system / "firebird.msg", "messages");
    }
    lx::test::TempDir dir;
    const fs::path system = dir / "system";
    const fs::path root = dir / "user" / "firebird";
};

TEST_F(SharedEngineRoot, LinksEverythingAndAddsTheSharedModeToTheConfiguration)
{
    // An empty string means success. A failure comes back as non-empty text.
    ASSERT_EQ(fb::makeSharedEngineRoot(system, root), "");
    for (const char *name : {"plugins", "intl", "firebird.msg"}) {
        EXPECT_TRUE(fs::is_symlink(root / name)) << name;
        EXPECT_EQ(fs::read_symlink(root / name), system / name) << name;
    }
    // firebird.conf is copied, not linked, so the shared-mode line is added without touching the
    // system file.
    EXPECT_FALSE(fs::is_symlink(root / "firebird.conf"));
    const std::string conf = read(root / "firebird.conf");
    EXPECT_TRUE(conf.starts_with("RemoteServicePort = 3050\n")) << conf;
    EXPECT_NE(conf.find("\nServerMode = SuperClassic\n"), std::string::npos) << conf;
}

TEST_F(SharedEngineRoot, FollowsTheSystemFolderWhenItChanges)
{
    ASSERT_EQ(fb::makeSharedEngineRoot(system, root), "");
    // Made again over itself: nothing fails, nothing is doubled.
    ASSERT_EQ(fb::makeSharedEngineRoot(system, root), "");
    const std::string once = read(root / "firebird.conf");
    // find and rfind agree only when ServerMode appears once, so a second run must not append it
    // again.
    EXPECT_EQ(once.find("ServerMode"), once.rfind("ServerMode"));

    // The administrator changed the engine's configuration; a link was broken.
    write(system / "firebird.conf", "TempCacheLimit = 1G\n");
    fs::remove(root / "intl");
    // A link that points elsewhere must be replaced, not kept just because a link already exists.
    fs::create_symlink(dir / "elsewhere", root / "intl");
    ASSERT_EQ(fb::makeSharedEngineRoot(system, root), "");
    // The copy is rebuilt from the changed system configuration.
    EXPECT_TRUE(read(root / "firebird.conf").starts_with("TempCacheLimit = 1G\n"));
    EXPECT_EQ(fs::read_symlink(root / "intl"), system / "intl");
}

TEST_F(SharedEngineRoot, NoEngineInstallationChangesNothing)
{
    fs::remove_all(system / "plugins");
    // Without plugins the call reports an error and writes no configuration into root.
    EXPECT_NE(fb::makeSharedEngineRoot(system, root), "");
    EXPECT_FALSE(fs::exists(root / "firebird.conf"));
}

} // namespace
