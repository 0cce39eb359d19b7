#pragma once
// The address database's queries behind the structured address dialog: the
// five cascading lists, the two postcode lookups and the load date.

#include "fbdb/fbdb.h"

#include <string>
#include <vector>

namespace lx::address {

// The codes of one address, each a digit string of its level's width.
struct TAddressCodes
{
    std::string reg = "00", rai = "000", tow = "000", nas = "000", uli = "0000";
    friend bool operator==(const TAddressCodes &, const TAddressCodes &) = default;
};

// One row of a list: its codes, postcode, name and the text shown.
struct TAddressItem
{
    TAddressCodes codes;
    std::string pindex, realName, name;
};

struct TIndexAnswer
{
    std::string pindex, gni;
};

class TAddressLookups
{
public:
    explicit TAddressLookups(fb::Transaction &tr) : m_tr(tr) {}

    // Level 1: the regions. Levels 2-5: an empty first row (all codes zero),
    // then the objects of that level below the given codes, by shown text.
    std::vector<TAddressItem> List(int level, const TAddressCodes &above);
    // GET_INDEX_CX for a level (1-5), without a house.
    TIndexAnswer IndexOf(int level, const TAddressCodes &codes);
    // GET_PINDEX for a house text ("12к2стр1"); "-1" when unknown.
    std::string HouseIndex(const TAddressCodes &codes, const std::string &house);
    // The caption's load date: empty when the database has no GET_ADDRESS_DATE.
    std::string LoadDate();

private:
    fb::Transaction &m_tr;
};

} // namespace lx::address
