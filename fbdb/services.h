#pragma once
// Backup and restore through the Firebird service manager: the embedded one
// for a local database, "host:service_mgr" for a server. Paths are as the
// service manager sees them (on the server's disk for a server).

#include "fbdb/fbdb.h"

#include <cstdint>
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

struct BackupOptions
{
    bool nonTransportable = false;
};

struct RestoreOptions
{
    bool replace = false; // without it an existing database file is an error and stays untouched
    int pageSize = 0;     // 0: the page size of the backup
    int pageBuffers = 0;  // 0: the server's default
    bool useAllSpace = false;
};

// Both raise fb::Error when the service fails, and also when its output carries
// an error or warning line (gbak reports a full disk that way, and a service
// that "finishes" after one has not done its work); the error's text is those
// lines.

// Returns the size the service reports written ("... N bytes written"), 0
// when its output does not say.
std::uint64_t backupDatabase(const ServiceParams &params, const std::string &dbPath,
                             const std::string &backupFile, VerboseLine verboseLine,
                             ServiceIdle idle = {}, const BackupOptions &options = {});

void restoreDatabase(const ServiceParams &params, const std::string &backupFile,
                     const std::string &dbPath, const RestoreOptions &options,
                     VerboseLine verboseLine, ServiceIdle idle = {});
// The same with default options and only `replace` chosen.
void restoreDatabase(const ServiceParams &params, const std::string &backupFile,
                     const std::string &dbPath, bool replace, VerboseLine verboseLine,
                     ServiceIdle idle = {});

// True for a line of service output that reports an error or a warning: gbak
// prefixes its progress lines with "gbak:" and prints the status of a failure
// without it.
bool isServiceErrorLine(std::string_view line);

// Splits "host:path" into host and path; a local path (also "C:\...") gives an
// empty host.
std::pair<std::string, std::string> splitServerPath(std::string_view database);

} // namespace fb
