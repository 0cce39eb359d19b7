// The certificate window offscreen, as a user meets it: opened by "Учет ЛН"
// in the main window, on a program folder with its database.
#include "editor_fixture.h"

#include "app/command_line.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "app/ui/window_registry.h"
#include "certificates/barcode_text.h"
#include "certificates/ui/certificate_form.h"
#include "certificates/ui/certificate_window.h"
#include "certificates/ui/error_window.h"
#include "certificates/ui/form_controls.h"
#include "tests/support/modal_watchdog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using lx::Col;
using lx::test::D;

namespace {

// Delivers the posted DeferredDelete events first, so widgets queued with deleteLater are really
// destroyed, then runs whatever else is queued. Tests call it after closing windows, so QPointer
// checks and teardown see those objects gone rather than merely scheduled.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Each test gets a fresh session, helper module and main window over one program folder shared by
// the suite. Because the database lives in that shared folder, SetUp wipes the certificate,
// employee and LPU tables so that no test depends on what an earlier one stored.
class CertificateWindow : public ::testing::Test
{
public:
    // The program folder is built once per suite and removed in TearDownTestSuite. Per-test
    // isolation therefore comes from the table wipes in SetUp, not from a new folder.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<lx::test::TempDir>();
        lx::test::makeProgramFolder(s_folder->path());
    }
    static void TearDownTestSuite() { s_folder.reset(); }

protected:
    // The order matters here. The command line is set before the session is built. The session
    // must connect, otherwise ASSERT_TRUE ends SetUp early and leaves main null. Tables are
    // cleared before the one LPU row is inserted. The session is attached to the helper module
    // before the main window takes both, and the editor is bound to its command only after the
    // window is shown.
    void SetUp() override
    {
        lx::SetCommandLine({"lanerix"});
        lx::TDM::Options o;
        o.programFolder = s_folder->path();
        o.messages = &messages;
        dmm = std::make_unique<lx::ui::TDMm>();
        dm = std::make_unique<lx::TDM>(std::move(o));
        ASSERT_TRUE(dm->Connected());
        Exec("delete from BD_HL");
        // Employees with ID 0 or below survive the wipe; only rows added by tests are removed.
        Exec("delete from BD_EMPLOYEE where ID > 0");
        Exec("delete from KL_LPU");
        Exec("insert into KL_LPU (ID, NOW_LPU, LPU_NAME, LPU_OGRN) values (3, 1, "
             "'ГБУЗ Поликлиника №3', '1027700132195')");
        // LpuId points at the row just inserted with ID 3, which is where a new certificate takes
        // its LPU name from in EditPanelShowsOnlyWhileEditing.
        dm->LpuId = 3;
        dmm->AttachSession(dm.get());
        main = std::make_unique<lx::ui::TfrmMainLPU>(*dm, *dmm);
        main->show();
        lx::ui::BindCertificateEditor(*dmm);
        // Messages raised while the main window starts are dropped, so each test sees only the
        // ones its own actions caused.
        messages.shown.clear();
    }

    void TearDown() override
    {
        // Closing posts a pending edit; a test leaves its edit unsaved.
        if (auto *w = lx::ui::TWindowRegistry::Instance().FindAs<lx::ui::TfrmHL>(
                lx::ui::kCertificateEditorKey))
            w->CancelRecord();
        // main can be null when SetUp stopped at the connection assertion before creating it.
        if (main)
            main->CloseAllChildren();
        // Children are deleted while the session and helper module still exist. The main window
        // then goes before dmm and dm, which it was built on, and the last flush collects anything
        // posted during those destructions.
        flushDeletes();
        main.reset();
        dmm.reset();
        dm.reset();
        flushDeletes();
    }

    // Runs one statement in its own transaction and commits at once. The change is then visible to
    // the window's next read, which is how tests imitate another workstation editing or deleting a
    // certificate.
    void Exec(const std::string &sql)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::executeImmediate(tr, sql);
        tr.commit();
    }

    // Takes the record by value, gives it a new ID from the repository inside the same
    // transaction, inserts it and returns that ID. Tests use the ID to query the exact row
    // afterwards.
    std::int64_t Store(lx::CertificateRecord r)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        lx::CertificateRepository repo(tr);
        r.setInt(Col::ID, repo.NewId());
        repo.Insert(r);
        tr.commit();
        return r.integer(Col::ID);
    }

    // The doctor name is bound to both SURNAME and TREAT1_DOCTOR through the one parameter D. The
    // role is looked up by its code in KL_CODETITLE_DOCTOR within the insert, and the generated ID
    // comes back through the returning clause.
    std::int64_t Staff(const std::string &doctor, const std::string &code, bool chief, int ident)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::Statement st(tr, "insert into BD_EMPLOYEE (IDENT_NO, SURNAME, FIRSTNAME, "
                             "TREAT1_DOCTOR, ID_ROLE, IS_CHIEF) values (:I, :D, 'Имя', :D, "
                             "(select ID from KL_CODETITLE_DOCTOR where CODE = :C), :CH) "
                             "returning ID");
        st.setInt("I", ident);
        st.setText("D", doctor);
        st.setText("C", code);
        st.setInt("CH", chief ? 1 : 0);
        st.execute();
        const std::int64_t id = st.int64(0);
        tr.commit();
        return id;
    }

    // The where text is appended after the table name unchanged, so callers pass a whole clause
    // such as "where ID = 7"; the empty default counts every row.
    std::int64_t Count(const std::string &where = "")
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::Statement st(tr, "select count(*) from BD_HL " + where);
        st.execute();
        st.fetch();
        return st.int64(0);
    }

    // Triggers the main window's action as the menu would and lets queued events run so the window
    // gets created. It then looks the window up in the registry, so the result is null if nothing
    // was registered under the editor key.
    lx::ui::TfrmHL *Open()
    {
        dmm->actListN->trigger();
        QCoreApplication::processEvents();
        return lx::ui::TWindowRegistry::Instance().FindAs<lx::ui::TfrmHL>(
            lx::ui::kCertificateEditorKey);
    }

    // Aims at the centre of column 3 of the row. A single click first makes that row current, so
    // the double click acts on it. Events go to the viewport because item views take their mouse
    // input there.
    void DoubleClickRow(lx::ui::TfrmHL *w, int row)
    {
        const QRect r = w->grdHL->visualRect(w->grdHL->model()->index(row, 3));
        QTest::mouseClick(w->grdHL->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->grdHL->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Clears any earlier selection, then selects whole rows through their column-0 index. The
    // selection count therefore equals rows.size(), while the current index is left as it was.
    void SelectRows(lx::ui::TfrmHL *w, const std::vector<int> &rows)
    {
        auto *sel = w->grdHL->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(w->grdHL->model()->index(r, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Used only for columns whose control is a QLineEdit; for any other control the cast yields
    // null.
    QString Text(lx::ui::TfrmHL *w, Col c)
    {
        return qobject_cast<QLineEdit *>(w->Form()->control(c))->text();
    }

    // Codes offered by a picker when it opens.
    QStringList Offered(lx::ui::TLookupEdit *edit)
    {
        // The popup table is filled only while it is open, so it is opened, read from column 0 and
        // closed again.
        edit->openPopup();
        QStringList codes;
        for (int r = 0; r < edit->popupTable()->rowCount(); ++r)
            codes << edit->popupTable()->item(r, 0)->text();
        edit->closePopup();
        return codes;
    }

    // Picks the row whose first column is code, as Enter on it would.
    void Pick(lx::ui::TLookupEdit *edit, const QString &code)
    {
        // On a match, Enter on the current cell makes the choice and the function returns without
        // closing the popup itself. With no match it records a non-fatal failure and closes the
        // popup so later steps can go on.
        edit->openPopup();
        for (int r = 0; r < edit->popupTable()->rowCount(); ++r)
            if (edit->popupTable()->item(r, 0)->text() == code) {
                edit->popupTable()->setCurrentCell(r, 0);
                QTest::keyClick(edit->popupTable(), Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no row " << code.toStdString();
        edit->closePopup();
    }

    // The editor opened on the certificate by the doctor "Сидоров С.С." while
    // line 2 names another doctor, "Петров П.П.".
    lx::ui::TfrmHL *EditAsAnotherDoctor(lx::CertificateRecord r)
    {
        const std::int64_t me = Staff("Сидоров С.С.", "3001", false, 42);
        r.setText(Col::TREAT2_DOCTOR, "Петров П.П.");
        Store(r);
        dm->UserId = static_cast<int>(me);
        dm->UserRole = 2;
        dm->UserName = "sidorov";
        auto *w = Open();
        DoubleClickRow(w, 0);
        return w;
    }

    // Answers the findings window that the next save brings up.
    void AnswerFindings(const char *button, QString *shown = nullptr)
    {
        // A zero-delay timer runs the lambda from inside the modal event loop that the next save
        // starts. It must therefore be armed before Post, which blocks until the dialog closes. If
        // no findings dialog is active by then, it does nothing. The title and message text are
        // captured as "title|text", and "ignore" presses Ignore while any other word presses
        // Correct.
        QTimer::singleShot(0, [shown, button] {
            auto *dialog = qobject_cast<lx::ui::TfrmErrorHL *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (shown)
                *shown = dialog->windowTitle() + "|" + dialog->mmError->toPlainText();
            (QString(button) == "ignore" ? dialog->btIgnore : dialog->btCorrect)->click();
        });
    }

    // Shared by every test of the suite; created in SetUpTestSuite.
    static std::unique_ptr<lx::test::TempDir> s_folder;
    lx::test::ModalWatchdog watchdog;
    lx::test::PrivateRegistry registry;
    // Declared before dm, whose options keep this object's address, so it outlives the session.
    lx::RecordingMessages messages;
    std::unique_ptr<lx::ui::TDMm> dmm;
    std::unique_ptr<lx::TDM> dm;
    std::unique_ptr<lx::ui::TfrmMainLPU> main;
};

std::unique_ptr<lx::test::TempDir> CertificateWindow::s_folder;

// The certificate number is derived from n, so distinct n give distinct numbers. Reason 2 is
// written only when it is given, and otherwise keeps whatever CleanCertificate put there.
lx::CertificateRecord Woman(std::int64_t n, const std::string &reason1,
                            const std::string &reason2 = "")
{
    lx::CertificateRecord r = lx::test::CleanCertificate(lx::test::ValidLnNumber(n));
    r.setText(Col::REASON1, reason1);
    if (!reason2.empty())
        r.setText(Col::REASON2, reason2);
    return r;
}

} // namespace

// Five stored certificates fill the list. A second Open must return the same window, and the
// editor starts on the list rather than the edit panel.
TEST_F(CertificateWindow, OpensOnceWithTheListAndCountsTheSelection)
{
    for (int i = 1; i <= 5; ++i)
        Store(Woman(i, "01"));
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Лист нетрудоспособности");
    EXPECT_EQ(Open(), w) << "a second \"Учет ЛН\" brings the same window";
    EXPECT_FALSE(w->ShowsEditPanel());
    EXPECT_EQ(w->grdHL->model()->rowCount(), 5);
    EXPECT_EQ(w->grdHL->model()->headerData(0, Qt::Horizontal).toString(), "№ ЛН");
    EXPECT_EQ(dmm->ReportKind(), 1);

    // The main window's panel follows the selection count: three rows give "3", one gives "1", and
    // an empty selection gives an empty text rather than "0".
    SelectRows(w, {0, 2, 4});
    EXPECT_EQ(main->SelectedRowsPanel->text(), "3");
    SelectRows(w, {1});
    EXPECT_EQ(main->SelectedRowsPanel->text(), "1");
    w->grdHL->selectionModel()->clearSelection();
    EXPECT_EQ(main->SelectedRowsPanel->text(), "");
}

// With role 1, none of the routes into editing opens the panel: double click, Ctrl+Enter and the
// Insert command. The grid's popup menu has Insert, Edit and Delete disabled.
TEST_F(CertificateWindow, AnOperatorReadsTheListOnly)
{
    Store(Woman(1, "01"));
    Store(Woman(2, "01"));
    dm->UserRole = 1;
    dm->UserName = "operator";
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    DoubleClickRow(w, 0);
    EXPECT_FALSE(w->ShowsEditPanel());
    QTest::keyClick(w->grdHL, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(w->ShowsEditPanel());
    EXPECT_FALSE(w->dataSetState().canModify);
    w->dataSetCommand(lx::ui::DataSetCommand::Insert);
    EXPECT_FALSE(w->ShowsEditPanel());
    SelectRows(w, {0});
    w->pmGrid->popup({0, 0});
    EXPECT_FALSE(w->actInsert->isEnabled());
    EXPECT_FALSE(w->actEdit->isEnabled());
    EXPECT_FALSE(w->actDelete->isEnabled());
    w->pmGrid->hide();

    // Deleting two or more selected rows is not tied to the role.
    SelectRows(w, {0, 1});
    // Queued answers are handed out one per question in order. The single Yes here confirms the
    // deletion of the selection.
    messages.answers = {lx::MsgResult::Yes};
    QTest::keyClick(w->grdHL, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Count(), 0);
}

// Deleting one row goes through actDelete and asks one question. Ctrl+Delete on several rows asks
// a different question and removes all of them: six rows, minus one, minus three, leave two.
TEST_F(CertificateWindow, DeletesOneRowOrTheSelectedRows)
{
    for (int i = 1; i <= 6; ++i)
        Store(Woman(i, "01"));
    auto *w = Open();
    ASSERT_NE(w, nullptr);

    SelectRows(w, {1});
    // The ID is read before deletion because the row disappears from the model afterwards.
    const std::int64_t one = w->Editor().Row(1).id;
    messages.answers = {lx::MsgResult::Yes};
    w->actDelete->trigger();
    EXPECT_EQ(messages.shown.back().text, "Удалить запись?");
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(Count("where ID = " + std::to_string(one)), 0);

    SelectRows(w, {0, 2, 3});
    // IDs of the selected rows are captured for the same reason: after the deletion they can only
    // be checked against the database.
    const std::vector<std::int64_t> ids = w->SelectedIds();
    messages.answers = {lx::MsgResult::Yes};
    QTest::keyClick(w->grdHL, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages.shown.back().text, "Удалить выделенные записи?");
    EXPECT_EQ(Count(), 2);
    for (std::int64_t id : ids)
        EXPECT_EQ(Count("where ID = " + std::to_string(id)), 0);
    EXPECT_EQ(w->grdHL->model()->rowCount(), 2);
}

// Opening a row shows the panel, hides the register command, and puts focus on the certificate
// number. The barcode matches the text built from the loaded record, the surname field takes 28
// characters, and the surname is marked required.
TEST_F(CertificateWindow, EditPanelShowsOnlyWhileEditing)
{
    Store(Woman(1, "01"));
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->ShowsEditPanel());
    EXPECT_FALSE(dmm->actSendShl->isVisible()) << "register commands hide with the list";
    EXPECT_EQ(Text(w, Col::SURNAME), "Иванова");
    EXPECT_EQ(QApplication::focusWidget(), w->Form()->control(Col::LN_CODE));
    EXPECT_EQ(w->Form()->barcode->text(), lx::BarcodeText(w->Editor().Record()));
    EXPECT_FALSE(w->Form()->btElectroLN->isVisibleTo(w->Form()));
    EXPECT_EQ(qobject_cast<QLineEdit *>(w->Form()->control(Col::SURNAME))->maxLength(), 28);
    EXPECT_TRUE(w->Form()->control(Col::SURNAME)->property("required").toBool());
    w->dataSetCommand(lx::ui::DataSetCommand::Cancel);
    EXPECT_FALSE(w->ShowsEditPanel());
    // The register command's visibility is recomputed only when UpdateActions runs, so the test
    // calls it after Cancel before checking.
    dmm->UpdateActions();
    EXPECT_TRUE(dmm->actSendShl->isVisible());

    // A new certificate takes the LPU name from the row inserted in SetUp and starts with the main
    // job chosen.
    w->dataSetCommand(lx::ui::DataSetCommand::Insert);
    ASSERT_TRUE(w->ShowsEditPanel());
    EXPECT_EQ(Text(w, Col::LPU_NAME), "ГБУЗ Поликлиника №3");
    EXPECT_TRUE(w->Form()->rbMainJob->isChecked());
}

// For a woman with reason 05, the pregnancy box is enabled and reason 2 offers only 020.
TEST_F(CertificateWindow, ChangingAPregnantPatientToAManKeepsTheReasonAndFiltersTheLists)
{
    Store(Woman(1, "05"));
    auto *w = Open();
    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->ShowsEditPanel());
    EXPECT_TRUE(w->Form()->cbPregnYes->isEnabled());
    EXPECT_EQ(Offered(w->Form()->edReason2), QStringList{"020"});

    // Switching to male sets GENDER to 0 but leaves the reason text 05 in place. It disables the
    // pregnancy box and removes 05 from reason 1, 38 from the relation list and 020 from reason 2.
    QTest::mouseClick(w->Form()->rbMale, Qt::LeftButton);
    EXPECT_EQ(w->Editor().Record().integer(Col::GENDER), 0);
    EXPECT_EQ(w->Form()->edReason1->text(), "05");
    EXPECT_FALSE(w->Form()->cbPregnYes->isEnabled());
    const QStringList reasons = Offered(w->Form()->edReason1);
    EXPECT_FALSE(reasons.contains("05"));
    EXPECT_TRUE(reasons.contains("01"));
    EXPECT_FALSE(Offered(w->Form()->edRelation[0]).contains("38"));
    EXPECT_FALSE(Offered(w->Form()->edReason2).contains("020"));
}

TEST_F(CertificateWindow, ChoosingPregnancyLeaveForAWomanClearsWhatDoesNotGoWithIt)
{
    struct Case
    {
        std::string reason2;
        QString reason2After;
    };
    // Two cases. Reason 2 of 017 is cleared when reason 1 becomes 05, while 020 is kept.
    for (const Case &c : std::vector<Case>{{"017", ""}, {"020", "020"}}) {
        Exec("delete from BD_HL");
        lx::CertificateRecord r = Woman(1, "01", c.reason2);
        r.setText(Col::TREAT1_DOCTOR_ROLE, "ХИРУРГ");
        r.setText(Col::TREAT2_DOCTOR_ROLE, "АКУШ ГИН");
        Store(r);
        auto *w = Open();
        // Open returns the window left from the previous iteration, whose list predates the wipe
        // and new insert, so Refresh reloads it before the row is opened.
        w->dataSetCommand(lx::ui::DataSetCommand::Refresh);
        DoubleClickRow(w, 0);
        ASSERT_TRUE(w->ShowsEditPanel());
        Pick(w->Form()->edReason1, "05");
        EXPECT_EQ(w->Form()->edReason1->text(), "05");
        EXPECT_EQ(w->Form()->edReason2->text(), c.reason2After) << c.reason2;
        EXPECT_EQ(w->Form()->edDoctorRole[0]->text(), "");
        EXPECT_EQ(w->Form()->edDoctorRole[1]->text(), "АКУШ ГИН");
        const QStringList titles = Offered(w->Form()->edDoctorRole[0]);
        EXPECT_TRUE(titles.contains("3009"));
        EXPECT_FALSE(titles.contains("3001"));
        // Leaving edit mode lets the next iteration wipe the table and reopen a row.
        w->dataSetCommand(lx::ui::DataSetCommand::Cancel);
    }
}

// Checking the employment-service box disables and empties the employer, disables the main-job
// choice and sets EMPL_FLAG to 3. Unchecking it enables the employer again.
TEST_F(CertificateWindow, RegisteredWithTheEmploymentServiceMeansNoEmployer)
{
    Store(Woman(1, "01"));
    auto *w = Open();
    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->ShowsEditPanel());
    EXPECT_TRUE(w->Form()->edEmployer->isEnabled());
    QTest::mouseClick(w->Form()->cbBoz, Qt::LeftButton);
    EXPECT_FALSE(w->Form()->edEmployer->isEnabled());
    EXPECT_FALSE(w->Form()->rbMainJob->isEnabled());
    EXPECT_EQ(w->Form()->edEmployer->text(), "");
    EXPECT_EQ(w->Editor().Record().integer(Col::EMPL_FLAG), 3);
    QTest::mouseClick(w->Form()->cbBoz, Qt::LeftButton);
    EXPECT_TRUE(w->Form()->edEmployer->isEnabled());
}

TEST_F(CertificateWindow, AChairmanPickSignsAsChairmanOfTheCommission)
{
    // The only chief employee gets ident 17; the chairman picker is expected to offer just this
    // one row.
    Staff("Петров П.П.", "3002", true, 17);
    Store(Woman(1, "01"));
    auto *w = Open();
    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->ShowsEditPanel());
    auto *chairman = w->Form()->edChairman[0];
    chairman->openPopup();
    ASSERT_EQ(chairman->popupTable()->rowCount(), 1);
    // Column 2 of the picker shows the employee's name.
    EXPECT_EQ(chairman->popupTable()->item(0, 2)->text(), "Петров П.П.");
    chairman->popupTable()->setCurrentCell(0, 0);
    QTest::keyClick(chairman->popupTable(), Qt::Key_Return);
    EXPECT_EQ(chairman->text(), "Петров П.П.");
    EXPECT_EQ(w->Form()->edDoctor2Role[0]->text(), "Пред ВК");
    // Besides the name, the pick fills the second-doctor role and stores "17" in TREAT1_DOC2_ID,
    // the ident given to Staff.
    EXPECT_EQ(w->Editor().Record().text(Col::TREAT1_DOC2_ID), "17");
    // Opening again locates the chosen row.
    chairman->openPopup();
    // Reopening the picker places its located row on the chosen employee, row 0.
    EXPECT_EQ(chairman->locatedRow(), 0);
    chairman->closePopup();
}

TEST_F(CertificateWindow, ClosingALineEndAsAnotherDoctorAsksBeforeReplacing)
{
    auto *w = EditAsAnotherDoctor(Woman(1, "01"));
    ASSERT_TRUE(w->ShowsEditPanel());
    auto *end = w->Form()->dateField(Col::TREAT2_DT2);
    auto *start = w->Form()->dateField(Col::TREAT2_DT1);
    // Digits are typed as they come, with the field doing the separating; the start date goes in
    // first, then the end date.
    start->setFocus();
    QTest::keyClicks(start, "11032021");
    QTest::keyClicks(end, "20032021");
    // Cleared so that back() is the question caused by Enter.
    messages.shown.clear();
    messages.answers = {lx::MsgResult::No};
    QTest::keyClick(end, Qt::Key_Return);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text, "Заменить введенное значение на Ваши данные?");
    EXPECT_EQ(w->Form()->edDoctor[1]->text(), "Петров П.П.");

    // Enter again on the unchanged date closes nothing.
    QTest::keyClick(end, Qt::Key_Return);
    EXPECT_EQ(w->Form()->edDoctor[1]->text(), "Петров П.П.");

    messages.answers = {lx::MsgResult::Yes};
    end->selectAll();
    QTest::keyClicks(end, "21032021");
    QTest::keyClick(end, Qt::Key_Return);
    EXPECT_EQ(w->Form()->edDoctor[1]->text(), "Сидоров С.С.");
    EXPECT_EQ(w->Form()->edDoctorRole[1]->text(), "Терапевт");
}

TEST_F(CertificateWindow, IgnoreSavesARecordWithFindingsAndFixKeepsEditing)
{
    Store(Woman(1, "01"));
    auto *w = Open();
    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->ShowsEditPanel());
    // A man on pregnancy leave.
    QTest::mouseClick(w->Form()->rbMale, Qt::LeftButton);
    // Male with reason 05 is a combination the save check reports as a finding.
    w->Editor().SetText(Col::REASON1, "05");

    QString shown;
    AnswerFindings("fix", &shown);
    w->dataSetCommand(lx::ui::DataSetCommand::Post);
    EXPECT_TRUE(shown.startsWith("Ошибки заполнения ЛН|1. Код причины нетрудоспособности не может "
                                 "равняться 05"))
        << shown.toStdString();
    EXPECT_TRUE(w->ShowsEditPanel());
    // After Correct, the window stays in editing and nothing with GENDER 0 has reached the table.
    EXPECT_EQ(Count("where GENDER = 0"), 0);

    AnswerFindings("ignore");
    w->dataSetCommand(lx::ui::DataSetCommand::Post);
    // After Ignore, the record is saved and editing ends, but the window keeps its error mark.
    EXPECT_FALSE(w->ShowsEditPanel());
    EXPECT_EQ(Count("where GENDER = 0 and REASON1 = '05'"), 1);
    EXPECT_TRUE(w->ErrorMark()) << "the saved record stays marked and cannot be printed";
}

TEST_F(CertificateWindow, ClosingWhileEditingSavesACleanRecord)
{
    const std::int64_t id = Store(Woman(1, "01"));
    // QPointer goes null if close deletes the window, so the check afterwards accepts either a
    // deleted window or a hidden one.
    QPointer<lx::ui::TfrmHL> w = Open();
    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->ShowsEditPanel());
    w->Editor().SetText(Col::SURNAME, "Сидорова");
    EXPECT_TRUE(w->close());
    flushDeletes();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    // A valid edit is saved on close: the one row now carries the new surname and no second row
    // appeared.
    EXPECT_EQ(Count("where ID = " + std::to_string(id) + " and SURNAME = 'Сидорова'"), 1);
    EXPECT_EQ(Count(), 1);
}

TEST_F(CertificateWindow, ClosingWhileEditingARecordThatFailsItsChecksKeepsWindowAndData)
{
    struct Case
    {
        const char *name;
        bool insert;   // a new record with nothing filled in
        bool findings; // the findings window comes up (answered "Исправить")
    };
    // One case opens a stored row and gives it a finding, which is answered Correct. The other
    // inserts an almost empty record that fails on its required fields. In both, close must
    // refuse.
    for (const Case &c :
         {Case{"findings, fixed", false, true}, Case{"required fields", true, false}}) {
        SCOPED_TRACE(c.name);
        Exec("delete from BD_HL");
        const std::int64_t id = Store(Woman(1, "01"));
        QPointer<lx::ui::TfrmHL> w = Open();
        ASSERT_TRUE(w);
        if (c.insert) {
            w->dataSetCommand(lx::ui::DataSetCommand::Insert);
            w->Editor().SetText(Col::SURNAME, "Новикова");
        } else {
            DoubleClickRow(w, 0);
            w->Editor().SetText(Col::SURNAME, "Сидорова");
            // A man on pregnancy leave.
            QTest::mouseClick(w->Form()->rbMale, Qt::LeftButton);
            w->Editor().SetText(Col::REASON1, "05");
        }
        ASSERT_TRUE(w->ShowsEditPanel());
        messages.shown.clear();
        QString shown;
        if (c.findings)
            AnswerFindings("fix", &shown);
        // close returns false and the window survives the deferred deletions with its panel still
        // open.
        EXPECT_FALSE(w->close());
        flushDeletes();
        ASSERT_FALSE(w.isNull()) << "the window went with its unsaved record";
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->ShowsEditPanel());
        if (c.findings)
            EXPECT_TRUE(shown.startsWith("Ошибки заполнения ЛН|")) << shown.toStdString();
        else
            EXPECT_EQ(messages.texts(),
                      std::vector<std::string>{"Не заполнены обязательные (желтые) поля"});
        // What was typed is still there, and nothing of it was stored.
        EXPECT_EQ(w->Editor().Record().text(Col::SURNAME), c.insert ? "Новикова" : "Сидорова");
        // One row with the old surname proves that neither the edit nor the insert was written.
        EXPECT_EQ(Count(), 1);
        EXPECT_EQ(Count("where ID = " + std::to_string(id) + " and SURNAME = 'Иванова'"), 1);
        // Cancelling first lets CloseAllChildren close without saving, so the next iteration opens
        // a clean window.
        w->CancelRecord();
        main->CloseAllChildren();
        flushDeletes();
    }
}

TEST_F(CertificateWindow, RequiredFieldsMessageKeepsTheRecordInEditing)
{
    auto *w = Open();
    w->dataSetCommand(lx::ui::DataSetCommand::Insert);
    ASSERT_TRUE(w->ShowsEditPanel());
    // Posting an empty new record shows the required-fields message, stays in editing, sets the
    // error mark and stores nothing.
    w->dataSetCommand(lx::ui::DataSetCommand::Post);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text, "Не заполнены обязательные (желтые) поля");
    EXPECT_TRUE(w->ShowsEditPanel());
    EXPECT_TRUE(w->ErrorMark());
    EXPECT_EQ(Count(), 0);
}

TEST_F(CertificateWindow, ClosingOnlineAsksTwiceAndSendsOnlyACheckedRecord)
{
    Store(Woman(1, "01"));
    auto *w = Open();
    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->ShowsEditPanel());
    std::vector<std::string> sent;
    // Sending and the error list are replaced with lambdas, so the test counts send operations and
    // the error list always reports true.
    w->SendCertificate = [&sent](const std::string &op) { sent.push_back(op); };
    w->ShowErrorList = [](const std::vector<std::string> &) { return true; };
    struct Case
    {
        std::deque<lx::MsgResult> answers;
        bool sends;
    };
    // Answers per case: No to the first question stops it. Yes then Yes stops it at the second
    // question, which asks whether to give up. Yes then No sends once.
    const std::vector<Case> cases = {
        {{lx::MsgResult::No}, false},
        {{lx::MsgResult::Yes, lx::MsgResult::Yes}, false},
        {{lx::MsgResult::Yes, lx::MsgResult::No}, true},
    };
    for (const Case &c : cases) {
        sent.clear();
        messages.answers = c.answers;
        w->Form()->mnuLNClose->trigger();
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
    }
    // shown is not cleared between cases. The first case adds index 0, and the second adds indexes
    // 1 and 2, so index 2 holds the second question.
    EXPECT_EQ(messages.shown[0].text, "Вы уверены, что хотите закрыть ЛН?");
    EXPECT_EQ(messages.shown[2].text, "Операция необратима. Отказаться от продолжения?");
    // A record with findings is not sent even when they are ignored.
    QTest::mouseClick(w->Form()->rbMale, Qt::LeftButton);
    w->Editor().SetText(Col::REASON1, "05");
    sent.clear();
    // Even with the error list returning true, a record with findings is not sent and editing goes
    // on.
    w->Form()->mnuLNNew->trigger();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(w->ShowsEditPanel());
}

TEST_F(CertificateWindow, LeavingAnUnchangedDateOfALoadedRecordClosesNothing)
{
    lx::CertificateRecord r = Woman(1, "01");
    r.setDate(Col::TREAT2_DT1, D(2021, 3, 11));
    r.setDate(Col::TREAT2_DT2, D(2021, 3, 20));
    auto *w = EditAsAnotherDoctor(r);
    ASSERT_TRUE(w->ShowsEditPanel());
    auto *end = w->Form()->dateField(Col::TREAT2_DT2);
    end->setFocus();
    // Passing through the field: no question about another doctor's line
    // (the strict message stub fails the test on any question).
    w->Form()->control(Col::SURNAME)->setFocus();
    QTest::keyClick(end, Qt::Key_Return);
    // The streamed front() is evaluated only when the expectation fails, that is when shown is not
    // empty.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(w->Form()->edDoctor[1]->text(), "Петров П.П.");
}

TEST_F(CertificateWindow, ADateThatDoesNotExistIsRefusedAndKeepsTheFocus)
{
    struct Case
    {
        const char *name;
        const char *typed;
        QString shown;
    };
    // Each case pairs what is typed with how the field then shows it; the half-typed input shows
    // as "12.03.".
    const std::vector<Case> cases = {
        {"no such day", "31022021", "31.02.2021"},
        {"half typed", "1203", "12.03."},
        {"no such month", "01132021", "01.13.2021"},
    };
    Store(Woman(1, "01"));
    auto *w = Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DoubleClickRow(w, 0);
        ASSERT_TRUE(w->ShowsEditPanel());
        const lx::CertificateRecord stored = w->Editor().Record();
        auto *issued = w->Form()->dateField(Col::LN_DATE);
        issued->setFocus();
        issued->selectAll();
        QTest::keyClicks(issued, c.typed);
        messages.shown.clear();
        // Moving focus away triggers the check: exactly one message built from the shown text,
        // with focus sent back to the date field.
        w->Form()->control(Col::SURNAME)->setFocus();
        const std::string expected = lx::ui::InvalidDateMessage(c.shown).toStdString();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown.back().text, expected);
        EXPECT_EQ(QApplication::focusWidget(), issued);

        // Saving refuses as well: the old date is not saved in its place.
        messages.shown.clear();
        // PostRecord refuses with the same message first and keeps the stored date, rather than
        // saving the old value in place of the typed one.
        EXPECT_FALSE(w->PostRecord());
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.front().text, expected);
        EXPECT_TRUE(w->ShowsEditPanel());
        EXPECT_EQ(w->Editor().Record().value(Col::LN_DATE), stored.value(Col::LN_DATE));
        // Cancel plus processEvents leaves the list ready for the next case's double click.
        w->CancelRecord();
        QCoreApplication::processEvents();
    }
}

TEST_F(CertificateWindow, ANewCertificateShowsItsOwnBarcode)
{
    Store(Woman(1, "01"));
    auto *w = Open();
    // In list mode the barcode shows the current row, so it is not empty.
    const std::string previous = w->Form()->barcode->text();
    ASSERT_FALSE(previous.empty());
    w->dataSetCommand(lx::ui::DataSetCommand::Insert);
    ASSERT_TRUE(w->ShowsEditPanel());
    // After Insert the barcode is rebuilt from the new record and differs from the previous one.
    EXPECT_NE(w->Form()->barcode->text(), previous);
    EXPECT_EQ(w->Form()->barcode->text(), lx::BarcodeText(w->Editor().Record()));
}

TEST_F(CertificateWindow, RefreshWhileEditingAndSavingKeepTheRow)
{
    for (int i = 1; i <= 6; ++i)
        Store(Woman(i, "01"));
    auto *w = Open();
    DoubleClickRow(w, 3);
    ASSERT_TRUE(w->ShowsEditPanel());
    const std::int64_t id = w->Editor().Row(3).id;
    w->Editor().SetText(Col::PATRONIMIC, "Сергеевна");
    // Refresh during editing keeps the panel, the current row 3 and the typed patronymic.
    w->dataSetCommand(lx::ui::DataSetCommand::Refresh);
    EXPECT_TRUE(w->ShowsEditPanel());
    EXPECT_EQ(w->Editor().Current(), 3);
    EXPECT_EQ(Text(w, Col::PATRONIMIC), "Сергеевна");

    w->dataSetCommand(lx::ui::DataSetCommand::Post);
    ASSERT_FALSE(w->ShowsEditPanel());
    // After saving, both the grid's current index and the editor's current row stay on row 3, and
    // the patronymic is stored under the same ID.
    EXPECT_EQ(w->grdHL->currentIndex().row(), 3);
    EXPECT_EQ(w->Editor().Current(), 3);
    EXPECT_EQ(Count("where ID = " + std::to_string(id) + " and PATRONIMIC = 'Сергеевна'"), 1);
}

TEST_F(CertificateWindow, CertificateNumberFieldsTakeTwelveCharacters)
{
    Store(Woman(1, "01"));
    auto *w = Open();
    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->ShowsEditPanel());
    QTest::mouseClick(w->Form()->cbPrimary, Qt::LeftButton); // the continuation field opens
    for (Col c : {Col::LN_CODE, Col::PREV_LN_CODE, Col::NEXT_LN_CODE}) {
        SCOPED_TRACE(lx::ColumnOf(c).name);
        auto *edit = qobject_cast<QLineEdit *>(w->Form()->control(c));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        // Fifteen digits are typed, and both the control and the record keep only the first
        // twelve.
        QTest::keyClicks(edit, "123456789012345");
        EXPECT_EQ(edit->text(), "123456789012");
        EXPECT_EQ(w->Editor().Record().text(c), "123456789012");
    }
}

// Another workstation saved the certificate while it was open here: the save
// writes nothing and asks whether to take the stored certificate with the
// typed change put over it; "Да" does, and the next save keeps both. One
// deleted elsewhere is told, and the typed text stays in the form.
TEST_F(CertificateWindow, ASaveAfterAnotherWorkstationsSaveOffersTheStoredCertificate)
{
    const std::string id = std::to_string(Store(Woman(1, "01")));
    auto *w = Open();
    ASSERT_NE(w, nullptr);
    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->ShowsEditPanel());
    w->Editor().SetText(Col::SURNAME, "Петрова");
    // The update is committed outside the window after it loaded the row, so the window's copy is
    // stale when it saves.
    Exec("update BD_HL set NAME = 'Анна' where ID = " + id);

    messages.shown.clear();
    messages.answers.push_back(lx::MsgResult::Yes);
    EXPECT_FALSE(w->PostRecord());
    ASSERT_EQ(messages.shown.size(), 1u);
    // rfind with position 0 can match only at the start, so comparing to 0 checks that the text
    // begins with that prefix.
    EXPECT_EQ(messages.shown[0].text.rfind("ЛН изменён на другом рабочем месте", 0), 0u)
        << messages.shown[0].text;
    EXPECT_NE(messages.shown[0].text.find(
                  "\r\nЗагрузить сохранённый ЛН и перенести в него Ваши изменения?"),
              std::string::npos);
    EXPECT_EQ(messages.shown[0].buttons, lx::MsgButtons::YesNo);
    ASSERT_TRUE(w->ShowsEditPanel());
    // After Yes, the form holds the stored name from the other workstation with the typed surname
    // over it, and the next save writes both.
    EXPECT_EQ(Text(w, Col::NAME), QStringLiteral("Анна"));
    EXPECT_EQ(Text(w, Col::SURNAME), QStringLiteral("Петрова"));
    EXPECT_TRUE(w->PostRecord());
    EXPECT_EQ(Count("where SURNAME = 'Петрова' and NAME = 'Анна'"), 1);

    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->ShowsEditPanel());
    w->Editor().SetText(Col::SURNAME, "Сидорова");
    // The row is deleted elsewhere while it is being edited. The save reports it, keeps the typed
    // surname, and the table stays empty.
    Exec("delete from BD_HL");
    messages.shown.clear();
    EXPECT_FALSE(w->PostRecord());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("ЛН удалён на другом рабочем месте", 0), 0u)
        << messages.shown[0].text;
    EXPECT_TRUE(w->ShowsEditPanel());
    EXPECT_EQ(Text(w, Col::SURNAME), QStringLiteral("Сидорова"));
    EXPECT_EQ(Count(), 0);
}
