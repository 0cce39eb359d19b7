// lanerix-cli check inn|snils|ln|ogrn [VALUE...]
// Checks identifiers, one output line per value: the value, a TAB, then "OK"
// or the check's message. Without values they are read from standard input,
// one a line. Exit status 0 when every value passed, 1 otherwise.
#include "certificates/identifier_checks.h"
#include "cli/cli_common.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using CheckFn = std::string (*)(std::string_view);

std::string checkInn(std::string_view v)
{
    return lx::CheckInn(v) ? std::string() : std::string(lx::kInnInvalidMessage);
}

CheckFn checkFor(const std::string &kind)
{
    if (kind == "inn")
        return &checkInn;
    if (kind == "snils")
        return &lx::CheckSnils;
    if (kind == "ln")
        return &lx::CheckLnNumber;
    if (kind == "ogrn")
        return &lx::CheckOgrn;
    return nullptr;
}

} // namespace

int lxcli_check(const std::vector<std::string> &args)
{
    const CheckFn check = args.empty() ? nullptr : checkFor(args.front());
    if (!check || lx::cli::asksHelp(args))
        return lx::cli::printUsage(
            "usage: lanerix-cli check inn|snils|ln|ogrn [VALUE...]\n"
            "Checks identifiers (taxpayer number, insurance number, certificate number, state\n"
            "registration number), one output line per value: the value, a TAB, then \"OK\" or\n"
            "the check's message. Without values they are read from standard input, one a\n"
            "line. Exit status 0 when every value passed, 1 otherwise, 2 for a wrong command\n"
            "line.\n",
            lx::cli::asksHelp(args));
    std::vector<std::string> values(args.begin() + 1, args.end());
    if (values.empty())
        values = lx::cli::readStdinLines();
    bool allPassed = true;
    std::string out;
    for (const std::string &v : values) {
        const std::string message = check(v);
        allPassed = allPassed && message.empty();
        out += v;
        out += '\t';
        out += message.empty() ? "OK" : message;
        out += '\n';
    }
    std::cout << out << std::flush;
    return allPassed ? 0 : 1;
}
