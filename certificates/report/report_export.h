#pragma once
// Writing a prepared report to files: PDF through the same drawing as the
// screen and the printer, and a spreadsheet (XLSX) with one row per printed
// band and one column per field position, for the period reports.

#include "certificates/report/report_render.h"

#include <filesystem>

namespace lx::report {

// Both write atomically (a reader never sees a half-written file) and throw
// lx::Error on failure.
void writePdf(const PreparedReport &report, const std::filesystem::path &file);
void writeXlsx(const PreparedReport &report, const std::filesystem::path &file,
               const QString &sheetName);

// The longest sheet name a workbook takes.
inline constexpr int kMaxSheetNameLength = 31;
// A sheet name made from a report's title: the characters a sheet name may
// not hold ([ ] : * ? / \ and control characters) become "_", apostrophes
// at either end and blanks around it go, at most kMaxSheetNameLength
// characters; "Лист1" when nothing is left.
QString ValidSheetName(const QString &title);

} // namespace lx::report
