#pragma once
// Reading and writing whole files in the gateway tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lx::test {

inline std::string slurp(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes text, making the folders on the way.
inline void put(const std::filesystem::path &p, const std::string &text)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

} // namespace lx::test
