// The editor core on a real database: the lazy list, the save flow, the
// deletes, the roles, the code lists behind the gender and reason rules.
#include "editor_fixture.h"

#include "certificates/barcode_text.h"
#include "certificates/certificate_rules.h"
#include "list_index_script.h"

#include <algorithm>

using lx::Col;
using lx::test::D;

namespace {

// Shares the database fixture and adds two users: an administrator with id -1 who may edit, and an
// operator with role 1 who may not; both may be offered their own doctor data.
class EditorCore : public lx::test::EditorDb
{
protected:
    lx::EditorUser Admin() const
    {
        lx::EditorUser u;
        u.userId = -1;
        u.userRole = 0;
        u.userName = "admin";
        u.mayEdit = true;
        u.mayOfferOwnDoctorData = true;
        return u;
    }
    lx::EditorUser Operator() const
    {
        lx::EditorUser u = Admin();
        u.userRole = 1;
        u.userName = "operator";
        u.mayEdit = false;
        return u;
    }

    // Collects the CODE column of every row of a code list, in list order.
    std::vector<std::string> Codes(lx::TLookupList &list)
    {
        std::vector<std::string> codes;
        for (int r = 0; r < list.RowCount(); ++r)
            codes.push_back(list.Text(r, "CODE"));
        return codes;
    }

    static bool Has(const std::vector<std::string> &v, const std::string &s)
    {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    // Types a clean certificate into the record being inserted.
    void TypeClean(const std::string &lnCode)
    {
        // Copies every non-null column of a clean certificate through SetField, so the editor's
        // field rules run as if the user had typed them; ID is skipped because a new record takes
        // its key from the generator.
        const lx::CertificateRecord clean = lx::test::CleanCertificate(lnCode);
        for (std::size_t i = 0; i < lx::kCertificateColumnCount; ++i) {
            const Col c = static_cast<Col>(i);
            if (c != Col::ID && !clean.isNull(c))
                editor->SetField(c, clean.value(c));
        }
    }
};

} // namespace

// With 200 stored, the first read gives exactly kBatch rows; FetchMore(10) adds exactly 10,
// EnsureRow(199) reads on to the last row, and EnsureRow(200) fails because no such row exists.
TEST_F(EditorCore, ListReadsOneBatchThenMoreOnDemandInNumberOrder)
{
    const auto ids = StoreCertificates(200);
    MakeEditor(Admin());
    EXPECT_EQ(editor->RowCount(), lx::TCertificateEditor::kBatch);
    EXPECT_TRUE(editor->CanFetchMore());
    EXPECT_EQ(editor->FetchMore(10), 10);
    EXPECT_EQ(editor->RowCount(), lx::TCertificateEditor::kBatch + 10);
    EXPECT_TRUE(editor->EnsureRow(199));
    EXPECT_EQ(editor->RowCount(), 200);
    EXPECT_FALSE(editor->EnsureRow(200));
    EXPECT_FALSE(editor->CanFetchMore());
    // Strictly increasing numbers also show that no row is read twice where one batch meets the
    // next.
    for (int r = 1; r < editor->RowCount(); ++r)
        EXPECT_LT(lx::ListCellText(editor->Row(r - 1), 0), lx::ListCellText(editor->Row(r), 0));
    // The current row is read whole; its barcode follows it.
    editor->SetCurrent(150);
    ASSERT_TRUE(editor->HasRecord());
    EXPECT_EQ(editor->Record().integer(Col::ID), editor->Row(150).id);
    EXPECT_EQ(editor->BarcodeText(), lx::BarcodeText(editor->Record()));
}

// Two stored records: the first a man, closed; the second a woman, open and a duplicate. Gender
// shows as a letter, flags as 0 or 1, dates as day.month.year.
TEST_F(EditorCore, ListCellsShowGenderLettersDatesAndChecks)
{
    lx::CertificateRecord r = lx::test::CleanCertificate(lx::test::ValidLnNumber(1));
    r.setInt(Col::IS_CLOSED, 1);
    r.setInt(Col::GENDER, 0);
    Store(r);
    r.setText(Col::LN_CODE, lx::test::ValidLnNumber(2));
    r.setInt(Col::GENDER, 1);
    r.setInt(Col::IS_CLOSED, 0);
    r.setInt(Col::DUPLICATE_FLAG, 1);
    Store(r);
    MakeEditor(Admin());
    ASSERT_EQ(editor->RowCount(), 2);
    const auto &cols = lx::CertificateListColumns();
    // Finds the column by its caption; an unknown caption gives "?", which fails the comparison
    // instead of reading a wrong column.
    auto cell = [&](int row, const char *caption) {
        for (std::size_t i = 0; i < cols.size(); ++i)
            if (std::string(cols[i].caption) == caption)
                return lx::ListCellText(editor->Row(row), i);
        return std::string("?");
    };
    EXPECT_EQ(cell(0, "Пол"), "М");
    EXPECT_EQ(cell(1, "Пол"), "Ж");
    EXPECT_EQ(cell(0, "Дата выдачи"), "01.03.2021");
    EXPECT_EQ(cell(0, "Закрыт"), "1");
    EXPECT_EQ(cell(1, "Закрыт"), "0");
    EXPECT_EQ(cell(1, "Дубль"), "1");
    EXPECT_EQ(cell(0, "Фамилия"), "Иванова");
}

// FindPrefix must keep reading batches until it reaches the wanted number, so afterwards at least
// 280 rows are loaded; a prefix that matches nothing gives -1.
TEST_F(EditorCore, FindPrefixReadsOnUntilTheRowIsFound)
{
    StoreCertificates(300);
    MakeEditor(Admin());
    const std::string wanted = lx::test::ValidLnNumber(100000 + 280);
    const int row = editor->FindPrefix(0, wanted.substr(0, 11), 0);
    EXPECT_EQ(row, 279);
    EXPECT_GE(editor->RowCount(), 280);
    EXPECT_EQ(editor->FindPrefix(0, "999", 0), -1);
    // Surnames, letter case ignored.
    EXPECT_EQ(editor->FindPrefix(3, "пациент2", 0), 1);
}

// Insert fills the institution defaults, EMPL_FLAG 1, ID_EMPL from the user's id -1, and
// CREATE_USER from the user's name, and takes a positive key.
TEST_F(EditorCore, NewRecordTakesInstitutionAndUserAndAKeyFromTheGenerator)
{
    MakeEditor(Admin());
    editor->Insert();
    ASSERT_EQ(editor->State(), lx::EditorState::Insert);
    const auto &r = editor->Record();
    EXPECT_GT(r.integer(Col::ID), 0);
    EXPECT_EQ(r.text(Col::LPU_NAME), "ГБУЗ Поликлиника №3");
    EXPECT_EQ(r.text(Col::LPU_ADDRESS), "г. Москва, ул. Щорса, 7");
    EXPECT_EQ(r.text(Col::LPU_ADDR_A1), "77");
    EXPECT_EQ(r.text(Col::LPU_ADDR_POST_INDEX), "101000");
    EXPECT_EQ(r.text(Col::LPU_OGRN), "1027700132195");
    EXPECT_EQ(r.integer(Col::EMPL_FLAG), 1);
    EXPECT_EQ(r.integer(Col::ID_EMPL), -1);
    EXPECT_EQ(r.text(Col::CREATE_USER), "admin");

    // Double-click on the institution: asks; No keeps the typed value.
    editor->SetText(Col::LPU_NAME, "другое");
    // Replies are queued for the next questions the editor asks, in order.
    messages.answers = {lx::MsgResult::No};
    editor->RefillInstitution();
    EXPECT_EQ(editor->Record().text(Col::LPU_NAME), "другое");
    EXPECT_EQ(messages.shown.back().text, "Заполнить данными ЛПУ по-умолчанию?");
    messages.answers = {lx::MsgResult::Yes};
    editor->RefillInstitution();
    EXPECT_EQ(editor->Record().text(Col::LPU_NAME), "ГБУЗ Поликлиника №3");
}

// An empty new record fails the required-field check with an exception; the editor stays in
// editing with the error mark set, and nothing is written.
TEST_F(EditorCore, RequiredFieldsStopTheSaveAndSetTheMark)
{
    MakeEditor(Admin());
    editor->Insert();
    try {
        editor->Post();
        FAIL() << "the save went on";
    } catch (const lx::ECertificateCheck &e) {
        EXPECT_STREQ(e.what(), "Не заполнены обязательные (желтые) поля");
    }
    EXPECT_TRUE(editor->ErrorMark());
    EXPECT_TRUE(editor->Editing());
    EXPECT_EQ(CountRows(), 0);
}

// Gender 0 with reason 05 is a finding. Answering fix makes Post return false and keep editing;
// answering ignore saves the record, which keeps its error mark.
TEST_F(EditorCore, FindingsAreShownAndIgnoreSavesWhileFixKeepsEditing)
{
    MakeEditor(Admin());
    editor->Insert();
    TypeClean(lx::test::ValidLnNumber(555));
    // A man on pregnancy leave: a finding of the rules.
    editor->SetField(Col::GENDER, std::int64_t{0});
    editor->SetText(Col::REASON1, "05");

    host.ignoreAnswers = {false};
    EXPECT_FALSE(editor->Post());
    EXPECT_TRUE(editor->Editing());
    EXPECT_TRUE(editor->ErrorMark());
    ASSERT_EQ(host.shownFindings.size(), 1u);
    EXPECT_EQ(host.shownFindings[0].front(),
              "1. Код причины нетрудоспособности не может равняться 05 или некорректно указан пол");
    EXPECT_EQ(CountRows(), 0);

    host.ignoreAnswers = {true};
    EXPECT_TRUE(editor->Post());
    EXPECT_EQ(editor->State(), lx::EditorState::Browse);
    EXPECT_TRUE(editor->ErrorMark()) << "a record saved with findings stays marked";
    EXPECT_EQ(CountRows("where REASON1 = '05' and GENDER = 0"), 1);
}

// The mark is set by hand before a save with no findings; Post must clear it, show nothing,
// commit, and leave the list on the same row with the same id.
TEST_F(EditorCore, CleanSaveClearsTheMarkCommitsAndKeepsTheRowIndex)
{
    StoreCertificates(150);
    MakeEditor(Admin());
    editor->SetCurrent(100);
    const std::int64_t id = editor->Row(100).id;
    editor->Edit();
    ASSERT_EQ(editor->State(), lx::EditorState::Edit);
    EXPECT_EQ(editor->Record().text(Col::MODIFY_USER), "admin");
    editor->SetText(Col::PATRONIMIC, "Сергеевна");
    editor->SetErrorMark(true);
    const int commitsBefore = host.commits;
    messages.shown.clear();
    EXPECT_TRUE(editor->Post());
    EXPECT_FALSE(editor->ErrorMark());
    EXPECT_TRUE(host.shownFindings.empty());
    // The streamed text is only evaluated when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_GT(host.commits, commitsBefore);
    EXPECT_EQ(editor->Current(), 100);
    EXPECT_EQ(editor->Row(100).id, id);
    EXPECT_EQ(editor->Record().text(Col::PATRONIMIC), "Сергеевна");
    // Columns the program never writes survive the edit.
    EXPECT_EQ(CountRows("where ID = " + std::to_string(id) + " and PATRONIMIC = 'Сергеевна'"), 1);
}

// A doctor may not reopen a closed certificate: the closed box is disabled, and a save with
// IS_CLOSED set back to 0 throws while the record stays in editing.
TEST_F(EditorCore, ReopeningAClosedCertificateNeedsAnAdministrator)
{
    lx::CertificateRecord r = lx::test::CleanCertificate(lx::test::ValidLnNumber(9));
    r.setInt(Col::IS_CLOSED, 1);
    Store(r);
    const std::int64_t doctorId = AddStaff("Петров П.П.", "3001", false, "17");
    MakeEditor(Doctor(doctorId));
    editor->Edit();
    EXPECT_FALSE(editor->ClosedEnabled());
    editor->SetField(Col::IS_CLOSED, std::int64_t{0});
    // The inner catch checks the message, then rethrows so EXPECT_THROW still sees the exception
    // type.
    EXPECT_THROW(
        {
            try {
                editor->Post();
            } catch (const lx::ECertificateCheck &e) {
                EXPECT_STREQ(e.what(),
                             "ЛН закрыт и не может редактироваться. Обратитесь к администратору");
                throw;
            }
        },
        lx::ECertificateCheck);
    EXPECT_TRUE(editor->Editing());
}

// Deleting one row asks "Удалить запись?"; No keeps all 5 rows, Yes removes exactly the row's id
// and the list shrinks to 4.
TEST_F(EditorCore, DeletingOneRowAsksFirst)
{
    const auto ids = StoreCertificates(5);
    MakeEditor(Admin());
    messages.answers = {lx::MsgResult::No};
    EXPECT_FALSE(editor->DeleteRows({2}));
    EXPECT_EQ(CountRows(), 5);
    EXPECT_EQ(messages.shown.back().text, "Удалить запись?");
    EXPECT_EQ(messages.shown.back().caption, "Внимание");

    messages.answers = {lx::MsgResult::Yes};
    const std::int64_t gone = editor->Row(2).id;
    EXPECT_TRUE(editor->DeleteRows({2}));
    EXPECT_EQ(CountRows(), 4);
    EXPECT_EQ(CountRows("where ID = " + std::to_string(gone)), 0);
    EXPECT_EQ(editor->RowCount(), 4);
}

// EnsureRow(99) is needed so that row 99 is read before its id is taken.
TEST_F(EditorCore, DeletingSeveralRowsRemovesExactlyTheSelectedOnes)
{
    StoreCertificates(100);
    MakeEditor(Admin());
    editor->EnsureRow(99);
    const std::vector<int> rows = {1, 3, 70, 99};
    std::vector<std::int64_t> gone;
    for (int r : rows)
        gone.push_back(editor->Row(r).id);
    messages.answers = {lx::MsgResult::Yes};
    EXPECT_TRUE(editor->DeleteRows(rows));
    EXPECT_EQ(messages.shown.back().text, "Удалить выделенные записи?");
    EXPECT_EQ(CountRows(), 96);
    for (std::int64_t id : gone)
        EXPECT_EQ(CountRows("where ID = " + std::to_string(id)), 0);
    // The list is read again: all that is left, and none of what went.
    while (editor->CanFetchMore() && editor->FetchMore(lx::TCertificateEditor::kBatch) > 0) {
    }
    ASSERT_EQ(editor->RowCount(), 96);
    for (int r = 0; r < editor->RowCount(); ++r)
        EXPECT_EQ(std::count(gone.begin(), gone.end(), editor->Row(r).id), 0) << "row " << r;

    // "No" deletes nothing.
    messages.answers = {lx::MsgResult::No};
    EXPECT_FALSE(editor->DeleteSelectedRows({0, 1}));
    EXPECT_EQ(CountRows(), 96);
    // The command for selected rows needs two of them.
    EXPECT_FALSE(editor->DeleteSelectedRows({0}));
    EXPECT_EQ(CountRows(), 96);
}

// An operator's Insert and Edit leave the editor browsing and a single-row delete does nothing,
// but the command for several selected rows is allowed and deletes both rows.
TEST_F(EditorCore, AnOperatorOnlyReadsButMayDeleteSeveralSelectedRows)
{
    StoreCertificates(4);
    MakeEditor(Operator());
    editor->Insert();
    EXPECT_EQ(editor->State(), lx::EditorState::Browse);
    editor->Edit();
    EXPECT_EQ(editor->State(), lx::EditorState::Browse);
    EXPECT_FALSE(editor->DeleteRows({0}));
    EXPECT_EQ(CountRows(), 4);
    messages.answers = {lx::MsgResult::Yes};
    EXPECT_TRUE(editor->DeleteSelectedRows({0, 1}));
    EXPECT_EQ(CountRows(), 2);
}

// Stored as a woman with reason 05, a second reason and a doctor role; entering edit clears
// REASON2 and TREAT1_DOCTOR_ROLE, and the code lists are narrowed for that reason.
TEST_F(EditorCore, GenderAndReasonReopenTheCodeListsWithTheirFilters)
{
    lx::CertificateRecord r = lx::test::CleanCertificate(lx::test::ValidLnNumber(3));
    r.setText(Col::REASON1, "05");
    r.setText(Col::REASON2, "017");
    r.setText(Col::TREAT1_DOCTOR_ROLE, "Хирург");
    Store(r);
    MakeEditor(Admin());
    editor->Edit();
    // A woman on pregnancy leave: the restriction applies on entering edit mode.
    EXPECT_TRUE(editor->Record().isNull(Col::REASON2));
    EXPECT_TRUE(editor->Record().isNull(Col::TREAT1_DOCTOR_ROLE));
    EXPECT_EQ(Codes(editor->AdditionalReasons()), std::vector<std::string>{"020"});
    const auto titles = Codes(editor->DoctorTitles());
    EXPECT_TRUE(Has(titles, "3009"));
    EXPECT_FALSE(Has(titles, "3001"));
    EXPECT_FALSE(Has(Codes(editor->Relations()), "39"));
    EXPECT_TRUE(editor->PregnancyBoxesEnabled());

    // To a man: the code stays for the checks to report; the lists lose the women's codes.
    editor->SetField(Col::GENDER, std::int64_t{0});
    EXPECT_EQ(editor->Record().text(Col::REASON1), "05");
    EXPECT_FALSE(Has(Codes(editor->Reasons()), "05"));
    EXPECT_TRUE(Has(Codes(editor->Reasons()), "01"));
    EXPECT_FALSE(Has(Codes(editor->AdditionalReasons()), "020"));
    EXPECT_FALSE(Has(Codes(editor->Relations()), "38"));
    EXPECT_TRUE(Has(Codes(editor->Relations()), "39"));
    EXPECT_TRUE(Has(Codes(editor->DoctorTitles()), "3001"));
    EXPECT_FALSE(editor->PregnancyBoxesEnabled());

    // Back to a woman, then a care reason enables "По уходу".
    editor->SetField(Col::GENDER, std::int64_t{1});
    editor->ReasonPicked("09");
    EXPECT_TRUE(editor->CareEnabled());
    EXPECT_TRUE(Has(Codes(editor->AdditionalReasons()), "017"));
    editor->SetText(Col::SERV1_FIO, "Иванов Петя");
    editor->ReasonPicked("01");
    EXPECT_FALSE(editor->CareEnabled());
    EXPECT_TRUE(editor->Record().isNull(Col::SERV1_FIO));
}

// The two pregnancy boxes exclude each other: setting one clears the other. The saved record has
// PREGN12W_FLAG 1 for the yes box.
TEST_F(EditorCore, PregnancyBoxesAreExclusiveAndMappedOnSave)
{
    MakeEditor(Admin());
    editor->Insert();
    TypeClean(lx::test::ValidLnNumber(77));
    editor->SetPregnancyYes(true);
    editor->SetPregnancyNo(true);
    EXPECT_EQ(editor->PregnancyBoxes(), (lx::PregnancyBoxState{false, true}));
    editor->SetPregnancyYes(true);
    EXPECT_EQ(editor->PregnancyBoxes(), (lx::PregnancyBoxState{true, false}));
    // A woman with early pregnancy stated and reason 01 is a finding; ignore it.
    host.ignoreAnswers = {true};
    EXPECT_TRUE(editor->Post());
    EXPECT_EQ(CountRows("where PREGN12W_FLAG = 1"), 1);
}

// Petrov is the only one marked as chairman, so the chairman list holds him alone while the doctor
// list holds both staff.
TEST_F(EditorCore, DoctorAndChairmanPickersAndTheDoctorFill)
{
    const std::int64_t me = AddStaff("Сидоров С.С.", "3001", false, "42");
    AddStaff("Петров П.П.", "3002", true, "17");
    Store(lx::test::CleanCertificate(lx::test::ValidLnNumber(11)));
    MakeEditor(Doctor(me));
    ASSERT_EQ(editor->Chairmen().RowCount(), 1);
    EXPECT_EQ(editor->Chairmen().Text(0, "TREAT1_DOCTOR"), "Петров П.П.");
    EXPECT_EQ(editor->Doctors().RowCount(), 2);

    editor->Edit();
    editor->ChairmanPicked(1, 0);
    EXPECT_EQ(editor->Record().text(Col::TREAT1_CHAIRMAN_VK), "Петров П.П.");
    EXPECT_EQ(editor->Record().text(Col::TREAT1_DOCTOR2_ROLE), "Пред ВК");
    EXPECT_EQ(editor->Record().text(Col::TREAT1_DOC2_ID), "17");

    const int petrov = editor->Doctors().Locate("TREAT1_DOCTOR", "Петров П.П.");
    editor->DoctorPicked(2, petrov);
    EXPECT_EQ(editor->Record().text(Col::TREAT2_DOCTOR), "Петров П.П.");
    EXPECT_EQ(editor->Record().text(Col::TREAT2_DOCTOR_ROLE), "Хирург");
    EXPECT_EQ(editor->Record().text(Col::TREAT2_DOC_ID), "17");

    // Closing the end of line 2 offers the user's own data instead of Petrov's.
    editor->SetField(Col::TREAT2_DT1, D(2021, 3, 11));
    editor->SetField(Col::TREAT2_DT2, D(2021, 3, 15));
    messages.answers = {lx::MsgResult::Yes};
    editor->DateClosed(Col::TREAT2_DT2);
    EXPECT_EQ(messages.shown.back().text, "Заменить введенное значение на Ваши данные?");
    EXPECT_EQ(editor->Record().text(Col::TREAT2_DOCTOR), "Сидоров С.С.");
    EXPECT_EQ(editor->Record().text(Col::TREAT2_DOCTOR_ROLE), "Терапевт");
    EXPECT_EQ(editor->Record().text(Col::TREAT2_DOC_ID), "42");

    editor->DoctorCleared(2);
    EXPECT_TRUE(editor->Record().isNull(Col::TREAT2_DOCTOR_ROLE));
}

// A user not allowed to be offered their own data gets no question on closing a date, and the
// doctor stays empty.
TEST_F(EditorCore, DoctorFillDoesNothingInSingleUserMode)
{
    Store(lx::test::CleanCertificate(lx::test::ValidLnNumber(12)));
    lx::EditorUser single;
    single.userName = "Однопользовательский режим";
    single.mayOfferOwnDoctorData = false;
    MakeEditor(single);
    editor->Edit();
    editor->DateClosed(Col::TREAT1_DT2);
    EXPECT_TRUE(editor->Record().isNull(Col::TREAT1_DOCTOR));
    EXPECT_TRUE(messages.shown.empty());
}

// Each case states dates, the event and the control; the expected text is the exception's message,
// and "" means the event must pass without one.
TEST_F(EditorCore, DateControlsRaiseTheirMessages)
{
    enum Event { Changed, Closed };
    struct Case
    {
        const char *name;
        std::vector<std::pair<Col, fb::Date>> dates;
        Event event;
        Col control;
        std::string message; // "" = accepted
    };
    // The common tail of the three treatment-line messages; each case puts "Строка N" before it.
    const std::string line = " Дата \"С какого числа\" не может быть больше \r\nДаты \"По "
                             "какое число\"";
    const std::vector<Case> cases = {
        {"voucher dates reversed",
         {{Col::DATE1, D(2021, 3, 5)}, {Col::DATE2, D(2021, 3, 1)}},
         Changed,
         Col::DATE2,
         "\"Дата 1\" не может быть больше \"Дата 2\""},
        {"voucher dates in order",
         {{Col::DATE1, D(2021, 3, 1)}, {Col::DATE2, D(2021, 3, 5)}},
         Changed,
         Col::DATE1,
         ""},
        {"voucher ends on the return day",
         {{Col::DATE2, D(2021, 3, 11)}, {Col::RETURN_DATE_LPU, D(2021, 3, 11)}},
         Closed,
         Col::DATE2,
         "Дата 2 окончания путевки должна быть ранее даты выхода на работу"},
        {"voucher ends before the return",
         {{Col::DATE2, D(2021, 3, 10)}, {Col::RETURN_DATE_LPU, D(2021, 3, 11)}},
         Closed,
         Col::DATE2,
         ""},
        {"hospital dates reversed",
         {{Col::HOSPITAL_DT1, D(2021, 3, 5)}, {Col::HOSPITAL_DT2, D(2021, 3, 4)}},
         Changed,
         Col::HOSPITAL_DT2,
         "Дата приема в стационар не может быть больше \r\nДаты выписки из стационара"},
        {"hospital one day",
         {{Col::HOSPITAL_DT1, D(2021, 3, 5)}, {Col::HOSPITAL_DT2, D(2021, 3, 5)}},
         Changed,
         Col::HOSPITAL_DT1,
         ""},
        {"line 1 reversed",
         {{Col::TREAT1_DT2, D(2021, 2, 1)}},
         Closed,
         Col::TREAT1_DT1,
         "Строка 1" + line},
        {"line 2 reversed",
         {{Col::TREAT2_DT1, D(2021, 3, 20)}, {Col::TREAT2_DT2, D(2021, 3, 19)}},
         Closed,
         Col::TREAT2_DT2,
         "Строка 2" + line},
        {"line 3 reversed",
         {{Col::TREAT3_DT1, D(2021, 3, 30)}, {Col::TREAT3_DT2, D(2021, 3, 29)}},
         Closed,
         Col::TREAT3_DT1,
         "Строка 3" + line},
    };
    Store(lx::test::CleanCertificate(lx::test::ValidLnNumber(13)));
    MakeEditor(Admin());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cancel and Edit again so each case starts from the stored record and not from the dates
        // of the case before.
        editor->Cancel();
        editor->Edit();
        for (const auto &[column, date] : c.dates)
            editor->SetField(column, date);
        std::string raised;
        try {
            if (c.event == Changed)
                editor->DateChanged(c.control);
            else
                editor->DateClosed(c.control);
        } catch (const lx::ECertificateCheck &e) {
            raised = e.what();
        }
        EXPECT_EQ(raised, c.message);
    }
}

// AGE_TO_REP is the difference of the years, not full years of life: born 31.12.1980 with a
// certificate of 01.01.2021 gives 2021 - 1980 = 41; born 1990 gives 31.
TEST_F(EditorCore, AgeToReportFollowsTheCertificateAndBirthYears)
{
    Store(lx::test::CleanCertificate(lx::test::ValidLnNumber(13)));
    MakeEditor(Admin());
    editor->Edit();
    editor->SetField(Col::BIRTHDAY, D(1980, 12, 31));
    editor->SetField(Col::LN_DATE, D(2021, 1, 1));
    EXPECT_EQ(editor->Record().integer(Col::AGE_TO_REP), 41);
    editor->SetField(Col::BIRTHDAY, D(1990, 1, 1));
    EXPECT_EQ(editor->Record().integer(Col::AGE_TO_REP), 31);
}

// BOZ_FLAG 1 disables the employer fields, clears EMPLOYER and sets EMPL_FLAG to 3; closing the
// certificate records the closing user and disables the electronic box.
TEST_F(EditorCore, BozFlagAndClosedFlagWhileEditing)
{
    Store(lx::test::CleanCertificate(lx::test::ValidLnNumber(14)));
    MakeEditor(Admin());
    editor->Edit();
    EXPECT_TRUE(editor->EmployerEnabled());
    EXPECT_TRUE(editor->ElectronicLnEnabled());
    editor->SetField(Col::BOZ_FLAG, std::int64_t{1});
    EXPECT_FALSE(editor->EmployerEnabled());
    EXPECT_TRUE(editor->Record().isNull(Col::EMPLOYER));
    EXPECT_EQ(editor->Record().integer(Col::EMPL_FLAG), 3);
    editor->SetField(Col::IS_CLOSED, std::int64_t{1});
    EXPECT_EQ(editor->Record().text(Col::CLOSE_USER), "admin");
    EXPECT_FALSE(editor->ElectronicLnEnabled());
}

// Checks run before printing while browsing: answering fix puts the record into editing with the
// mark; answering ignore returns Ignored and, for printing, shows no recommendation about a
// missing SNILS.
TEST_F(EditorCore, PrintChecksWhileBrowsingPutTheRecordBackIntoEditingOnFix)
{
    lx::CertificateRecord r = lx::test::CleanCertificate(lx::test::ValidLnNumber(15));
    r.setInt(Col::GENDER, 0);
    r.setText(Col::REASON1, "05");
    Store(r);
    MakeEditor(Admin());
    host.ignoreAnswers = {false};
    EXPECT_EQ(editor->RunSaveChecks(true), lx::CheckOutcome::Fix);
    EXPECT_EQ(editor->State(), lx::EditorState::Edit);
    EXPECT_TRUE(editor->ErrorMark());
    // Printing shows no SNILS recommendation even without SNILS.
    editor->SetText(Col::SNILS, "");
    messages.shown.clear();
    host.ignoreAnswers = {true};
    EXPECT_EQ(editor->RunSaveChecks(true), lx::CheckOutcome::Ignored);
    EXPECT_TRUE(messages.shown.empty());
}

// In loading mode a record is saved as it is, even an empty one that would fail the required-field
// check.
TEST_F(EditorCore, LoadingSkipsTheChecks)
{
    MakeEditor(Admin());
    editor->SetLoading(true);
    editor->Insert();
    EXPECT_TRUE(editor->Post()) << "a loaded row is stored as it comes";
    EXPECT_EQ(CountRows(), 1);
}

// Each MKB-10 row carries titles of its class and block and a code with its name; C14.1 must be
// present although it is kept out of the tree, and no row may have an empty code.
TEST_F(EditorCore, Mkb10ListGroupsCodesUnderBlockAndClassTitles)
{
    MakeEditor(Admin());
    auto &mkb = editor->Mkb10();
    const int row = mkb.Locate("CODE", "C14.1");
    ASSERT_GE(row, 0) << "excluded from the tree, still offered here";
    EXPECT_EQ(mkb.Text(row, "NMCLASS"), "02, Новообразования (C00-D48)");
    EXPECT_EQ(mkb.Text(row, "NMBLOCK"),
              "C00-C14, Злокачественные новообразования губы, полости рта и глотки");
    EXPECT_EQ(mkb.Text(row, "CODENAME"), "C14.1, Гортаноглотки");
    const int r10 = mkb.Locate("CODE", "J00");
    ASSERT_GE(r10, 0);
    EXPECT_EQ(mkb.Text(r10, "NMCLASS").substr(0, 4), "10, ");
    for (int i = 0; i < mkb.RowCount(); ++i)
        EXPECT_FALSE(mkb.Text(i, "CODE").empty());

    Store(lx::test::CleanCertificate(lx::test::ValidLnNumber(16)));
    // The list is read again so that the certificate just stored can be edited.
    editor->OpenList();
    editor->Edit();
    editor->Mkb10Picked(row);
    EXPECT_EQ(editor->Record().text(Col::ID_MKB10), mkb.Text(row, "ID"));
}

// After Insert the barcode is built from the new record at once, not left showing the previous
// row's.
TEST_F(EditorCore, NewRecordIsStoredWithZeroGenderAndFlagsAndGetsItsOwnBarcode)
{
    StoreCertificates(3);
    MakeEditor(Admin());
    editor->SetCurrent(1);
    const std::string previous = editor->BarcodeText();
    ASSERT_FALSE(previous.empty());

    editor->Insert();
    // The picture is the new record's from the start, not the previous patient's.
    EXPECT_EQ(editor->BarcodeText(), lx::BarcodeText(editor->Record()));
    EXPECT_NE(editor->BarcodeText(), previous);

    // The user types the certificate but never touches the gender or a flag.
    const lx::CertificateRecord clean = lx::test::CleanCertificate(lx::test::ValidLnNumber(777));
    for (std::size_t i = 0; i < lx::kCertificateColumnCount; ++i) {
        const Col c = static_cast<Col>(i);
        // Flag columns and GENDER are left untouched, so the saved row shows the values a new
        // record gets by itself: 0 for gender and the flags, and null for PREGN12W_FLAG.
        if (c == Col::ID || clean.isNull(c) || lx::ColumnOf(c).kind == lx::ColumnKind::Flag ||
            c == Col::GENDER)
            continue;
        editor->SetField(c, clean.value(c));
    }
    host.ignoreAnswers = {true};
    ASSERT_TRUE(editor->Post());
    EXPECT_EQ(CountRows("where LN_CODE = '" + lx::test::ValidLnNumber(777) +
                        "' and GENDER = 0 and PRIMARY_FLAG = 0 and DUPLICATE_FLAG = 0 and "
                        "BOZ_FLAG = 0 and IS_CLOSED = 0 and PREGN12W_FLAG is null"),
              1);
    // The grid shows the gender of every saved record.
    for (int row = 0; row < editor->RowCount(); ++row)
        EXPECT_FALSE(lx::ListCellText(editor->Row(row), 6).empty()) << "row " << row;
}

// Re-reading the list while editing must keep the editor in editing, on row 70, with the typed
// patronymic; the later save stays on that row.
TEST_F(EditorCore, ReadingTheListAgainWhileEditingKeepsTheRowAndTheTypedRecord)
{
    StoreCertificates(100);
    MakeEditor(Admin());
    editor->SetCurrent(70);
    const std::int64_t id = editor->Row(70).id;
    editor->Edit();
    editor->SetText(Col::PATRONIMIC, "Сергеевна");

    editor->OpenList(); // "О&бновить" while the record is edited
    EXPECT_TRUE(editor->Editing());
    EXPECT_EQ(editor->Current(), 70);
    EXPECT_EQ(editor->Record().text(Col::PATRONIMIC), "Сергеевна");

    ASSERT_TRUE(editor->Post());
    EXPECT_EQ(editor->Current(), 70) << "after the save the list stays on the row";
    EXPECT_EQ(editor->Row(70).id, id);
    EXPECT_EQ(CountRows("where ID = " + std::to_string(id) + " and PATRONIMIC = 'Сергеевна'"), 1);
}

// The index script must run twice without error; the system tables are then read for the segments
// of the ascending index (RDB$INDEX_TYPE 0 or null), in field order.
TEST_F(EditorCore, ListOrderIndexIsMadeOnceOverNumberAndDate)
{
    // Run twice, as an update may meet a database that already has it.
    lx::test::ApplyListIndexScript(s_params);
    lx::test::ApplyListIndexScript(s_params);
    fb::Transaction t(db);
    t.start();
    fb::Statement st(t, "select trim(s.RDB$FIELD_NAME) from RDB$INDEX_SEGMENTS s "
                        "join RDB$INDICES i on i.RDB$INDEX_NAME = s.RDB$INDEX_NAME "
                        "where i.RDB$RELATION_NAME = 'BD_HL' and i.RDB$INDEX_NAME = "
                        "'BD_HL_IDX_LIST_ORDER' and coalesce(i.RDB$INDEX_TYPE, 0) = 0 "
                        "order by s.RDB$FIELD_POSITION");
    st.execute();
    std::vector<std::string> columns;
    while (st.fetch())
        columns.push_back(st.text(0));
    // Exactly two segments, number first and date second.
    EXPECT_EQ(columns, (std::vector<std::string>{"LN_CODE", "LN_DATE"}));

    // The list keeps its order with the index in place.
    StoreCertificates(5);
    MakeEditor(Admin());
    for (int row = 1; row < editor->RowCount(); ++row)
        EXPECT_LT(lx::ListCellText(editor->Row(row - 1), 0), lx::ListCellText(editor->Row(row), 0));
}
