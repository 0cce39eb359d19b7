#pragma once
// Where the program's own copies of what it ships are (update packages,
// templates), for a program folder that lacks them.

#include <filesystem>

namespace lx::platform {

// The shipped defaults of an installed program, the executable's folder for a
// build tree. A program folder named by --home or LANERIX_HOME that lacks the
// update packages or the templates takes them from here.
std::filesystem::path shippedFolder();

} // namespace lx::platform
