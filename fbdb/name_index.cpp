/*
 * Maps SQL names to int values without regard to ASCII case through an open-addressing table: each
 * slot in m_slots holds -1 or an index into the parallel m_names and m_values vectors. The slot
 * count is 16 or a doubling of it, so a mask picks the slot. find and add probe linearly from the
 * hash, and add calls grow to keep the table at most half full.
 */
#include "fbdb/statement_impl.h"

namespace fb::detail {

size_t NameIndex::hash(std::string_view s)
{
    size_t h = 1469598103934665603ull;
    // Letters are upper-cased before they are mixed in, so names that differ only in case land in
    // the same slot, as the equalNoCase test in find requires.
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(asciiUpper(c))) * 1099511628211ull;
    return h ^ (h >> 29);
}

int NameIndex::find(std::string_view name) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash(name) & mask;; i = (i + 1) & mask) {
        const int at = m_slots[i];
        if (at < 0)
            return -1;
        if (equalNoCase(m_names[static_cast<size_t>(at)], name))
            return m_values[static_cast<size_t>(at)];
    }
}

int NameIndex::add(std::string_view name, int value)
{
    // A name already present keeps its first value, and that value is returned instead of the new
    // one.
    const int known = find(name);
    if (known >= 0)
        return known;
    // At most half full, so a probe always meets an empty slot.
    if ((m_names.size() + 1) * 2 > m_slots.size())
        grow();
    m_names.emplace_back(name);
    m_values.push_back(value);
    const int at = static_cast<int>(m_names.size() - 1);
    const size_t mask = m_slots.size() - 1;
    size_t i = hash(name) & mask;
    while (m_slots[i] >= 0)
        i = (i + 1) & mask;
    m_slots[i] = at;
    return value;
}

void NameIndex::grow()
{
    const size_t size = m_slots.empty() ? 16 : m_slots.size() * 2;
    m_slots.assign(size, -1);
    const size_t mask = size - 1;
    for (size_t n = 0; n < m_names.size(); ++n) {
        size_t i = hash(m_names[n]) & mask;
        while (m_slots[i] >= 0)
            i = (i + 1) & mask;
        m_slots[i] = static_cast<int>(n);
    }
}

} // namespace fb::detail
