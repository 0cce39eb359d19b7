#pragma once
// Small helpers of the schema tests: one-line queries.

#include "fbdb/fbdb.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace schematest {

using TempFolder = lx::test::TempDir;

// Embedded connection to a local file.
fb::ConnectParams localParams(const std::filesystem::path &file, int dialect = 3);

// The first column of every row, as text ("" for null).
std::vector<std::string> column(fb::Transaction &tr, const std::string &sql);

// The first column of the first row, as text; "<no row>" when there is none.
std::string scalar(fb::Transaction &tr, const std::string &sql);

// Today's date as the server sees it, "yyyy-mm-dd".
std::string serverToday(fb::Transaction &tr);

} // namespace schematest
