#include "app/backup_file_name.h"

#include "fbdb/services.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace lx {

std::string DefaultBackupFileName(const std::string &databasePath, int year, int month, int day)
{
    // A server's backup service writes on the server: the proposal is a path
    // there, without the server's name in front.
    const std::string path = fb::splitServerPath(databasePath).second;
    std::string upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    });
    // The folder part keeps its letter case: on a case-sensitive file system an
    // upper-cased folder would be another, missing folder.
    std::string prefix;
    const auto at = upper.rfind("BDLPU.FDB");
    if (at != std::string::npos) {
        prefix = path.substr(0, at);
    } else {
        const auto slash = path.find_last_of("/\\");
        if (slash != std::string::npos)
            prefix = path.substr(0, slash + 1);
    }
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "QV%02d%02d%02d.FBK", year % 100, month, day);
    return prefix + stamp;
}

} // namespace lx
