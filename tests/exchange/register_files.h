#pragma once
// Small pieces the register file tests share: the institution's OGRN, valid
// certificate numbers, reading and writing whole files.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lxtest {

inline constexpr const char *kOgrn = "1027700132195";

// A valid certificate number made from n (11 digits and the check digit).
inline std::string LnNumber(long long n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%011lld", n);
    int sum = 0;
    for (int i = 0; i < 11; ++i)
        sum += (buf[i] - '0') * (11 - i);
    return std::string(buf) + static_cast<char>('0' + sum % 9);
}

inline std::string ReadFile(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path &p, const std::string &text)
{
    std::ofstream(p, std::ios::binary) << text;
}

} // namespace lxtest
