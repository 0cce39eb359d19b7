#pragma once
// The KLADR classifier import: the regions, streets and houses dBase files
// fill the tables ADDR1 … ADDR6 of the address database inside a progress
// run (TVProgress), with a protocol saved as "import.log" beside the files.
//
// The old rows are deleted and the new ones inserted in one transaction that
// is committed only when every file has been read, so a stop, a bad file or a
// lost connection leaves the previous classifier as it was. A record the
// database refuses costs only itself (each insert is atomic on its own).

#include "common/messages.h"
#include "common/progress.h"
#include "fbdb/fbdb.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace lx::address {

inline constexpr const char *kImportDoneText = "Обновление базы адресов прошло успешно!";
inline constexpr const char *kUnknownCodeTypeText = "Неопределён тип кода!";

// The level (1 region, 2 district, 3 city, 4 settlement) of a regions-file
// code from the zeros at its end; 0 for an empty code.
int KladrLevel(const std::string &code);
// The actuality: the last two characters of the code as a number; raises
// lx::Error when they are not two digits.
int KladrActuality(const std::string &code);
// The level codes by position (region 1–2, district 3–5, city 6–8,
// settlement 9–11, street 12–15, house 16–19); missing positions give "".
struct TKladrCodes
{
    std::string reg, rai, tow, nas, uli, dom;
};
TKladrCodes SplitKladrCode(const std::string &code);

// The streets and houses file names for the chosen regions file.
struct TKladrFileSet
{
    std::string streets, houses;
};
TKladrFileSet KladrFileSet(const std::filesystem::path &regionsFile);

struct TKladrTotals
{
    std::int64_t ok = 0, failed = 0;
};

struct TKladrImportResult
{
    // 0 when a file was missing (nothing ran), else the progress run's result.
    int result = 0;
    TKladrTotals regions, streets, houses;
};

class TKladrImport
{
public:
    // db: the attached address database. messages: the message boxes of the
    // import; progress: the run's window (or a headless one).
    TKladrImport(fb::Database &db, IMessages &messages, TVProgress &progress);

    // The whole import of the chosen regions file.
    TKladrImportResult ImportClassifier(const std::filesystem::path &regionsFile);

private:
    struct Files;
    void RunImport(Files &files, const std::filesystem::path &regionsFile);

    fb::Database &m_db;
    IMessages &m_messages;
    TVProgress &m_progress;
    TKladrImportResult m_result;
};

} // namespace lx::address
