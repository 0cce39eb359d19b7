/*
 * Builds the list of archived reports. Each entry of the archive folder becomes one row named
 * after it, and the files inside that entry set the row's type, source file, organisation, sending
 * time and state. Entries and files are read in name order, which decides the outcome when several
 * files set the same field. SortReportList then reorders the rows by a column.
 */
#include "gateway/report_list.h"

#include "encoding/encoding.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace lx::gateway {

const std::string &ReportRow::column(int c) const
{
    // Indices 0 to 5 follow reportListHeaders; any other index, 6 among them, gives restored.
    switch (c) {
    case 0:
        return id;
    case 1:
        return source;
    case 2:
        return org;
    case 3:
        return sent;
    case 4:
        return state;
    case 5:
        return type;
    default:
        return restored;
    }
}

const std::vector<std::string> &reportListHeaders()
{
    static const std::vector<std::string> h = {
        "Идентификатор файла", "Исходный файл", "Организация", "Дата отправки",
        "Состояние",           "Тип",           "База данных"};
    return h;
}

// Uses the creation time when the file system reports one, else the modification time. If statx
// fails, time 0 is formatted. The output looks like "dd-mm-yyyy hh:mm" in local time.
std::string sendingTime(const fs::path &file)
{
    std::time_t when = 0;
    struct statx sx
    {
    };
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0)
        when = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    std::tm tm{};
    localtime_r(&when, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2d-%.2d-%.4d %.2d:%.2d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    return buf;
}

namespace {

// An error stops the listing and leaves ec set. The entries read so far are still sorted by file
// name.
std::vector<fs::directory_entry> sortedEntries(const fs::path &folder, std::error_code &ec)
{
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return a.path().filename() < b.path().filename();
    });
    return entries;
}

std::string readWhole(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

std::vector<ReportRow> FillReportList(const fs::path &archiveFolder, const std::string &srcExt,
                                      const std::string &kvitExt)
{
    std::vector<ReportRow> rows;
    std::error_code ec;
    // Every entry becomes a row. A plain file cannot be listed, so its row keeps an empty state.
    for (const auto &entry : sortedEntries(archiveFolder, ec)) {
        ReportRow row;
        row.id = entry.path().filename().string();
        std::error_code listEc;
        const auto files = sortedEntries(entry.path(), listEc);
        if (!listEc) {
            // A receipt or an ".err" overrides this, and the file later in name order wins: with
            // "x.err" and "x.p7e", ".p7e" comes later, so the row is done.
            row.state = kStateInWork;
            for (const auto &f : files) {
                if (f.is_directory(listEc))
                    continue;
                const std::string name = f.path().filename().string();
                const std::string ext = f.path().extension().string();
                if (ext == ".ef4")
                    row.type = "Ф4";
                else if (ext == ".e4a")
                    row.type = "Ф4А";
                else if (ext == ".esl")
                    row.type = "РП";
                else if (ext == ".eln")
                    row.type = "РЛН";
                // row.type holds only what files earlier in name order have set.
                if (ext == "." + srcExt) {
                    // A register folder also holds the accepted result, identifier + ".xml".
                    if (row.type != "РЛН" || name.find("L_") != std::string::npos)
                        row.source = name;
                }
                if (ext == ".inf") {
                    // The ".inf" holds the organisation in Windows-1251.
                    row.org = enc::cp1251ToUtf8(readWhole(f.path()));
                    row.sent = sendingTime(f.path());
                }
                if (ext == "." + kvitExt)
                    row.state = kStateDone;
                else if (ext == ".err")
                    row.state = kStateErrors;
            }
        }
        row.restored = fs::exists(entry.path() / kRestoredMark, listEc) ? "Восстановлен." : "";
        rows.push_back(std::move(row));
    }
    return rows;
}

void SortReportList(std::vector<ReportRow> &rows, int column)
{
    // Only columns 0 to 4 sort. The stable sort keeps equal rows in their earlier order, and the
    // upper-case keys make the comparison ignore case.
    if (column < 0 || column > 4)
        return;
    std::stable_sort(rows.begin(), rows.end(), [column](const ReportRow &a, const ReportRow &b) {
        return enc::upperUtf8(a.column(column)) < enc::upperUtf8(b.column(column));
    });
}

} // namespace lx::gateway
