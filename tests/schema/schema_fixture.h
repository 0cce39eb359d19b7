#pragma once
// Small helpers of the schema tests: a temporary folder of its own and
// one-line queries.

#include "fbdb/fbdb.h"

#include <filesystem>
#include <string>
#include <vector>

namespace schematest {

// A fresh folder under /tmp, removed with everything in it.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Embedded connection to a local file.
fb::ConnectParams localParams(const std::filesystem::path &file, int dialect = 3);

// The first column of every row, as text ("" for null).
std::vector<std::string> column(fb::Transaction &tr, const std::string &sql);

// The first column of the first row, as text; "<no row>" when there is none.
std::string scalar(fb::Transaction &tr, const std::string &sql);

// Today's date as the server sees it, "yyyy-mm-dd".
std::string serverToday(fb::Transaction &tr);

} // namespace schematest
