#pragma once
// Password-protected zip archives of update packages (traditional zip
// encryption). They are unpacked into the temporary package folder before the
// update list is built.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lx::upd {

// The archives of a folder: files whose extension is exactly ".zip", in name order.
std::vector<std::filesystem::path> FindArchives(const std::filesystem::path &folder);

// What unpacking writes at most: an entry is no larger than a package file
// may be (kMaxPackageFileSize), and all archives of a folder together bring
// no more than this, in no more entries than this.
inline constexpr std::uintmax_t kMaxUnpackedSize = std::uintmax_t(64) << 20;
inline constexpr std::size_t kMaxArchiveEntries = 10000;

// Unpacks one archive below target, recreating its folders and overwriting
// existing files. An entry whose name is absolute or climbs out with ".." is
// refused before anything is written. Entries are streamed to disk and the
// limits above are counted on the bytes actually written; a file cut short by
// a limit is removed. Every failure throws lx::Error
// "Ошибка распаковки zip-архива \"<archive>\":<reason>".
void UnpackArchive(const std::filesystem::path &archive, const std::filesystem::path &target,
                   const std::string &password);

// Unpacks every archive of folder into target, within the limits for all of
// them together; true when there was one.
bool UnpackArchives(const std::filesystem::path &folder, const std::filesystem::path &target,
                    const std::string &password);

// Removes folder with everything below it. Symbolic links are removed as
// links and never followed, so nothing outside folder is touched (a folder
// that is itself a link loses only the link). Errors are ignored: what
// cannot be removed stays.
void RemoveFolderTree(const std::filesystem::path &folder);
// Removes the temporary package folder temp as RemoveFolderTree does, but
// never the archives themselves, should their folder lie inside it.
void RemoveTempFolder(const std::filesystem::path &temp, const std::filesystem::path &archives);

} // namespace lx::upd
