/*
 * Reads and writes BD_HL rows as CertificateRecords over one fb::Transaction. Impl holds every
 * statement, prepares each lazily on first use and reuses it afterward. Column and parameter
 * positions are looked up once per statement and then applied by index. The list is read in
 * batches through a CertificateCursor tied to the generation of the last OpenList. UpdateChanged
 * writes only changed columns under a ROW_VERSION check and reports a lost race as
 * ECertificateConflict. Bulk delete and stamping run in fixed-size ID chunks inside a savepoint.
 */
#include "certificates/certificate_repository.h"

#include <array>
#include <map>
#include <stdexcept>

namespace lx {

namespace {

// Rows per execution of the statements that take a list of IDs. Unused
// places repeat the last ID, which changes nothing.
constexpr std::size_t kIdChunk = 32;

// The ispregn column repeats CertificateRecord::ispregn's rule. It is not in the column table, so
// readRow leaves it out of the record.
const char *const kSelect =
    "SELECT z.*, iif(z.pregn12w_flag is null, 0, 1) as ispregn FROM BD_HL z";

std::string sqlColumnName(const ColumnInfo &c)
{
    // VERSION is quoted in the statements, as it always has been.
    return std::string(c.name) == "VERSION" ? "\"VERSION\"" : std::string(c.name);
}

// Example: yields "INSERT INTO BD_HL (ID, SURNAME, ...)\nVALUES (:ID, :SURNAME, ...)". Parameter
// names are never quoted, so VERSION binds as :VERSION.
std::string buildInsertSql()
{
    std::string cols, params;
    for (const ColumnInfo &c : CertificateColumns()) {
        if (!cols.empty()) {
            cols += ", ";
            params += ", ";
        }
        cols += sqlColumnName(c);
        params += std::string(":") + c.name;
    }
    return "INSERT INTO BD_HL (" + cols + ")\nVALUES (" + params + ")";
}

// ID is left out of SET, so this update cannot change a row's ID. The row is chosen by :OLD_ID,
// and the statement has no :ID parameter.
std::string buildUpdateSql()
{
    std::string sets;
    for (const ColumnInfo &c : CertificateColumns()) {
        if (std::string_view(c.name) == "ID")
            continue;
        if (!sets.empty())
            sets += ", ";
        sets += sqlColumnName(c) + " = :" + c.name;
    }
    return "UPDATE BD_HL SET " + sets + "\nWHERE ID = :OLD_ID";
}

// Columns another writer owns (the register export's stamp) or the database
// keeps (its triggers): an editor's save never names them.
bool editorNeverWrites(Col c)
{
    switch (c) {
    case Col::ID:
    case Col::BATCHNO:
    case Col::CREATE_DATE:
    case Col::MODIFY_DATE:
    case Col::CLOSE_DATE:
        return true;
    default:
        return false;
    }
}

// Example: gives head + "(:ID0,:ID1,...,:ID31)", one placeholder per chunk slot.
std::string idListSql(const std::string &head)
{
    std::string sql = head + "(";
    for (std::size_t i = 0; i < kIdChunk; ++i) {
        if (i)
            sql += ",";
        sql += ":ID" + std::to_string(i);
    }
    return sql + ")";
}

std::string idParam(std::size_t i)
{
    return "ID" + std::to_string(i);
}

// The return after the switch covers a value outside the three enumerators.
const char *numberColumnName(NumberColumn c)
{
    switch (c) {
    case NumberColumn::LnCode:
        return "LN_CODE";
    case NumberColumn::PrevLnCode:
        return "PREV_LN_CODE";
    case NumberColumn::NextLnCode:
        return "NEXT_LN_CODE";
    }
    return "LN_CODE";
}

} // namespace

struct CertificateRepository::Impl
{
    // The transaction must outlive the repository; every statement is prepared on it.
    fb::Transaction &tr;
    explicit Impl(fb::Transaction &t) : tr(t) {}

    // Each starts empty and is prepared by prepared() on first use.
    std::unique_ptr<fb::Statement> list, refresh, insert, update, remove, removeByNumber,
        removeSelected, stamp, stored;
    // The editor's updates, one per set of changed columns met so far.
    std::map<std::string, std::unique_ptr<fb::Statement>> changedUpdates;
    // Position of ROW_VERSION in the refresh select, looked up on the first Refresh only; stays
    // negative when that column is absent.
    int refreshVersionColumn = -1;
    // One statement per NumberColumn, indexed by its enum value.
    std::array<std::unique_ptr<fb::Statement>, 3> numberInUse;
    // Raised by each OpenList so that cursors from an earlier opening are refused.
    std::uint64_t listGeneration = 0;

    // Column positions of the select, found once per statement.
    struct ColumnMap
    {
        bool ready = false;
        std::array<int, kCertificateColumnCount> index{};
    };
    ColumnMap listMap, refreshMap;

    // Prepares once per slot. Later calls return the existing statement and ignore sql, so a slot
    // must always be used with the same text.
    fb::Statement &prepared(std::unique_ptr<fb::Statement> &st, const std::string &sql)
    {
        if (!st)
            st = std::make_unique<fb::Statement>(tr, sql);
        return *st;
    }

    static void mapColumns(const fb::Statement &st, ColumnMap &map)
    {
        if (map.ready)
            return;
        const auto &cols = CertificateColumns();
        for (std::size_t i = 0; i < cols.size(); ++i)
            map.index[i] = st.columnIndex(cols[i].name);
        map.ready = true;
    }

    static void readRow(const fb::Statement &st, const ColumnMap &map, CertificateRecord &r)
    {
        for (std::size_t i = 0; i < kCertificateColumnCount; ++i)
            if (map.index[i] >= 0)
                r.set(static_cast<Col>(i), st.value(map.index[i]));
    }

    // Parameter positions of the insert and the update, found once per
    // statement: a row then sets its values without looking names up.
    struct ParamMap
    {
        bool ready = false;
        std::array<int, kCertificateColumnCount> index{};
    };
    ParamMap insertParams, updateParams;

    static void bindColumns(fb::Statement &st, ParamMap &map, const CertificateRecord &r,
                            bool withId)
    {
        const auto &cols = CertificateColumns();
        if (!map.ready) {
            for (std::size_t i = 0; i < cols.size(); ++i)
                map.index[i] = st.paramIndex(cols[i].name);
            map.ready = true;
        }
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const Col c = static_cast<Col>(i);
            // The update statement has no :ID parameter, so ID is skipped when withId is false.
            if (c == Col::ID && !withId)
                continue;
            st.setValue(map.index[i], r.value(c));
        }
    }

    // Runs an ID-list statement over all ids in chunks, inside a savepoint so
    // that a failure leaves no row changed.
    std::uint64_t runForIds(fb::Statement &st, const std::vector<std::int64_t> &ids)
    {
        if (ids.empty())
            return 0;
        fb::executeImmediate(tr, "SAVEPOINT LX_ID_LIST");
        std::uint64_t affected = 0;
        try {
            for (std::size_t start = 0; start < ids.size(); start += kIdChunk) {
                for (std::size_t i = 0; i < kIdChunk; ++i) {
                    // Example: with 70 ids, chunks start at 0, 32 and 64. The last chunk binds ids
                    // 64 to 69, and slots 6 to 31 repeat id 69; a repeated id in IN matches its
                    // row only once.
                    const std::size_t k = std::min(start + i, ids.size() - 1);
                    st.setInt(idParam(i), ids[k]);
                }
                st.execute();
                affected += st.rowsAffected();
            }
        } catch (...) {
            try {
                // Undoes the earlier chunks of this call before the error is passed on.
                fb::executeImmediate(tr, "ROLLBACK TO SAVEPOINT LX_ID_LIST");
            } catch (...) {
                // The original error says more than the failed undo.
            }
            throw;
        }
        // ONLY releases just this savepoint and keeps the changes within the transaction.
        fb::executeImmediate(tr, "RELEASE SAVEPOINT LX_ID_LIST ONLY");
        return affected;
    }
};

const std::string &CertificateRepository::ListSql()
{
    static const std::string sql = std::string(kSelect) + "\norder by z.LN_CODE, z.LN_DATE";
    return sql;
}

const std::string &CertificateRepository::InsertSql()
{
    static const std::string sql = buildInsertSql();
    return sql;
}

const std::string &CertificateRepository::UpdateSql()
{
    static const std::string sql = buildUpdateSql();
    return sql;
}

CertificateRepository::CertificateRepository(fb::Transaction &tr)
    : d(std::make_unique<Impl>(tr)), m_tr(tr)
{}

CertificateRepository::~CertificateRepository() = default;

std::int64_t CertificateRepository::NewId()
{
    return fb::nextGeneratorValue(m_tr, "GEN_BD_HL_ID");
}

CertificateCursor CertificateRepository::OpenList()
{
    fb::Statement &st = d->prepared(d->list, ListSql());
    // Re-executes the one list statement. An older cursor still carries the previous generation
    // and is refused by fetchRows.
    st.execute();
    Impl::mapColumns(st, d->listMap);
    return CertificateCursor(this, ++d->listGeneration);
}

std::size_t CertificateRepository::fetchRows(std::uint64_t generation,
                                             std::vector<CertificateRecord> &out, std::size_t count,
                                             bool &atEnd)
{
    // Refuses a stale generation and a list that was never opened.
    if (generation != d->listGeneration || !d->list)
        throw std::logic_error("certificate list cursor used after the list was reopened");
    std::size_t n = 0;
    while (n < count) {
        // At the end the statement is closed and atEnd is set, so the cursor stops calling in.
        if (!d->list->fetch()) {
            atEnd = true;
            d->list->close();
            break;
        }
        // Rows are appended to out; the return value counts only this call's rows.
        Impl::readRow(*d->list, d->listMap, out.emplace_back());
        ++n;
    }
    return n;
}

std::size_t CertificateCursor::fetch(std::vector<CertificateRecord> &out, std::size_t count)
{
    // Returns 0 once the end was reached or for a cursor without a repository.
    if (m_atEnd || !m_repo)
        return 0;
    return m_repo->fetchRows(m_generation, out, count, m_atEnd);
}

std::optional<CertificateRecord> CertificateRepository::Refresh(std::int64_t id)
{
    std::int64_t version = 0;
    return Refresh(id, version);
}

std::optional<CertificateRecord> CertificateRepository::Refresh(std::int64_t id,
                                                                std::int64_t &rowVersion)
{
    fb::Statement &st = d->prepared(d->refresh, std::string(kSelect) + "\nwhere z.ID = :OLD_ID");
    st.setInt("OLD_ID", id);
    st.execute();
    // The ROW_VERSION position is looked up only while the refresh map is still unmapped, that is,
    // on the first call.
    if (!d->refreshMap.ready)
        d->refreshVersionColumn = st.columnIndex("ROW_VERSION");
    Impl::mapColumns(st, d->refreshMap);
    std::optional<CertificateRecord> r;
    // rowVersion reads 0 when no row is found or the select has no ROW_VERSION column.
    rowVersion = 0;
    if (st.fetch()) {
        Impl::readRow(st, d->refreshMap, r.emplace());
        if (d->refreshVersionColumn >= 0)
            rowVersion = st.int64(d->refreshVersionColumn);
    }
    st.close();
    return r;
}

void CertificateRepository::Insert(const CertificateRecord &record)
{
    fb::Statement &st = d->prepared(d->insert, InsertSql());
    // All columns, ID included, are bound, so the record must already carry its ID, for example
    // from NewId.
    Impl::bindColumns(st, d->insertParams, record, true);
    st.execute();
}

void CertificateRepository::Update(const CertificateRecord &record, std::int64_t oldId)
{
    fb::Statement &st = d->prepared(d->update, UpdateSql());
    Impl::bindColumns(st, d->updateParams, record, false);
    st.setInt("OLD_ID", oldId);
    st.execute();
}

std::int64_t CertificateRepository::UpdateChanged(const CertificateRecord &record,
                                                  const CertificateRecord &read, std::int64_t oldId,
                                                  std::int64_t rowVersion)
{
    const auto &cols = CertificateColumns();
    std::vector<std::size_t> written;
    std::string sets;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const Col c = static_cast<Col>(i);
        if (editorNeverWrites(c))
            continue;
        // MODIFY_USER always: a save that changed nothing still raises the
        // version, and still finds out whether it was first.
        if (c != Col::MODIFY_USER && record.value(c) == read.value(c))
            continue;
        // MODIFY_USER is always added, so sets is never empty. Example: changing only SURNAME
        // gives "SET SURNAME = :SURNAME, MODIFY_USER = :MODIFY_USER" in list order.
        if (!sets.empty())
            sets += ", ";
        sets += sqlColumnName(cols[i]) + " = :" + cols[i].name;
        written.push_back(i);
    }
    const std::string sql =
        "UPDATE BD_HL SET " + sets + "\nWHERE ID = :OLD_ID AND ROW_VERSION = :OLD_ROW_VERSION";
    // Each distinct set of columns is prepared and kept, keyed by its SQL text; past 64 entries
    // the cache is emptied to bound its size.
    if (d->changedUpdates.size() > 64)
        d->changedUpdates.clear();
    fb::Statement &st = d->prepared(d->changedUpdates[sql], sql);
    for (std::size_t i : written)
        st.setValue(cols[i].name, record.value(static_cast<Col>(i)));
    st.setInt("OLD_ID", oldId);
    st.setInt("OLD_ROW_VERSION", rowVersion);
    st.execute();
    // The caller's next version is rowVersion + 1, which assumes the stored ROW_VERSION rose by
    // exactly one on this update.
    if (st.rowsAffected() == 1)
        return rowVersion + 1;

    // Nothing written: say what became of the row.
    fb::Statement &now =
        d->prepared(d->stored, "SELECT MODIFY_USER, MODIFY_DATE FROM BD_HL WHERE ID = :OLD_ID");
    now.setInt("OLD_ID", oldId);
    now.execute();
    // No row with OLD_ID means it was deleted; a row that exists means its ROW_VERSION moved on.
    if (!now.fetch())
        throw ECertificateConflict(ECertificateConflict::Kind::Deleted, CertificateDeletedText());
    const std::string user = now.text(0);
    const std::optional<fb::Date> day = now.date(1);
    now.close();
    throw ECertificateConflict(ECertificateConflict::Kind::Changed,
                               CertificateChangedText(user, day));
}

std::string CertificateChangedText(const std::string &modifyUser,
                                   const std::optional<fb::Date> &modifyDate)
{
    // who joins the user and the date with ", " when both are present, and is left out entirely
    // when both are missing.
    std::string who;
    if (!modifyUser.empty())
        who = "пользователь " + modifyUser;
    if (modifyDate) {
        if (!who.empty())
            who += ", ";
        who += FormatDate(*modifyDate);
    }
    return "ЛН изменён на другом рабочем месте" + (who.empty() ? "" : " (" + who + ")") +
           " после того, как был открыт для редакции. Ваши изменения не сохранены и остались в "
           "форме.";
}

std::string CertificateDeletedText()
{
    return "ЛН удалён на другом рабочем месте после того, как был открыт для редакции. Ваши "
           "изменения не сохранены и остались в форме.";
}

std::uint64_t CertificateRepository::Delete(std::int64_t oldId)
{
    fb::Statement &st = d->prepared(d->remove, "DELETE FROM BD_HL WHERE ID = :OLD_ID");
    st.setInt("OLD_ID", oldId);
    st.execute();
    // 0 when no row has that ID.
    return st.rowsAffected();
}

std::uint64_t CertificateRepository::DeleteByNumber(const std::string &lnCode)
{
    // Removes every row with this LN_CODE, however many there are.
    fb::Statement &st =
        d->prepared(d->removeByNumber, "DELETE FROM BD_HL \nwhere LN_CODE = :LN_CODE");
    st.setText("LN_CODE", lnCode);
    st.execute();
    return st.rowsAffected();
}

std::uint64_t CertificateRepository::DeleteSelected(const std::vector<std::int64_t> &ids)
{
    // Returns before any savepoint is taken.
    if (ids.empty())
        return 0;
    static const std::string sql = idListSql("delete from bd_hl where ID in");
    return d->runForIds(d->prepared(d->removeSelected, sql), ids);
}

std::uint64_t CertificateRepository::StampRegister(const std::string &batchNo,
                                                   const std::vector<std::int64_t> &ids)
{
    if (ids.empty())
        return 0;
    static const std::string sql = idListSql("update BD_HL set BATCHNO = :BATCHNO where ID in ");
    fb::Statement &st = d->prepared(d->stamp, sql);
    // BATCHNO is bound once; runForIds then rebinds only the ID slots for each chunk.
    st.setText("BATCHNO", batchNo);
    return d->runForIds(st, ids);
}

bool CertificateRepository::NumberInUseElsewhere(NumberColumn column, std::int64_t id,
                                                 const std::string &number)
{
    const std::string name = numberColumnName(column);
    // Example: PrevLnCode gives "select PREV_LN_CODE from BD_HL where PREV_LN_CODE = :PREV_LN_CODE
    // and ID <> :ID". The row with the given ID is excluded, so a record never conflicts with
    // itself.
    fb::Statement &st = d->prepared(d->numberInUse[static_cast<std::size_t>(column)],
                                    "select " + name + " from BD_HL  \nwhere " + name +
                                        " = :" + name + "\nand ID <> :ID");
    st.setText(name, number);
    st.setInt("ID", id);
    st.execute();
    const bool found = st.fetch();
    st.close();
    return found;
}

} // namespace lx
