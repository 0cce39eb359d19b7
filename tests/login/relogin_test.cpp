// Re-login through the login window on a running shell: success, refusal,
// cancel, the keys of the window, and the database change of "БД".

#include "app/ini_values.h"
#include "app/login.h"
#include "app/rights.h"
#include "app/ui/access_window.h"
#include "tests/login/login_fixture.h"
#include "tests/mainwin/test_child.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using lx::test::Account;
using lx::test::copyProgramFolder;
using lx::test::LoginFixture;
using lx::test::TempDir;
using lx::test::TestChild;
using lx::ui::TfrmAccess;

// Extends LoginFixture with a shown main window, a helper that types into the login window, and a
// helper that prepares a second database for the "БД" button.
class ReLogin : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // Every case needs the shell already connected, and ASSERT stops the test here otherwise.
        ASSERT_TRUE(dm->Connected());
        window->show();
    }

    // Types into the window and presses "Вход"; true when the window accepted.
    static bool Enter(TfrmAccess &w, const QString &user, const QString &password)
    {
        w.edUser->setText(user);
        w.edPass->setText(password);
        w.btOK->click();
        // Accepted is the result only when the login was taken. A refused login leaves the window
        // open.
        return w.result() == QDialog::Accepted;
    }

    // A second program folder whose database has the given version, current
    // institution and accounts; BDPath and BDAlias point at it.
    std::string MakeOtherDatabase(TempDir &where, int version, const std::string &lpu,
                                  const std::vector<Account> &accounts)
    {
        // The folder copy must exist before attaching. The LPU row and the accounts go in over one
        // attachment, which is detached before the settings are pointed at the file.
        copyProgramFolder(where.path(), version);
        const std::string path = (where.path() / "DataBase" / "BDLPU.FDB").string();
        fb::Database db;
        db.attach(lx::test::dbParams({}, path));
        {
            fb::Transaction tr(db);
            tr.start();
            // NOW_LPU = 1 makes this row the current institution, whose name the login window and
            // the main title show after the switch.
            fb::Statement st(tr, "insert into KL_LPU (LPU_NAME, LPU_OGRN, NOW_LPU) "
                                 "values (:NAME, '1027700132195', 1)");
            st.setText("NAME", lpu);
            st.execute();
            tr.commit();
        }
        for (const Account &a : accounts)
            AddAccount(a, db, version >= 11);
        db.detach();
        // The database button reads BDPath and BDAlias, and edAlias shows the alias in brackets
        // before the path.
        dm->Settings().WriteString("BDPath", path);
        dm->Settings().WriteString("BDAlias", "Филиал");
        return path;
    }
};

TEST_F(ReLogin, SuccessShowsTheMainWindowAsTheNewUser)
{
    // The open child window must be gone after the re-login, since MdiChildCount is expected to be
    // 0.
    dmm->ShowMdiWindow("A", [] { return new TestChild(QStringLiteral("Учет ЛН")); });
    bool wasHidden = false;
    dmm->RunAccessWindow = [&](TfrmAccess &w) {
        // Checked inside the callback: the main window must be hidden while the login window runs.
        wasHidden = !window->isVisible();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Доступ к Lanerix"));
        EXPECT_TRUE(w.pnlBD->isEnabled());
        // With no alias set, the field shows empty brackets followed by the current database path.
        EXPECT_EQ(w.edAlias->text(),
                  QStringLiteral("[], ") + QString::fromStdString(dm->BASE().params().database));
        EXPECT_EQ(w.edPass->echoMode(), QLineEdit::Password);
        return Enter(w, QStringLiteral("admin"), QStringLiteral("1"));
    };
    dmm->actReAccess->trigger();

    EXPECT_TRUE(wasHidden);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dmm->MdiChildCount(), 0);
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(dm->UserName, "admin");
    EXPECT_EQ(dm->UserRole, 0);
    EXPECT_EQ(window->UserPanel->text(), QStringLiteral("Пользователь: admin"));
    EXPECT_EQ(closedSignals, 0);
    EXPECT_TRUE(messages.shown.empty());
    // The administrator may edit templates, which single-user mode may not.
    dmm->SetReportKind(2);
    dmm->UpdateActions();
    EXPECT_TRUE(dmm->actRepEdit->isEnabled());
}

TEST_F(ReLogin, RefusedLoginStaysInTheWindow)
{
    AddAccount({"operator1", lx::HashPassword("верный"), 1, 0, std::nullopt, ""});
    dmm->RunAccessWindow = [&](TfrmAccess &w) {
        // The refused attempt shows exactly one message and keeps the window open, and the correct
        // password is then accepted in the same window.
        EXPECT_FALSE(Enter(w, QStringLiteral("operator1"), QStringLiteral("неверный")));
        EXPECT_EQ(messages.shown.size(), 1u);
        return Enter(w, QStringLiteral("operator1"), QStringLiteral("верный"));
    };
    dmm->actReAccess->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Не верный логин /пароль или истек срок их действия");
    EXPECT_EQ(messages.shown[0].caption, "Внимание");
    EXPECT_EQ(messages.shown[0].icon, lx::MsgIcon::Error);
    EXPECT_EQ(dm->UserRole, 1);
    EXPECT_EQ(dm->UserName, "operator1");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ReLogin, AccountWithoutARoleIsToldItHasNoRights)
{
    AddAccount({"norole", lx::HashPassword("pw"), std::nullopt, 1, std::nullopt, ""});
    dmm->RunAccessWindow = [&](TfrmAccess &w) {
        return Enter(w, QStringLiteral("norole"), QStringLiteral("pw"));
    };
    dmm->actReAccess->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, lx::kNoRoleText);
    EXPECT_EQ(messages.shown[0].caption, "Внимание");
    EXPECT_EQ(messages.shown[0].icon, lx::MsgIcon::Warning);
    EXPECT_EQ(dm->UserName, "norole");
    EXPECT_EQ(dm->UserRole, lx::kRoleNone);
    EXPECT_TRUE(window->isVisible());
    // Not even the register right of the account opens the register commands.
    dmm->UpdateActions();
    // Register commands stay disabled and backup hidden, although the account row has register
    // right 1.
    EXPECT_FALSE(dmm->actCrypto->isEnabled());
    EXPECT_FALSE(dmm->actBackUp->isVisible());
}

TEST_F(ReLogin, CancelEndsTheProgram)
{
    // Cancel makes the result Rejected, so the shell disconnects, hides the main window and emits
    // one closed signal.
    dmm->RunAccessWindow = [](TfrmAccess &w) {
        w.btCancel->click();
        return w.result() == QDialog::Accepted;
    };
    dmm->actReAccess->trigger();
    EXPECT_FALSE(dm->Connected());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closedSignals, 1);
}

TEST_F(ReLogin, EnterLogsInAndEscapeCancels)
{
    TfrmAccess w(*dm);
    w.show();
    w.edUser->setText(QStringLiteral("admin"));
    w.edPass->setText(QStringLiteral("1"));
    // Return in the password field accepts like the "Вход" button, and Escape rejects and hides
    // the window.
    QTest::keyClick(w.edPass, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);

    TfrmAccess other(*dm);
    other.show();
    QTest::keyClick(other.edUser, Qt::Key_Escape);
    EXPECT_EQ(other.result(), QDialog::Rejected);
    EXPECT_FALSE(other.isVisible());
}

TEST_F(ReLogin, DatabaseButtonSwitchesToTheChosenDatabase)
{
    TempDir other;
    const std::string path =
        MakeOtherDatabase(other, lx::dbadmin::currentDatabaseVersion(), "Сетевая база",
                          {{"nurse", lx::HashPassword("pw"), 2, 0, std::nullopt, "555"}});
    int dialogs = 0;
    // The connection dialog is replaced by a counter, and one button click must open it exactly
    // once.
    dmm->ConnectionDialog = [&](QWidget *) { ++dialogs; };
    dmm->RunAccessWindow = [&](TfrmAccess &w) {
        w.cxBDPath->click();
        EXPECT_EQ(w.lblLpu->text(), QStringLiteral("Сетевая база"));
        // The bracketed alias now comes from the settings written by MakeOtherDatabase.
        EXPECT_EQ(w.edAlias->text(), QStringLiteral("[Филиал], ") + QString::fromStdString(path));
        return Enter(w, QStringLiteral("nurse"), QStringLiteral("pw"));
    };
    dmm->actReAccess->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(dm->BASE().params().database, path);
    EXPECT_EQ(dm->LpuName, "Сетевая база");
    EXPECT_EQ(dm->UserRole, 2);
    // The main title takes the new institution name followed by the version.
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Lanerix  Сетевая база версия ")));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReLogin, DatabaseThatCannotBeOpenedFailsTheLogin)
{
    TempDir nowhere;
    // The path points into an empty temporary folder, so opening it fails.
    dm->Settings().WriteString("BDPath", (nowhere.path() / "missing.fdb").string());
    dmm->RunAccessWindow = [&](TfrmAccess &w) {
        w.cxBDPath->click();
        EXPECT_FALSE(dm->Connected());
        // The connection error is the first message, and the refused login then adds the second.
        EXPECT_EQ(messages.shown.size(), 1u); // the connection error
        EXPECT_FALSE(Enter(w, QStringLiteral("admin"), QStringLiteral("1")));
        w.btCancel->click();
        return false;
    };
    dmm->actReAccess->trigger();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "Не верный логин /пароль или истек срок их действия");
    EXPECT_EQ(closedSignals, 1);
}

TEST_F(ReLogin, OperatorOnAnOlderDatabaseIsToldAndDisconnected)
{
    TempDir other;
    // On a version 10 database the operator's password matches. The shell still shows the update
    // message, disconnects and keeps the main window open without ending the program.
    MakeOtherDatabase(other, 10, "Старая база",
                      {{"operator1", lx::HashPassword("pw"), 1, 0, std::nullopt, ""}});
    dmm->RunAccessWindow = [&](TfrmAccess &w) {
        w.cxBDPath->click();
        return Enter(w, QStringLiteral("operator1"), QStringLiteral("pw"));
    };
    dmm->actReAccess->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Необходимо обновить БД. Обратитесь к администратору.");
    EXPECT_FALSE(dm->Connected());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closedSignals, 0);
}

TEST_F(ReLogin, AdministratorWhoseUpdateFailsLeavesTheProgram)
{
    TempDir other;
    MakeOtherDatabase(other, 10, "Старая база",
                      {{"chief", lx::HashPassword("pw"), 0, 1, std::nullopt, ""}});
    int updates = 0;
    // The hook counts its calls and returns 2. For an administrator this result ends the program
    // with one closed signal and a hidden window.
    dm->UpdateHook = [&](lx::TDM &) { return ++updates, 2; };
    dmm->RunAccessWindow = [&](TfrmAccess &w) {
        w.cxBDPath->click();
        return Enter(w, QStringLiteral("chief"), QStringLiteral("pw"));
    };
    dmm->actReAccess->trigger();
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closedSignals, 1);
}

} // namespace
