// lanerix-cli [--home DIR] initdb [--version 10|11]
// Creates the databases missing from the program folder ("DataBase\BDLPU.FDB"
// at the given version, default 11, and "DataBase\QVADDRESS\ADDRESS.FDB");
// existing files are kept as they are. One line per file: created or kept.
#include "app/session.h"
#include "cli/cli_common.h"
#include "dbadmin/database_create.h"
#include "platform/platform.h"

#include <iostream>
#include <string>
#include <vector>

int lxcli_initdb(const std::vector<std::string> &args)
{
    int version = 11;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--version" && i + 1 < args.size() &&
            (args[i + 1] == "10" || args[i + 1] == "11")) {
            version = std::stoi(args[++i]);
        } else {
            return lx::cli::fail("usage: lanerix-cli [--home DIR] initdb [--version 10|11]");
        }
    }
    try {
        const auto files =
            lx::dbadmin::initProgramFolder(lx::platform::programFolder(), version, lx::AdminPassword());
        for (const auto &f : files)
            std::cout << (f.created ? "created " : "kept ") << f.file.string() << '\n';
    } catch (const std::exception &e) {
        return lx::cli::fail(e.what());
    }
    return 0;
}
