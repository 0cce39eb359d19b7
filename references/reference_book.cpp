/*
 * Implements TReferenceBook, an in-memory editor for one table described by a ReferenceDecl. The
 * select, refresh, insert, update and delete statements are built once from the declaration. Open
 * runs the select and keeps its cursor, reading rows in batches into m_rows, while m_ids holds
 * every listed ID so that a row the cursor repeats after an insert is skipped. Insert or Edit
 * fills m_buffer and leaves Browse, Post writes the buffer and reads the row back, and Delete
 * removes the current row. Changes are reported to the observer when one is set, and list changes
 * are wrapped in about-to and done calls.
 */
#include "references/reference_book.h"

#include "common/errors.h"
#include "common/messages.h"
#include "encoding/encoding.h"
#include "fbdb/value_text.h"

#include <algorithm>

namespace lx {

const char *const kRowGoneText =
    "Запись не сохранена: её больше нет в базе данных (удалена другим пользователем).";

namespace {

// Cell returns a reference, so a missing row or column needs a value that outlives the call.
const fb::Value kNull{};

std::string upper(const std::string &s)
{
    return enc::upperUtf8(s);
}

bool isBlank(const std::string &s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

} // namespace

// Returns the first n characters counted as UTF-8 code points, never cutting one in half, because
// continuation bytes (10xxxxxx) are not counted. For "абв" and n 2 the lead bytes sit at 0, 2 and
// 4, so at byte 4 the count is 2 and "аб" (4 bytes) is returned; a string of n or fewer characters
// comes back whole.
std::string Utf8Left(const std::string &s, std::size_t n)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n)
                return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

std::map<std::string, int> TextColumnLengths(fb::Transaction &tr, const std::string &table)
{
    // Field types 14 (CHAR) and 37 (VARCHAR); the character length, or the
    // byte length where an old database left it out.
    fb::Statement st(tr, "select trim(rf.RDB$FIELD_NAME), coalesce(f.RDB$CHARACTER_LENGTH, "
                         "f.RDB$FIELD_LENGTH) from RDB$RELATION_FIELDS rf join RDB$FIELDS f on "
                         "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = "
                         ":TABLE_NAME and f.RDB$FIELD_TYPE in (14, 37)");
    // The system tables hold unquoted names in upper case; the names read back are trimmed of
    // their CHAR padding and uppercased as map keys.
    st.setText("TABLE_NAME", upper(table));
    st.execute();
    std::map<std::string, int> lengths;
    while (st.fetch())
        lengths[upper(st.text(0))] = st.int32(1);
    return lengths;
}

const ReferenceField *ReferenceDecl::Field(const std::string &name) const
{
    const std::string key = upper(name);
    // Names match without regard to case, and the first field with the name wins.
    for (const ReferenceField &f : fields)
        if (upper(f.name) == key)
            return &f;
    return nullptr;
}

ReferenceSql BuildReferenceSql(const ReferenceDecl &d)
{
    std::vector<std::string> columns; // written by the book
    std::vector<std::string> secret;  // written when given, never read
    // Password fields go into the insert and update but not into the select, so a stored password
    // is never read.
    for (const ReferenceField &f : d.fields)
        (f.kind == FieldKind::Password ? secret : columns).push_back(f.name);
    for (const std::string &c : d.hiddenColumns)
        columns.push_back(c);

    ReferenceSql sql;
    std::string items = "z.ID";
    for (const std::string &c : columns)
        items += ", z." + c;
    // Example with no extra select, joins, where or order: fields NAME (text) and PASS (password)
    // and hidden column X on table T give "select z.ID, z.NAME, z.X from T z", "insert into T
    // (NAME, X, PASS) values (:NAME, :X, :PASS) returning ID" and "update T set NAME = :NAME, X =
    // :X, PASS = coalesce(:PASS, PASS) where ID = :OLD_ID".
    const std::string head = "select " + items + d.extraSelect + " from " + d.table + " z" +
                             (d.joins.empty() ? "" : " " + d.joins);
    sql.select = head + (d.where.empty() ? "" : " where " + d.where) + " " + d.orderBy;
    // The refresh select has the same columns and joins but only the ID filter; the declared where
    // is not applied.
    sql.refresh = head + " where z.ID = :ID";

    std::string names, params, sets;
    for (const std::string &c : columns) {
        names += (names.empty() ? "" : ", ") + c;
        params += (params.empty() ? ":" : ", :") + c;
        sets += (sets.empty() ? "" : ", ") + c + " = :" + c;
    }
    for (const std::string &c : secret) {
        names += (names.empty() ? "" : ", ") + c;
        params += (params.empty() ? ":" : ", :") + c;
        // An empty password field leaves the stored value as it is.
        sets += (sets.empty() ? "" : ", ") + c + " = coalesce(:" + c + ", " + c + ")";
    }
    sql.insert = "insert into " + d.table + " (" + names + ") values (" + params + ") returning ID";
    sql.update = "update " + d.table + " set " + sets + " where ID = :OLD_ID";
    sql.remove = "delete from " + d.table + " where ID = :OLD_ID";
    return sql;
}

TReferenceBook::TReferenceBook(ReferenceDecl decl, fb::Transaction &tr, IMessages &messages)
    : m_decl(std::move(decl)), m_sql(BuildReferenceSql(m_decl)), m_tr(tr), m_messages(messages)
{}

TReferenceBook::~TReferenceBook() = default;

std::string TReferenceBook::ValueText(const fb::Value &v)
{
    // Text is returned as is, integers and doubles as numbers, a date as day.month.year, and a
    // timestamp by its date alone; a null or any other value gives an empty string.
    if (const auto *s = std::get_if<std::string>(&v))
        return *s;
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return std::to_string(*i);
    if (const auto *d = std::get_if<double>(&v))
        return fb::detail::formatDouble(*d);
    if (const auto *date = std::get_if<fb::Date>(&v)) {
        // dd.mm.yyyy
        const std::string iso = fb::detail::formatDate(*date); // yyyy-mm-dd
        // Only a 10-character ISO text is reordered; anything else is returned as formatted.
        if (iso.size() == 10)
            return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
        return iso;
    }
    if (const auto *ts = std::get_if<fb::Timestamp>(&v))
        return ValueText(fb::Value(ts->date));
    return {};
}

void TReferenceBook::SetParam(const std::string &name, fb::Value value)
{
    // Parameter names are stored uppercased, so SetParam and Param match regardless of case.
    m_params[upper(name)] = std::move(value);
}

fb::Value TReferenceBook::Param(const std::string &name) const
{
    const auto it = m_params.find(upper(name));
    return it == m_params.end() ? fb::Value{} : it->second;
}

// ---------------------------------------------------------------- the list

void TReferenceBook::readColumnLengths()
{
    const std::map<std::string, int> lengths = TextColumnLengths(m_tr, m_decl.table);
    for (ReferenceField &f : m_decl.fields) {
        if (f.kind != FieldKind::Text)
            continue;
        const auto it = lengths.find(upper(f.name));
        if (it != lengths.end())
            f.maxLength = it->second;
    }
    m_lengthsRead = true;
}

void TReferenceBook::Open()
{
    // Open always starts from Close; column lengths are read from the system tables only on the
    // first open.
    Close();
    if (!m_lengthsRead)
        readColumnLengths();
    auto st = std::make_unique<fb::Statement>(m_tr, m_sql.select);
    for (const std::string &p : st->paramNames())
        st->setValue(p, Param(p));
    st->execute();
    // The observer hears of the reset only after the select has run.
    if (m_observer)
        m_observer->ListAboutToReset();
    m_cursor = std::move(st);
    m_state = ReferenceState::Browse;
    // Only the first kBatch rows are read; the cursor stays open for FetchMore.
    m_rows = fetchBatch(kBatch);
    for (const Row &r : m_rows)
        m_ids.insert(r.id);
    m_current = m_rows.empty() ? -1 : 0;
    if (m_observer) {
        m_observer->ListReset();
        m_observer->CurrentChanged();
    }
    notifyState();
}

void TReferenceBook::Close()
{
    if (m_state == ReferenceState::Closed)
        return;
    if (m_observer)
        m_observer->ListAboutToReset();
    m_cursor.reset();
    m_rows.clear();
    m_ids.clear();
    m_buffer.clear();
    m_current = -1;
    m_state = ReferenceState::Closed;
    if (m_observer)
        m_observer->ListReset();
    notifyState();
}

void TReferenceBook::Reopen()
{
    const std::int64_t id = m_current >= 0 ? RowId(m_current) : 0;
    Open();
    if (m_current < 0)
        return;
    // The row the user was on, read on to it when it is further down.
    int row = FindRow(id);
    // Batches are read until the old row appears or the cursor has no more; if it never appears,
    // the first row stays current.
    while (row < 0 && CanFetchMore()) {
        FetchMore();
        row = FindRow(id);
    }
    if (row >= 0)
        SetCurrent(row);
}

bool TReferenceBook::readRow(const fb::Statement &st, Row &row) const
{
    row.values.clear();
    // Column names are uppercased as keys, and the ID column is also kept apart in row.id.
    for (int i = 0; i < st.columnCount(); ++i)
        row.values[upper(st.columnName(i))] = st.value(i);
    row.id = st.int64("ID");
    return true;
}

std::vector<TReferenceBook::Row> TReferenceBook::fetchBatch(std::size_t count)
{
    std::vector<Row> batch;
    while (m_cursor && batch.size() < count) {
        // At the end of the result the cursor is released, which ends every later batch.
        if (!m_cursor->fetch()) {
            m_cursor.reset();
            break;
        }
        Row row;
        readRow(*m_cursor, row);
        // A row this book inserted may come again from the open cursor.
        if (m_ids.count(row.id))
            continue;
        // Only kept rows count toward count, so one batch may read more rows than it returns.
        batch.push_back(std::move(row));
    }
    return batch;
}

std::size_t TReferenceBook::FetchMore(std::size_t count)
{
    std::vector<Row> batch = fetchBatch(count);
    if (batch.empty())
        return 0;
    const int first = RowCount();
    // The reported range is inclusive: a batch of 50 rows after 100 reports rows 100 to 149.
    if (m_observer)
        m_observer->RowsAboutToBeInserted(first, first + static_cast<int>(batch.size()) - 1);
    for (Row &r : batch) {
        m_ids.insert(r.id);
        m_rows.push_back(std::move(r));
    }
    if (m_observer)
        m_observer->RowsInserted();
    // A list that was empty gets its first row as current.
    if (m_current < 0) {
        m_current = 0;
        if (m_observer)
            m_observer->CurrentChanged();
    }
    return batch.size();
}

void TReferenceBook::FetchAll()
{
    // Reads in batches of sixteen times kBatch until a batch returns no rows.
    while (FetchMore(kBatch * 16) > 0) {
    }
}

const fb::Value &TReferenceBook::Cell(int row, const std::string &column) const
{
    // Out-of-range rows and unknown columns give the shared null value.
    if (row < 0 || row >= RowCount())
        return kNull;
    const auto &values = m_rows[static_cast<std::size_t>(row)].values;
    const auto it = values.find(upper(column));
    return it == values.end() ? kNull : it->second;
}

std::string TReferenceBook::CellText(int row, const std::string &column) const
{
    return ValueText(Cell(row, column));
}

std::int64_t TReferenceBook::RowId(int row) const
{
    return row >= 0 && row < RowCount() ? m_rows[static_cast<std::size_t>(row)].id : 0;
}

int TReferenceBook::FindRow(std::int64_t id) const
{
    for (int r = 0; r < RowCount(); ++r)
        if (m_rows[static_cast<std::size_t>(r)].id == id)
            return r;
    return -1;
}

void TReferenceBook::SetCurrent(int row)
{
    // Ignored while editing, so the row under the buffer cannot change; a call for the row already
    // current sends no notification.
    if (Editing() || row < 0 || row >= RowCount() || row == m_current)
        return;
    m_current = row;
    if (m_observer)
        m_observer->CurrentChanged();
}

void TReferenceBook::notifyState()
{
    if (m_observer)
        m_observer->StateChanged();
}

// ---------------------------------------------------------------- editing

std::vector<std::string> TReferenceBook::persistentColumns() const
{
    // Uppercased names of all declared fields, passwords included, then of the hidden columns;
    // these match the parameters of the insert and update statements.
    std::vector<std::string> c;
    for (const ReferenceField &f : m_decl.fields)
        c.push_back(upper(f.name));
    for (const std::string &h : m_decl.hiddenColumns)
        c.push_back(upper(h));
    return c;
}

bool TReferenceBook::Insert()
{
    if (!CanModify() || Editing())
        return false;
    m_buffer.clear();
    // A new record starts from each field's initial value; hidden columns are absent from the
    // buffer, so Post writes them as null.
    for (const ReferenceField &f : m_decl.fields)
        m_buffer[upper(f.name)] = f.initial;
    m_state = ReferenceState::Insert;
    notifyState();
    return true;
}

bool TReferenceBook::Edit()
{
    if (!CanModify() || Editing() || m_current < 0)
        return false;
    m_buffer = m_rows[static_cast<std::size_t>(m_current)].values;
    // A password is never read back; empty means "unchanged".
    for (const ReferenceField &f : m_decl.fields)
        if (f.kind == FieldKind::Password)
            m_buffer[upper(f.name)] = fb::Value{};
    m_state = ReferenceState::Edit;
    notifyState();
    return true;
}

void TReferenceBook::Cancel()
{
    if (!Editing())
        return;
    m_buffer.clear();
    m_state = ReferenceState::Browse;
    notifyState();
}

fb::Value TReferenceBook::Field(const std::string &name) const
{
    if (Editing()) {
        // While editing, fields are read from the buffer (null when never set); otherwise they
        // come from the current row, null when there is none.
        const auto it = m_buffer.find(upper(name));
        return it == m_buffer.end() ? fb::Value{} : it->second;
    }
    return Cell(m_current, name);
}

std::string TReferenceBook::FieldText(const std::string &name) const
{
    return ValueText(Field(name));
}

void TReferenceBook::SetField(const std::string &name, fb::Value value)
{
    if (!Editing())
        return;
    const std::string key = upper(name);
    fb::Value &slot = m_buffer[key];
    // An unchanged value is not written and does not call UserChangedField; otherwise the hook
    // gets the uppercased name and the previous value.
    if (slot == value)
        return;
    const fb::Value before = slot;
    slot = std::move(value);
    UserChangedField(key, before);
}

void TReferenceBook::SetRuleField(const std::string &name, fb::Value value)
{
    // Writes the buffer directly, whatever the state, and tells the observer without calling
    // UserChangedField.
    m_buffer[upper(name)] = std::move(value);
    if (m_observer)
        m_observer->FieldChanged(upper(name));
}

void TReferenceBook::SetFieldText(const std::string &name, const std::string &text)
{
    const ReferenceField *f = m_decl.Field(name);
    // A name the declaration lacks is treated as text.
    const FieldKind kind = f ? f->kind : FieldKind::Text;
    // For any other kind, an empty text or one of spaces only means null, so "  " in a date field
    // clears it.
    if (isBlank(text) && kind != FieldKind::Text && kind != FieldKind::Password) {
        SetField(name, fb::Value{});
        return;
    }
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Password:
        // In the books an empty text is stored as null.
        SetField(name, text.empty() ? fb::Value{} : fb::Value(text));
        return;
    case FieldKind::Date: {
        fb::Date d;
        if (!fb::detail::parseDate(text, d))
            throw Error("\"" + text + "\" не является правильной датой");
        SetField(name, d);
        return;
    }
    case FieldKind::Integer:
    case FieldKind::Check:
    case FieldKind::Choice:
    case FieldKind::Lookup: {
        std::int64_t v = 0;
        // Parsed as a number with no decimal places; any result other than Ok throws.
        if (fb::detail::parseScaled(text, 0, v) != fb::detail::NumParse::Ok)
            throw Error("\"" + text + "\" не является правильным целым числом");
        SetField(name, v);
        return;
    }
    }
}

std::optional<TReferenceBook::Row> TReferenceBook::readBack(std::int64_t id)
{
    fb::Statement st(m_tr, m_sql.refresh);
    st.setInt("ID", id);
    st.execute();
    if (!st.fetch())
        return std::nullopt;
    Row row;
    readRow(st, row);
    st.close();
    return row;
}

void TReferenceBook::Commit()
{
    if (m_commit)
        m_commit();
}

bool TReferenceBook::Post()
{
    if (!Editing())
        return false;
    BeforePost();

    const bool inserting = m_state == ReferenceState::Insert;
    std::int64_t id = inserting ? 0 : RowId(m_current);
    {
        fb::Statement st(m_tr, inserting ? m_sql.insert : m_sql.update);
        for (const std::string &c : persistentColumns()) {
            fb::Value v = m_buffer.count(c) ? m_buffer.at(c) : fb::Value{};
            // An empty string is written as null, as SetFieldText does for text fields.
            if (const auto *s = std::get_if<std::string>(&v); s && s->empty())
                v = fb::Value{};
            // Each value passes through StoredValue with its uppercased column name before it is
            // bound.
            st.setValue(c, StoredValue(c, v));
        }
        if (!inserting)
            st.setInt("OLD_ID", id);
        st.execute();
        if (inserting) {
            st.fetch();
            id = st.int64("ID");
        } else if (st.rowsAffected() == 0) {
            // Someone else deleted the row meanwhile: the edit stays on screen
            // instead of vanishing as if it had been saved.
            throw Error(kRowGoneText);
        }
        st.close();
    }

    // The row as the database keeps it (triggers, computed columns).
    std::optional<Row> saved = readBack(id);
    m_state = ReferenceState::Browse;
    m_buffer.clear();
    // If the row cannot be read back, the state still returns to Browse but the list is left as it
    // was.
    if (saved) {
        if (inserting) {
            // The new row goes just after the current one, or first when none is current, and
            // becomes current; its ID enters m_ids so the open cursor will skip it.
            const int at = m_current < 0 ? 0 : m_current + 1;
            if (m_observer)
                m_observer->RowsAboutToBeInserted(at, at);
            m_rows.insert(m_rows.begin() + at, std::move(*saved));
            m_ids.insert(id);
            if (m_observer)
                m_observer->RowsInserted();
            m_current = at;
            if (m_observer)
                m_observer->CurrentChanged();
        } else {
            m_rows[static_cast<std::size_t>(m_current)] = std::move(*saved);
            if (m_observer)
                m_observer->RowChanged(m_current);
        }
    }
    notifyState();
    // The transaction is committed only after the list and state are updated, and then AfterPost
    // runs.
    Commit();
    AfterPost();
    return true;
}

bool TReferenceBook::Delete()
{
    if (!CanModify() || Editing() || m_current < 0)
        return false;
    // Nothing is deleted unless the user answers Yes.
    if (m_messages.show("Удалить запись?", "Внимание", MsgIcon::Question, MsgButtons::YesNo) !=
        MsgResult::Yes)
        return false;
    const int row = m_current;
    {
        fb::Statement st(m_tr, m_sql.remove);
        st.setInt("OLD_ID", RowId(row));
        st.execute();
    }
    // The list changes only after the delete has run; if the delete throws, the row stays.
    if (m_observer)
        m_observer->RowsAboutToBeRemoved(row, row);
    m_ids.erase(RowId(row));
    m_rows.erase(m_rows.begin() + row);
    if (m_observer)
        m_observer->RowsRemoved();
    // The row at the same index becomes current, or else the last one: deleting row 2 of 3 leaves
    // 2 rows and makes row 1 current.
    m_current = m_rows.empty() ? -1 : std::min(row, RowCount() - 1);
    if (m_observer)
        m_observer->CurrentChanged();
    Commit();
    AfterDelete();
    return true;
}

} // namespace lx
