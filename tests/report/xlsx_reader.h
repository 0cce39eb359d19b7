#pragma once
// Reads the first sheet of an XLSX file back as rows of cell texts, for
// checking what the spreadsheet export wrote (numbers as their text).

#include <filesystem>
#include <string>
#include <vector>

namespace lx::test {

// `numbers`, when given, receives the cells stored as numbers as "r:c" (0-based).
std::vector<std::vector<std::string>> readXlsxSheet(const std::filesystem::path &file,
                                                    std::vector<std::string> *numbers = nullptr);

// The names of the workbook's sheets, in order.
std::vector<std::string> readXlsxSheetNames(const std::filesystem::path &file);

} // namespace lx::test
