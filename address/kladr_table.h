#pragma once
// One KLADR dBase III table read through shapelib: the record count, the
// header's last-update date and the fields CODE, NAME, SOCR, INDEX, GNINMB of
// each record as raw 8-bit text. The file is found whatever the letter case
// of its name (distributions ship "STREET.DBF" as well as "street.dbf").

#include "fbdb/fbdb.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lx::address {

// The file name in folder whatever its letter case; nullopt when absent.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path &folder,
                                                    const std::string &name);

struct TKladrRawRecord
{
    std::string code, name, socr, index, gninmb; // trimmed, as stored (8-bit)
};

class TKladrTable
{
public:
    // Opens the file read-only; raises lx::Error when it cannot be read as a
    // dBase table with the field CODE.
    explicit TKladrTable(const std::filesystem::path &file);
    ~TKladrTable();
    TKladrTable(const TKladrTable &) = delete;
    TKladrTable &operator=(const TKladrTable &) = delete;

    int RecordCount() const { return m_count; }
    // The header's last-update date (nullopt when the header holds none).
    std::optional<fb::Date> LastUpdate() const;
    // False for a record marked deleted, which carries no data.
    bool Read(int record, TKladrRawRecord &out) const;
    const std::filesystem::path &File() const { return m_file; }

private:
    std::filesystem::path m_file;
    void *m_dbf = nullptr;
    int m_count = 0;
    int m_code = -1, m_name = -1, m_socr = -1, m_index = -1, m_gninmb = -1;
};

} // namespace lx::address
