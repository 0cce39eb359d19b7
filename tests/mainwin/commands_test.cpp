// The command set on a running shell: what each role is offered, printing,
// the register commands and the editor's edit panel, the data-set tool bar,
// single-instance windows, the window menu and the help commands.

#include "app/rights.h"
#include "app/ui/window_registry.h"
#include "common/errors.h"
#include "tests/mainwin/shell_fixture.h"
#include "tests/mainwin/test_child.h"

#include <QAction>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "tests/support/case_name.h"
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

using lx::test::flushDeletes;
using lx::test::ShellFixture;
using lx::test::TestChild;
using lx::ui::DataSetCommand;
using lx::ui::kCertificateEditorKey;

// Fixture for the command tests: it asserts the database connection in SetUp, so a failed
// connection stops each test before its checks run. It also shows the frame, which the focus,
// activation and MDI-viewport tests below need.
class Commands : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // ASSERT in SetUp aborts the current test rather than letting every role and print check
        // fail one by one on a shell without a connection.
        ASSERT_TRUE(dm->Connected());
        // A hidden frame gives no keyboard focus and no window activation, and its MDI viewport
        // has no real size for the tiling test.
        window->show();
    }

    // Opens, or brings back, the window registered under the certificate-editor key. The
    // static_cast holds because the only factory used for that key builds a TestChild.
    TestChild *OpenEditor(bool editPanel = false)
    {
        auto *w = static_cast<TestChild *>(dmm->ShowMdiWindow(
            kCertificateEditorKey, [] { return new TestChild(QStringLiteral("Учет ЛН")); }));
        // editPanel is set after the window exists, so UpdateActions must run again: the register
        // commands look at this flag when they decide to show.
        w->editPanel = editPanel;
        dmm->UpdateActions();
        return w;
    }

    // Writes the role and the register right straight into the data module. It then recomputes the
    // commands and runs the service menu's about-to-show handler, because the tests read the
    // service submenus' enabled state after that handler has run.
    void SetRole(int role, int mayExport)
    {
        dm->UserRole = role;
        dm->UserMayExport = mayExport;
        dmm->UpdateActions();
        window->mnuServiceAboutToShow();
    }
};

// ------------------------------------------------------------ rights by role

struct RoleCase
{
    // Used as the test-name suffix by the generator passed to INSTANTIATE_TEST_SUITE_P.
    const char *name;
    // Role number put into dm->UserRole: -2, 0, 1 and 2 are the four known roles in the cases
    // below, 3 and kRoleNone are not known.
    int role;
    // Register right put into dm->UserMayExport, 0 or 1.
    int mayExport;
    bool registers; // "Формирование РЛН", "Автоотправка РЛН", "Загрузка РЛН", "АРМ ..."
    bool administer; // "Данные ЛПУ", backup, restore visible; service submenus enabled
    bool templates;  // "Редактировать" in "Отчеты"
};

// Each RoleCase runs on a fresh shell from the Commands fixture.
class CommandsByRole : public Commands, public ::testing::WithParamInterface<RoleCase>
{
};

TEST_P(CommandsByRole, VisibilityAndAvailabilityFollowTheRole)
{
    const RoleCase &c = GetParam();
    // The editor shows its list (no edit panel), so the register commands are visible and only
    // their enabled state depends on the role.
    OpenEditor(false);
    dmm->SetReportKind(2);
    SetRole(c.role, c.mayExport);

    EXPECT_EQ(dmm->actCrypto->isEnabled(), c.registers);
    // Visibility stays true for every role here; the role decides only whether these can be run.
    for (QAction *a : {dmm->actSendShl, dmm->actSendShlAuto, dmm->actLoadXML}) {
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        EXPECT_EQ(a->isEnabled(), c.registers) << a->objectName().toStdString();
    }
    for (QAction *a : {dmm->actLPU, dmm->actBackUp, dmm->actRestore})
        EXPECT_EQ(a->isVisible(), c.administer) << a->objectName().toStdString();
    for (QMenu *m : {window->mnuSettings, window->mnuDatabase, window->mnuAddressBase})
        EXPECT_EQ(m->menuAction()->isEnabled(), c.administer) << m->objectName().toStdString();
    // Only administrator rows have templates set, so single user and doctor may print reports but
    // not edit their templates.
    EXPECT_EQ(dmm->actRepEdit->isEnabled(), c.templates);
    EXPECT_TRUE(dmm->actRepPrint->isEnabled());

    // Offered to every role.
    for (QAction *a :
         {dmm->actListN,      dmm->actReAccess,     dmm->actExit,      dmm->actBdEmpl,
          dmm->actInshrds0,   dmm->actInshrds1,     dmm->actKlProf,    dmm->actKlCsDis,
          dmm->actDopKlCsDis, dmm->actTypeRelative, dmm->actViolete,   dmm->actStatusDis,
          dmm->actMKB10,      dmm->actPathAddrBase, dmm->actnLoadAddr, dmm->actCheckKladr,
          dmm->actHelp,       dmm->actHistory,      dmm->acCheckVer,   dmm->actHelpCrypto}) {
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    }
    // SearchFind1 is hidden whatever the role, though it still owns Ctrl+F (see KeysAndHints).
    EXPECT_FALSE(dmm->SearchFind1->isVisible());
}

// Reading the cases: the single user (-2) gets the register commands even with mayExport 0, while
// the administrator (0) needs mayExport 1 for them. Operators and doctors get them only with
// mayExport 1, and never get administering or templates.
INSTANTIATE_TEST_SUITE_P(
    Roles, CommandsByRole,
    ::testing::Values(RoleCase{"singleUser", -2, 0, true, true, false},
                      RoleCase{"administrator", 0, 0, false, true, true},
                      RoleCase{"administratorWithRegisters", 0, 1, true, true, true},
                      RoleCase{"operator", 1, 0, false, false, false},
                      RoleCase{"operatorWithRegisters", 1, 1, true, false, false},
                      RoleCase{"doctor", 2, 0, false, false, false},
                      RoleCase{"doctorWithRegisters", 2, 1, true, false, false},
                      // An account without a role, or with one this program does
                      // not know, has no right, whatever its register right says.
                      RoleCase{"noRoleWithRegisters", lx::kRoleNone, 1, false, false, false},
                      RoleCase{"unknownRoleWithRegisters", 3, 1, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The rights that no command shows, from the same table.
TEST(RightsByRole, EditingAndAccountRights)
{
    using lx::Right;
    // One row per right, with the expected answer for each known role; the register right is tried
    // both ways for every row.
    struct Row
    {
        Right right;
        bool singleUser, administrator, operatorRole, doctor;
    };
    const Row rows[] = {
        {Right::EditCertificates, true, true, false, true},
        {Right::ReopenClosedCertificate, true, true, false, false},
        {Right::EditReferenceBooks, true, true, true, false},
        {Right::OfferOwnDoctorData, false, true, true, true},
        {Right::UpdateOlderDatabase, true, true, false, false},
        {Right::NewStaffIsAdministrator, true, false, false, false},
    };
    for (const Row &r : rows) {
        // Printed with each failure so the row that broke can be found.
        const int i = static_cast<int>(r.right);
        // The register right changes none of these.
        for (int mayExport : {0, 1}) {
            // Roles are passed as bare numbers: -2 single user, 0 administrator, 1 operator, 2
            // doctor, matching the RoleCase table above.
            EXPECT_EQ(lx::HasRight(r.right, -2, mayExport), r.singleUser) << i;
            EXPECT_EQ(lx::HasRight(r.right, 0, mayExport), r.administrator) << i;
            EXPECT_EQ(lx::HasRight(r.right, 1, mayExport), r.operatorRole) << i;
            EXPECT_EQ(lx::HasRight(r.right, 2, mayExport), r.doctor) << i;
            // No role, or one above the doctor's: none of them (books are
            // edited by roles up to 1, not by every role but 2).
            for (int none : {3, 4, lx::kRoleNone})
                EXPECT_FALSE(lx::HasRight(r.right, none, mayExport)) << i << " role " << none;
        }
    }
    // The long newer-database message is off for the single user and the administrator and on for
    // every other role, including an account with no role.
    EXPECT_FALSE(lx::NewerDatabaseLongMessage(-2));
    EXPECT_FALSE(lx::NewerDatabaseLongMessage(0));
    EXPECT_TRUE(lx::NewerDatabaseLongMessage(1));
    EXPECT_TRUE(lx::NewerDatabaseLongMessage(2));
    EXPECT_TRUE(lx::NewerDatabaseLongMessage(lx::kRoleNone));
}

// ------------------------------------------------------------------ printing

struct PrintCase
{
    // Whether some MDI child is open; any child will do, it need not be the editor.
    bool child;
    // Report kind given to SetReportKind; 0 means no report chosen.
    int kind;
    bool print; // "Печать", "Редактировать" (Ctrl+Alt+E)
    // Expected visibility of actPrintSetup, which in these cases shows only with a child and kind
    // 1.
    bool setupVisible;
};

class Printing : public Commands, public ::testing::WithParamInterface<PrintCase>
{
};

TEST_P(Printing, NeedsAChildWindowAndAReport)
{
    // "TfrmOther" is not the editor key, which shows that printing only needs an open child.
    if (GetParam().child)
        dmm->ShowMdiWindow("TfrmOther", [] { return new TestChild(QStringLiteral("other")); });
    dmm->SetReportKind(GetParam().kind);
    dmm->UpdateActions();
    EXPECT_EQ(dmm->actPrint->isEnabled(), GetParam().print);
    EXPECT_EQ(dmm->actPrintEdit->isEnabled(), GetParam().print);
    // Print setup is the one command whose visibility, not enabled state, changes here.
    EXPECT_EQ(dmm->actPrintSetup->isVisible(), GetParam().setupVisible);
    // Report printing ignores the child window and needs only a chosen report.
    EXPECT_EQ(dmm->actRepPrint->isEnabled(), GetParam().kind > 0);
}

// For example {true, 2}: a child and kind 2 enable Печать and Редактировать but keep print setup
// hidden; {false, 1} has a report but no child, so nothing is enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, Printing,
    ::testing::Values(PrintCase{false, 1, false, false}, PrintCase{false, 0, false, false},
                      PrintCase{true, 0, false, false}, PrintCase{true, 1, true, true},
                      PrintCase{true, 2, true, false}, PrintCase{true, 3, true, false}),
    [](const auto &i) {
        // CaseName joins the index with a readable label, so two cases with the same label still
        // get distinct test names.
        return lx::test::CaseName(i.index, std::string(i.param.child ? "child" : "no child") +
                                               " kind " + std::to_string(i.param.kind));
    });

TEST_F(Commands, ReportSubmenusChooseTheReport)
{
    // A new shell starts with no report kind and no template.
    EXPECT_EQ(dmm->ReportKind(), 0);
    EXPECT_TRUE(dmm->TemplateName().isEmpty());
    // Opening a report submenu, here by emitting its aboutToShow, is what chooses the report kind
    // and its template file.
    Q_EMIT window->mnuClosedLN->aboutToShow();
    EXPECT_EQ(dmm->ReportKind(), 2);
    EXPECT_EQ(dmm->TemplateName(), QStringLiteral("ClosedLN.fr3"));
    Q_EMIT window->mnuForm16->aboutToShow();
    EXPECT_EQ(dmm->ReportKind(), 3);
    EXPECT_EQ(dmm->TemplateName(), QStringLiteral("Form16BH.fr3"));
    // The template follows the kind even when the kind is set directly rather than through a menu.
    dmm->SetReportKind(1);
    EXPECT_EQ(dmm->TemplateName(), QStringLiteral("LN.fr3"));
    // The menu title holds two spaces between the words and must keep them exactly.
    EXPECT_EQ(window->mnuForm16->title(), QStringLiteral("Форма  16-ВН"));
}

// ------------------------------------------- register commands and the editor

TEST_F(Commands, RegisterCommandsOnlyWhileTheEditorShowsItsList)
{
    // Recomputes the commands, checks that the three register commands always share one
    // visibility, and returns it.
    auto registerVisible = [this] {
        dmm->UpdateActions();
        const bool v = dmm->actSendShl->isVisible();
        EXPECT_EQ(dmm->actSendShlAuto->isVisible(), v);
        EXPECT_EQ(dmm->actLoadXML->isVisible(), v);
        return v;
    };
    EXPECT_FALSE(registerVisible()); // no editor
    dmm->ShowMdiWindow("TfrmOther", [] { return new TestChild(QStringLiteral("other")); });
    EXPECT_FALSE(registerVisible()); // another window is not the editor

    TestChild *editor = OpenEditor(false);
    EXPECT_TRUE(registerVisible());
    editor->editPanel = true;
    // With the edit panel open the editor is not showing its list, so the register commands hide.
    EXPECT_FALSE(registerVisible());
    editor->editPanel = false;
    EXPECT_TRUE(registerVisible());

    // parentWidget() is the MDI sub-window; flushDeletes runs the deferred deletion so the editor
    // is really gone before the next check.
    editor->parentWidget()->close();
    flushDeletes();
    EXPECT_FALSE(registerVisible());
}

// --------------------------------------------------------- data-set tool bar

TEST_F(Commands, DataSetToolBarActsOnTheActiveWindow)
{
    // The ten data-set commands, in the order of their tool bar.
    const QList<QAction *> actions = {dmm->DataSetFirst1,  dmm->DataSetPrior1,  dmm->DataSetNext1,
                                      dmm->DataSetLast1,   dmm->DataSetInsert1, dmm->DataSetDelete1,
                                      dmm->DataSetEdit1,   dmm->DataSetPost1,   dmm->DataSetCancel1,
                                      dmm->DataSetRefresh1};
    dmm->UpdateActions();
    for (QAction *a : actions)
        EXPECT_FALSE(a->isEnabled()) << "no window: " << a->objectName().toStdString();

    // Each ShowMdiWindow activates the window it opens, so "B", opened last, is the active one the
    // commands target.
    auto *first = static_cast<TestChild *>(
        dmm->ShowMdiWindow("A", [] { return new TestChild(QStringLiteral("A")); }));
    auto *second = static_cast<TestChild *>(
        dmm->ShowMdiWindow("B", [] { return new TestChild(QStringLiteral("B")); }));
    // The active window is on its last row of a read-only data set.
    second->state = {.active = true,
                     .bof = false,
                     .eof = true,
                     .canModify = false,
                     .editing = false,
                     .empty = false};
    dmm->UpdateActions();
    // Traced from the state: eof turns off Next and Last, bof false leaves First and Prior on.
    // canModify false turns off Insert, Delete and Edit, editing false turns off Post and Cancel,
    // and Refresh needs only an active data set.
    const std::map<QString, bool> expected = {{"DataSetFirst1", true},   {"DataSetPrior1", true},
                                              {"DataSetNext1", false},   {"DataSetLast1", false},
                                              {"DataSetInsert1", false}, {"DataSetDelete1", false},
                                              {"DataSetEdit1", false},   {"DataSetPost1", false},
                                              {"DataSetCancel1", false}, {"DataSetRefresh1", true}};
    for (QAction *a : actions)
        EXPECT_EQ(a->isEnabled(), expected.at(a->objectName())) << a->objectName().toStdString();

    dmm->DataSetPrior1->trigger();
    // Triggering a disabled QAction does not emit triggered, so Next never reaches the child.
    dmm->DataSetNext1->trigger(); // disabled: nothing happens
    EXPECT_EQ(second->received, std::vector<DataSetCommand>{DataSetCommand::Prior});
    // Commands go only to the active child, never to the other open window.
    EXPECT_TRUE(first->received.empty());
}

// One state of a data set and the full list of commands that must be enabled in it; every command
// not listed must be disabled.
struct DataSetCase
{
    const char *name;
    lx::ui::DataSetState state;
    std::vector<DataSetCommand> enabled;
};

// Runs without a shell: DataSetCommandEnabled is checked as a plain function of command and state.
class DataSetRules : public ::testing::TestWithParam<DataSetCase>
{
};

TEST_P(DataSetRules, CommandsAvailableInState)
{
    const auto &c = GetParam();
    // Walks every command by number up to Refresh, so this assumes the enum values run
    // contiguously from 0 and end at Refresh.
    for (int i = 0; i <= static_cast<int>(DataSetCommand::Refresh); ++i) {
        const auto cmd = static_cast<DataSetCommand>(i);
        const bool want = std::find(c.enabled.begin(), c.enabled.end(), cmd) != c.enabled.end();
        EXPECT_EQ(lx::ui::DataSetCommandEnabled(cmd, c.state), want) << "command " << i;
    }
}

using DC = DataSetCommand;
// Notable cases: a closed data set allows nothing even when canModify is true. An empty one (bof
// and eof both set) allows only Insert and Refresh. While editing, Post and Cancel turn on and
// Edit turns off, yet Insert and Delete stay enabled.
INSTANTIATE_TEST_SUITE_P(
    States, DataSetRules,
    ::testing::Values(
        DataSetCase{"closed", {.active = false, .bof = false, .eof = false, .canModify = true}, {}},
        DataSetCase{"emptyEditable",
                    {.active = true, .bof = true, .eof = true, .canModify = true, .empty = true},
                    {DC::Insert, DC::Refresh}},
        DataSetCase{"middleRowEditable",
                    {.active = true, .bof = false, .eof = false, .canModify = true, .empty = false},
                    {DC::First, DC::Prior, DC::Next, DC::Last, DC::Insert, DC::Delete, DC::Edit,
                     DC::Refresh}},
        DataSetCase{
            "firstRowEditing",
            {.active = true,
             .bof = true,
             .eof = false,
             .canModify = true,
             .editing = true,
             .empty = false},
            {DC::Next, DC::Last, DC::Insert, DC::Delete, DC::Post, DC::Cancel, DC::Refresh}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Commands, CtrlZUndoesTheFieldBeforeCancellingTheRecord)
{
    auto *child = static_cast<TestChild *>(
        dmm->ShowMdiWindow("A", [] { return new TestChild(QStringLiteral("A")); }));
    // An editable record already in edit mode but with no typed change yet, so Cancel owns Ctrl+Z
    // at this point.
    child->state = {.active = true,
                    .bof = false,
                    .eof = false,
                    .canModify = true,
                    .editing = true,
                    .empty = false};
    dmm->UpdateActions();
    EXPECT_EQ(dmm->DataSetCancel1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));

    QApplication::setActiveWindow(window.get());
    child->edit->setFocus();
    // Without focus on the field the undo state cannot be built, so the test is skipped rather
    // than failed.
    if (QApplication::focusWidget() != child->edit)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    child->edit->insert(QStringLiteral("Иванов"));
    dmm->UpdateActions();
    EXPECT_TRUE(dmm->EditUndo1->isEnabled());
    EXPECT_TRUE(dmm->DataSetCancel1->isEnabled());
    // Once the field has something to undo, Cancel gives up Ctrl+Z, leaving the key to EditUndo1
    // alone; this is why the two never hold it together.
    EXPECT_TRUE(dmm->DataSetCancel1->shortcut().isEmpty());
    dmm->EditUndo1->trigger();
    EXPECT_TRUE(child->edit->text().isEmpty());
    // Undo restored the field without sending Cancel to the data set.
    EXPECT_TRUE(child->received.empty());
}

struct EditCase
{
    const char *name;
    // Field made read-only before it takes focus.
    bool readOnly;
    // Password echo mode: its text may be replaced but not copied out.
    bool password;
    // Expected enabled state of cut, copy and paste once the whole text is selected.
    bool cut, copy, paste;
};

class EditCommands : public Commands, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(EditCommands, FollowTheFocusedField)
{
    const EditCase &c = GetParam();
    auto *child = static_cast<TestChild *>(
        dmm->ShowMdiWindow("A", [] { return new TestChild(QStringLiteral("A")); }));
    // The clipboard is filled first so paste has something to offer.
    QApplication::clipboard()->setText(QStringLiteral("буфер"));
    child->edit->setText(QStringLiteral("Сидоров"));
    child->edit->setReadOnly(c.readOnly);
    child->edit->setEchoMode(c.password ? QLineEdit::Password : QLineEdit::Normal);
    QApplication::setActiveWindow(window.get());
    child->edit->setFocus();
    if (QApplication::focusWidget() != child->edit)
        GTEST_SKIP() << "the platform gives no keyboard focus";
    dmm->UpdateActions();
    // Copy needs a selection, not merely a focused field with text.
    EXPECT_FALSE(dmm->EditCopy1->isEnabled()); // nothing selected yet
    child->edit->selectAll();
    dmm->UpdateActions();
    EXPECT_EQ(dmm->EditCut1->isEnabled(), c.cut);
    EXPECT_EQ(dmm->EditCopy1->isEnabled(), c.copy);
    EXPECT_EQ(dmm->EditPaste1->isEnabled(), c.paste);
    // Setting text and selecting add nothing to undo, so undo stays off.
    EXPECT_FALSE(dmm->EditUndo1->isEnabled());

    if (c.copy) {
        dmm->EditCopy1->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Сидоров"));
    }
    if (c.paste) {
        QApplication::clipboard()->setText(QStringLiteral("Петров"));
        dmm->EditPaste1->trigger();
        // selectAll left the whole text selected, so paste replaces all of it.
        EXPECT_EQ(child->edit->text(), QStringLiteral("Петров"));
    }
}

// Read-only allows only copy; password allows only paste, with no cut and no copy.
INSTANTIATE_TEST_SUITE_P(Fields, EditCommands,
                         ::testing::Values(EditCase{"editable", false, false, true, true, true},
                                           EditCase{"readOnly", true, false, false, true, false},
                                           EditCase{"password", false, true, false, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Commands, EditCommandsNeedAFocusedField)
{
    QApplication::clipboard()->setText(QStringLiteral("буфер"));
    // Focus sits on the frame, not on a field, so clipboard text alone does not enable paste.
    window->setFocus();
    dmm->UpdateActions();
    for (QAction *a : {dmm->EditCut1, dmm->EditCopy1, dmm->EditPaste1, dmm->EditUndo1})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

// ------------------------------------------------------------------- keys

TEST_F(Commands, KeysAndHints)
{
    // Expected key of each command; an empty string means the command has no key, as QKeySequence
    // of an empty string is empty.
    const std::map<QString, QString> keys = {{"actPrint", "Ctrl+P"},
                                             {"actListN", "Ctrl+L"},
                                             {"actCrypto", "Ctrl+F5"},
                                             {"actSendShl", "Ctrl+F4"},
                                             {"actSendShlAuto", "Ctrl+F9"},
                                             {"actLoadXML", ""},
                                             {"actPrintEdit", "Ctrl+Alt+E"},
                                             {"actHelp", "F1"},
                                             {"EditCut1", "Ctrl+X"},
                                             {"EditCopy1", "Ctrl+C"},
                                             {"EditPaste1", "Ctrl+V"},
                                             {"EditUndo1", "Ctrl+Z"},
                                             {"SearchFind1", "Ctrl+F"},
                                             {"DataSetInsert1", "Ins"},
                                             {"DataSetDelete1", "Ctrl+Del"},
                                             {"DataSetEdit1", "F4"},
                                             {"DataSetPost1", "Ctrl+S"},
                                             {"DataSetRefresh1", "F5"},
                                             {"actReAccess", ""},
                                             {"actExit", ""}};
    for (const auto &[name, key] : keys) {
        // Action looks the command up by object name; a null result means the name is not
        // registered.
        QAction *a = dmm->Action(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        EXPECT_EQ(a->shortcut(), QKeySequence(key)) << name.toStdString();
    }
    EXPECT_EQ(dmm->actExit->toolTip(), QStringLiteral("Выход их системы"));
    EXPECT_EQ(dmm->actSendShl->toolTip(),
              QStringLiteral("Сформировать реестр и отправить на шлюз"));
    EXPECT_EQ(dmm->actLoadXML->toolTip(),
              QStringLiteral("Загрузкить реестр ЛН из полученного XML"));

    // No two commands share a key, except the two "Отмена" of Ctrl+Z, which
    // never hold it at the same time.
    std::map<QString, QStringList> byKey;
    // Groups every command by its key text so a shared key shows up as a list with more than one
    // name.
    for (QAction *a : dmm->Actions())
        if (!a->shortcut().isEmpty())
            byKey[a->shortcut().toString()] << a->objectName();
    for (const auto &[key, names] : byKey) {
        if (key != QStringLiteral("Ctrl+Z")) {
            EXPECT_EQ(names.size(), 1)
                << key.toStdString() << ": " << names.join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST_F(Commands, KeyPressRunsTheCommand)
{
    QApplication::setActiveWindow(window.get());
    // Key clicks reach the shortcuts only in an active window, so the test is skipped where
    // activation fails.
    if (!QTest::qWaitForWindowActive(window.get()))
        GTEST_SKIP() << "the platform does not activate windows";
    int crypto = 0;
    // SetCommand replaces the command's handler, here with a counter.
    dmm->SetCommand(dmm->actCrypto, [&] { ++crypto; });
    // Ctrl+F5 is actCrypto's key (see KeysAndHints).
    QTest::keyClick(window.get(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(crypto, 1);
    dm->UserRole = 1; // no register right: the key does nothing
    dm->UserMayExport = 0;
    dmm->UpdateActions();
    QTest::keyClick(window.get(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(crypto, 1);
}

// ------------------------------------------------- single-instance windows

TEST_F(Commands, WorkingWindowIsSingleInstance)
{
    int created = 0;
    auto factory = [&] {
        ++created;
        return new TestChild(QStringLiteral("Сотрудники"));
    };
    // First call for this key runs the factory and registers the window.
    QWidget *w1 = dmm->ShowMdiWindow("TfrmReferenceEmplMed", factory);
    dmm->ShowMdiWindow("TfrmOther", [] { return new TestChild(QStringLiteral("other")); });
    // The other window is now current, so the next call has to bring w1 back to the front.
    ASSERT_NE(dmm->CurrentChild()->widget(), w1);

    // Same key again: the registered window is reused and the factory is not called.
    QWidget *w2 = dmm->ShowMdiWindow("TfrmReferenceEmplMed", factory);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(dmm->MdiChildCount(), 2);
    EXPECT_EQ(dmm->CurrentChild()->widget(), w1); // brought to the front

    dmm->WindowClose1->trigger();
    flushDeletes();
    // After the deferred delete the registry no longer knows the key, so the next call builds a
    // new window.
    EXPECT_EQ(lx::ui::TWindowRegistry::Instance().Find("TfrmReferenceEmplMed"), nullptr);
    dmm->ShowMdiWindow("TfrmReferenceEmplMed", factory);
    EXPECT_EQ(created, 2);
}

TEST_F(Commands, TopLevelWorkingWindowIsSingleInstanceOutsideTheFrame)
{
    int created = 0;
    auto factory = [&] {
        ++created;
        return new TestChild(QStringLiteral("АРМ подписания и шифрования"));
    };
    // Shown as its own top-level window, not inside the MDI area, yet registered by key the same
    // way.
    QWidget *w = dmm->ShowTopLevelWindow("TfrmGateway", factory);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dmm->MdiChildCount(), 0);
    w->hide();
    // A hidden window is still registered, so asking for it again shows and returns it without a
    // new build.
    EXPECT_EQ(dmm->ShowTopLevelWindow("TfrmGateway", factory), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(created, 1);
    w->close();
    flushDeletes();
    // Closes the new instance at once so no top-level window outlives the test.
    dmm->ShowTopLevelWindow("TfrmGateway", factory)->close();
    flushDeletes();
    EXPECT_EQ(created, 2);
}

TEST_F(Commands, MinimisedWindowIsRestoredWhenItsCommandRunsAgain)
{
    QWidget *w = dmm->ShowMdiWindow("A", [] { return new TestChild(QStringLiteral("A")); });
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->showMinimized();
    // The factory here is never called, since "A" is still registered; the existing sub-window is
    // restored from its minimised state.
    dmm->ShowMdiWindow("A", [] { return new TestChild(QStringLiteral("A again")); });
    EXPECT_FALSE(sub->isMinimized());
}

// ----------------------------------------------------------- window menu

TEST_F(Commands, WindowMenuListsTheChildrenAndShowsTheChosenOne)
{
    const QList<QAction *> windowActions = {dmm->WindowCascade1,      dmm->WindowTileHorizontal1,
                                            dmm->WindowTileVertical1, dmm->WindowMinimizeAll1,
                                            dmm->WindowArrange1,      dmm->WindowClose1};
    dmm->UpdateActions();
    // With no child all window commands are off.
    for (QAction *a : windowActions)
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    QWidget *a = dmm->ShowMdiWindow("A", [] { return new TestChild(QStringLiteral("Первое")); });
    dmm->ShowMdiWindow("B", [] { return new TestChild(QStringLiteral("Второе")); });
    dmm->UpdateActions();
    for (QAction *act : windowActions)
        EXPECT_TRUE(act->isEnabled()) << act->objectName().toStdString();

    // The list menu is rebuilt on each opening, one entry per child in opening order, with the
    // current child checked.
    window->mnuWindowListAboutToShow();
    const auto entries = window->mnuWindowList->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Первое"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Второе"));
    EXPECT_FALSE(entries[0]->isChecked());
    // "Второе" was opened last and so is current.
    EXPECT_TRUE(entries[1]->isChecked());
    entries[0]->trigger();
    EXPECT_EQ(dmm->CurrentChild()->widget(), a);
}

TEST_F(Commands, TilingFillsTheFrame)
{
    dmm->ShowMdiWindow("A", [] { return new TestChild(QStringLiteral("A")); });
    dmm->ShowMdiWindow("B", [] { return new TestChild(QStringLiteral("B")); });
    // The viewport rectangle is taken before tiling; with two children, horizontal tiling stacks
    // them at full width and vertical tiling sets them side by side at full height.
    const QRect area = window->MdiArea()->viewport()->rect();
    dmm->WindowTileHorizontal1->trigger();
    auto subs = window->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    EXPECT_EQ(subs[0]->width(), area.width());
    EXPECT_EQ(subs[1]->y(), subs[0]->height());
    dmm->WindowTileVertical1->trigger();
    EXPECT_EQ(subs[0]->height(), area.height());
    EXPECT_EQ(subs[1]->x(), subs[0]->width());
    dmm->WindowMinimizeAll1->trigger();
    EXPECT_TRUE(subs[0]->isMinimized());
    EXPECT_TRUE(subs[1]->isMinimized());
}

// --------------------------------------------- commands not yet available

TEST_F(Commands, CommandWithoutItsWindowSaysItIsNotAvailable)
{
    // actListN has no handler yet, so running it shows a message naming its window and saying it
    // is unavailable.
    dmm->actListN->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("\"Учет ЛН\""), std::string::npos);
    EXPECT_NE(messages.shown[0].text.find("недоступна"), std::string::npos);
    // The caption starts with a space and must match it exactly.
    EXPECT_EQ(messages.shown[0].caption, " Внимание");

    int runs = 0;
    dmm->SetCommand(dmm->actListN, [&] { ++runs; });
    dmm->actListN->trigger();
    EXPECT_EQ(runs, 1);
    // Once a handler is set, the command runs it and shows no further message.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(Commands, FailingCommandShowsItsErrorAndTheProgramGoesOn)
{
    // An lx::Error thrown by a handler is caught at the command and shown; it does not end the
    // program.
    dmm->SetCommand(dmm->actBdEmpl, [] { throw lx::Error("Справочник недоступен"); });
    dmm->actBdEmpl->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Справочник недоступен");
    EXPECT_EQ(messages.shown[0].caption, "Lanerix");
    EXPECT_EQ(messages.shown[0].icon, lx::MsgIcon::Error);
    EXPECT_TRUE(window->isVisible());
}

// -------------------------------------------------------------------- help

struct HelpCase
{
    // Object name of the help command, looked up through Action.
    const char *action;
    // File name expected in the program folder.
    const char *file;
    // Whether a failed open is reported to the user; only one of the three cases does so.
    bool reportsFailure;
};

class HelpCommands : public Commands, public ::testing::WithParamInterface<HelpCase>
{
};

TEST_P(HelpCommands, OpenTheFileFromTheProgramFolder)
{
    std::vector<std::string> opened;
    bool succeed = true;
    // Replaces the system open call with a recorder whose result the test switches.
    dmm->ShellOpen = [&](const std::string &target) {
        opened.push_back(target);
        return succeed;
    };
    // Expected path: the fixture's program folder joined with the file name.
    const std::string path = (folder.path() / GetParam().file).string();
    QAction *a = dmm->Action(QString::fromLatin1(GetParam().action));
    a->trigger();
    EXPECT_EQ(opened, std::vector<std::string>{path});
    EXPECT_TRUE(messages.shown.empty());

    succeed = false;
    a->trigger();
    // The two failing cases that do not report stay silent whatever ShellOpen returns.
    if (GetParam().reportsFailure) {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Ошибка файла " + path);
        EXPECT_EQ(messages.shown[0].caption, " Внимание");
    } else {
        EXPECT_TRUE(messages.shown.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HelpCommands,
    ::testing::Values(HelpCase{"actHelp", "Lanerix_Руководство пользователя.pdf", false},
                      HelpCase{"actHistory", "history.txt", false},
                      HelpCase{"actHelpCrypto",
                               "Руководство пользователя_Подписание и шифрование.pdf", true}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.action); });

TEST_F(Commands, HelpFileIsFoundWhateverItsLetterCase)
{
    // Only an upper-case file exists; its content does not matter.
    std::ofstream(folder.path() / "HISTORY.TXT") << "2.0.4.21\n";
    std::vector<std::string> opened;
    dmm->ShellOpen = [&](const std::string &target) {
        opened.push_back(target);
        return true;
    };
    dmm->actHistory->trigger();
    // The path opened is the one with the letter case found on disk, not the expected lower-case
    // name.
    EXPECT_EQ(opened, std::vector<std::string>{(folder.path() / "HISTORY.TXT").string()});
}

TEST_F(Commands, KladrToggleStartsOffAndIsNotSaved)
{
    // The toggle starts off on a new shell.
    EXPECT_FALSE(dmm->CheckKladrVersion());
    dmm->actCheckKladr->trigger();
    EXPECT_TRUE(dmm->CheckKladrVersion());
    lx::ui::TDMm another;
    EXPECT_FALSE(another.CheckKladrVersion());
}

} // namespace

namespace {

TEST_F(Commands, ToolBarsAndTheirContextMenu)
{
    // Collects object names, skipping separators and actions without a name.
    auto names = [](const QList<QAction *> &actions) {
        QStringList out;
        for (QAction *a : actions)
            if (!a->isSeparator() && !a->objectName().isEmpty())
                out << a->objectName();
        return out;
    };
    const QStringList standard = names(window->tbStandard->actions());
    EXPECT_EQ(standard,
              (QStringList{"actExit", "WindowClose1", "EditCut1", "EditCopy1", "EditPaste1",
                           "EditUndo1", "actSendShl", "actSendShlAuto", "actLoadXML"}));
    // The print drop-down runs actPrint when clicked and offers the three print commands in its
    // menu.
    EXPECT_EQ(window->btnPrint->defaultAction(), dmm->actPrint);
    EXPECT_EQ(names(window->btnPrint->menu()->actions()),
              (QStringList{"actPrint", "actPrintEdit", "actPrintSetup"}));
    const QStringList dataSets = {
        "DataSetFirst1",  "DataSetPrior1", "DataSetNext1", "DataSetLast1",   "DataSetInsert1",
        "DataSetDelete1", "DataSetEdit1",  "DataSetPost1", "DataSetCancel1", "DataSetRefresh1"};
    EXPECT_EQ(names(window->tbDataSets->actions()), dataSets);

    // createPopupMenu hands over ownership, so unique_ptr deletes the menu.
    std::unique_ptr<QMenu> popup(window->createPopupMenu());
    // The frame's context menu holds the four edit commands followed by the ten data-set commands,
    // in tool-bar order.
    EXPECT_EQ(names(popup->actions()),
              QStringList({"EditCut1", "EditCopy1", "EditPaste1", "EditUndo1"}) + dataSets);
}

} // namespace
