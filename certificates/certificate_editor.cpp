/*
 * Runs the certificate editor's logic without widgets. It reads the certificate list through the
 * repository's cursor in batches, keeps only the ID and the grid columns of each row, and reads
 * the whole record again when a row becomes current. Insert, Edit or EditId move the state from
 * Browse to Insert or Edit. Typed and picked values then go through SetField and the date, picker
 * and clearing handlers, which apply the rules and notify the observer. Post runs RunSaveChecks,
 * writes the record, commits through the host and reopens the list on the same row index. Activate
 * opens the code lists and reads the institution row that Insert and the electronic-certificate
 * rule use.
 */
#include "certificates/certificate_editor.h"

#include "certificates/barcode_text.h"
#include "certificates/save_checks.h"
#include "common/messages.h"
#include "encoding/encoding.h"

namespace lx {

namespace {

// Caption shared by every message box this editor shows.
constexpr const char *kCaption = "Внимание";

// Turns a check's result into an exception. An empty message means the check passed, and any other
// text is thrown as ECertificateCheck.
void raiseIf(const std::string &message)
{
    if (!message.empty())
        throw ECertificateCheck(message);
}

int releaseLineOf(Col c, bool &isStart)
{
    for (int line = 1; line <= 3; ++line) {
        const ReleaseLineColumns cols = ReleaseLine(line);
        if (c == cols.dt1 || c == cols.dt2) {
            isStart = c == cols.dt1;
            return line;
        }
    }
    return 0;
}

} // namespace

// Built once. Its order fixes the order of ListRow::values and the column index that ListCellText
// and FindPrefix take.
const std::vector<ListColumn> &CertificateListColumns()
{
    static const std::vector<ListColumn> columns{
        {"№ ЛН", Col::LN_CODE, ListColumn::Text},
        {"Дата выдачи", Col::LN_DATE, ListColumn::Date},
        {"Продолжение ЛН №..", Col::PREV_LN_CODE, ListColumn::Text},
        {"Фамилия", Col::SURNAME, ListColumn::Text},
        {"Имя", Col::NAME, ListColumn::Text},
        {"Отчество", Col::PATRONIMIC, ListColumn::Text},
        {"Пол", Col::GENDER, ListColumn::Gender},
        {"Дата рождения", Col::BIRTHDAY, ListColumn::Date},
        {"Должность врача", Col::TREAT1_DOCTOR_ROLE, ListColumn::Text},
        {"ФИО или ИД № врача", Col::TREAT1_DOCTOR, ListColumn::Text},
        {"Место работы застрахованного", Col::EMPLOYER, ListColumn::Text},
        {"Закрыт", Col::IS_CLOSED, ListColumn::Check},
        {"Дубль", Col::DUPLICATE_FLAG, ListColumn::Check},
        {"№ реестра ЛН", Col::BATCHNO, ListColumn::Text},
    };
    return columns;
}

// Decodes a stored value by placing it into an empty CertificateRecord, so the record's own null,
// integer, date and text readers apply. A column index past either the column table or the row's
// values gives an empty string. A gender of 1 gives "Ж" and any other non-null integer gives "М".
std::string ListCellText(const ListRow &row, std::size_t column)
{
    const auto &cols = CertificateListColumns();
    if (column >= cols.size() || column >= row.values.size())
        return {};
    CertificateRecord tmp;
    tmp.set(cols[column].column, row.values[column]);
    const Col c = cols[column].column;
    switch (cols[column].kind) {
    case ListColumn::Gender:
        if (tmp.isNull(c))
            return {};
        return tmp.integer(c) == 1 ? "Ж" : "М";
    case ListColumn::Check:
        // A check box shows "1" only when the value reads as the integer 1.
        return tmp.integer(c) == 1 ? "1" : "0";
    case ListColumn::Date:
        // An unset date shows as an empty cell.
        return tmp.dateSet(c) ? FormatDate(*tmp.date(c)) : std::string();
    case ListColumn::Text:
        break;
    }
    return tmp.text(c);
}

TCertificateEditor::TCertificateEditor(fb::Transaction &tr, ICertificateEditorHost &host,
                                       IMessages &messages, EditorUser user)
    : m_tr(tr), m_host(host), m_messages(messages), m_user(std::move(user)),
      m_repo(std::make_unique<CertificateRepository>(tr)), m_reasons(MakeReasonsList()),
      m_additional(MakeAdditionalReasonsList()), m_relations(MakeRelationsList()),
      m_breaches(MakeBreachesList()), m_outcomes(MakeOutcomesList()),
      m_titles(MakeDoctorTitlesList()), m_doctors(MakeDoctorsList()), m_chairmen(MakeDoctorsList()),
      m_employers(MakeInsurersList(0)), m_sanatoriums(MakeInsurersList(1)),
      m_mkb10(MakeMkb10List()), m_nowLpu(MakeNowLpuList())
{
    // The chairmen list is the doctors list narrowed by kFilterChiefs. The filter is set here,
    // before Activate opens the list.
    m_chairmen.SetFilterLine(kFilterChiefs);
}

TCertificateEditor::~TCertificateEditor() = default;

// ---------------------------------------------------------------- the list

void TCertificateEditor::OpenList()
{
    // While a record is edited the list may be read again (a refresh): the
    // edited record and the row it stands on stay as they are.
    const bool keepRecord = Editing();
    // The row index is taken before m_current is reset to -1 below.
    const int keepRow = m_current;
    if (m_obs)
        m_obs->ListAboutToReset();
    m_rows.clear();
    m_current = -1;
    m_cursor = m_repo->OpenList();
    m_listOpen = true;
    // Only an inactive editor moves to Browse, so a refresh during Insert or Edit keeps that
    // state.
    if (m_state == EditorState::Inactive)
        m_state = EditorState::Browse;
    std::vector<CertificateRecord> batch;
    // Only the first kBatch rows are read here; the rest come through FetchMore.
    m_cursor.fetch(batch, kBatch);
    for (auto &r : batch) {
        ListRow row;
        row.id = r.integer(Col::ID);
        for (const ListColumn &c : CertificateListColumns())
            row.values.push_back(r.value(c.column));
        m_rows.push_back(std::move(row));
    }
    if (m_obs)
        m_obs->ListReset();
    // While editing, loadCurrent is skipped so the typed values in m_record survive. If the kept
    // row no longer exists after EnsureRow has read as far as the list goes, the last row becomes
    // current, or -1 on an empty list.
    if (keepRecord) {
        if (keepRow >= 0 && !EnsureRow(keepRow))
            m_current = RowCount() - 1;
        else
            m_current = keepRow;
        if (m_obs)
            m_obs->CurrentChanged();
        return;
    }
    // Outside editing, the first row becomes current and is read in full, or nothing is current
    // when the list is empty.
    SetCurrent(m_rows.empty() ? -1 : 0);
}

// Leaves the state and the loaded record alone. The default cursor and m_listOpen false make
// CanFetchMore return false.
void TCertificateEditor::CloseList()
{
    if (m_obs)
        m_obs->ListAboutToReset();
    m_rows.clear();
    m_current = -1;
    m_listOpen = false;
    m_cursor = CertificateCursor{};
    if (m_obs)
        m_obs->ListReset();
}

bool TCertificateEditor::CanFetchMore() const
{
    return m_listOpen && !m_cursor.atEnd();
}

void TCertificateEditor::appendRows(std::vector<CertificateRecord> &&records)
{
    if (records.empty())
        return;
    const int first = RowCount();
    // The range is inclusive. With 10 rows present and 64 fetched, the observer gets 10 and 73. An
    // empty batch sends no notification.
    if (m_obs)
        m_obs->RowsAboutToBeAppended(first, first + static_cast<int>(records.size()) - 1);
    for (auto &r : records) {
        ListRow row;
        row.id = r.integer(Col::ID);
        row.values.reserve(CertificateListColumns().size());
        for (const ListColumn &c : CertificateListColumns())
            row.values.push_back(r.value(c.column));
        m_rows.push_back(std::move(row));
    }
    if (m_obs)
        m_obs->RowsAppended();
}

// Returns how many rows really came, which is below count near the end of the cursor. It returns 0
// when the list is closed or exhausted, or when count is zero or negative.
int TCertificateEditor::FetchMore(int count)
{
    if (!CanFetchMore() || count <= 0)
        return 0;
    std::vector<CertificateRecord> batch;
    batch.reserve(static_cast<std::size_t>(count));
    m_cursor.fetch(batch, static_cast<std::size_t>(count));
    const int n = static_cast<int>(batch.size());
    appendRows(std::move(batch));
    return n;
}

bool TCertificateEditor::EnsureRow(int row)
{
    // Each fetch asks for at least kBatch rows, or for enough to reach the row. With 64 rows and
    // row 200 that is max(64, 137) = 137. A fetch that brings nothing ends the loop. A negative
    // row never fetches and gives false.
    while (row >= RowCount() && CanFetchMore())
        if (FetchMore(std::max(kBatch, row + 1 - RowCount())) == 0)
            break;
    return row >= 0 && row < RowCount();
}

void TCertificateEditor::SetCurrent(int row)
{
    // Ignored while editing, so the edited record is never replaced by another row.
    if (Editing())
        return;
    // A row past the end falls back to the last row. A negative row is kept, and loadCurrent then
    // clears the record.
    if (row >= 0 && !EnsureRow(row))
        row = RowCount() - 1;
    m_current = row;
    loadCurrent();
    if (m_obs)
        m_obs->CurrentChanged();
}

void TCertificateEditor::loadCurrent()
{
    // Refresh reads the row by ID and updates m_currentVersion, which beginEdit later copies. When
    // Refresh finds nothing, HasRecord is false and the barcode is empty.
    m_hasRecord = false;
    m_record = CertificateRecord{};
    if (m_current >= 0 && m_current < RowCount()) {
        if (auto r =
                m_repo->Refresh(m_rows[static_cast<std::size_t>(m_current)].id, m_currentVersion)) {
            m_record = std::move(*r);
            m_hasRecord = true;
        }
    }
    RebuildBarcode();
}

int TCertificateEditor::FindPrefix(std::size_t column, const std::string &prefix, int from)
{
    // Both sides are upper-cased as UTF-8, so letter case is ignored. An empty prefix matches the
    // first row at or after from.
    const std::string wanted = enc::upperUtf8(prefix);
    for (int row = std::max(0, from);; ++row) {
        // Past the loaded rows, it reads 4 × kBatch = 256 more at a time and gives up with -1 once
        // a fetch brings none. A negative from starts at row 0.
        if (row >= RowCount() && FetchMore(kBatch * 4) == 0)
            return -1;
        const std::string cell = enc::upperUtf8(ListCellText(Row(row), column));
        if (cell.compare(0, wanted.size(), wanted) == 0)
            return row;
    }
}

void TCertificateEditor::reopenKeepingRow(int row)
{
    // Outside editing, OpenList first makes row 0 current. SetCurrent then moves to the wanted
    // index, reading more batches as needed or falling back to the last row.
    OpenList();
    if (row >= 0)
        SetCurrent(row);
}

// ---------------------------------------------------------------- record states

void TCertificateEditor::Insert()
{
    // Ignored without edit rights or while a record is already being edited.
    if (!CanModify() || Editing())
        return;
    CertificateRecord r;
    r.setInt(Col::ID, m_repo->NewId());
    // The insert names every column, so the table's own defaults never apply:
    // the gender and the 0/1 flags start at 0 here, as a new record has them.
    for (Col c :
         {Col::GENDER, Col::PRIMARY_FLAG, Col::DUPLICATE_FLAG, Col::BOZ_FLAG, Col::IS_CLOSED})
        r.setInt(c, 0);
    ApplyNewRecordDefaults(r, m_lpu, m_user.userId, m_user.userName);
    m_record = std::move(r);
    m_hasRecord = true;
    // A new record has no stored IS_CLOSED, so ClosedBoxEnabled receives an empty optional.
    m_storedIsClosed.reset();
    m_oldId = m_record.integer(Col::ID);
    // The empty baseline and version 0 make write() insert instead of comparing against a read
    // row.
    m_read = CertificateRecord{};
    m_readVersion = 0;
    // The state is set before enterEditMode, so the observer's StateChanged already sees Insert.
    m_state = EditorState::Insert;
    enterEditMode();
    // The picture belongs to the new record, not to the row that was current.
    RebuildBarcode();
}

void TCertificateEditor::Edit()
{
    if (!CanModify() || Editing() || m_current < 0)
        return;
    // The row is read again, so the edit starts from the stored values and m_currentVersion holds
    // their version. If the row cannot be read, nothing changes.
    loadCurrent();
    if (!m_hasRecord)
        return;
    beginEdit();
}

// Does not move m_current; the list's current row stays where it was.
bool TCertificateEditor::EditId(std::int64_t id)
{
    if (!CanModify() || Editing())
        return false;
    std::optional<CertificateRecord> r = m_repo->Refresh(id, m_currentVersion);
    if (!r)
        return false;
    m_record = std::move(*r);
    m_hasRecord = true;
    beginEdit();
    return true;
}

void TCertificateEditor::beginEdit()
{
    m_oldId = m_record.integer(Col::ID);
    // This copy is the baseline that UpdateChanged and RebaseOnStored compare against to find the
    // user's own changes.
    m_read = m_record;
    m_readVersion = m_currentVersion;
    // A null IS_CLOSED counts as 0 for the closed-box rule.
    m_storedIsClosed = m_record.isNull(Col::IS_CLOSED)
                           ? std::optional<std::int64_t>(0)
                           : std::optional<std::int64_t>(m_record.integer(Col::IS_CLOSED));
    m_state = EditorState::Edit;
    enterEditMode();
    // After an edit starts.
    RebuildBarcode();
    // MODIFY_USER is set after m_read was taken, so it counts as a change whenever it differs from
    // the stored value. An empty user name stores null.
    if (m_user.userName.empty())
        m_record.setNull(Col::MODIFY_USER);
    else
        m_record.setText(Col::MODIFY_USER, m_user.userName);
    m_host.SetReportKind(1);
    changed();
}

void TCertificateEditor::Cancel()
{
    if (!Editing())
        return;
    m_state = EditorState::Browse;
    leaveEditMode();
    // Typed values are dropped by reading the current row again. After an Insert, this brings back
    // the row that was current before.
    loadCurrent();
    if (m_obs)
        m_obs->CurrentChanged();
}

void TCertificateEditor::enterEditMode()
{
    if (m_obs)
        m_obs->StateChanged();
    // While a register file is loaded or values are applied, only the state change is reported.
    // The boxes, enabled states and filtered lists are left as they were.
    if (m_loading || m_applying)
        return;
    m_boxes = PregnancyBoxesFrom(m_record);
    m_closedEnabled = ClosedBoxEnabled(m_storedIsClosed, m_user.userRole);
    // The employer field is locked only when BOZ_FLAG is exactly 1.
    m_employerEnabled = m_record.integer(Col::BOZ_FLAG) != 1;
    applyGenderRules();
    updateElectronicState();
    changed();
}

void TCertificateEditor::leaveEditMode()
{
    if (m_obs)
        m_obs->StateChanged();
}

void TCertificateEditor::applyGenderRules()
{
    // The rules rewrite m_filters, so the four filtered lists are reopened every time the gender
    // rules run.
    const GenderRulesResult g = ApplyGenderRules(m_record, m_filters);
    m_pregnancyEnabled = g.pregnancyBoxesEnabled;
    if (g.clearPregnancyBoxes)
        m_boxes = {};
    m_careEnabled = g.careEnabled;
    reopenFilteredLists();
}

void TCertificateEditor::reopenFilteredLists()
{
    m_reasons.SetFilterLine(m_filters.reasons);
    m_additional.SetFilterLine(m_filters.additionalReasons);
    m_relations.SetFilterLine(m_filters.relations);
    m_titles.SetFilterLine(m_filters.doctorTitles);
    m_reasons.Open(m_tr);
    m_additional.Open(m_tr);
    m_relations.Open(m_tr);
    m_titles.Open(m_tr);
    if (m_obs)
        m_obs->ListsReopened();
}

void TCertificateEditor::updateElectronicState()
{
    // In debug mode the flag keeps its last value, which is true after Activate.
    if (m_user.debug)
        return;
    m_electronicEnabled = lx::ElectronicLnEnabled(m_record.integer(Col::IS_CLOSED) == 1, m_lpu);
}

void TCertificateEditor::changed()
{
    if (m_obs) {
        m_obs->RecordChanged();
        m_obs->ControlsChanged();
    }
}

// ---------------------------------------------------------------- typing

void TCertificateEditor::SetText(Col column, const std::string &text)
{
    // Empty text is stored as null, never as an empty string.
    SetField(column, text.empty() ? fb::Value{} : fb::Value{text});
}

void TCertificateEditor::SetField(Col column, fb::Value value)
{
    // Outside editing, values are dropped. Otherwise the column is stored first and its dependent
    // fields follow: gender re-runs the filters, either date recomputes the age, BOZ_FLAG decides
    // the employer lock, and IS_CLOSED applies the closing rule with the user name.
    if (!Editing())
        return;
    m_record.set(column, std::move(value));
    switch (column) {
    case Col::GENDER:
        applyGenderRules();
        break;
    case Col::LN_DATE:
    case Col::BIRTHDAY:
        m_record.updateAgeToRep();
        break;
    case Col::BOZ_FLAG:
        m_employerEnabled = ApplyBozFlag(m_record, true);
        break;
    case Col::IS_CLOSED:
        ApplyClosedTicked(m_record, m_user.userName);
        updateElectronicState();
        break;
    default:
        break;
    }
    changed();
}

void TCertificateEditor::DateChanged(Col column)
{
    // The value is already in the record. Only the voucher and hospital date pairs are checked,
    // and the first failing message is thrown.
    if (!Editing())
        return;
    switch (column) {
    case Col::DATE1:
    case Col::DATE2:
        raiseIf(CheckVoucherDates(m_record));
        break;
    case Col::HOSPITAL_DT1:
    case Col::HOSPITAL_DT2:
        raiseIf(CheckHospitalDates(m_record));
        break;
    default:
        break;
    }
}

void TCertificateEditor::DateClosed(Col column)
{
    if (!Editing())
        return;
    // An error is thrown before any warning, so a warning shows only after its check passed. The
    // end date of a release line goes on to the doctor fill once its check passes.
    if (column == Col::DATE2) {
        raiseIf(CheckVoucherEndBeforeReturn(m_record));
        return;
    }
    if (column == Col::RETURN_DATE_LPU) {
        const ReturnDateCheck c = CheckReturnDate(m_record);
        raiseIf(c.error);
        if (!c.warning.empty())
            m_messages.show(c.warning, kCaption, MsgIcon::Information);
        return;
    }
    bool isStart = false;
    const int line = releaseLineOf(column, isStart);
    if (line == 0)
        return;
    raiseIf(CheckReleaseLine(m_record, line));
    if (isStart) {
        const std::string warning = ReleaseLineStartWarning(m_record, line);
        if (!warning.empty())
            m_messages.show(warning, kCaption, MsgIcon::Information);
    } else {
        ReleaseEndClosed(line);
    }
}

void TCertificateEditor::ReasonPicked(const std::string &code)
{
    if (!Editing())
        return;
    // An empty code clears REASON1. Only the doctor-title and additional-reason lists depend on it
    // and are reopened.
    if (code.empty())
        m_record.setNull(Col::REASON1);
    else
        m_record.setText(Col::REASON1, code);
    m_careEnabled = ApplyReasonPicked(m_record, m_filters);
    m_titles.SetFilterLine(m_filters.doctorTitles);
    m_additional.SetFilterLine(m_filters.additionalReasons);
    m_titles.Open(m_tr);
    m_additional.Open(m_tr);
    if (m_obs)
        m_obs->ListsReopened();
    changed();
}

void TCertificateEditor::DoctorPicked(int line, int row)
{
    if (!Editing() || row < 0 || row >= m_doctors.RowCount())
        return;
    const StaffRow doctor = StaffRowOf(m_doctors, row);
    const ReleaseLineColumns c = ReleaseLine(line);
    // A staff row with no treat1Doctor text changes nothing.
    if (doctor.treat1Doctor.empty())
        return;
    m_record.setText(c.doctor, doctor.treat1Doctor);
    ApplyDoctorPicked(m_record, line, doctor);
    changed();
}

void TCertificateEditor::ChairmanPicked(int line, int row)
{
    if (!Editing() || row < 0 || row >= m_chairmen.RowCount())
        return;
    const StaffRow chairman = StaffRowOf(m_chairmen, row);
    const ReleaseLineColumns c = ReleaseLine(line);
    if (chairman.treat1Doctor.empty())
        return;
    m_record.setText(c.chairman, chairman.treat1Doctor);
    ApplyChairmanPicked(m_record, line, chairman);
    changed();
}

void TCertificateEditor::DoctorCleared(int line)
{
    if (!Editing())
        return;
    m_record.setNull(ReleaseLine(line).doctor);
    ApplyDoctorCleared(m_record, line);
    changed();
}

void TCertificateEditor::ChairmanCleared(int line)
{
    if (!Editing())
        return;
    m_record.setNull(ReleaseLine(line).chairman);
    ApplyChairmanCleared(m_record, line);
    changed();
}

void TCertificateEditor::ReleaseEndClosed(int line)
{
    if (!Editing())
        return;
    std::optional<StaffRow> user;
    // Looks up the user's own row in the doctors list by ID. When it is absent, ApplyDoctorFill
    // gets an empty optional. The observer is told only when the fill reports a change.
    const int row = m_doctors.Locate("ID", std::to_string(m_user.userId));
    if (row >= 0)
        user = StaffRowOf(m_doctors, row);
    if (ApplyDoctorFill(m_record, line, user, m_user.mayOfferOwnDoctorData, m_messages))
        changed();
}

void TCertificateEditor::Mkb10Picked(int row)
{
    if (!Editing() || row < 0 || row >= m_mkb10.RowCount())
        return;
    // Stores the list's ID value, not the code text, then recomputes the age columns.
    m_record.set(Col::ID_MKB10, m_mkb10.Value(row, "ID"));
    m_record.updateAgeToRep();
    changed();
}

void TCertificateEditor::RefillInstitution()
{
    if (!Editing())
        return;
    // Any answer other than Yes leaves the record untouched.
    if (m_messages.show("Заполнить данными ЛПУ по-умолчанию?", kCaption, MsgIcon::Question,
                        MsgButtons::YesNo) != MsgResult::Yes)
        return;
    ApplyNewRecordDefaults(m_record, m_lpu, m_user.userId, m_user.userName);
    changed();
}

// The two boxes exclude each other only when ticking: unticking one leaves the other as it was.
// The state is not checked here.
void TCertificateEditor::SetPregnancyYes(bool ticked)
{
    m_boxes.yes = ticked;
    if (ticked)
        m_boxes.no = false;
    changed();
}

void TCertificateEditor::SetPregnancyNo(bool ticked)
{
    m_boxes.no = ticked;
    if (ticked)
        m_boxes.yes = false;
    changed();
}

// ---------------------------------------------------------------- saving

RuleContext TCertificateEditor::ruleContext()
{
    // The rules get the repository and a callback that commits through the host.
    return RuleContext{*m_repo, [this] { m_host.CommitRetaining(); }};
}

void TCertificateEditor::RebuildBarcode()
{
    m_barcode = m_hasRecord ? lx::BarcodeText(m_record) : std::string();
    if (m_obs)
        m_obs->BarcodeChanged();
}

CheckOutcome TCertificateEditor::RunSaveChecks(bool printing)
{
    // While a register file is loaded its rows are taken as they come.
    if (m_loading) {
        // Register rows pass without checks, but the barcode is still rebuilt.
        RebuildBarcode();
        return CheckOutcome::Passed;
    }
    SaveCheckInput input{
        m_record,        m_storedIsClosed, lx::PregnancyBoxes{m_boxes.yes, m_boxes.no},
        m_user.userRole, Editing(),        printing};
    try {
        // The first stage throws on failure. The observer is told before the rethrow so the window
        // shows the current marks.
        CheckBeforeRules(input, m_messages, m_errorMark);
    } catch (...) {
        changed();
        throw;
    }
    // The error mark is cleared only after the first stage passes and is set again below when
    // findings remain.
    m_errorMark = false;
    RebuildBarcode();
    const std::vector<std::string> findings =
        CollectCertificateErrors(m_record, input.boxes, Editing(), ruleContext(), m_messages);
    changed();
    if (findings.empty())
        return CheckOutcome::Passed;
    m_errorMark = true;
    // Ignored keeps m_errorMark true.
    if (m_host.ConfirmFindings(findings))
        return CheckOutcome::Ignored;
    // Choosing to fix a record that was only browsed (when printing) puts it into editing.
    if (!Editing())
        Edit();
    return CheckOutcome::Fix;
}

void TCertificateEditor::write()
{
    // UpdateChanged receives the baseline, the old ID and the read version, and returns the new
    // version. A throw from the repository reaches Post before the state changes, so the record
    // stays in editing.
    if (m_state == EditorState::Insert)
        m_repo->Insert(m_record);
    else
        m_readVersion = m_repo->UpdateChanged(m_record, m_read, m_oldId, m_readVersion);
}

void TCertificateEditor::RebaseOnStored()
{
    // Applies only to Edit; a new record has no stored row to rebase on.
    if (m_state != EditorState::Edit)
        return;
    std::int64_t version = 0;
    std::optional<CertificateRecord> stored = m_repo->Refresh(m_oldId, version);
    if (!stored)
        throw ECertificateConflict(ECertificateConflict::Kind::Deleted, CertificateDeletedText());
    CertificateRecord merged = *stored;
    // Columns the user changed since the read are laid over the stored row, and the rest take the
    // stored values. If the user changed SURNAME and another workstation changed EMPLOYER, the
    // merged record keeps both changes.
    for (std::size_t i = 0; i < kCertificateColumnCount; ++i) {
        const Col c = static_cast<Col>(i);
        if (!(m_record.value(c) == m_read.value(c)))
            merged.set(c, m_record.value(c));
    }
    // The stored row becomes the new baseline, so the next save compares against it and writes at
    // its version.
    m_read = std::move(*stored);
    m_readVersion = version;
    m_record = std::move(merged);
    m_storedIsClosed = m_read.isNull(Col::IS_CLOSED)
                           ? std::optional<std::int64_t>(0)
                           : std::optional<std::int64_t>(m_read.integer(Col::IS_CLOSED));
    RebuildBarcode();
    changed();
}

bool TCertificateEditor::Post()
{
    if (!Editing())
        return false;
    // Passed and Ignored both go on to write; only Fix keeps the record in editing.
    if (RunSaveChecks(false) == CheckOutcome::Fix)
        return false;
    // The state becomes Browse only after a successful write, so a thrown conflict leaves the
    // record in editing.
    write();
    m_state = EditorState::Browse;
    leaveEditMode();
    // After the save: commit, reopen the list and stay on the same row index.
    const int row = m_current;
    m_host.CommitRetaining();
    reopenKeepingRow(row);
    return true;
}

// ---------------------------------------------------------------- deleting

bool TCertificateEditor::DeleteRows(const std::vector<int> &rows)
{
    if (!CanModify() || Editing())
        return false;
    // Two or more rows go to the multi-row flow. An empty selection means the current row.
    if (rows.size() > 1)
        return DeleteSelectedRows(rows);
    const int row = rows.empty() ? m_current : rows.front();
    if (row < 0 || row >= RowCount())
        return false;
    if (m_messages.show("Удалить запись?", kCaption, MsgIcon::Question, MsgButtons::YesNo) !=
        MsgResult::Yes)
        return false;
    m_repo->Delete(Row(row).id);
    m_host.CommitRetaining();
    // The index is capped by the count taken before the reopen. Deleting row 9 of 10 keeps index
    // 9, which SetCurrent then lowers to 8 in the 9-row list.
    reopenKeepingRow(std::min(row, RowCount() - 1));
    if (m_current >= RowCount())
        SetCurrent(RowCount() - 1);
    return true;
}

bool TCertificateEditor::DeleteSelectedRows(const std::vector<int> &rows)
{
    // Does not check CanModify.
    if (rows.size() < 2 || Editing())
        return false;
    if (m_messages.show("Удалить выделенные записи?", kCaption, MsgIcon::Question,
                        MsgButtons::YesNo) != MsgResult::Yes)
        return false;
    std::vector<std::int64_t> ids;
    ids.reserve(rows.size());
    // Indices outside the list are skipped without notice.
    for (int r : rows)
        if (r >= 0 && r < RowCount())
            ids.push_back(Row(r).id);
    const int keep = m_current;
    m_repo->DeleteSelected(ids);
    m_host.CommitRetaining();
    reopenKeepingRow(keep);
    return true;
}

// ---------------------------------------------------------------- lifecycle

void TCertificateEditor::Activate()
{
    // Commits first, so the lists and the rows read below see the latest committed data.
    m_host.CommitRetaining();
    m_host.SetReportKind(1);
    m_reasons.Open(m_tr);
    m_additional.Open(m_tr);
    m_relations.Open(m_tr);
    m_titles.Open(m_tr);
    m_outcomes.Open(m_tr);
    m_breaches.Open(m_tr);
    m_doctors.Open(m_tr);
    m_chairmen.Open(m_tr);
    m_employers.Open(m_tr);
    m_sanatoriums.Open(m_tr);
    m_mkb10.Open(m_tr);

    m_userStaff.reset();
    {
        fb::Statement st(m_tr, "select z.* from bd_employee z where z.id = :ID");
        st.setInt("ID", m_user.userId);
        st.execute();
        if (st.fetch()) {
            FieldRow row;
            for (int i = 0; i < st.columnCount(); ++i)
                row[enc::upperUtf8(st.columnName(i))] = st.value(i);
            m_userStaff = std::move(row);
        }
    }

    // The institution row is filtered by the session's lpuId, and row 0 becomes m_lpu for the
    // new-record defaults and the electronic rule.
    m_nowLpu.SetFilterLine("where id = " + std::to_string(m_user.lpuId));
    m_nowLpu.Open(m_tr);
    m_lpu = FieldRowOf(m_nowLpu, 0);

    m_electronicEnabled = true;
    updateElectronicState();
    if (m_obs) {
        m_obs->ListsReopened();
        m_obs->ControlsChanged();
    }
}

void TCertificateEditor::Deactivate()
{
    // Only the institution and ICD-10 lists are closed here; the other lists stay open.
    m_host.SetReportKind(0);
    m_userStaff.reset();
    m_nowLpu.Close();
    m_lpu.clear();
    m_mkb10.Close();
}

} // namespace lx
