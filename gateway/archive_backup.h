#pragma once
// Backup of the archive folder into one ZIP file in the data folder, its
// restore, and the deletion of reports. Questions and messages go through the
// message interface, progress texts to the status panel.
//
// A backup entry is stored under the file's absolute path (without the leading
// "/"), so that a restore puts it back where it was. A restore writes only
// inside the archive folder: an entry whose path, resolved, lies elsewhere, or
// that holds "..", is refused as not belonging to a backup.

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lx {
class IMessages;
}

namespace lx::gateway {

class TArchiveOperations
{
public:
    using StatusFn = std::function<void(const std::string &)>;
    // Lets pending window messages run inside long loops (nothing by default).
    using PumpFn = std::function<void()>;
    TArchiveOperations(std::filesystem::path dataFolder, IMessages &messages, StatusFn status,
                       PumpFn pump = {});

    const std::filesystem::path &dataFolder() const { return m_data; }
    std::filesystem::path archiveFolder() const;

    // "dd_mm_yyyy_hh_nn_ss" of a local time.
    static std::string stamp(std::time_t when);

    // The backup command: asks first; the ZIP written, or none (declined, nothing
    // to back up, or a failure already reported).
    std::optional<std::filesystem::path> Backup(std::time_t now);

    // The restore command. chooseFile opens the file dialog in the data folder
    // and returns the chosen file, none on Cancel; a file outside the data
    // folder asks the first question again. True when every entry was restored
    // or skipped, false after an error or when declined.
    bool Restore(const std::function<std::optional<std::filesystem::path>()> &chooseFile,
                 std::time_t now);

    // Deletes the reports (asks once for all); the identifiers whose folder
    // could not be removed. A declined question deletes nothing.
    std::vector<std::string> DeleteReports(const std::vector<std::string> &ids);

private:
    enum class EntryResult { Written, Skipped, Foreign, Damaged };
    bool restoreFrom(const std::filesystem::path &zipFile, std::time_t now);
    void error(const std::string &text);

    std::filesystem::path m_data;
    IMessages &m_messages;
    StatusFn m_status;
    PumpFn m_pump;
};

inline constexpr const char *kNotABackup = "Файл, который был выбран для восстановления данных, не "
                                           "соответствует архиву резервного копирования!";

} // namespace lx::gateway
