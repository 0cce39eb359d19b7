// lanerix-cli [--home DIR] restore FILE [--out FILE | --replace]
// Usage text below; the restore of "Восстановление Резервной копии".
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
    "usage: lanerix-cli [--home DIR] restore FILE [--out FILE | --replace]\n"
    "Restores the Firebird backup FILE and prints the service's protocol line by\n"
    "line, then the restored database's name. The database goes to --out FILE\n"
    "(which must not exist), or with --replace to BACKUP/BDLPU.fdb of the program\n"
    "folder, which replaces the working database at the program's next start\n"
    "(--replace is the confirmation: nothing is asked), else to a stamped name in\n"
    "BACKUP. It takes that name only after it has opened and reported its version;\n"
    "a failed restore leaves nothing behind. Exit status 0 when restored, 1 when\n"
    "it failed, 2 for a wrong command line.\n";

int usage(bool asked)
{
    (asked ? std::cout : std::cerr) << kUsage;
    return asked ? 0 : 2;
}

int run(const std::vector<std::string> &args)
{
    // Help is checked before parsing, so it wins over any other argument.
    if (lx::cli::asksHelp(args))
        return usage(true);
    std::string backup, out;
    bool replace = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help")
            return usage(true);
        // --out needs a non-empty next argument and may appear once. --replace is a plain flag.
        // The first word not starting with '-' is the backup file.
        if (args[i] == "--out" && i + 1 < args.size() && !args[i + 1].empty() && out.empty())
            out = args[++i];
        else if (args[i] == "--replace")
            replace = true;
        else if (backup.empty() && !args[i].empty() && args[i][0] != '-')
            backup = args[i];
        else
            return usage(false);
    }
    // A backup file is required, and --replace excludes --out.
    if (backup.empty() || (replace && !out.empty()))
        return usage(false);

    const auto folder = lx::platform::programFolder();
    // Target order: the --out path as given, otherwise the pending replacement file, otherwise a
    // stamped name built from the local time now.
    std::filesystem::path target = out;
    if (replace) {
        target = lx::dbadmin::PendingReplacementFile(folder);
    } else if (out.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        // localtime_r fills the caller's t instead of shared static storage.
        localtime_r(&now, &t);
        target = lx::dbadmin::RestoreTargetName(folder, backup, t);
    }
    try {
        // Each protocol line is written to standard output as the callback receives it.
        lx::dbadmin::RestoreDatabase(backup, target, replace, lx::AdminPassword(),
                                     [](const std::string &line) { std::cout << line << '\n'; });
    } catch (const std::exception &e) {
        // The protocol lines are flushed first, so they come before the failure message.
        std::cout.flush();
        return lx::cli::fail("база данных не восстановлена: " + std::string(e.what()));
    }
    // The target path is printed only once RestoreDatabase has returned normally.
    std::cout << target.string() << '\n';
    return 0;
}

} // namespace

int lxcli_restore(const std::vector<std::string> &args)
{
    // The status of run is handed to ExitAfterServices.
    lx::dbadmin::ExitAfterServices(run(args));
}
