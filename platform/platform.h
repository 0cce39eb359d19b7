#pragma once
// What differs between operating systems lives here: where the program and the
// user's data are, opening a file with the desktop's program, and loading a
// shared library by name.

#include <filesystem>
#include <string>
#include <vector>

namespace lx::platform {

// Folder of the running executable.
std::filesystem::path executableFolder();

// The program folder: LANERIX_HOME when set; else, for an installed program
// (see installedLayout), the shared data folder; else the executable's folder
// (a build tree). The command-line tool's --home sets LANERIX_HOME for the process.
std::filesystem::path programFolder();

// Where an installed program keeps its parts: the read-only folder of its
// executables and updater library, the shared data folder that users write
// into (databases, backups, output, update packages, templates, logs), and
// the shipped defaults that data folder is filled from.
struct InstalledLayout
{
    std::filesystem::path programs;
    std::filesystem::path data;
    std::filesystem::path defaults;
};

// The layout compiled into the program (from the install prefix).
InstalledLayout compiledLayout();

// True when the running executable is in the compiled-in programs folder.
bool runningInstalled();

// The program folder for an executable in exeFolder: home when not empty,
// layout.data when exeFolder is layout.programs (the same folder, whatever
// links lead to it), exeFolder otherwise.
std::filesystem::path resolveProgramFolder(const std::filesystem::path &exeFolder,
                                           const std::string &home, const InstalledLayout &layout);

// Fills the shared data folder from the shipped defaults: creates its
// folders, copies each default file that is missing, and replaces the update
// packages ("Update/") that differ from the shipped ones (they belong to the
// program version). Edited templates and the databases are never touched.
// Every folder and file made is group-writable. Returns the files written;
// throws std::filesystem::filesystem_error when a folder or file cannot be made.
std::vector<std::filesystem::path> fillDataFolder(const std::filesystem::path &defaults,
                                                  const std::filesystem::path &data);

// At the start of an installed program whose folder is the shared data
// folder (no LANERIX_HOME): files made from now on are group-writable and
// closed to others, the embedded database engine keeps its lock files in the
// data folder (unless FIREBIRD_LOCK says otherwise), and the data folder is
// filled from the defaults. Does nothing for a build tree or with LANERIX_HOME.
// Returns what went wrong (the program goes on: the database open reports it).
std::string prepareSharedDataFolder();

// Per-user configuration folder ($XDG_CONFIG_HOME or ~/.config) and data folder
// ($XDG_DATA_HOME or ~/.local/share), each with the subfolder "lanerix".
std::filesystem::path userConfigFolder();
std::filesystem::path userDataFolder();

// Finds an existing file whatever the letter case of its path components below
// base ("DataBase\\BDLPU.FDB" finds "database/bdlpu.fdb"); backslashes separate
// components. Returns base/relative as written when nothing matches.
std::filesystem::path findCaseInsensitive(const std::filesystem::path &base,
                                          const std::string &relative);

// Opens a file or address with the desktop's default program. False on failure.
bool shellOpen(const std::string &target);

// Shared-library loading.
void *loadLibrary(const std::filesystem::path &file, std::string *error = nullptr);
void *librarySymbol(void *handle, const char *name);
void unloadLibrary(void *handle);
// "QVUpdate" -> "libQVUpdate.so" (or "QVUpdate.dll" on Windows).
std::string sharedLibraryFileName(const std::string &baseName);

} // namespace lx::platform
