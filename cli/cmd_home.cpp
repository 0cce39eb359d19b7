// lanerix-cli [--home DIR] home
// Prints the program folder the commands work in. In an installed program the
// shared data folder has been filled from the shipped defaults by then (the
// package's installation runs this command for that).
#include "cli/cli_common.h"
#include "platform/platform.h"

#include <iostream>
#include <string>
#include <vector>

int lxcli_home(const std::vector<std::string> &args)
{
    if (!args.empty())
        return lx::cli::printUsage(
            "usage: lanerix-cli [--home DIR] home\n"
            "Prints the program folder: DIR of --home or LANERIX_HOME, else the shared data\n"
            "folder of an installed program (its missing folders, templates and update\n"
            "packages made from the shipped defaults first), else the executable's folder.\n"
            "Exit status 0, 2 for a wrong command line.\n",
            lx::cli::asksHelp(args));
    std::cout << lx::platform::programFolder().string() << '\n';
    return 0;
}
