/*
 * Splits a connection string into server and path by two rules, a dialog rule and an alias-list
 * rule, and joins them back with ":".
 */
#include "dbadmin/connection_string.h"

namespace lx::dbadmin {

DbLocation SplitConnection(const std::string &connection)
{
    if (!connection.empty() && connection.front() == '/')
        return {{}, connection};
    const auto colon = connection.find(':');
    // "srv:" is local here because the colon is last; "C:\db.fdb" is local because a backslash
    // follows the colon.
    if (colon == std::string::npos || colon + 1 == connection.size() ||
        connection[colon + 1] == '\\')
        return {{}, connection};
    return {connection.substr(0, colon), connection.substr(colon + 1)};
}

DbLocation SplitAliasLocation(const std::string &location)
{
    if (!location.empty() && location.front() == '/')
        return {{}, location};
    const auto colon = location.find(':');
    // A colon at index 0 or 1 is a drive letter or an empty server: "C:x" stays local, while
    // "srv:" gives the server "srv" with an empty path.
    if (colon == std::string::npos || colon < 2)
        return {{}, location};
    return {location.substr(0, colon), location.substr(colon + 1)};
}

std::string ComposeConnection(const std::string &server, const std::string &path)
{
    return server.empty() ? path : server + ":" + path;
}

} // namespace lx::dbadmin
