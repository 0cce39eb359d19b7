#include "updater/connection_registry.h"

#include "updater/library_settings.h"
#include "updater/update_package.h"

#include "registry/registry.h"

#include <optional>

namespace lx::upd {

static const std::string kSeparator = "\";\"";

RegisteredDatabase ParseRegistryEntry(const std::string &s)
{
    RegisteredDatabase db;
    const std::string body = s.size() > 1 ? s.substr(1) : std::string();
    size_t a = body.find(kSeparator);
    if (a == std::string::npos) {
        db.Caption = body;
        return db;
    }
    db.Caption = body.substr(0, a);
    const std::string rest = body.substr(a + kSeparator.size());
    size_t b = rest.find(kSeparator);
    if (b == std::string::npos) {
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

ConnectionRegistry ConnectionRegistry::Load()
{
    ConnectionRegistry r;
    auto key = reg::Key::open(kLibraryKey, true);
    for (const auto &name : key->valueNames()) {
        if (!StartsWith(Trim(name), "Database_"))
            continue;
        if (auto text = key->readString(name))
            r.Databases.push_back(ParseRegistryEntry(*text));
    }
    if (auto index = key->readString("BaseIndex")) {
        try {
            r.BaseIndex = ToInteger(*index);
        } catch (const std::exception &) {
            r.BaseIndex = -1;
        }
    }
    return r;
}

void ConnectionRegistry::Save() const
{
    auto reg = reg::Registry::currentUser();
    reg->transaction([&] {
        // The administrator password is a setting, not part of the list: it
        // survives the key being recreated.
        std::optional<std::string> password;
        if (auto old = reg->openKey(kLibraryKey, false))
            password = old->readString("DefaultPassword");
        reg->deleteKey(kLibraryKey);
        auto key = reg->openKey(kLibraryKey, true);
        if (password)
            key->writeString("DefaultPassword", *password);
        if (BaseIndex >= 0)
            key->writeString("BaseIndex", std::to_string(BaseIndex));
        for (size_t i = 0; i < Databases.size(); ++i)
            key->writeString("Database_ " + std::to_string(i), FormatRegistryEntry(Databases[i]));
    });
}

} // namespace lx::upd
