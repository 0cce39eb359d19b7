#pragma once
// Password-protected zip archives of update packages (traditional zip
// encryption). They are unpacked into the temporary package folder before the
// update list is built.

#include <filesystem>
#include <string>
#include <vector>

namespace lx::upd {

// The archives of a folder: files whose extension is exactly ".zip", in name order.
std::vector<std::filesystem::path> FindArchives(const std::filesystem::path &folder);

// Unpacks one archive below target, recreating its folders and overwriting
// existing files. An entry whose name is absolute or climbs out with ".." is
// refused before anything is written. Every failure throws lx::Error
// "Ошибка распаковки zip-архива \"<archive>\":<reason>".
void UnpackArchive(const std::filesystem::path &archive, const std::filesystem::path &target,
                   const std::string &password);

// Unpacks every archive of folder into target; true when there was one.
bool UnpackArchives(const std::filesystem::path &folder, const std::filesystem::path &target,
                    const std::string &password);

} // namespace lx::upd
