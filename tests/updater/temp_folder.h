#pragma once
// A fresh folder for one test, and the file helpers the updater tests share.

#include "encoding/encoding.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace lx::test {

using TempFolder = TempDir;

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
