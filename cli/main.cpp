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

static int run(std::vector<std::string> args)
{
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
    for (const auto &c : lx::cli::commands())
        if (name == c.name)
            return c.run(args);
    return usage();
}

int main(int argc, char **argv)
{
    // Whatever escapes a command is reported and ends the tool with status 1,
    // never with an abort.
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception &e) {
        return lx::cli::fail(e.what());
    } catch (...) {
        return lx::cli::fail("неизвестная ошибка");
    }
}
