// lanerix-cli [--home DIR] backup [--database DB] [--out FILE]
// Usage text below; the backup of "Резервное копирование" for scheduled runs.
#include "app/backup_file_name.h"
#include "app/session.h"
#include "cli/cli_common.h"
#include "dbadmin/backup_restore.h"
#include "platform/platform.h"

#include <ctime>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char *const kUsage =
    "usage: lanerix-cli [--home DIR] backup [--database DB] [--out FILE]\n"
    "Writes a Firebird backup of the certificate database DB (a local path or\n"
    "server:path; default the program folder's DataBase/BDLPU.FDB) to FILE (default\n"
    "the name the backup window proposes: beside the database, QVyymmdd.FBK) and\n"
    "prints the service's protocol line by line, then the backup file's name.\n"
    "Exit status 0 when the backup is written, 1 when it failed, 2 for a wrong\n"
    "command line.\n";

// Behaves like printUsage with its default wrong-line status of 2.
int usage(bool asked)
{
    (asked ? std::cout : std::cerr) << kUsage;
    return asked ? 0 : 2;
}

int run(const std::vector<std::string> &args)
{
    if (lx::cli::asksHelp(args))
        return usage(true);
    std::string database, out;
    // Options come only as name–value pairs. A stray word, a missing value or an empty value gives
    // status 2, and a repeated option keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help")
            return usage(true);
        const bool named = args[i] == "--database" || args[i] == "--out";
        if (!named || i + 1 == args.size() || args[i + 1].empty())
            return usage(false);
        (args[i] == "--database" ? database : out) = args[i + 1];
        ++i;
    }
    // Without --database, the path comes from findCaseInsensitive under the program folder.
    if (database.empty())
        database =
            lx::platform::findCaseInsensitive(lx::platform::programFolder(), "DataBase\\BDLPU.FDB")
                .string();
    if (out.empty()) {
        // The default name uses the current local date. tm_year counts years from 1900 and tm_mon
        // counts months from 0, hence the offsets.
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        out = lx::DefaultBackupFileName(database, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }
    try {
        // Each protocol line from the service is printed as it arrives; the backup file name is
        // printed only after success.
        lx::dbadmin::BackupDatabase(database, out, lx::AdminPassword(),
                                    [](const std::string &line) { std::cout << line << '\n'; });
    } catch (const std::exception &e) {
        // Protocol lines already written to standard output are flushed before the error goes to
        // standard error, so they keep their order on a shared terminal.
        std::cout.flush();
        return lx::cli::fail("резервная копия не создана: " + std::string(e.what()));
    }
    std::cout << out << '\n';
    return 0;
}

} // namespace

int lxcli_backup(const std::vector<std::string> &args)
{
    // The exit status from run is handed to ExitAfterServices instead of being returned.
    lx::dbadmin::ExitAfterServices(run(args));
}
