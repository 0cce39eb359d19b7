#pragma once
// Connection strings of a database location: a local path, or a server name,
// ":" and the path on the server. The address database dialog and the alias
// list split them by slightly different rules, both kept here.

#include <string>

namespace lx::dbadmin {

struct DbLocation
{
    std::string server; // empty: a local file
    std::string path;

    bool isLocal() const { return server.empty(); }
};

// The address database dialog's rule: a server form needs a ":" that is not
// the last character and is not followed by a backslash ("C:\..." is a drive).
// A string that begins with "/" is a local path on this platform, whatever
// colons it holds further on.
DbLocation SplitConnection(const std::string &connection);

// The alias list's rule: local when the first ":" is missing or stands at one
// of the first two characters (a drive letter); "/..." is local as above.
// "srv:" gives the server "srv" with an empty path.
DbLocation SplitAliasLocation(const std::string &location);

// Local: the path; server: server + ":" + path.
std::string ComposeConnection(const std::string &server, const std::string &path);
inline std::string ComposeConnection(const DbLocation &l)
{
    return ComposeConnection(l.server, l.path);
}

} // namespace lx::dbadmin
