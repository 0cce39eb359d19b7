/*
 * Runs the address database queries for the entry logic over the transaction given at
 * construction. Every call prepares and executes a new statement. setCodes binds only the code
 * parameters that a statement actually has, so one binder serves the list queries, the two
 * postcode procedures and the load date query.
 */
#include "address/address_lookups.h"

namespace lx::address {

namespace {

// One row with every code at zero and every text empty, taken from the single-row rdb$database, is
// placed ahead of the procedure's rows. Its column order is the one List reads.
const char *const kEmptyFirstRow =
    "select '00' out_kodreg , '000' out_kodrai , '000' out_kodtow , '000' out_kodnas ,\n"
    "    '0000' out_koduli , '' out_pindex, '' out_realname, '' out_name\n"
    "from rdb$database\n"
    "union all\n"
    "select *\n";

// The list queries as the dialog runs them, one line a piece; the empty first row sorts first
// because its shown text is empty.
std::string listSql(int level)
{
    // "order by 8" sorts by the eighth column, the shown name, and the empty name of the zero row
    // sorts first.
    switch (level) {
    case 1:
        return "select *\n"
               "from GET_OLDNAME(null, null, null, null, 1) "
               "order by OUT_NAME";
    case 2:
        return std::string(kEmptyFirstRow) + "from GET_OLDNAME(:OUT_KODREG, null, null, null, 2) "
                                             "order by 8/*OUT_NAME*/";
    case 3:
        return std::string(kEmptyFirstRow) +
               "from GET_OLDNAME(:OUT_KODREG, :OUT_KODRAI, null, null, 3) "
               "order by 8 /*OUT_NAME*/";
    case 4:
        return std::string(kEmptyFirstRow) +
               "from GET_OLDNAME(:OUT_KODREG, :OUT_KODRAI, :OUT_KODTOW, null, 4) "
               "order by 8 /*OUT_NAME*/";
    default:
        return std::string(kEmptyFirstRow) +
               "from GET_OLDNAME(:OUT_KODREG, :OUT_KODRAI, :OUT_KODTOW, :OUT_KODNAS, 5) "
               "order by 8 /*OUT_NAME*/";
    }
}

void setCodes(fb::Statement &st, const TAddressCodes &c, const char *reg, const char *rai,
              const char *tow, const char *nas, const char *uli)
{
    const std::pair<const char *, const std::string *> params[] = {
        {reg, &c.reg}, {rai, &c.rai}, {tow, &c.tow}, {nas, &c.nas}, {uli, &c.uli}};
    // A null name or a parameter that the statement lacks is skipped; for example, the level 2
    // list binds only OUT_KODREG.
    for (const auto &[name, value] : params)
        if (name && st.hasParam(name))
            st.setText(name, *value);
}

} // namespace

std::vector<TAddressItem> TAddressLookups::List(int level, const TAddressCodes &above)
{
    fb::Statement st(m_tr, listSql(level));
    setCodes(st, above, "OUT_KODREG", "OUT_KODRAI", "OUT_KODTOW", "OUT_KODNAS", nullptr);
    st.execute();
    std::vector<TAddressItem> rows;
    while (st.fetch()) {
        TAddressItem item;
        // Columns are read by position: 0-4 are the codes, 5 the postcode, 6 the real name and 7
        // the shown name.
        item.codes = {st.text(0), st.text(1), st.text(2), st.text(3), st.text(4)};
        item.pindex = st.text(5);
        item.realName = st.text(6);
        item.name = st.text(7);
        rows.push_back(std::move(item));
    }
    return rows;
}

TIndexAnswer TAddressLookups::IndexOf(int level, const TAddressCodes &codes)
{
    fb::Statement st(m_tr, "EXECUTE PROCEDURE GET_INDEX_CX(:KODREG, :KODRAI, :KODTOW, :KODNAS, "
                           ":KODULI, :KODDOM, :PARAM)");
    setCodes(st, codes, "KODREG", "KODRAI", "KODTOW", "KODNAS", "KODULI");
    // No house is given, and PARAM tells the procedure which level (1-5) the codes describe.
    st.setNull("KODDOM");
    st.setInt("PARAM", level);
    st.execute();
    TIndexAnswer a;
    // When the procedure returns no row, both the postcode and gni stay empty.
    if (st.fetch()) {
        a.pindex = st.text("OUT_PINDEX");
        a.gni = st.text("OUT_GNI");
    }
    return a;
}

std::string TAddressLookups::HouseIndex(const TAddressCodes &codes, const std::string &house)
{
    fb::Statement st(m_tr, "EXECUTE PROCEDURE GET_PINDEX(:KODREG, :KODRAI, :KODTOW, :KODNAS, "
                           ":KODULI, :DOM)");
    setCodes(st, codes, "KODREG", "KODRAI", "KODTOW", "KODNAS", "KODULI");
    st.setText("DOM", house);
    st.execute();
    // No row gives "-1", which LookupHouseIndex treats as unknown.
    return st.fetch() ? st.text("OUT_PINDEX") : std::string("-1");
}

std::string TAddressLookups::LoadDate()
{
    {
        // Checks the procedure catalogue first, so a database without GET_ADDRESS_DATE gives an
        // empty date instead of a failing select. The scope ends the counting statement before the
        // next one.
        fb::Statement count(m_tr, "select COUNT(RDB$PROCEDURE_NAME) from rdb$procedures where "
                                  "RDB$PROCEDURE_NAME = 'GET_ADDRESS_DATE'");
        count.execute();
        if (!count.fetch() || count.int64(0) == 0)
            return {};
    }
    fb::Statement st(m_tr, "select LOAD_DATE from GET_ADDRESS_DATE");
    st.execute();
    return st.fetch() ? st.text(0) : std::string();
}

} // namespace lx::address
