/*
 * Converts registry values to and from RegisteredDatabase records and keeps the list with its
 * selected row. Load parses every value whose trimmed name starts with "Database_" and reads
 * BaseIndex. Save deletes those values and renumbers them inside one registry transaction. Add,
 * Remove and Replace change only the list in memory, so Save must follow for the change to
 * persist.
 */
#include "updater/connection_registry.h"

#include "updater/library_settings.h"
#include "updater/update_package.h"

#include "registry/registry.h"

namespace lx::upd {

static const std::string kSeparator = "\";\"";

RegisteredDatabase ParseRegistryEntry(const std::string &s)
{
    RegisteredDatabase db;
    // substr(1) drops the opening quote and the pop_back below drops the closing one: for
    // "A";"srv";"x.fdb" this gives Caption A, ServerName srv and Path x.fdb.
    const std::string body = s.size() > 1 ? s.substr(1) : std::string();
    size_t a = body.find(kSeparator);
    if (a == std::string::npos) {
        // With no separator, the caption keeps the entry's closing quote.
        db.Caption = body;
        return db;
    }
    db.Caption = body.substr(0, a);
    const std::string rest = body.substr(a + kSeparator.size());
    size_t b = rest.find(kSeparator);
    if (b == std::string::npos) {
        // Here ServerName keeps the closing quote in the same way.
        db.ServerName = rest;
        return db;
    }
    db.ServerName = rest.substr(0, b);
    db.Path = rest.substr(b + kSeparator.size());
    if (!db.Path.empty())
        db.Path.pop_back();
    return db;
}

std::string FormatRegistryEntry(const RegisteredDatabase &db)
{
    return "\"" + db.Caption + kSeparator + db.ServerName + kSeparator + db.Path + "\"";
}

static bool IsEntryName(const std::string &name)
{
    return StartsWith(Trim(name), "Database_");
}

ConnectionRegistry ConnectionRegistry::Load()
{
    ConnectionRegistry r;
    auto key = reg::Key::open(kLibraryKey, true);
    for (const auto &name : key->valueNames()) {
        if (!IsEntryName(name))
            continue;
        if (auto text = key->readString(name))
            r.Databases.push_back(ParseRegistryEntry(*text));
    }
    if (auto index = key->readString("BaseIndex")) {
        try {
            r.BaseIndex = ToInteger(*index);
        } catch (const std::exception &) {
            // A BaseIndex that ToInteger rejects with an exception becomes no selection.
            r.BaseIndex = -1;
        }
    }
    return r;
}

void ConnectionRegistry::Save() const
{
    auto reg = reg::Registry::currentUser();
    reg->transaction([&] {
        auto key = reg->openKey(kLibraryKey, true);
        for (const auto &name : key->valueNames())
            if (IsEntryName(name))
                key->deleteValue(name);
        // BaseIndex is deleted first so that an unselected list leaves no stale value behind.
        key->deleteValue("BaseIndex");
        if (BaseIndex >= 0)
            key->writeString("BaseIndex", std::to_string(BaseIndex));
        for (size_t i = 0; i < Databases.size(); ++i)
            key->writeString("Database_ " + std::to_string(i), FormatRegistryEntry(Databases[i]));
    });
}

void ConnectionRegistry::Add(const RegisteredDatabase &db)
{
    Databases.push_back(db);
    BaseIndex = static_cast<int>(Databases.size()) - 1;
}

void ConnectionRegistry::Remove(int row)
{
    if (row < 0 || row >= static_cast<int>(Databases.size()))
        return;
    Databases.erase(Databases.begin() + row);
    BaseIndex = -1;
}

void ConnectionRegistry::Replace(int row, const RegisteredDatabase &db)
{
    if (row < 0 || row >= static_cast<int>(Databases.size()))
        return;
    Databases[static_cast<size_t>(row)] = db;
    BaseIndex = row;
}

} // namespace lx::upd
