#pragma once
// The databases registered with the updater: values "Database_ n" of the
// library's registry key, each "\"caption\";\"server\";\"path\"".

#include <string>
#include <vector>

namespace lx::upd {

struct RegisteredDatabase
{
    std::string Caption;
    std::string ServerName;
    std::string Path;
};

// Splits one registry entry; an entry without the separators gives empty or
// shortened fields.
RegisteredDatabase ParseRegistryEntry(const std::string &text);
std::string FormatRegistryEntry(const RegisteredDatabase &db);

struct ConnectionRegistry
{
    std::vector<RegisteredDatabase> Databases;
    int BaseIndex = -1;

    // Reads the key (created when missing); entries keep the registry's order.
    static ConnectionRegistry Load();
    // Deletes and recreates the key with "BaseIndex" (when a row is selected)
    // and "Database_ 0", "Database_ 1", ...
    void Save() const;
};

} // namespace lx::upd
