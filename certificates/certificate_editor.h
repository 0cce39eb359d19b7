#pragma once
// The certificate editor without its widgets: the list of certificates read
// in batches, the record being inserted or edited, the code lists with their
// filter lines, the save flow with its checks, the delete flows and the
// editor's flags. The window TfrmHL shows this state and forwards the user's
// actions here; tests drive it directly.

#include "certificates/certificate_record.h"
#include "certificates/certificate_repository.h"
#include "certificates/editor_lists.h"
#include "certificates/editor_rules.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lx {

class IMessages;

// The session values the editor reads.
struct EditorUser
{
    int userId = -2;
    int userRole = -2;
    std::string userName;
    int lpuId = 0;
    bool debug = false;  // first program argument "-DEBUG"
    bool mayEdit = true; // the role may insert, change and delete certificates
    bool mayOfferOwnDoctorData = false;
};

// What the editor asks of the program around it.
class ICertificateEditorHost
{
public:
    virtual ~ICertificateEditorHost() = default;
    // The session's retaining commit.
    virtual void CommitRetaining() = 0;
    // The window "Ошибки заполнения ЛН": true for "Игнорировать".
    virtual bool ConfirmFindings(const std::vector<std::string> &findings) = 0;
    // The command module's report choice: 1 with "LN.fr3", 0 with none.
    virtual void SetReportKind(int kind) = 0;
};

// Told about every change the window has to show.
class ICertificateEditorObserver
{
public:
    virtual ~ICertificateEditorObserver() = default;
    virtual void ListAboutToReset() {}
    virtual void ListReset() {}
    virtual void RowsAboutToBeAppended(int /*first*/, int /*last*/) {}
    virtual void RowsAppended() {}
    virtual void CurrentChanged() {}
    virtual void StateChanged() {}
    // Columns of the edited record were changed by a rule (not by the user's typing).
    virtual void RecordChanged() {}
    virtual void ListsReopened() {}
    virtual void BarcodeChanged() {}
    virtual void ControlsChanged() {}
};

// The list's columns, as the grid shows them.
struct ListColumn
{
    const char *caption;
    Col column;
    enum Kind { Text, Date, Gender, Check } kind;
};
const std::vector<ListColumn> &CertificateListColumns();

// One row of the list: the ID and the grid's columns only; the whole record
// is read when a row becomes current.
struct ListRow
{
    std::int64_t id = 0;
    std::vector<fb::Value> values; // in the order of CertificateListColumns()
};
// The grid's text of a cell ("М"/"Ж" for the gender, dates "dd.mm.yyyy",
// "1"/"0" for the check boxes).
std::string ListCellText(const ListRow &row, std::size_t column);

enum class EditorState { Inactive, Browse, Edit, Insert };

// How a run of the save checks ended.
enum class CheckOutcome {
    Passed,  // no findings
    Ignored, // findings, "Игнорировать"
    Fix,     // findings, "Исправить": the record stays (or is put back) in editing
};

class TCertificateEditor
{
public:
    TCertificateEditor(fb::Transaction &tr, ICertificateEditorHost &host, IMessages &messages,
                       EditorUser user);
    ~TCertificateEditor();
    TCertificateEditor(const TCertificateEditor &) = delete;
    TCertificateEditor &operator=(const TCertificateEditor &) = delete;

    void SetObserver(ICertificateEditorObserver *observer) { m_obs = observer; }
    void SetUser(EditorUser user) { m_user = std::move(user); }
    const EditorUser &User() const { return m_user; }
    CertificateRepository &Repository() { return *m_repo; }

    // ---- the list
    void OpenList();
    void CloseList();
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const ListRow &Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    bool CanFetchMore() const;
    // Reads up to count more rows; returns how many came.
    int FetchMore(int count);
    // Reads until the row exists (or the list ends); false when it does not.
    bool EnsureRow(int row);
    int Current() const { return m_current; }
    void SetCurrent(int row);
    // The first row at or after `from` whose cell text starts with prefix
    // (letter case ignored), reading more rows as needed; -1 when none.
    int FindPrefix(std::size_t column, const std::string &prefix, int from);
    static constexpr int kBatch = 64;

    // ---- the record
    EditorState State() const { return m_state; }
    bool Editing() const { return m_state == EditorState::Edit || m_state == EditorState::Insert; }
    // The edited record, or the current row in full while browsing.
    const CertificateRecord &Record() const { return m_record; }
    bool HasRecord() const { return m_hasRecord; }

    void Insert();
    void Edit();
    // Starts editing the certificate with this ID wherever it stands in the
    // list (the command line's "cert set"); false when there is none.
    bool EditId(std::int64_t id);
    void Cancel();
    // Runs the checks and writes the record; false when the user chose
    // "Исправить". Check failures are thrown (ECertificateCheck) and leave
    // the record in editing. A certificate another workstation changed or
    // deleted since it was read is not written: ECertificateConflict is
    // thrown and the record stays in editing with the typed values.
    bool Post();
    // After a conflict: reads the stored certificate again and puts the
    // user's own changes (what differs from the row as it was read) over it;
    // the record stays in editing and the next save writes over the stored
    // version just read. Throws ECertificateConflict when it was deleted.
    void RebaseOnStored();
    // The row version the edited record was read at (0 for a new record).
    std::int64_t ReadVersion() const { return m_readVersion; }
    // The save checks (steps 1 to 6) on the current record without writing it.
    CheckOutcome RunSaveChecks(bool printing);

    // The user typed or picked a value; the dependent fields follow.
    void SetField(Col column, fb::Value value);
    void SetText(Col column, const std::string &text);
    // Date checks of single controls; each throws ECertificateCheck with its message.
    void DateChanged(Col column);
    void DateClosed(Col column);
    // Closing the REASON1 picker.
    void ReasonPicked(const std::string &code);
    // A doctor or chairman taken from the picker (a row of Doctors()/Chairmen()).
    void DoctorPicked(int line, int row);
    void ChairmanPicked(int line, int row);
    // A doctor or chairman field emptied.
    void DoctorCleared(int line);
    void ChairmanCleared(int line);
    // Closing the end date of release line n: the doctor fill.
    void ReleaseEndClosed(int line);
    // Closing the ICD-10 picker on a row of Mkb10().
    void Mkb10Picked(int row);
    // Double-click on the institution fields: ask, then fill again.
    void RefillInstitution();

    // The pregnancy boxes; ticking one clears the other.
    PregnancyBoxState PregnancyBoxes() const { return m_boxes; }
    void SetPregnancyYes(bool ticked);
    void SetPregnancyNo(bool ticked);

    // ---- enabled states of controls that the rules decide
    bool PregnancyBoxesEnabled() const { return m_pregnancyEnabled; }
    bool CareEnabled() const { return m_careEnabled; }
    bool EmployerEnabled() const { return m_employerEnabled; }
    bool PrevLnCodeEnabled() const { return m_record.integer(Col::PRIMARY_FLAG) != 1; }
    bool ClosedEnabled() const { return m_closedEnabled; }
    bool ElectronicLnEnabled() const { return m_electronicEnabled; }
    const ListFilters &Filters() const { return m_filters; }

    // ---- deleting
    // "&Удалить": one row asks "Удалить запись?", several rows "Удалить выделенные
    // записи?". Returns true when something was deleted.
    bool DeleteRows(const std::vector<int> &rows);
    // "&Удалить выделенные записи": two or more rows, for every role.
    bool DeleteSelectedRows(const std::vector<int> &rows);
    bool CanModify() const { return m_user.mayEdit; }

    // ---- lifecycle
    void Activate();
    void Deactivate();

    // ---- flags and marks
    bool ErrorMark() const { return m_errorMark; }
    void SetErrorMark(bool mark) { m_errorMark = mark; }
    bool Loading() const { return m_loading; }
    void SetLoading(bool on) { m_loading = on; }
    bool Applying() const { return m_applying; }
    void SetApplying(bool on) { m_applying = on; }

    // ---- the barcode of the current record
    const std::string &BarcodeText() const { return m_barcode; }
    void RebuildBarcode();

    // ---- lists
    TLookupList &Reasons() { return m_reasons; }
    TLookupList &AdditionalReasons() { return m_additional; }
    TLookupList &Relations() { return m_relations; }
    TLookupList &Breaches() { return m_breaches; }
    TLookupList &Outcomes() { return m_outcomes; }
    TLookupList &DoctorTitles() { return m_titles; }
    TLookupList &Doctors() { return m_doctors; }
    TLookupList &Chairmen() { return m_chairmen; }
    TLookupList &Employers() { return m_employers; }
    TLookupList &Sanatoriums() { return m_sanatoriums; }
    TLookupList &Mkb10() { return m_mkb10; }
    const FieldRow &CurrentLpu() const { return m_lpu; }
    const std::optional<FieldRow> &UserStaffRow() const { return m_userStaff; }

private:
    void beginEdit();
    void enterEditMode();
    void leaveEditMode();
    void applyGenderRules();
    void reopenFilteredLists();
    void updateElectronicState();
    void loadCurrent();
    void appendRows(std::vector<CertificateRecord> &&records);
    void reopenKeepingRow(int row);
    void write();
    void changed();
    RuleContext ruleContext();

    fb::Transaction &m_tr;
    ICertificateEditorHost &m_host;
    IMessages &m_messages;
    EditorUser m_user;
    ICertificateEditorObserver *m_obs = nullptr;
    std::unique_ptr<CertificateRepository> m_repo;

    CertificateCursor m_cursor;
    bool m_listOpen = false;
    std::vector<ListRow> m_rows;
    int m_current = -1;

    EditorState m_state = EditorState::Inactive;
    CertificateRecord m_record;
    bool m_hasRecord = false;
    std::int64_t m_oldId = 0;
    // The row as it was read for the edit, its version, and the version of
    // the current row as last read.
    CertificateRecord m_read;
    std::int64_t m_readVersion = 0;
    std::int64_t m_currentVersion = 0;
    std::optional<std::int64_t> m_storedIsClosed;

    PregnancyBoxState m_boxes;
    ListFilters m_filters;
    bool m_pregnancyEnabled = false;
    bool m_careEnabled = false;
    bool m_employerEnabled = true;
    bool m_closedEnabled = true;
    bool m_electronicEnabled = false;

    bool m_errorMark = false;
    bool m_loading = false;
    bool m_applying = false;
    std::string m_barcode;

    TLookupList m_reasons, m_additional, m_relations, m_breaches, m_outcomes, m_titles, m_doctors,
        m_chairmen, m_employers, m_sanatoriums, m_mkb10, m_nowLpu;
    FieldRow m_lpu;
    std::optional<FieldRow> m_userStaff;
};

} // namespace lx
