// The book windows offscreen, as a user meets them: opened from
// "Справочники" in the main window, driven by the data-set commands and the
// editor rows, on a program folder with its database.
#include "books_fixture.h"

#include "app/command_line.h"
#include "app/login.h"
#include "app/password_hash.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "app/ui/window_registry.h"
#include "certificates/identifier_checks.h"
#include "references/simple_books.h"
#include "references/staff_book.h"
#include "references/ui/book_windows.h"
#include "references/ui/reference_editor_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>

namespace lx::test {
namespace {

using lx::ui::T_Reference;

// SetUpTestSuite builds the program folder and runs the staff script once for the whole suite.
// Each test then connects a fresh TDM, empties the tables the tests fill, and builds the main
// window with the books bound to its commands.
class BookWindows : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempDir>();
        makeProgramFolder(s_folder->path());
        fb::Database db;
        db.attach(dbParams({}, s_folder->path() / "DataBase" / "BDLPU.FDB"));
        ApplyStaffScript(db);
        // The database is detached after the script so that each test's TDM attaches to it on its
        // own.
        db.detach();
    }
    static void TearDownTestSuite() { s_folder.reset(); }

protected:
    void SetUp() override
    {
        // The command line holds only the program name, so every test starts from the same
        // arguments.
        SetCommandLine({"lanerix"});
        TDM::Options o;
        o.programFolder = s_folder->path();
        o.messages = &messages;
        dmm = std::make_unique<ui::TDMm>();
        dm = std::make_unique<TDM>(std::move(o));
        ASSERT_TRUE(dm->Connected());
        // Employees with a negative ID are kept, while every row of the other tables is removed,
        // so each test starts from empty books.
        for (const char *sql :
             {"delete from BD_EMPLOYEE where ID >= 0", "delete from BD_INSUREDS",
              "delete from KL_RELATIVE_LINK", "delete from KL_CAUSE_DISABILITY",
              "delete from KL_VIOLATION_TREATMENT", "delete from KL_STATUS_DISABILITY",
              "delete from KL_CODETITLE_DOCTOR"})
            Exec(sql);
        dmm->AttachSession(dm.get());
        main = std::make_unique<ui::TfrmMainLPU>(*dm, *dmm);
        main->show();
        ui::BindReferenceBooks(*dmm);
        // Messages shown while the main window was being built are cleared so they don't count
        // against the test.
        messages.shown.clear();
    }

    void TearDown() override
    {
        // A test leaves its edit unsaved: closing would save it.
        for (const QString &key : ui::TWindowRegistry::Instance().OpenKeys())
            if (auto *w = ui::TWindowRegistry::Instance().FindAs<T_Reference>(key))
                w->CancelRecord();
        // main is null when SetUp stopped at the Connected assertion before building it.
        if (main)
            main->CloseAllChildren();
        // Deferred deletions are flushed after the children close and again after the resets, so
        // nothing from this test is left for the next.
        FlushDeletes();
        main.reset();
        dmm.reset();
        dm.reset();
        FlushDeletes();
    }

    // Each statement commits in its own transaction, so the windows and Scalar both see its rows.
    void Exec(const std::string &sql)
    {
        fb::Transaction tr(dm->BASE());
        tr.start();
        fb::executeImmediate(tr, sql);
        tr.commit();
    }
    // Read in a transaction of its own: only what was committed.
    std::string Scalar(const std::string &sql) { return ScalarOn(dm->BASE(), sql); }

    // Triggering the command and processing events brings the MDI child up. A command whose window
    // is already open returns that same window, possibly switched to another list. The result is
    // nullptr when there is no current child or it is not a T_Reference.
    T_Reference *Open(QAction *action)
    {
        action->trigger();
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = dmm->CurrentChild();
        return sub ? dynamic_cast<T_Reference *>(sub->widget()) : nullptr;
    }

    QLineEdit *Line(T_Reference *w, const char *field)
    {
        // This returns nullptr when the editor row for the field is not a QLineEdit.
        return qobject_cast<QLineEdit *>(w->cxDBVG->Editor(QString::fromLatin1(field)));
    }
    void Type(T_Reference *w, const char *field, const QString &text)
    {
        QLineEdit *e = Line(w, field);
        ASSERT_NE(e, nullptr) << field;
        // Selecting everything first makes the typed text replace whatever the editor holds.
        e->selectAll();
        // Typed one key at a time (keyClicks takes Latin letters only).
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    void DoubleClickRow(T_Reference *w, int row)
    {
        const QRect r = w->gdRefer->visualRect(w->gdRefer->model()->index(row, 0));
        // The single click makes the row current before the double click acts on it.
        QTest::mouseClick(w->gdRefer->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->gdRefer->viewport(), Qt::LeftButton, {}, r.center());
    }

    static std::unique_ptr<TempDir> s_folder;
    // What the windows store stays out of the user's registry.
    PrivateRegistry registry;
    RecordingMessages messages;
    std::unique_ptr<ui::TDMm> dmm;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<ui::TfrmMainLPU> main;
};

std::unique_ptr<TempDir> BookWindows::s_folder;

// Each case pairs a command name with the registry key and the caption of the window it should
// open.
struct Opening
{
    const char *action;
    const char *key;
    const char *caption;
};

TEST_F(BookWindows, EachCommandOpensItsBookAndTheSharedWindowsSwitchTheirList)
{
    const Opening cases[] = {
        {"actKlCsDis", "TfrmRefCsDisbl", "Причины нетрудоспособности"},
        {"actDopKlCsDis", "TfrmRefCsDisbl", "Дополнительные причины нетрудоспособности"},
        {"actTypeRelative", "TfrmRefRltvLnk", "Типы родственных связей"},
        {"actViolete", "TfrmRefViolTrt", "Типы нарушений режима"},
        {"actStatusDis", "TfrmRefStsDsblt", "Статусы нетрудоспособности"},
        {"actKlProf", "TfrmRefProffession", "Должности"},
        {"actInshrds0", "TfrmRefInshrds", "Организации"},
        {"actInshrds1", "TfrmRefInshrds", "Санатории"},
        {"actBdEmpl", "TfrmReferenceEmplMed", "Справочник работников ЛПУ"},
    };
    // One cause has IS_DOPCODE 0 and one has 1, so each of the two cause lists shows exactly one
    // row.
    Exec(
        "insert into KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) values ('01', 'заболевание', 0)");
    Exec("insert into KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) values ('017', 'клиника', 1)");
    for (const Opening &c : cases) {
        T_Reference *w = Open(dmm->Action(QString::fromLatin1(c.action)));
        ASSERT_NE(w, nullptr) << c.action;
        EXPECT_EQ(w, ui::TWindowRegistry::Instance().Find(QString::fromLatin1(c.key))) << c.action;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption)) << c.action;
        EXPECT_TRUE(w->Book().IsOpen()) << c.action;
    }
    // Nine commands open only seven children: the two cause commands share TfrmRefCsDisbl, and the
    // organisation and sanatorium commands share TfrmRefInshrds.
    EXPECT_EQ(dmm->MdiChildCount(), 7);

    // The causes window shows the list of the command that brought it up.
    auto *causes = Open(dmm->actKlCsDis);
    ASSERT_EQ(causes->Book().RowCount(), 1);
    EXPECT_EQ(causes->Book().CellText(0, "CODE"), "01");
    Open(dmm->actDopKlCsDis);
    ASSERT_EQ(causes->Book().RowCount(), 1);
    EXPECT_EQ(causes->Book().CellText(0, "CODE"), "017");

    // OGRN is a column of the sanatoriums only.
    auto *insureds = Open(dmm->actInshrds0);
    // Both lists have the column in the model; only its visibility in the grid and in the editor
    // changes when the list is switched.
    const int ogrn = insureds->Model()->ColumnOf(QStringLiteral("OGRN"));
    ASSERT_GE(ogrn, 0);
    EXPECT_TRUE(insureds->gdRefer->isColumnHidden(ogrn));
    EXPECT_FALSE(insureds->cxDBVG->RowVisible(QStringLiteral("OGRN")));
    Open(dmm->actInshrds1);
    EXPECT_FALSE(insureds->gdRefer->isColumnHidden(ogrn));
    EXPECT_TRUE(insureds->cxDBVG->RowVisible(QStringLiteral("OGRN")));
}

// With UserRole 2 every change command is disabled and only Refresh stays enabled. Double-clicking
// a row or calling Insert, Edit and Delete directly opens no editor, starts no edit and shows no
// message.
TEST_F(BookWindows, DoctorReadsEveryBookAndChangesNothing)
{
    Exec(
        "insert into KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) values ('01', 'заболевание', 0)");
    Exec("insert into KL_RELATIVE_LINK (CODE, NAME) values ('38', 'мать')");
    Exec("insert into KL_VIOLATION_TREATMENT (CODE, NAME) values ('23', 'неявка')");
    Exec("insert into KL_STATUS_DISABILITY (CODE, NAME) values ('31', 'продолжает болеть')");
    Exec("insert into KL_CODETITLE_DOCTOR (CODE, FULL_NAME) values ('T1', 'Врач-терапевт')");
    Exec("insert into BD_INSUREDS (NAME, ID_TYPE_INSURED) values ('ООО Ромашка', 0)");
    dm->UserRole = 2;
    for (QAction *a : {dmm->actKlCsDis, dmm->actTypeRelative, dmm->actViolete, dmm->actStatusDis,
                       dmm->actKlProf, dmm->actInshrds0}) {
        T_Reference *w = Open(a);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Book().RowCount(), 1) << a->objectName().toStdString();
        // The enabled states are recomputed for the window that is current now, so this call is
        // needed after each Open.
        dmm->UpdateActions();
        for (QAction *change : {dmm->DataSetInsert1, dmm->DataSetEdit1, dmm->DataSetDelete1})
            EXPECT_FALSE(change->isEnabled()) << change->objectName().toStdString();
        EXPECT_TRUE(dmm->DataSetRefresh1->isEnabled());
        DoubleClickRow(w, 0);
        w->InsertRecord();
        w->EditRecord();
        w->DeleteRecord();
        EXPECT_FALSE(w->EditorShown()) << a->objectName().toStdString();
        EXPECT_FALSE(w->Book().Editing());
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BookWindows, EditorRowsAreShownWhileEditingAndSavedRowIsCommitted)
{
    T_Reference *w = Open(dmm->actTypeRelative);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->EditorShown());
    EXPECT_TRUE(w->cxDBVG->Title(QStringLiteral("CODE"))->font().bold());
    EXPECT_TRUE(w->cxDBVG->Title(QStringLiteral("NAME"))->font().bold());
    EXPECT_FALSE(w->cxDBVG->Title(QStringLiteral("NOTE"))->font().bold());
    // Two characters is the declared length of the CODE column, which the column-length test below
    // checks across all books.
    EXPECT_EQ(Line(w, "CODE")->maxLength(), 2);

    dmm->UpdateActions();
    ASSERT_TRUE(dmm->DataSetInsert1->isEnabled());
    dmm->DataSetInsert1->trigger();
    ASSERT_TRUE(w->EditorShown());
    // Inserting puts the focus on the first editor row.
    EXPECT_EQ(QApplication::focusWidget(), Line(w, "CODE"));
    QTest::keyClicks(Line(w, "CODE"), QStringLiteral("38"));
    // Enter and Tab move to the next row.
    QTest::keyClick(Line(w, "CODE"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Line(w, "NAME"));
    Type(w, "NAME", QStringLiteral("мать"));
    QTest::keyClick(Line(w, "NAME"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Line(w, "NOTE"));
    // The date is typed straight into its editor as day.month.year and read back in the database's
    // year-month-day text.
    QTest::keyClicks(Line(w, "DATE_EXPIRY"), QStringLiteral("01.02.2031"));

    dmm->UpdateActions();
    ASSERT_TRUE(dmm->DataSetPost1->isEnabled());
    dmm->DataSetPost1->trigger();
    EXPECT_FALSE(w->EditorShown());
    // Scalar sees only committed data, so this shows that posting committed the row. The NOTE left
    // empty was stored as null.
    EXPECT_EQ(Scalar("select NAME || '|' || coalesce(NOTE, 'null') || '|' || DATE_EXPIRY from "
                     "KL_RELATIVE_LINK where CODE = '38'"),
              "мать|null|2031-02-01");
    EXPECT_TRUE(messages.shown.empty());
}

// The duplicate code makes the database refuse the row. rfind with position 0 tests that the
// message starts with the translated prefix. The row stays in Insert with its typed values, so
// only CODE needs changing before posting again.
TEST_F(BookWindows, DatabaseErrorIsTranslatedAndTheRowStaysInEditing)
{
    Exec("insert into KL_RELATIVE_LINK (CODE, NAME) values ('38', 'мать')");
    T_Reference *w = Open(dmm->actTypeRelative);
    w->InsertRecord();
    Type(w, "CODE", QStringLiteral("38"));
    Type(w, "NAME", QStringLiteral("опекун"));
    EXPECT_FALSE(w->PostRecord());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("Дублирование ключевого значения: ", 0), 0u)
        << messages.shown[0].text;
    EXPECT_TRUE(w->EditorShown());
    EXPECT_EQ(w->Book().State(), ReferenceState::Insert);
    EXPECT_EQ(Line(w, "NAME")->text(), QStringLiteral("опекун"));
    // Corrected, it saves.
    Type(w, "CODE", QStringLiteral("40"));
    EXPECT_TRUE(w->PostRecord());
    EXPECT_EQ(Scalar("select NAME from KL_RELATIVE_LINK where CODE = '40'"), "опекун");
}

// The additional-causes window stores IS_DOPCODE 1 without the user entering it.
TEST_F(BookWindows, AdditionalCauseAddedInItsWindowIsAnAdditionalCause)
{
    T_Reference *w = Open(dmm->actDopKlCsDis);
    w->InsertRecord();
    Type(w, "CODE", QStringLiteral("017"));
    Type(w, "NAME", QStringLiteral("лечение в клинике НИИ"));
    ASSERT_TRUE(w->PostRecord());
    EXPECT_EQ(Scalar("select IS_DOPCODE from KL_CAUSE_DISABILITY where CODE = '017'"), "1");
}

// The OGRN is checked before anything reaches the database: the message is exactly CheckOgrn's
// text and the table stays empty. The same window is then switched to organisations, where a row
// without an OGRN saves with type 0 and a null OGRN.
TEST_F(BookWindows, SanatoriumWithMalformedOgrnIsRefusedAndAnOrganisationIsNot)
{
    T_Reference *w = Open(dmm->actInshrds1);
    w->InsertRecord();
    Type(w, "NAME", QStringLiteral("Санаторий Волна"));
    Type(w, "OGRN", QStringLiteral("1027700132194"));
    EXPECT_FALSE(w->PostRecord());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, CheckOgrn("1027700132194"));
    EXPECT_TRUE(w->EditorShown());
    EXPECT_EQ(Scalar("select count(*) from BD_INSUREDS"), "0");
    w->CancelRecord();

    Open(dmm->actInshrds0);
    w->InsertRecord();
    Type(w, "NAME", QStringLiteral("ООО Ромашка"));
    EXPECT_TRUE(w->PostRecord());
    EXPECT_EQ(Scalar("select ID_TYPE_INSURED || '|' || coalesce(OGRN, 'null') from BD_INSUREDS"),
              "0|null");
}

// A name as long as its column survives an edit of any field of its row:
// the editor takes what the column holds, not 29 characters.
TEST_F(BookWindows, LongNameOfAnOrganisationOrSanatoriumIsSavedWhole)
{
    std::string name;
    for (int i = 0; i < 51; ++i)
        name += "Санат"; // 255 letters, 510 bytes
    // The organisation case saves the row unchanged. The sanatorium case retypes OGRN with a value
    // that must get past the OGRN check.
    const struct
    {
        const char *action;
        int type;
        const char *field; // the field the user changes
        const char *typed;
    } cases[] = {
        {"actInshrds0", 0, "NAME", nullptr},
        {"actInshrds1", 1, "OGRN", "1027700132195"},
    };
    for (const auto &c : cases) {
        // Each case starts from an empty table so that the selects without a where clause read
        // only this case's row.
        Exec("delete from BD_INSUREDS");
        Exec("insert into BD_INSUREDS (NAME, OGRN, ID_TYPE_INSURED) values ('" + name +
             "', '1027700132195', " + std::to_string(c.type) + ")");
        T_Reference *w = Open(dmm->Action(QString::fromLatin1(c.action)));
        ASSERT_NE(w, nullptr) << c.action;
        ASSERT_EQ(w->Book().RowCount(), 1) << c.action;
        DoubleClickRow(w, 0);
        ASSERT_TRUE(w->EditorShown()) << c.action;
        // Each of these Cyrillic letters is one QChar, so 255 here means no character was cut.
        EXPECT_EQ(Line(w, "NAME")->text().size(), 255) << c.action;
        if (c.typed)
            Type(w, c.field, QString::fromUtf8(c.typed));
        ASSERT_TRUE(w->PostRecord()) << c.action;
        EXPECT_EQ(Scalar("select NAME from BD_INSUREDS"), name) << c.action;
        // char_length counts characters, not bytes, so 255 together with the equal text above
        // shows the name came back whole.
        EXPECT_EQ(Scalar("select char_length(NAME) from BD_INSUREDS"), "255") << c.action;
    }
}

// Every text editor of every book takes as many characters as its column
// holds, as the database itself declares the column.
TEST_F(BookWindows, EveryTextEditorTakesWhatItsColumnHolds)
{
    const struct
    {
        const char *action;
        const char *table;
    } books[] = {
        {"actKlCsDis", "KL_CAUSE_DISABILITY"},
        {"actTypeRelative", "KL_RELATIVE_LINK"},
        {"actViolete", "KL_VIOLATION_TREATMENT"},
        {"actStatusDis", "KL_STATUS_DISABILITY"},
        {"actKlProf", "KL_CODETITLE_DOCTOR"},
        {"actInshrds0", "BD_INSUREDS"},
        {"actBdEmpl", "BD_EMPLOYEE"},
    };
    dm->UserRole = 0; // the access rows shown too
    for (const auto &b : books) {
        T_Reference *w = Open(dmm->Action(QString::fromLatin1(b.action)));
        ASSERT_NE(w, nullptr) << b.action;
        int checked = 0;
        // Only text fields shown in the editor are compared. The checked count guards against a
        // book passing with no fields compared at all.
        for (const ReferenceField &f : w->Book().Decl().fields) {
            if (f.kind != FieldKind::Text || !f.inEditor)
                continue;
            // The relation field is joined to its source in RDB$FIELDS, where the declared length
            // in characters is kept. An empty result means the field is not a column of that
            // table.
            const std::string declared =
                Scalar("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join "
                       "RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where "
                       "rf.RDB$RELATION_NAME = '" +
                       std::string(b.table) + "' and rf.RDB$FIELD_NAME = '" + f.name + "'");
            ASSERT_FALSE(declared.empty()) << b.table << "." << f.name;
            QLineEdit *e = Line(w, f.name.c_str());
            ASSERT_NE(e, nullptr) << f.name;
            EXPECT_EQ(e->maxLength(), std::stoi(declared)) << b.table << "." << f.name;
            ++checked;
        }
        EXPECT_GT(checked, 0) << b.action;
    }
}

TEST_F(BookWindows, ClosingWithAnUnsavedEditSavesIt)
{
    Exec("insert into KL_STATUS_DISABILITY (CODE, NAME) values ('31', 'продолжает болеть')");
    T_Reference *w = Open(dmm->actStatusDis);
    DoubleClickRow(w, 0);
    ASSERT_TRUE(w->EditorShown());
    Type(w, "NAME", QStringLiteral("продолжает болеть (уточнено)"));
    // Closing the window with an open edit posts it first. The flush lets the deferred delete run,
    // so the key is gone from the registry afterwards.
    dmm->WindowClose1->trigger();
    FlushDeletes();
    EXPECT_EQ(ui::TWindowRegistry::Instance().Find(QStringLiteral("TfrmRefStsDsblt")), nullptr);
    EXPECT_EQ(Scalar("select NAME from KL_STATUS_DISABILITY where CODE = '31'"),
              "продолжает болеть (уточнено)");
}

// The duplicate code makes the save on close fail, so closing is abandoned: the window stays
// registered with its editor open and one error shown. TearDown's CancelRecord then discards the
// edit.
TEST_F(BookWindows, ClosingWithAnEditTheDatabaseRefusesKeepsTheWindow)
{
    Exec("insert into KL_STATUS_DISABILITY (CODE, NAME) values ('31', 'продолжает болеть')");
    T_Reference *w = Open(dmm->actStatusDis);
    w->InsertRecord();
    Type(w, "CODE", QStringLiteral("31"));
    Type(w, "NAME", QStringLiteral("двойник"));
    dmm->WindowClose1->trigger();
    FlushDeletes();
    EXPECT_EQ(ui::TWindowRegistry::Instance().Find(QStringLiteral("TfrmRefStsDsblt")), w);
    EXPECT_TRUE(w->EditorShown());
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(BookWindows, DeleteAsksFirst)
{
    Exec("insert into KL_VIOLATION_TREATMENT (CODE, NAME) values ('23', 'неявка')");
    T_Reference *w = Open(dmm->actViolete);
    // Answers are used in order: the first question gets No and the row stays, the second gets Yes
    // and the row goes.
    messages.answers = {MsgResult::No, MsgResult::Yes};
    dmm->UpdateActions();
    dmm->DataSetDelete1->trigger();
    EXPECT_EQ(w->Book().RowCount(), 1);
    dmm->UpdateActions();
    dmm->DataSetDelete1->trigger();
    EXPECT_EQ(w->Book().RowCount(), 0);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Удалить запись?", "Удалить запись?"}));
    EXPECT_EQ(Scalar("select count(*) from KL_VIOLATION_TREATMENT"), "0");
}

TEST_F(BookWindows, LeavingABookCommitsTheSharedTransaction)
{
    T_Reference *w = Open(dmm->actViolete);
    ASSERT_NE(w, nullptr);
    // The insert runs on the shared transaction without a commit, so Scalar's own transaction does
    // not see it until another book is opened.
    fb::executeImmediate(dm->Transact(), "insert into KL_VIOLATION_TREATMENT (CODE, NAME) values "
                                         "('24', 'выезд')");
    EXPECT_EQ(Scalar("select count(*) from KL_VIOLATION_TREATMENT"), "0");
    Open(dmm->actStatusDis);
    EXPECT_EQ(Scalar("select count(*) from KL_VIOLATION_TREATMENT"), "1");
}

struct AccessCase
{
    const char *name;
    int role;
    bool accessRows;
};

// gtest prints the case by its name instead of dumping the struct's bytes.
void PrintTo(const AccessCase &c, std::ostream *os)
{
    *os << c.name;
}

class StaffAccessRows : public BookWindows, public ::testing::WithParamInterface<AccessCase>
{
};

// Only the administrator role shows the three access rows and their category title, while PRNLEFT
// and IDENT_NO are shown for every role.
TEST_P(StaffAccessRows, LoginPasswordAndRoleAreForAdministratorsOnly)
{
    dm->UserRole = GetParam().role;
    T_Reference *w = Open(dmm->actBdEmpl);
    ASSERT_NE(w, nullptr);
    for (const char *row : {"USER_LOGIN", "USER_PASSW", "USER_ROLE"})
        EXPECT_EQ(w->cxDBVG->RowVisible(QString::fromLatin1(row)), GetParam().accessRows) << row;
    EXPECT_EQ(w->cxDBVG->CategoryTitle(QStringLiteral("Доступ к системе"))->isHidden(),
              !GetParam().accessRows);
    EXPECT_TRUE(w->cxDBVG->RowVisible(QStringLiteral("PRNLEFT")));
    EXPECT_TRUE(w->cxDBVG->RowVisible(QStringLiteral("IDENT_NO")));
}

// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(Books, StaffAccessRows,
                         ::testing::Values(AccessCase{"Administrator", 0, true},
                                           AccessCase{"Operator", 1, false},
                                           AccessCase{"Doctor", 2, false},
                                           AccessCase{"SingleUser", -2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The password is stored as a hash, and combo index 3 of the role is stored as role 2.
// TREAT1_DOCTOR is the surname in capitals with the first-name initial, and TREAT1_DOCTOR_ROLE is
// the chosen post's SHORT_NAME.
TEST_F(BookWindows, PasswordSetInTheStaffBookLogsInAndIsStoredHashed)
{
    Exec("insert into KL_CODETITLE_DOCTOR (CODE, SHORT_NAME, FULL_NAME) values ('T1', 'ТЕРАП', "
         "'Врач-терапевт')");
    dm->UserRole = 0;
    T_Reference *w = Open(dmm->actBdEmpl);
    w->InsertRecord();
    ASSERT_TRUE(w->EditorShown());
    Type(w, "IDENT_NO", QStringLiteral("101"));
    Type(w, "SURNAME", QStringLiteral("Петрова"));
    Type(w, "FIRSTNAME", QStringLiteral("Анна"));
    Type(w, "USER_LOGIN", QStringLiteral("petrova"));
    EXPECT_EQ(Line(w, "USER_PASSW")->echoMode(), QLineEdit::Password);
    Type(w, "USER_PASSW", QStringLiteral("Весна-2026"));
    auto *post = qobject_cast<QComboBox *>(w->cxDBVG->Editor(QStringLiteral("ID_ROLE")));
    ASSERT_NE(post, nullptr);
    ASSERT_EQ(post->count(), 2); // none, and the one post
    EXPECT_EQ(post->itemText(1), QStringLiteral("Врач-терапевт"));
    post->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand for the window's
    // handler to run.
    Q_EMIT post->activated(1);
    auto *role = qobject_cast<QComboBox *>(w->cxDBVG->Editor(QStringLiteral("USER_ROLE")));
    role->setCurrentIndex(3); // "Врач"
    Q_EMIT role->activated(3);
    ASSERT_TRUE(w->PostRecord());
    // Choosing the role told the user to log in again; nothing else was shown.
    EXPECT_EQ(messages.texts(), std::vector<std::string>{kAccessChangedText});

    const std::string stored = Scalar("select USER_PASSW from BD_EMPLOYEE where USER_LOGIN = "
                                      "'petrova'");
    EXPECT_TRUE(IsPasswordHash(stored)) << stored;
    EXPECT_EQ(Scalar("select TREAT1_DOCTOR || '|' || TREAT1_DOCTOR_ROLE || '|' || USER_ROLE from "
                     "BD_EMPLOYEE where USER_LOGIN = 'petrova'"),
              "ПЕТРОВА А|ТЕРАП|2");
    // The same password with a lower-case first letter fails, so the check is case-sensitive; the
    // correct login then sets UserRole to the stored role.
    EXPECT_FALSE(TryLogin(*dm, "petrova", "весна-2026").success);
    EXPECT_TRUE(TryLogin(*dm, "petrova", "Весна-2026").success);
    EXPECT_EQ(dm->UserRole, 2);
}

} // namespace
} // namespace lx::test
