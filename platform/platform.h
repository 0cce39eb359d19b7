#pragma once
// What differs between operating systems lives here: where the program and the
// user's data are, opening a file with the desktop's program, and loading a
// shared library by name.

#include <filesystem>
#include <string>

namespace lx::platform {

// Folder of the running executable.
std::filesystem::path executableFolder();

// The program folder: LANERIX_HOME when set, else the executable's folder.
// The command-line tool's --home sets LANERIX_HOME for the process.
std::filesystem::path programFolder();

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
