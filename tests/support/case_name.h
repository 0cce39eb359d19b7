#pragma once
// Readable names for the cases of parameterised tests: the fourth argument of
// INSTANTIATE_TEST_SUITE_P, so that a failing case names itself instead of
// printing a byte dump. GoogleTest takes only ASCII letters, digits and '_':
// Cyrillic is written in Latin letters, everything else becomes '_'.

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace lx::test {

namespace detail {

// Latin letters of the Cyrillic alphabet, а..я (U+0430..U+044F).
inline const char *LatinOf(unsigned codePoint)
{
    static const char *const lower[32] = {
        "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "j",   "k", "l", "m", "n", "o",  "p",
        "r", "s", "t", "u", "f", "h", "c",  "ch", "sh", "sch", "",  "y", "",  "e", "yu", "ya"};
    if (codePoint >= 0x410 && codePoint <= 0x42F)
        return lower[codePoint - 0x410];
    if (codePoint >= 0x430 && codePoint <= 0x44F)
        return lower[codePoint - 0x430];
    if (codePoint == 0x401 || codePoint == 0x451)
        return "e";
    return nullptr;
}

} // namespace detail

// The case's text made into a name; the index keeps equal texts apart.
inline std::string CaseName(std::size_t index, std::string_view text)
{
    std::string name;
    bool gap = false;
    for (std::size_t i = 0; i < text.size() && name.size() < 48;) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char *latin = nullptr;
        std::size_t len = 1;
        if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            latin = detail::LatinOf(((c & 0x1Fu) << 6) |
                                    (static_cast<unsigned char>(text[i + 1]) & 0x3Fu));
            len = 2;
        } else if (c >= 0x80) {
            while (i + len < text.size() &&
                   (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80)
                ++len;
        }
        if (c < 0x80 && (std::isalnum(c) != 0)) {
            if (gap && !name.empty())
                name += '_';
            name += static_cast<char>(c);
            gap = false;
        } else if (latin && *latin) {
            if (gap && !name.empty())
                name += '_';
            name += latin;
            gap = false;
        } else if (!latin) {
            gap = true;
        }
        i += len;
    }
    if (name.empty())
        name = "case";
    return name + "_" + std::to_string(index);
}

// A case given as a list of words (command-line arguments, say).
template <class Words>
std::string CaseName(std::size_t index, const Words &words, std::string_view whenEmpty)
{
    std::string text;
    for (const auto &w : words)
        text += std::string(w) + " ";
    return CaseName(index, text.empty() ? whenEmpty : std::string_view(text));
}

// The same for a test that names its cases in its own words.
template <class Info> std::string CaseName(const Info &info, std::string_view text)
{
    return CaseName(info.index, text);
}

} // namespace lx::test
