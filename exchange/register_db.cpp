#include "exchange/register_db.h"

namespace lx {

int CurrentLpuId(fb::Transaction &tr)
{
    fb::Statement st(tr, "select first 1 ID from KL_LPU where NOW_LPU = 1");
    st.execute();
    return st.fetch() ? st.int32(0) : 0;
}

FieldRow ReadLpuRow(fb::Transaction &tr, int lpuId)
{
    fb::Statement st(tr, "SELECT * FROM KL_LPU where id = :lpuId");
    st.setInt("lpuId", lpuId);
    st.execute();
    FieldRow row;
    if (st.fetch())
        for (int i = 0; i < st.columnCount(); ++i)
            row[st.columnName(i)] = st.value(i);
    return row;
}

std::int64_t NextRegisterNumber(fb::Transaction &tr, const fb::Date &day)
{
    fb::Statement st(tr, "select * from GET_LAST_REESTR(:D)");
    st.setDate("D", day);
    st.execute();
    return st.fetch() ? st.int64(0) : 0;
}

std::vector<std::int64_t> CertificateIdsByNumber(fb::Transaction &tr, const std::string &lnCode)
{
    fb::Statement st(tr, "select ID from BD_HL where LN_CODE = :LN_CODE order by ID");
    st.setText("LN_CODE", lnCode);
    st.execute();
    std::vector<std::int64_t> ids;
    while (st.fetch())
        ids.push_back(st.int64(0));
    return ids;
}

std::vector<std::int64_t> ClosedCertificateIds(fb::Transaction &tr, std::optional<fb::Date> from,
                                               std::optional<fb::Date> to)
{
    fb::Statement st(tr, "select ID from BD_HL where IS_CLOSED > 0"
                         " and (cast(:D1 as date) is null or CLOSE_DATE >= :D1)"
                         " and (cast(:D2 as date) is null or CLOSE_DATE <= :D2) order by ID");
    from ? st.setDate("D1", *from) : st.setNull("D1");
    to ? st.setDate("D2", *to) : st.setNull("D2");
    st.execute();
    std::vector<std::int64_t> ids;
    while (st.fetch())
        ids.push_back(st.int64(0));
    return ids;
}

} // namespace lx
