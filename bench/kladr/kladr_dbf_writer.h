#pragma once
// Writes KLADR dBase III files with the real field layouts and widths, text in
// CP866 (or Windows-1251 for the code-page tests): KLADR (NAME 40, SOCR 10,
// CODE 13, INDEX 6, GNINMB 4, UNO 4, OCATD 11, STATUS 1), STREET (the same with
// CODE 17) and DOMA (NAME 40, KORP 10, SOCR 10, CODE 19, INDEX 6, GNINMB 4,
// UNO 4, OCATD 11). Used by the import's tests and its benchmark.

#include "bench/address/kladr_generator.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lx::bench {

enum class DbfCodePage { Cp866, Cp1251 };

class TKladrDbfWriter
{
public:
    // Creates (replaces) the file; names are UTF-8 and converted on writing.
    TKladrDbfWriter(const std::filesystem::path &file, KladrFile kind,
                    DbfCodePage codePage = DbfCodePage::Cp866);
    ~TKladrDbfWriter(); // closes the file
    TKladrDbfWriter(const TKladrDbfWriter &) = delete;
    TKladrDbfWriter &operator=(const TKladrDbfWriter &) = delete;

    void Add(const TKladrRecord &record);
    // Marks the last record added as deleted.
    void DeleteLast();
    // The header's last-update date.
    void SetDate(int year, int month, int day);
    int Count() const { return m_count; }

private:
    void *m_dbf = nullptr;
    std::filesystem::path m_file;
    KladrFile m_kind;
    DbfCodePage m_codePage;
    int m_count = 0;
    int m_year = 0, m_month = 0, m_day = 0;
};

// Writes one file from records (a small test set).
void WriteKladrDbf(const std::filesystem::path &file, KladrFile kind,
                   const std::vector<TKladrRecord> &records,
                   DbfCodePage codePage = DbfCodePage::Cp866);

struct TKladrSetCounts
{
    std::int64_t regions = 0, streets = 0, houses = 0;
};

// Writes KLADR.DBF, STREET.DBF and DOMA.DBF of the generated classifier of
// the given size into folder.
TKladrSetCounts WriteGeneratedKladrSet(const std::filesystem::path &folder, const TKladrSize &size);
// The full size scaled by fraction (0 < fraction <= 1).
TKladrSize ScaledKladrSize(double fraction);

} // namespace lx::bench
