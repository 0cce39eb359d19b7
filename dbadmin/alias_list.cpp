/*
 * Parses and builds alias entries of the form "[name]=location" and reads and stores the list
 * through TIniValues under kAliasListName. It also checks locations for delimiter characters and
 * file names for the database extension, and tests an alias by connecting to and disconnecting
 * from Firebird.
 */
#include "dbadmin/alias_list.h"

#include "app/ini_values.h"
#include "fbdb/fbdb.h"

#include <algorithm>

namespace lx::dbadmin {

// Assumes the entry opens with "[". For example, "[main]=srv:/db/a.fdb" gives "main"; an entry
// starting with "]" or without "]" gives empty.
std::string AliasName(const std::string &entry)
{
    const auto close = entry.find(']');
    if (close == std::string::npos || close < 1)
        return {};
    return entry.substr(1, close - 1);
}

// "[main]=srv:/db/a.fdb;x" gives "srv:/db/a.fdb". The split is on the first "=", which is one
// reason locations may not contain "=".
std::string AliasLocation(const std::string &entry)
{
    const auto eq = entry.find('=');
    if (eq == std::string::npos)
        return {};
    std::string location = entry.substr(eq + 1);
    const auto semicolon = location.find(';');
    if (semicolon != std::string::npos)
        location.erase(semicolon);
    return location;
}

std::string MakeAliasEntry(const std::string &name, const std::string &location)
{
    return "[" + name + "]=" + location;
}

std::vector<std::string> ReadAliasList(const TIniValues &settings)
{
    std::vector<std::string> list;
    settings.ReadList(kAliasListName, list);
    return list;
}

void StoreAliasList(TIniValues &settings, const std::vector<std::string> &list)
{
    std::vector<std::string> kept;
    std::copy_if(list.begin(), list.end(), std::back_inserter(kept),
                 [](const std::string &e) { return !e.empty(); });
    settings.WriteList(kAliasListName, kept);
}

bool HasForbiddenAliasCharacters(const std::string &path)
{
    return path.find_first_of("[]=;") != std::string::npos;
}

// Uppercases ASCII letters by hand, with no locale involved. The match is anywhere in the name, so
// "a.fdb.bak" passes too.
bool HasDatabaseExtension(const std::string &fileName)
{
    std::string upper = fileName;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
    });
    return upper.find(".FDB") != std::string::npos;
}

// attach raises on failure, so detach runs only after a successful connection.
void TestAliasConnection(const std::string &database, const std::string &password)
{
    fb::ConnectParams p;
    p.database = database;
    p.user = "SYSDBA";
    p.password = password;
    p.role = "ADMIN";
    p.charset = "WIN1251";
    p.dialect = 3;
    fb::Database db;
    db.attach(p);
    db.detach();
}

} // namespace lx::dbadmin
