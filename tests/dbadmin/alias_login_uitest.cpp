// The login window's database button on a running shell: the alias editor
// it opens through the alias list object, a login on the database made
// current there, and the database in use kept when no alias was chosen.
#include "app/ini_values.h"
#include "app/ui/access_window.h"
#include "dbadmin/alias_list.h"
#include "dbadmin/ui/alias_editor.h"
#include "dbadmin/ui/dbadmin_commands.h"
#include "tests/login/login_fixture.h"
#include "tests/support/modal_watchdog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

using lx::test::Account;
using lx::test::LoginFixture;
using lx::test::TempDir;
using lx::ui::TfrmAccess;
using lx::ui::TfrmDBAlias;

// Every test starts from a connected login, with the administration commands bound to dmm and the
// login window shown. The tests then install their own RunAccessWindow and re-enter through
// actReAccess.
class AliasLogin : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // A fatal failure here stops the test before its body runs, so no test drives the alias
        // editor without a connection.
        ASSERT_TRUE(dm->Connected());
        lx::ui::BindDatabaseAdministration(*dmm);
        window->show();
    }

    // Runs `drive` on the alias editor once the button has opened it.
    static void WhenEditorOpens(std::function<void(TfrmDBAlias &)> drive)
    {
        // The zero delay only queues the lambda. It runs from the event loop of the modal editor
        // that the button's click opens, so activeModalWidget is already that editor. Calling
        // drive directly would run before the editor exists.
        QTimer::singleShot(0, [drive] {
            auto *editor = qobject_cast<TfrmDBAlias *>(QApplication::activeModalWidget());
            // An ASSERT inside the lambda returns only from the lambda, so drive is skipped and
            // the test is marked failed.
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->Root()->text(0), QStringLiteral("Lanerix. Перечень доступных БД"));
            drive(*editor);
            // If drive left the editor open, rejecting it ends its modal loop, so
            // cxBDPath->click() returns and the test does not hang.
            if (editor->isVisible())
                editor->reject();
        });
    }

    // Returns true only when the login window accepted the user and password. A refused login
    // leaves the result at something other than Accepted.
    static bool Enter(TfrmAccess &w, const QString &user, const QString &password)
    {
        w.edUser->setText(user);
        w.edPass->setText(password);
        w.btOK->click();
        return w.result() == QDialog::Accepted;
    }
};

TEST_F(AliasLogin, LoginAfterMakeCurrentIsOnTheChosenDatabase)
{
    TempDir other;
    lx::test::copyProgramFolder(other.path(), lx::dbadmin::currentDatabaseVersion());
    const std::string path = (other.path() / "DataBase" / "BDLPU.FDB").string();
    {
        fb::Database db;
        db.attach(lx::test::dbParams({}, path));
        fb::Transaction tr(db);
        tr.start();
        // NOW_LPU = 1 marks this row as the current one, and its name is what lblLpu shows after
        // the switch.
        fb::executeImmediate(tr, "insert into KL_LPU (LPU_NAME, LPU_OGRN, NOW_LPU) "
                                 "values ('Филиал', '1027700132195', 1)");
        tr.commit();
        // The account exists only in the other database, so logging in as nurse succeeds only if
        // the login really went to the chosen database. Its role 2 is checked after the login.
        AddAccount({"nurse", lx::HashPassword("pw"), 2, 0, std::nullopt, "555"}, db, true);
    }
    // A single entry, so it is index 0 in the editor.
    dm->Settings().WriteList(lx::dbadmin::kAliasListName, {"[Филиал]=" + path});
    lx::test::ModalWatchdog watchdog;
    // The replacement runs in place of the login window's own loop, and its return value decides
    // whether the re-login counts as accepted.
    dmm->RunAccessWindow = [&](TfrmAccess &w) {
        WhenEditorOpens([&](TfrmDBAlias &editor) {
            editor.SelectAlias(0);
            // A Yes is queued for the question the default button asks before the alias becomes
            // current.
            messages.answers = {lx::MsgResult::Yes};
            editor.btnUseDefault->click();
        });
        w.cxBDPath->click();
        EXPECT_EQ(w.edAlias->text(), QStringLiteral("[Филиал], ") + QString::fromStdString(path));
        EXPECT_EQ(w.lblLpu->text(), QStringLiteral("Филиал"));
        return Enter(w, QStringLiteral("nurse"), QStringLiteral("pw"));
    };
    // Triggering the action runs RunAccessWindow above, and the asserts below run only after it
    // returns.
    dmm->actReAccess->trigger();
    // The chosen path is stored under BDPath. In the other test, where nothing is chosen, BDPath
    // stays empty.
    EXPECT_EQ(dm->Settings().ReadString("BDPath", ""), path);
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(dm->BASE().params().database, path);
    EXPECT_EQ(dm->UserName, "nurse");
    EXPECT_EQ(dm->UserRole, 2);
    EXPECT_TRUE(watchdog.closed().isEmpty());
}

TEST_F(AliasLogin, LeavingWithoutAChoiceKeepsTheDatabaseInUse)
{
    const std::string before = dm->BASE().params().database;
    lx::test::ModalWatchdog watchdog;
    dmm->RunAccessWindow = [&](TfrmAccess &w) {
        // The editor is closed with no alias selected and no question answered.
        WhenEditorOpens([](TfrmDBAlias &editor) { editor.reject(); });
        w.cxBDPath->click();
        EXPECT_TRUE(dm->Connected());
        return Enter(w, QStringLiteral("admin"), QStringLiteral("1"));
    };
    dmm->actReAccess->trigger();
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(dm->BASE().params().database, before);
    EXPECT_EQ(dm->UserName, "admin");
    EXPECT_EQ(dm->Settings().ReadString("BDPath", ""), "");
    // Leaving without a choice asks nothing, so no message was recorded.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(watchdog.closed().isEmpty());
}

} // namespace
