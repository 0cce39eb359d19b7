#pragma once
// What the structured address dialog does, without widgets: the cascading
// lists of the five levels, the typed parts with their typing rules, the two
// postcode lookups, the composed address and the KLADR code string, and the
// caller's fields read at opening and written on OK.

#include "address/address_lookups.h"
#include "address/address_record.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace lx::address {

class TQvAddress;

enum class TypedPart { House, Korpus, Build, Flat };

// Whether the part accepts a typed character: house and flat take digits, "/"
// and the Cyrillic letters (А…я); the building part the same without "/";
// the structure anything.
bool AcceptsChar(TypedPart part, char32_t c);
// The same for every character of UTF-8 text.
bool AcceptsText(TypedPart part, const std::string &utf8);

// "#" + the five codes + "00".
std::string KladrCode(const TAddressCodes &codes);

inline constexpr const char *kNoAddressDbText =
    "Необходимо в меню Сервис->Настройки определить путь к адресной базе.";

class TAddressEntry
{
public:
    static constexpr int kLevels = 5; // region, district, city, settlement, street

    explicit TAddressEntry(TQvAddress &binding);

    // Loads everything from the record. Raises lx::Error with kNoAddressDbText
    // when the address database is not connected.
    void Open(const IAddressRecord &record, const std::string &fullAddressField,
              const std::string &kladrField);
    // Choosing a row (index into List(level)) of level 1-5.
    void Choose(int level, int row);
    // Typing into a part; false (and nothing changes) when the text holds a
    // character the part refuses.
    bool SetPart(TypedPart part, const std::string &text);
    // Leaving the house or the building part.
    void LeavePart(TypedPart part);
    // "&Да": the house postcode lookup before the dialog closes with OK.
    void Confirm() { LookupHouseIndex(); }
    // Writes the caller's fields (the record goes into edit state first).
    void Write(IAddressRecord &record) const;
    // Closing in any way empties the lists.
    void Close();

    void LookupIndex(int level);
    void LookupHouseIndex();
    void ComposeAddress();

    const std::vector<TAddressItem> &List(int level) const { return m_lists[level - 1]; }
    int Selected(int level) const { return m_selected[level - 1]; }
    // The shown text of the level's chosen row ("" when none).
    std::string Shown(int level) const;
    const TAddressCodes &Codes() const { return m_codes; }
    const std::string &Part(TypedPart part) const;
    const std::string &Index() const { return m_index; }
    const std::string &Gni() const { return m_gni; }
    const std::string &KladrText() const { return m_kladr; }
    const std::string &AddressText() const { return m_address; }
    const std::string &Caption() const { return m_caption; }
    bool HasFlat() const { return m_hasFlat; }

    // Called after every change of what the dialog shows.
    std::function<void()> Changed;

private:
    void refresh(int level);
    void select(int level, const std::string &code);
    void setCode(int level, const std::string &code);
    void notify();
    TAddressLookups lookups();
    void reportLookupError(const std::exception &e);

    TQvAddress &m_binding;
    std::array<std::vector<TAddressItem>, kLevels> m_lists;
    std::array<int, kLevels> m_selected{-1, -1, -1, -1, -1};
    TAddressCodes m_codes;
    std::array<std::string, 4> m_parts; // house, building part, structure, flat
    std::string m_index, m_gni, m_kladr, m_address, m_caption;
    std::string m_fullField, m_kladrField;
    bool m_hasFlat = false;
    bool m_loading = false;
};

} // namespace lx::address
