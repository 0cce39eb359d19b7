#pragma once
// Backup and restore through the Firebird service manager: the embedded one
// for a local database, "host:service_mgr" for a server. Paths are as the
// service manager sees them (on the server's disk for a server).

#include "fbdb/fbdb.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace fb {

struct ServiceParams
{
    std::string server; // empty: the local (embedded) service manager
    std::string user = "SYSDBA";
    std::string password;
};

// Called with each line of the service's verbose output as it arrives.
using VerboseLine = std::function<void(const std::string &line)>;
// Called about once a second while the service prints nothing, so that a
// long step does not leave the caller without a chance to keep its window alive.
using ServiceIdle = std::function<void()>;

void backupDatabase(const ServiceParams &params, const std::string &dbPath,
                    const std::string &backupFile, VerboseLine verboseLine,
                    ServiceIdle idle = {});

// Without `replace` an existing database file is an error and is left untouched.
void restoreDatabase(const ServiceParams &params, const std::string &backupFile,
                     const std::string &dbPath, bool replace, VerboseLine verboseLine,
                     ServiceIdle idle = {});

// Splits "host:path" into host and path; a local path (also "C:\...") gives an
// empty host.
std::pair<std::string, std::string> splitServerPath(std::string_view database);

} // namespace fb
