#pragma once
// The list of sent reports, rebuilt from the archive folder: one row per report
// folder with its source file, organisation, sending time, state, kind and
// whether it was restored from a backup.

#include <filesystem>
#include <string>
#include <vector>

namespace lx::gateway {

inline constexpr const char *kStateInWork = "Обрабатывается.";
inline constexpr const char *kStateDone = "Успешно обработан.";
inline constexpr const char *kStateErrors = "Обнаружены ошибки.";
inline constexpr const char *kRestoredMark = "Depository.dep";

struct ReportRow
{
    std::string id;       // column 0, "Идентификатор файла"
    std::string source;   // 1, "Исходный файл"
    std::string org;      // 2, "Организация"
    std::string sent;     // 3, "Дата отправки" as "dd-mm-yyyy hh:nn"
    std::string state;    // 4, "Состояние"
    std::string type;     // 5, "Тип"
    std::string restored; // 6, "База данных"
    const std::string &column(int c) const;
};

// Headers of the seven columns.
const std::vector<std::string> &reportListHeaders();

// One row per entry of the archive folder, in name order; a missing archive
// folder gives no rows. srcExt and kvitExt are extensions without dot.
std::vector<ReportRow> FillReportList(const std::filesystem::path &archiveFolder,
                                      const std::string &srcExt, const std::string &kvitExt);

// Sorts by the texts of one column (0 to 4), ascending, without regard to letter
// case; rows keep their order among equals. Dates sort by their text, day first.
void SortReportList(std::vector<ReportRow> &rows, int column);

// "dd-mm-yyyy hh:nn" of a file's creation time in local time (its last change
// where the file system keeps no creation time).
std::string sendingTime(const std::filesystem::path &file);

} // namespace lx::gateway
