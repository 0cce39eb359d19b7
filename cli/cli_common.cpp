#include "cli/cli_common.h"

#include <iostream>

namespace lx::cli {

std::vector<std::string> readStdinLines()
{
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(std::cin, line)) {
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

} // namespace lx::cli
