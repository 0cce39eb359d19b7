#pragma once
// Update packages: the ".upd" text files that describe one step of a schema
// upgrade. Reading a package's header, parsing its operations, selecting the
// packages of a task, ordering them and checking their version sequence.
// Package files are Windows-1251 text; everything here is UTF-8.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lx::upd {

// One package found in the update folder.
struct TUpdateRecord
{
    std::string FileName;  // full path of the package file
    int Task = -1;         // "TASK="; -1 when absent
    int GlobalKind = -1;   // 1 global begin, 2 global end; -1 neither; 0 in a list for versioned
    int BeginVersion = -1; // -1 when absent; 0 in a list for global packages
    int EndVersion = -1;
    std::string Caption; // "CAPTION=", upper case
};

inline constexpr int kGlobalBegin = 1;
inline constexpr int kGlobalEnd = 2;

inline bool IsGlobal(const TUpdateRecord &r)
{
    return r.GlobalKind == kGlobalBegin || r.GlobalKind == kGlobalEnd;
}

// One operation of a parsed package.
struct TqvOperation
{
    std::string Caption;         // never set by the parser
    std::string SQLValidateProc; // "PROCNAME" of [VALIDATE, upper case
    std::vector<std::string> SQLValidate;
    std::vector<std::string> SQLError;
    std::vector<std::string> SQLExecute;
    std::vector<std::string> SQLSuccess;
    std::string SQLValidateFile; // full path from "FILENAME"; empty when none
    std::string SQLErrorFile;
    std::string SQLExecuteFile;
    std::string SQLSuccessFile;
    bool AutoCommit = true;     // false when [EXECUTE says AUTOCOMMIT=OFF
    bool IgnoreErrors = false;  // true when [EXECUTE says IGNOREERRORS=ON
    bool IgnoreSection = false; // set by the engine from validation
    std::string Description;    // "NAME=" line of [OPERATION, upper case
    std::string LoginData;      // "USERNAME" of [EXECUTE, case as written
};

using TqvOperations = std::vector<TqvOperation>;

// A message reported by a validation procedure. Code > 0 blocks, < 0 skips
// the operation, 0 informs.
struct TMessageRecord
{
    int Code = 0;
    std::string Text;
};

// Receives log lines (UTF-8).
using LogFn = std::function<void(const std::string &)>;

// --- text helpers shared by the updater ---------------------------------------

// Removes leading and trailing characters up to and including the blank.
std::string Trim(std::string_view s);
// Upper-cases Latin and Cyrillic letters.
std::string Upper(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
// A whole decimal integer after trimming (an optional sign); anything else
// throws lx::Error "'<text>' is not a valid integer value" in the user's words.
int ToInteger(std::string_view text);

// Limits on what a package may bring in, so that a crafted package cannot
// exhaust memory: one file (package, section file, INPUT script, archive
// entry) and all the SQL of one parsed package.
inline constexpr std::uintmax_t kMaxPackageFileSize = std::uintmax_t(16) << 20;
inline constexpr std::size_t kMaxPackageText = std::size_t(32) << 20;

// The bytes of a file of at most kMaxPackageFileSize bytes; a missing,
// unreadable or larger file throws lx::Error.
std::string ReadPackageFile(const std::filesystem::path &file);

// Reads a file of Windows-1251 text as UTF-8 lines (CR, LF or CR LF end a
// line), within the limit of ReadPackageFile.
std::vector<std::string> LoadLines(const std::filesystem::path &file);
// Splits UTF-8 text into lines the same way.
std::vector<std::string> SplitLines(std::string_view text);

// --- parsing --------------------------------------------------------------------

// The value of attribute KEY in a section header line: the key is looked up
// without regard to case and followed by "=", the value ends at the first
// blank (or the end of the line), one pair of double quotes is removed. The
// value keeps the case of `line`.
std::string ReadAttribute(std::string_view key, std::string_view line);

// Applies the [HEADER sections of a package (lines) to rec.
void ReadPackageHeader(const std::vector<std::string> &lines, TUpdateRecord &rec);

// Reads a package file's header into a fresh record (FileName set).
TUpdateRecord ReadPackageHeaderFile(const std::filesystem::path &file);

// Parses the operations of a package. Referenced section files are looked up
// in updateFolder (letter case ignored); a missing one is reported to log.
// A section before the first [OPERATION, and section text beyond
// kMaxPackageText in all, throw lx::Error.
TqvOperations ParseOperations(const std::vector<std::string> &lines,
                              const std::filesystem::path &updateFolder, const LogFn &log);
TqvOperations ParseOperationsFile(const std::filesystem::path &file,
                                  const std::filesystem::path &updateFolder, const LogFn &log);

// --- the update list ------------------------------------------------------------

struct UpdateListOptions
{
    int task = 0;
    int versionFilter = -1; // -1: no filter
    bool showGlobal = true; // the wizard's "show non-versioned updates"
};

// Selects the packages of a task from the "*.upd" files of folder (visited in
// the order of their names), creating the folder when missing. Errors of
// reading a file or of a header number propagate.
std::vector<TUpdateRecord> BuildUpdateList(const std::filesystem::path &folder,
                                           const UpdateListOptions &options);

// Keeps a record read from a header when it belongs to the list; returns the
// record as stored in the list, or false.
bool SelectForList(const TUpdateRecord &header, const UpdateListOptions &options,
                   TUpdateRecord &stored);

// Orders a list: by BeginVersion (stable selection), global-begin packages
// first, global-end packages last.
void SortUpdateList(std::vector<TUpdateRecord> &list);

// Orders the list and checks that neighbouring versioned packages follow on.
bool CheckVersionSequence(std::vector<TUpdateRecord> &list);

// The names offered to a host for the list (in list order) given the task's
// current version.
std::vector<std::string> UpdateNames(const std::vector<TUpdateRecord> &list, int currentVersion);

} // namespace lx::upd
