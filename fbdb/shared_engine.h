#pragma once
// The embedded engine set up so that several processes of this machine (the
// program, lanerix-cli, the update wizard, other users' programs) work on one
// database file at once.

#include <filesystem>
#include <string>

namespace fb {

// What the engine's own installation folder holds, found at build time.
std::filesystem::path systemEngineRoot();

// Makes `root` an engine folder that differs from `system` only in its
// configuration: every entry of `system` is linked, and firebird.conf is the
// system's with the shared mode (each process its own cache, locks shared
// through the lock folder) appended. Safe when several processes do it at
// once. Returns an empty string, or what went wrong (nothing is then changed
// for this process).
std::string makeSharedEngineRoot(const std::filesystem::path &system,
                                 const std::filesystem::path &root);

// Called once before the client library is first used: unless FIREBIRD
// already names an engine folder, makes the per-user shared engine folder and
// points FIREBIRD at it. When that cannot be done the engine keeps its default
// mode, in which a database file is open to one process at a time.
void useSharedEmbeddedEngine();

} // namespace fb
