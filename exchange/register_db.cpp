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

namespace {

// Runs `work` in a short transaction of its own on tr's database and commits
// it. A row another build holds for a moment is waited for; when it changed
// under the wait, the work is tried again on what is committed then.
template <class F> auto OwnTransaction(fb::Transaction &tr, F &&work) -> decltype(work(tr))
{
    constexpr int kAttempts = 20;
    for (int attempt = 1;; ++attempt) {
        fb::Transaction own(tr.database());
        own.start();
        try {
            auto result = work(own);
            own.commit();
            return result;
        } catch (const fb::Error &e) {
            const bool again = (e.isLockConflict() && !e.isLockTimeout()) ||
                               e.sqlCode() == -803; // two first numbers of a new row
            if (!again || attempt == kAttempts)
                throw;
        }
    }
}

} // namespace

std::int64_t NextRegisterNumber(fb::Transaction &tr, const fb::Date &day)
{
    // What this build's own transaction sees stamped (its own uncommitted
    // work included); the counter's transaction sees what is committed.
    std::int64_t stamped = 0;
    {
        fb::Statement st(tr, "select * from GET_LAST_REESTR(:D)");
        st.setDate("D", day);
        st.execute();
        stamped = st.fetch() ? st.int64(0) : 0;
    }
    return OwnTransaction(tr, [&](fb::Transaction &own) -> std::int64_t {
        fb::Statement up(own, "update REGISTER_COUNTER set "
                              "REESTR_NUM = maxvalue(iif(REESTR_DATE = :D, REESTR_NUM, 0) + 1, "
                              "cast(:STAMPED as integer), "
                              "coalesce((select REESTR_NUM from GET_LAST_REESTR(:D)), 0)), "
                              "REESTR_DATE = :D where ID = 1 returning REESTR_NUM");
        up.setDate("D", day);
        up.setInt("STAMPED", stamped);
        up.execute();
        if (up.rowsAffected() == 1)
            return up.int64(0);
        // The row is gone (deleted by hand): it is made again.
        fb::Statement in(own,
                         "insert into REGISTER_COUNTER (ID, REESTR_DATE, REESTR_NUM) values (1, "
                         ":D, maxvalue(cast(:STAMPED as integer), coalesce((select REESTR_NUM "
                         "from GET_LAST_REESTR(:D)), 0), 1)) returning REESTR_NUM");
        in.setDate("D", day);
        in.setInt("STAMPED", stamped);
        in.execute();
        return in.int64(0);
    });
}

void ReturnRegisterNumber(fb::Transaction &tr, const fb::Date &day, std::int64_t number)
{
    OwnTransaction(tr, [&](fb::Transaction &own) {
        fb::Statement st(own, "update REGISTER_COUNTER set REESTR_NUM = REESTR_NUM - 1 "
                              "where ID = 1 and REESTR_DATE = :D and REESTR_NUM = :N");
        st.setDate("D", day);
        st.setInt("N", number);
        st.execute();
        return 0;
    });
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
