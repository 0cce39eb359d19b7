#pragma once
// Backup and restore of a certificate database through the Firebird services,
// as the backup window and "lanerix-cli backup/restore" run them. A restore
// never leaves a half-written database under the name it was asked for: it is
// written under a temporary name, checked, and only then renamed into place.

#include "fbdb/services.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace lx::dbadmin {

// Where the program looks at start-up for a restored database that is to
// replace the working one.
std::filesystem::path PendingReplacementFile(const std::filesystem::path &programFolder);

// The stamped name a restore gets in the program folder's "BACKUP":
// base + "_BUP_" + d.m.yyyy + "_" + h.m.s + ".fdb", numbers without leading
// zeros. The base is the backup's file name from "BDLPU" on when it holds
// that word, else the whole file name, in both cases without ".FBK" and in
// its own letter case.
std::filesystem::path RestoreTargetName(const std::filesystem::path &programFolder,
                                        const std::string &backupFile, const std::tm &now);

// The backup and restore services: the given server's for "server:path",
// else the local one.
fb::ServiceParams ServiceFor(const std::string &database, const std::string &password);

// The backup file as the backup service of the database's machine takes it:
// for a server's database, a path on that server, so a name given with the
// same "server:" in front loses it; anything else is passed as it is.
std::string BackupFileOnServer(const std::string &database, const std::string &backupFile);

// Writes the backup; every line of the service's protocol goes to `line`.
// The backup of a server's database is written on that server.
// Raises fb::Error on failure.
void BackupDatabase(const std::string &database, const std::string &backupFile,
                    const std::string &password, const fb::VerboseLine &line,
                    const fb::ServiceIdle &idle = {});

// Restores the backup into `target` (a local file) through a temporary file
// beside it, which must open and answer LANERIX_GET_VER before it takes the
// name. `overwrite` lets it take the place of an existing file (the pending
// replacement); without it an existing target is an error. On failure nothing
// is left behind and `target` is as it was. Raises fb::Error or lx::Error.
void RestoreDatabase(const std::string &backupFile, const std::filesystem::path &target,
                     bool overwrite, const std::string &password, const fb::VerboseLine &line,
                     const fb::ServiceIdle &idle = {});

// Ends a process that ran a service with the given status. The embedded
// engine may still run a thread of the finished service; unloading the engine
// under it (at exit) ends the process with a signal after the work is done.
// The work is on disk: standard output and error are flushed and the process
// ends without unloading anything.
[[noreturn]] void ExitAfterServices(int status);

} // namespace lx::dbadmin
