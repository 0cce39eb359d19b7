#pragma once
// Shared bits of the command-line tool.

#include <string>
#include <vector>

namespace lx::cli {

using CommandFn = int (*)(const std::vector<std::string> &args);

struct Command
{
    const char *name;
    CommandFn run;
};

const std::vector<Command> &commands();

// Reads the non-empty lines of standard input (trailing CR removed).
std::vector<std::string> readStdinLines();

// Prints "lanerix-cli: " + text to standard error and returns 1.
int fail(const std::string &text);

// A command's usage text (with its exit codes): on --help to standard output
// with status 0, after a wrong command line to standard error with status
// wrongStatus.
int printUsage(const std::string &text, bool asked, int wrongStatus = 2);

// "--help" anywhere, or "-h" first: the command line asks for the usage text.
bool asksHelp(const std::vector<std::string> &args);

// Runs the subcommand args[0] with the arguments after it; "--help" anywhere,
// no subcommand or an unknown one go to usage (with true when help was asked).
int runSubcommand(const std::vector<std::string> &args, const std::vector<Command> &subcommands,
                  int (*usage)(bool asked));

} // namespace lx::cli
