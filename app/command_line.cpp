/*
 * Keeps a copy of the program's arguments in one function-local vector and tests the switches
 * against it, each with its own rule on case and position. Index 0 is the executable. The forms
 * without arguments read the stored copy, so before SetCommandLine they all see an empty list and
 * return false.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>

namespace lx {

namespace {

std::vector<std::string> &storedArgs()
{
    static std::vector<std::string> args;
    return args;
}

// ASCII upper case; bytes of multi-byte UTF-8 characters are left alone, which
// is enough for matching the ASCII switches.
std::string upperAscii(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    });
    return s;
}

} // namespace

void SetCommandLine(int argc, char **argv)
{
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i]);
    SetCommandLine(std::move(args));
}

void SetCommandLine(std::vector<std::string> args)
{
    storedArgs() = std::move(args);
}

const std::vector<std::string> &CommandLine()
{
    return storedArgs();
}

bool TestModeSwitch(const std::vector<std::string> &args)
{
    std::string joined;
    // Parameters are joined with a blank in front of each, so "-TEST" matches only inside a single
    // parameter; for example, "a" and "x-testy" give " A X-TESTY", which matches.
    for (size_t i = 1; i < args.size(); ++i)
        joined += " " + args[i];
    return upperAscii(joined).find("-TEST") != std::string::npos;
}

bool DebugSwitch(const std::vector<std::string> &args)
{
    return args.size() > 1 && upperAscii(args[1]) == "-DEBUG";
}

bool FirstParamIsLowerTest(const std::vector<std::string> &args)
{
    return args.size() > 1 && args[1] == "-test";
}

bool CommandLineHasLowerTest(const std::vector<std::string> &args)
{
    std::string joined;
    // The executable's name is joined too, so a program path containing "-test" matches even with
    // no parameters.
    for (size_t i = 0; i < args.size(); ++i)
        joined += (i ? " " : "") + args[i];
    return joined.find("-test") != std::string::npos;
}

bool TestModeSwitch()
{
    return TestModeSwitch(CommandLine());
}
bool DebugSwitch()
{
    return DebugSwitch(CommandLine());
}
bool FirstParamIsLowerTest()
{
    return FirstParamIsLowerTest(CommandLine());
}
bool CommandLineHasLowerTest()
{
    return CommandLineHasLowerTest(CommandLine());
}

} // namespace lx
