// lanerix-cli [--home DIR] COMMAND [ARGS...]
// --home names the program folder (as LANERIX_HOME does).
#include "app/build_info.h"
#include "cli/cli_common.h"
#include "platform/platform.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

// The command list in the text comes from the same registry that run() searches, so each
// registered command is listed.
static int usage(bool asked)
{
    std::string text = "usage: lanerix-cli [--home DIR] COMMAND [ARGS...]\n"
                       "       lanerix-cli --help | --version\n"
                       "Runs the batch jobs of the Lanerix workstation without a display, on the\n"
                       "program folder (the shared data folder of an installed program, the\n"
                       "executable's folder in a build, or DIR of --home or LANERIX_HOME).\n"
                       "Commands:";
    for (const auto &c : lx::cli::commands())
        text += std::string(" ") + c.name;
    text += "\n\"lanerix-cli COMMAND --help\" prints a command's usage and exit codes.\n"
            "Exit status: the command's; 2 for a missing or unknown command or a wrong\n"
            "command line; 0 for --help and --version.\n";
    return lx::cli::printUsage(text, asked);
}

// Leading --home options may repeat, and the last one wins. For example, "--home /a --home /b
// COMMAND" leaves LANERIX_HOME set to /b.
static int run(std::vector<std::string> args)
{
    while (!args.empty() && args.front() == "--home") {
        if (args.size() < 2)
            return usage(false);
        // The third argument 1 overwrites a LANERIX_HOME already set in the environment.
        setenv("LANERIX_HOME", args[1].c_str(), 1);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        return usage(false);
    // Help and version are recognised only as the first word after any --home options; after a
    // command name they go to that command.
    if (args.front() == "--help" || args.front() == "-h")
        return usage(true);
    if (args.front() == "--version") {
        std::cout << "lanerix-cli " << lx::build::kFileVersion << '\n';
        return 0;
    }
    const std::string name = args.front();
    args.erase(args.begin());
    // Command names must match exactly. The shared data folder is prepared only for a known
    // command, and a problem there is printed while the command still runs.
    for (const auto &c : lx::cli::commands())
        if (name == c.name) {
            if (const std::string problem = lx::platform::prepareSharedDataFolder();
                !problem.empty())
                std::cerr << "lanerix-cli: " << problem << '\n';
            return c.run(args);
        }
    return usage(false);
}

int main(int argc, char **argv)
{
    // Whatever escapes a command is reported and ends the tool with status 1,
    // never with an abort.
    try {
        // argv[0], the program name, is left out of the arguments.
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception &e) {
        return lx::cli::fail(e.what());
    } catch (...) {
        return lx::cli::fail("неизвестная ошибка");
    }
}
