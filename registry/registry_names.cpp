/*
 * Builds the two forms the registry uses for names: a path split into its levels at backslashes,
 * and a case-folded copy of a name for lookups. Folding lets names that differ only in the case of
 * ASCII, Latin-1 or basic Cyrillic letters match.
 */
#include "registry/registry.h"

namespace lx::reg {

std::vector<std::string> splitPath(const std::string &path)
{
    std::vector<std::string> names;
    std::string cur;
    for (char c : path) {
        if (c == '\\') {
            // Runs of backslashes and leading or trailing ones yield no empty names, so
            // "\\A\\\\B\\" gives A and B, and an empty path gives an empty list.
            if (!cur.empty())
                names.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        names.push_back(std::move(cur));
    return names;
}

namespace {

// Lower-case partner of a code point among the letters the program meets in
// names: ASCII, Latin-1 and the basic Cyrillic block.
char32_t lowerOf(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c >= 0x0410 && c <= 0x042F)
        return c + 0x20;
    // The 0x0400–0x040F capitals sit 0x50 below their small letters, so 0x0401 maps to 0x0451.
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    return c;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string foldName(const std::string &name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto b0 = static_cast<unsigned char>(name[i]);
        if (b0 < 0x80) {
            out += static_cast<char>(lowerOf(b0));
            ++i;
            continue;
        }
        // Every letter that folds is a two-byte sequence; anything else is
        // copied byte for byte.
        if ((b0 & 0xE0) == 0xC0 && i + 1 < name.size()) {
            const auto b1 = static_cast<unsigned char>(name[i + 1]);
            if ((b1 & 0xC0) == 0x80) {
                const char32_t c = (char32_t(b0 & 0x1F) << 6) | (b1 & 0x3F);
                // A decoded value below 0x80 is an overlong form of an ASCII byte, so it is not
                // folded and its bytes are copied as they are.
                if (c >= 0x80) {
                    appendUtf8(out, lowerOf(c));
                    i += 2;
                    continue;
                }
            }
        }
        out += static_cast<char>(b0);
        ++i;
    }
    return out;
}

} // namespace lx::reg
