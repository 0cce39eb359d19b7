#pragma once
// Reads the first sheet of an XLSX file back as rows of cell texts, for
// checking what the spreadsheet export wrote (numbers as their text).

#include <filesystem>
#include <string>
#include <vector>

namespace lx::test {

std::vector<std::vector<std::string>> readXlsxSheet(const std::filesystem::path &file);

} // namespace lx::test
