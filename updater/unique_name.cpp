/*
 * Builds minute-stamped names for copies: MinuteStamp formats the time, and UniqueName puts it
 * after the path without its extension, trying one "_1" variant.
 */
#include "updater/unique_name.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace lx::upd {

std::string MinuteStamp(const std::tm &now)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d_%02d.%02d", now.tm_mday, now.tm_mon + 1,
                  now.tm_year + 1900, now.tm_hour, now.tm_min);
    return buf;
}

fs::path UniqueName(const fs::path &file, const std::string &newExtension, const std::tm &now)
{
    fs::path base = file;
    base.replace_extension();
    const std::string stem = base.string() + "_" + MinuteStamp(now);
    fs::path name = stem + newExtension;
    // There is only one fallback, so a third name in the same minute returns the existing "_1"
    // path.
    if (fs::exists(name))
        name = stem + "_1" + newExtension;
    return name;
}

} // namespace lx::upd
