// lanerix-cli [--home DIR] initdb [--version N]
// Creates the databases missing from the program folder ("DataBase\BDLPU.FDB"
// at the given version, from 10 to the program's own, which is the default, and
// "DataBase\QVADDRESS\ADDRESS.FDB"); existing files are kept as they are. One line per file:
// created or kept.
#include "app/session.h"
#include "cli/cli_common.h"
#include "dbadmin/database_create.h"
#include "platform/platform.h"

#include <iostream>
#include <string>
#include <vector>

int lxcli_initdb(const std::vector<std::string> &args)
{
    const int current = lx::dbadmin::currentDatabaseVersion();
    const std::string usage =
        "usage: lanerix-cli [--home DIR] initdb [--version 10.." + std::to_string(current) +
        "]\n"
        "Creates the databases missing from the program folder: DataBase/BDLPU.FDB at the\n"
        "given version (default " +
        std::to_string(current) +
        ") and DataBase/QVADDRESS/ADDRESS.FDB; existing files are kept as they\n"
        "are. Prints one line per file: created or kept. Exit status 0 when both databases\n"
        "are there, 1 when one could not be made or the command line is wrong.\n";
    if (lx::cli::asksHelp(args))
        return lx::cli::printUsage(usage, true);
    int version = current;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string next = i + 1 < args.size() ? args[i + 1] : "";
        if (args[i] == "--version" && next.size() == 2 &&
            next.find_first_not_of("0123456789") == std::string::npos && std::stoi(next) >= 10 &&
            std::stoi(next) <= current) {
            version = std::stoi(args[++i]);
        } else {
            return lx::cli::printUsage(usage, false, 1);
        }
    }
    try {
        const auto files = lx::dbadmin::initProgramFolder(lx::platform::programFolder(), version,
                                                          lx::AdminPassword());
        for (const auto &f : files)
            std::cout << (f.created ? "created " : "kept ") << f.file.string() << '\n';
    } catch (const std::exception &e) {
        return lx::cli::fail(e.what());
    }
    return 0;
}
