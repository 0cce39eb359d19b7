#pragma once
// What a checked receipt holds: the fund's page shown to the user and the
// accepted report written out beside it.

#include <filesystem>
#include <optional>
#include <string>

namespace lx::gateway {

// The text of the entry named like the ".zip" with the extension ".htm"; none
// when the archive or the entry cannot be read.
std::optional<std::string> receiptPageText(const std::filesystem::path &zipFile);

// Whether a page is shown as UTF-8: an error page ("ОШИБКА" without "СКАЧАТЬ
// КВИТАНЦИЮ", compared in upper case) always is; another page keeps the code
// page it names (Windows-1251 when it names none).
bool pageIsUtf8(const std::string &page);

inline constexpr const char *kF4Wrapper =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><?F4FORM version=\"0.1\"?>";

// Writes the accepted report next to the ".zip": for a Form 4 report (type
// "Ф4") identifier + ".xml" from the fund's signed copy (".p7m" entry) with the
// wrapper before it; for the other kinds every entry under its own file name.
// Empty on success, else the status panel's message.
std::string UnpackReceipt(const std::filesystem::path &zipFile, const std::string &type);

} // namespace lx::gateway
