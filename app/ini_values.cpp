/*
 * Wraps one registry key, opened at construction, and forwards reads and writes to it, giving the
 * caller's default when a value is missing. Lists are kept as a count value plus numbered items.
 * Both list methods run inside a registry transaction, so the count and the items are written or
 * read together.
 */
#include "app/ini_values.h"

#include "registry/registry.h"

namespace lx {

namespace {

constexpr const char *kFallbackKey = "\\Software\\QUORVANT";

std::string countName(const std::string &name)
{
    return name + "_COUNT";
}
std::string itemName(const std::string &name, std::size_t i)
{
    return name + "_" + std::to_string(i);
}

} // namespace

// m_path is declared before m_key, so it is initialised first and the key opens on the fallback
// path when keyPath is empty.
TIniValues::TIniValues(const std::string &keyPath)
    : m_path(keyPath.empty() ? kFallbackKey : keyPath), m_key(reg::Key::open(m_path, true))
{}

TIniValues::~TIniValues() = default;

void TIniValues::WriteString(const std::string &name, const std::string &text)
{
    m_key->writeString(name, text);
}

void TIniValues::WriteInteger(const std::string &name, std::int32_t number)
{
    m_key->writeInteger(name, number);
}

std::string TIniValues::ReadString(const std::string &name, const std::string &def) const
{
    return m_key->readString(name).value_or(def);
}

std::int32_t TIniValues::ReadInteger(const std::string &name, std::int32_t def) const
{
    return m_key->readInteger(name).value_or(def);
}

void TIniValues::WriteList(const std::string &name, const std::vector<std::string> &list)
{
    // One unit, so no reader ever sees a count that does not match the items.
    m_key->registry().transaction([&] {
        const std::int32_t oldCount = m_key->readInteger(countName(name)).value_or(0);
        const auto newCount = static_cast<std::int32_t>(list.size());
        m_key->writeInteger(countName(name), newCount);
        for (std::size_t i = 0; i < list.size(); ++i)
            m_key->writeString(itemName(name, i), list[i]);
        // Items past the new length are deleted; for example, shrinking a list of 5 to 2 writes
        // N_COUNT=2, N_0 and N_1, then deletes N_2 to N_4.
        for (std::int32_t i = newCount; i < oldCount; ++i)
            m_key->deleteValue(itemName(name, static_cast<std::size_t>(i)));
    });
}

void TIniValues::ReadList(const std::string &name, std::vector<std::string> &list) const
{
    list.clear();
    m_key->registry().transaction([&] {
        const std::int32_t count = m_key->readInteger(countName(name)).value_or(0);
        // A missing item inside the count reads as an empty string, so the list still has count
        // entries.
        for (std::int32_t i = 0; i < count; ++i)
            list.push_back(
                m_key->readString(itemName(name, static_cast<std::size_t>(i))).value_or(""));
    });
}

bool TIniValues::ValueExists(const std::string &name) const
{
    return m_key->valueExists(name);
}

void TIniValues::DeleteValue(const std::string &name)
{
    m_key->deleteValue(name);
}

const std::string &TIniValues::KeyPath() const
{
    return m_path;
}

reg::Key &TIniValues::RegistryKey() const
{
    return *m_key;
}

} // namespace lx
