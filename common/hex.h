#pragma once
// Bytes as hexadecimal text, two digits a byte, most significant nibble first.

#include <cstddef>
#include <string>

namespace lx {

enum class HexCase { Lower, Upper };

inline std::string toHex(const unsigned char *p, std::size_t n, HexCase letters = HexCase::Lower)
{
    const char *digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

} // namespace lx
