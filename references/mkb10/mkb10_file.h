#pragma once
// A classifier file: the CSV export of the national ICD-10 classifier (or any
// file of the same shape). The first row names the columns; the identifier,
// code, name and parent identifier columns are found by their names, the
// others are ignored. The text is UTF-8 (with or without a byte order mark) or
// Windows-1251; the separator is ";", "," or a tab, whichever the header uses.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx {

struct Mkb10FileRow
{
    int line = 0; // 1-based line of the file where the row starts
    std::int64_t id = 0;
    std::optional<std::int64_t> parent; // none for a class
    std::string code;                   // UTF-8, trimmed
    std::string name;
};

struct Mkb10File
{
    std::string encoding; // "UTF-8" or "Windows-1251"
    std::vector<Mkb10FileRow> rows;
};

// Larger files are refused before they are read (the national classifier is
// a few megabytes).
constexpr std::uintmax_t kMkb10FileLimit = 64u << 20;

// Parses the bytes of a file. Throws lx::Error with the user's text (naming
// the line) for a file that cannot be read as a classifier.
Mkb10File ParseMkb10File(std::string_view bytes);

// Reads and parses the file at path.
Mkb10File ReadMkb10File(const std::string &path);

} // namespace lx
