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

    bool operator==(const RegisteredDatabase &) const = default;
};

// Splits one registry entry; an entry without the separators gives empty or
// shortened fields.
RegisteredDatabase ParseRegistryEntry(const std::string &text);
std::string FormatRegistryEntry(const RegisteredDatabase &db);

struct ConnectionRegistry
{
    std::vector<RegisteredDatabase> Databases;
    int BaseIndex = -1; // the selected row; -1: none

    // Reads the key (created when missing); entries keep the registry's order.
    static ConnectionRegistry Load();
    // Rewrites the entries as "Database_ 0", "Database_ 1", ... and
    // "BaseIndex" (only when a row is selected). Other values of the key
    // ("DefaultPassword" and whatever else lives there) are kept.
    void Save() const;

    // The list commands of the wizard; each leaves the new or changed row
    // selected (removing selects nothing).
    void Add(const RegisteredDatabase &db);
    void Remove(int row);
    void Replace(int row, const RegisteredDatabase &db);
};

} // namespace lx::upd
