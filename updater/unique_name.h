#pragma once
// Names of backups and file copies: the database file name with a time stamp
// to the minute ("BDLPU_12.12.2026_10.15.fbk"), "_1" before the extension
// when that file already exists.

#include <ctime>
#include <filesystem>
#include <string>

namespace lx::upd {

// "dd.mm.yyyy_hh.mm" of the given local time.
std::string MinuteStamp(const std::tm &now);

// F without its extension + "_" + stamp + newExtension, with "_1" inserted
// before the extension when such a file exists (the "_1" name is not checked).
std::filesystem::path UniqueName(const std::filesystem::path &file, const std::string &newExtension,
                                 const std::tm &now);

} // namespace lx::upd
