#pragma once
// Finding the Firebird client library: the current folder first, then the
// installation named by FIREBIRD, then the client library this process uses
// (the system's). The engine records the path for its logs and the backup
// descriptor; the database layer itself always uses the client it is linked with.

#include <filesystem>

namespace lx::upd {

// Empty when none is found.
std::filesystem::path FindClientLibrary(const std::filesystem::path &currentFolder);

} // namespace lx::upd
