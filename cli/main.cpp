// lanerix-cli [--home DIR] COMMAND [ARGS...]
// --home names the program folder (as LANERIX_HOME does).
#include "cli/cli_common.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

static int usage()
{
    std::cerr << "usage: lanerix-cli [--home DIR] COMMAND [ARGS...]\ncommands:";
    for (const auto &c : lx::cli::commands())
        std::cerr << ' ' << c.name;
    std::cerr << '\n';
    return 2;
}

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    while (!args.empty() && args.front() == "--home") {
        if (args.size() < 2)
            return usage();
        setenv("LANERIX_HOME", args[1].c_str(), 1);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        return usage();
    const std::string name = args.front();
    args.erase(args.begin());
    for (const auto &c : lx::cli::commands()) {
        if (name == c.name) {
            try {
                return c.run(args);
            } catch (const std::exception &e) {
                return lx::cli::fail(e.what());
            }
        }
    }
    return usage();
}
