/*
 * Helpers that the command handlers share: reading standard input as a list of lines, printing
 * errors and usage text with the matching exit status, and dispatching to a subcommand by its
 * name.
 */
#include "cli/cli_common.h"

#include <iostream>

namespace lx::cli {

std::vector<std::string> readStdinLines()
{
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(std::cin, line)) {
        // The CR is removed before the empty check, so a line holding only CR is dropped as well.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

int fail(const std::string &text)
{
    std::cerr << "lanerix-cli: " << text << '\n';
    return 1;
}

int printUsage(const std::string &text, bool asked, int wrongStatus)
{
    (asked ? std::cout : std::cerr) << text;
    return asked ? 0 : wrongStatus;
}

bool asksHelp(const std::vector<std::string> &args)
{
    // "-h" counts only as the first argument, while "--help" counts anywhere. For example, "x -h"
    // is not a help request.
    if (!args.empty() && args.front() == "-h")
        return true;
    for (const auto &a : args)
        if (a == "--help")
            return true;
    return false;
}

int runSubcommand(const std::vector<std::string> &args, const std::vector<Command> &subcommands,
                  int (*usage)(bool asked))
{
    // No arguments shows the usage as an error with false, while "--help" or "-h" first shows it
    // as asked with true.
    if (args.empty() || args[0] == "--help" || args[0] == "-h")
        return usage(!args.empty());
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    for (const auto &a : rest)
        if (a == "--help")
            return usage(true);
    for (const Command &c : subcommands)
        if (args[0] == c.name)
            return c.run(rest);
    return usage(false);
}

} // namespace lx::cli
