/*
 * Creates a unique test folder with mkdtemp and removes it with all its contents on destruction. A
 * second class switches the current folder for a scope and restores it afterwards.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lx::test {

TempDir::TempDir()
{
    std::string pattern = "/tmp/lanerix-test-XXXXXX";
    // mkdtemp replaces the trailing X's in place, so the string's own buffer receives the real
    // folder name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    if (std::getenv("LX_KEEP_TEMP"))
        return;
    std::error_code ec;
    // Tests may leave the folder read-only; removal needs it writable again.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

InFolder::InFolder(const fs::path &folder) : m_old(fs::current_path())
{
    fs::current_path(folder);
}

InFolder::~InFolder()
{
    std::error_code ec;
    // The error_code form keeps the destructor from throwing if the old folder is gone.
    fs::current_path(m_old, ec);
}

} // namespace lx::test
