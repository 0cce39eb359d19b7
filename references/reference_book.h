#pragma once
// The reference book without its window: a declaration of the table a book
// edits (columns, captions, editors, limits, filter, order), and TReferenceBook,
// the data set over the session's transaction that lists the rows in batches,
// holds the one row being edited or inserted and saves it. A book's own rules
// are a descendant that overrides BeforePost and friends; the window
// T_Reference shows this state and forwards the user's actions here.

#include "fbdb/fbdb.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lx {

class IMessages;

// Refuses saving an edited row that another user has deleted meanwhile.
extern const char *const kRowGoneText;

// How a column is edited in the one-row editor.
enum class FieldKind {
    Text, // line of text; empty is stored as null
    Integer,
    Date,     // shown and typed "dd.mm.yyyy"
    Check,    // check box, 1/0
    Choice,   // drop-down of fixed values (ReferenceField::choices)
    Lookup,   // drop-down of rows of another table (TReferenceBook::LookupRows)
    Password, // shown as dots; empty means "unchanged"; never read back
};

struct ReferenceChoice
{
    std::int64_t value = 0;
    std::string text;
};

struct ReferenceField
{
    std::string name;    // column of the table
    std::string caption; // grid header and editor row title
    FieldKind kind = FieldKind::Text;
    bool required = false; // bold editor title
    // Characters the editor takes; 0: no limit. A text column's own length,
    // read from the database when the book first opens.
    int maxLength = 0;
    bool inGrid = true;
    bool inEditor = true;
    std::string category; // editor rows under a category title
    std::vector<ReferenceChoice> choices;
    // The list shows this column of the select instead (a lookup's name).
    std::string gridColumn;
    // A new row starts with this value.
    fb::Value initial;

    // Declarations read as one line per column:
    //     Field("CODE", "Код").Required()
    ReferenceField &Required()
    {
        required = true;
        return *this;
    }
    ReferenceField &GridOnly()
    {
        inEditor = false;
        return *this;
    }
    ReferenceField &EditorOnly()
    {
        inGrid = false;
        return *this;
    }
    ReferenceField &In(std::string categoryTitle)
    {
        category = std::move(categoryTitle);
        return *this;
    }
    ReferenceField &Choices(std::vector<ReferenceChoice> values)
    {
        choices = std::move(values);
        return *this;
    }
    ReferenceField &ShownAs(std::string selectColumn)
    {
        gridColumn = std::move(selectColumn);
        return *this;
    }
    ReferenceField &Initial(fb::Value value)
    {
        initial = std::move(value);
        return *this;
    }
};

// The length in characters of every text column (CHAR, VARCHAR) of a table,
// as the database declares it, by upper-case column name: the one source of
// the editors' limits, so an editor never takes less than its column holds.
std::map<std::string, int> TextColumnLengths(fb::Transaction &tr, const std::string &table);

// The first n characters (code points) of UTF-8 text: the books cut names
// and addresses by characters, never inside a letter.
std::string Utf8Left(const std::string &text, std::size_t n);

inline ReferenceField Field(std::string name, std::string caption, FieldKind kind = FieldKind::Text)
{
    ReferenceField f;
    f.name = std::move(name);
    f.caption = std::move(caption);
    f.kind = kind;
    return f;
}

struct ReferenceDecl
{
    std::string table;
    std::vector<ReferenceField> fields;
    // Columns the book writes but never shows (the filter's column).
    std::vector<std::string> hiddenColumns;
    // Extra select items and joins (the table is aliased z).
    std::string extraSelect; // ", p.FULL_NAME as ROLE_NAME"
    std::string joins;       // "left join ... p on p.ID = z.ID_ROLE"
    // Condition on the rows listed, with ":PARAM" parameters of the book.
    std::string where;
    std::string orderBy; // "ORDER BY CODE"

    const ReferenceField *Field(const std::string &name) const;
};

// The statements a book runs; every value is a bound parameter.
struct ReferenceSql
{
    std::string select;  // the list
    std::string refresh; // one row by :ID
    std::string insert;  // RETURNING ID
    std::string update;  // by :OLD_ID
    std::string remove;  // by :OLD_ID
};
ReferenceSql BuildReferenceSql(const ReferenceDecl &decl);

// Told about every change the window has to show.
class IReferenceObserver
{
public:
    virtual ~IReferenceObserver() = default;
    virtual void ListAboutToReset() {}
    virtual void ListReset() {}
    virtual void RowsAboutToBeInserted(int /*first*/, int /*last*/) {}
    virtual void RowsInserted() {}
    virtual void RowsAboutToBeRemoved(int /*first*/, int /*last*/) {}
    virtual void RowsRemoved() {}
    virtual void RowChanged(int /*row*/) {}
    virtual void CurrentChanged() {}
    virtual void StateChanged() {}
    // A field of the edited row was set by a rule, not by the user's typing.
    virtual void FieldChanged(const std::string & /*name*/) {}
};

enum class ReferenceState { Closed, Browse, Edit, Insert };

class TReferenceBook
{
public:
    static constexpr std::size_t kBatch = 100;

    TReferenceBook(ReferenceDecl decl, fb::Transaction &tr, IMessages &messages);
    virtual ~TReferenceBook();
    TReferenceBook(const TReferenceBook &) = delete;
    TReferenceBook &operator=(const TReferenceBook &) = delete;

    const ReferenceDecl &Decl() const { return m_decl; }
    const ReferenceSql &Sql() const { return m_sql; }
    fb::Transaction &Transaction() { return m_tr; }
    IMessages &Messages() { return m_messages; }

    void SetObserver(IReferenceObserver *observer) { m_observer = observer; }
    // The session's retaining commit, run after every save and delete.
    void SetCommit(std::function<void()> commit) { m_commit = std::move(commit); }
    // A read-only book lists its rows and refuses every change.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool CanModify() const { return !m_readOnly && IsOpen(); }

    // Parameters of the list's condition (IS_DOPCODE, id_tpi); take effect
    // at the next Open.
    void SetParam(const std::string &name, fb::Value value);
    fb::Value Param(const std::string &name) const;

    // The list.
    void Open();
    void Close();
    bool IsOpen() const { return m_state != ReferenceState::Closed; }
    // Reads the list again and stays on the same row when it is still there.
    void Reopen();
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    bool CanFetchMore() const { return m_cursor != nullptr; }
    std::size_t FetchMore(std::size_t count = kBatch);
    // Reads to the end of the list.
    void FetchAll();
    const fb::Value &Cell(int row, const std::string &column) const;
    std::string CellText(int row, const std::string &column) const;
    std::int64_t RowId(int row) const;
    // The row with this ID among the rows read, -1 when none.
    int FindRow(std::int64_t id) const;
    int Current() const { return m_current; }
    void SetCurrent(int row);

    // Editing.
    ReferenceState State() const { return m_state; }
    bool Editing() const
    {
        return m_state == ReferenceState::Edit || m_state == ReferenceState::Insert;
    }
    // Each returns false when nothing happened (read-only, no row, already editing).
    bool Insert();
    bool Edit();
    // Saves the edited row: the book's rules, the statement, the row read
    // back, the commit. A refused rule (lx::Error) or a database error
    // (fb::Error) propagates and leaves the row in editing.
    bool Post();
    void Cancel();
    // Asks "Удалить запись?"; No cancels silently.
    bool Delete();

    // The edited row's values (the current row's while browsing).
    fb::Value Field(const std::string &name) const;
    std::string FieldText(const std::string &name) const;
    // Sets a field of the edited row as the user typed it; text is converted
    // by the field's kind (empty text is null). Raises lx::Error on text that
    // is no date or number.
    void SetFieldText(const std::string &name, const std::string &text);
    void SetField(const std::string &name, fb::Value value);

    // Rows offered by a Lookup field: value and the texts of its columns.
    struct LookupRow
    {
        std::int64_t value = 0;
        std::vector<std::string> texts;
    };
    virtual std::vector<std::string> LookupColumns(const std::string & /*field*/) const
    {
        return {};
    }
    virtual std::vector<LookupRow> LookupRows(const std::string & /*field*/) { return {}; }

    // Display text of a value as the grid and editor show it.
    static std::string ValueText(const fb::Value &v);

protected:
    // The book's rules before the statement runs; throw lx::Error to refuse.
    virtual void BeforePost() {}
    // After the row is saved, read back and committed.
    virtual void AfterPost() {}
    // After a row is deleted and committed.
    virtual void AfterDelete() {}
    // The value bound for a column when the row is saved (a password's hash).
    virtual fb::Value StoredValue(const std::string & /*column*/, const fb::Value &value) const
    {
        return value;
    }
    // The user changed a field (SetFieldText/SetField from the window).
    virtual void UserChangedField(const std::string & /*name*/, const fb::Value & /*before*/) {}
    // Sets a field from a rule and tells the window.
    void SetRuleField(const std::string &name, fb::Value value);
    void Commit();
    IReferenceObserver *Observer() const { return m_observer; }

private:
    struct Row
    {
        std::int64_t id = 0;
        std::map<std::string, fb::Value> values; // by upper-case column name
    };
    std::vector<std::string> persistentColumns() const;
    // Each text field's limit becomes its column's length.
    void readColumnLengths();
    bool readRow(const fb::Statement &st, Row &row) const;
    std::vector<Row> fetchBatch(std::size_t count);
    std::optional<Row> readBack(std::int64_t id);
    void notifyState();

    ReferenceDecl m_decl;
    ReferenceSql m_sql;
    fb::Transaction &m_tr;
    IMessages &m_messages;
    IReferenceObserver *m_observer = nullptr;
    std::function<void()> m_commit;
    bool m_readOnly = false;
    bool m_lengthsRead = false;
    std::map<std::string, fb::Value> m_params;

    std::unique_ptr<fb::Statement> m_cursor;
    std::vector<Row> m_rows;
    std::set<std::int64_t> m_ids;
    int m_current = -1;
    ReferenceState m_state = ReferenceState::Closed;
    std::map<std::string, fb::Value> m_buffer;
};

} // namespace lx
