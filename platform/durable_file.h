#pragma once
// Writing a small file so that a crash at any moment leaves either the old
// file or the whole new one, and the new one survives a power cut once the
// call returns.

#include <filesystem>
#include <string>

namespace lx::platform {

// Writes bytes to a new file beside `file` (created with `mode`, never
// following a link), flushes it to disk, renames it over `file` and flushes
// the folder. Returns 0, or the errno of the step that failed (the temporary
// file is then removed and `file` is untouched).
int writeFileDurably(const std::filesystem::path &file, const std::string &bytes,
                     unsigned mode = 0600);

} // namespace lx::platform
