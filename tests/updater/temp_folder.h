#pragma once
// A fresh folder under /tmp for one test, removed afterwards.

#include "encoding/encoding.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace lx::test {

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = "/tmp/lx-updater-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!std::getenv("LX_KEEP_TEMP"))
            std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Writes UTF-8 text as a Windows-1251 file, as packages are stored.
inline void WriteCp1251(const std::filesystem::path &file, const std::string &utf8)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << lx::enc::utf8ToCp1251(utf8);
}

inline std::string ReadFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace lx::test
