#pragma once
// Text without the blanks, tabs and line breaks around it.

#include <string>
#include <string_view>

namespace lx {

inline std::string Trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

} // namespace lx
