#pragma once
// The program's command-line switches. Nothing parses them centrally: each
// switch is tested where it takes effect, with its own matching rule, through
// these functions. The arguments are those of main(), the executable first.

#include <string>
#include <vector>

namespace lx {

// Remembers the command line of the running program (called once by main).
void SetCommandLine(int argc, char **argv);
void SetCommandLine(std::vector<std::string> args);
const std::vector<std::string> &CommandLine();

// "-TEST": the parameters from the first on, each preceded by one blank,
// upper-cased, contain "-TEST" anywhere.
bool TestModeSwitch(const std::vector<std::string> &args);
bool TestModeSwitch();

// "-DEBUG": the first parameter, upper-cased, equals "-DEBUG".
bool DebugSwitch(const std::vector<std::string> &args);
bool DebugSwitch();

// "-test" as the first parameter, exactly (case-sensitive).
bool FirstParamIsLowerTest(const std::vector<std::string> &args);
bool FirstParamIsLowerTest();

// "-test" anywhere in the whole command line, executable included (case-sensitive).
bool CommandLineHasLowerTest(const std::vector<std::string> &args);
bool CommandLineHasLowerTest();

} // namespace lx
