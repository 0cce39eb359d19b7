/*
 * Keeps named text fields in memory, keyed by the upper-cased name, so every lookup ignores case.
 */
#include "address/address_record.h"

#include "common/errors.h"

#include <algorithm>
#include <cctype>

namespace lx::address {

namespace {
std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
} // namespace

TAddressFields::TAddressFields(std::initializer_list<const char *> names)
{
    for (const char *n : names)
        AddField(n);
}

void TAddressFields::AddField(const std::string &name, const std::string &value)
{
    // Adding an existing name, in any case, replaces its value.
    m_fields[upper(name)] = value;
}

bool TAddressFields::HasField(const std::string &name) const
{
    return m_fields.count(upper(name)) != 0;
}

std::string TAddressFields::Text(const std::string &name) const
{
    const auto it = m_fields.find(upper(name));
    return it == m_fields.end() ? std::string() : it->second;
}

void TAddressFields::SetText(const std::string &name, const std::string &value)
{
    const auto it = m_fields.find(upper(name));
    // Unlike AddField, SetText never creates a field.
    if (it == m_fields.end())
        throw Error("Поле '" + name + "' не найдено");
    it->second = value;
}

} // namespace lx::address
