#pragma once
// A fresh folder under /tmp for one test (or one suite), removed with
// everything in it afterwards. Under /tmp so that the Firebird server, which
// runs as another process, reaches the databases made there too.
// LX_KEEP_TEMP in the environment keeps the folders for a look afterwards.

#include <filesystem>
#include <string>

namespace lx::test {

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(const std::string &rel) const { return m_path / rel; }

private:
    std::filesystem::path m_path;
};

// Makes a folder the current one for the life of the object, for code that
// writes beside the current folder (the updater's log), so that nothing lands
// in the build folder.
class InFolder
{
public:
    explicit InFolder(const std::filesystem::path &folder);
    ~InFolder();
    InFolder(const InFolder &) = delete;
    InFolder &operator=(const InFolder &) = delete;

private:
    std::filesystem::path m_old;
};

} // namespace lx::test
