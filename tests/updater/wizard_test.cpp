// The update wizard without a database (offscreen): pages and buttons, the
// connection registry and its dialog, the users and their file, going back,
// closing and the temporary package folder.

#include "wizard_fixture.h"

#include "common/errors.h"
#include "temp_folder.h"
#include "tests/support/modal_watchdog.h"
#include "updater/connection_registry.h"
#include "updater/package_archive.h"
#include "updater/ui/connection_property.h"
#include "updater/ui/controls/button_panel.h"
#include "updater/ui/controls/labeled_fields.h"
#include "updater/ui/controls/params_dialog.h"
#include "updater/ui/wait_window.h"
#include "updater/users_file.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace lx::upd;
using lx::MsgIcon;
using lx::MsgResult;
using ::testing::ElementsAre;

namespace {

// An empty subclass that gives these tests their own fixture name over WizardFixture.
class WizardTest : public lx::test::WizardFixture
{
};

std::string Row(QListWidget *list, int row)
{
    // The row must exist: QListWidget::item returns null for a row out of range.
    return list->item(row)->text().toStdString();
}

TEST_F(WizardTest, PagesHeadingsAndButtons)
{
    // Shown so the buttons are laid out, which the visibility and x-position checks need.
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvant - Обновление"));
    ASSERT_EQ(window->pcMain->count(), 8);
    const char *headings[] = {
        "Добро пожаловать в программу обновления.",
        "Сформируйте список дополнительных пользователей для обновления:",
        "Выберите базу данных для обновления:",
        "Выберите необходимую задачу для обновления:",
        "Выберите необходимое обновление:",
        "Проверка перед обновлением:",
        "Все готово к обновлению базы данных.",
        "Обновление базы данных:",
    };
    for (int i = 0; i < 8; ++i) {
        // Each page's heading is the first QLabel that findChild finds among its children.
        auto *heading = window->pcMain->widget(i)->findChild<QLabel *>();
        ASSERT_NE(heading, nullptr);
        // The index labels a failure with its page.
        EXPECT_EQ(heading->text().toStdString(), headings[i]) << i;
    }

    // "< Назад", "Далее >" (default), "Закрыть" at the right; "Помощь" hidden and disabled.
    TqvButtonPanel *panel = window->pnlButtons;
    ASSERT_EQ(panel->ButtonCount(), 4);
    EXPECT_EQ(panel->Button(0)->Caption(), QStringLiteral("< Назад"));
    EXPECT_EQ(panel->Button(1)->Caption(), QStringLiteral("Далее >"));
    EXPECT_TRUE(panel->Button(1)->Default());
    EXPECT_EQ(panel->Button(2)->Caption(), QStringLiteral("Закрыть"));
    EXPECT_EQ(panel->Button(3)->Caption(), QStringLiteral("Помощь"));
    EXPECT_FALSE(panel->Button(3)->Button()->isVisible());
    EXPECT_FALSE(panel->Button(3)->Enabled());
    // The x positions give the left-to-right order Back, Next, Close.
    EXPECT_LT(panel->Button(0)->Button()->x(), panel->Button(1)->Button()->x());
    EXPECT_LT(panel->Button(1)->Button()->x(), panel->Button(2)->Button()->x());

    // The preparation page's options.
    EXPECT_TRUE(window->chbCreateBackup->isChecked());
    EXPECT_FALSE(window->chbCreateBackup->isEnabled());
    EXPECT_TRUE(window->cbAutoRestoreDB->isChecked());
    EXPECT_FALSE(window->chbCreateFileCopy->isChecked());
    EXPECT_FALSE(window->cbPackageUpdating->isChecked());
    EXPECT_TRUE(window->cbShowGlobalUpdates->isChecked());

    // Page 0: Back does nothing; Next turns to the users page.
    EXPECT_EQ(Page(), WizardPage::Start);
    window->Back();
    EXPECT_EQ(Page(), WizardPage::Start);
    window->aiNext->trigger();
    EXPECT_EQ(Page(), WizardPage::UserList);
    EXPECT_TRUE(window->aiBack->isEnabled());
    // No users: Edit and Delete are disabled, and no users file is written.
    EXPECT_FALSE(window->aiEditUser->isEnabled());
    EXPECT_FALSE(window->aiDeleteUser->isEnabled());
    window->aiNext->trigger();
    EXPECT_EQ(Page(), WizardPage::SelectBase);
    EXPECT_FALSE(fs::exists(dir / "updusers.txt"));
}

TEST_F(WizardTest, NextDisabledOnCheckAndLogPagesWhileErrorsAreCounted)
{
    // Each page is shown twice, once with an error counted and once with none, so Next is worked
    // out again on every ShowPage.
    for (WizardPage page : {WizardPage::Check, WizardPage::Finish, WizardPage::SelectUpdate}) {
        engine->ErrorCount = 1;
        window->ShowPage(page);
        // A counted error blocks going on from the check and log pages only; the update page keeps
        // Next enabled.
        EXPECT_EQ(window->aiNext->isEnabled(), page == WizardPage::SelectUpdate)
            << static_cast<int>(page);
        engine->ErrorCount = 0;
        window->ShowPage(page);
        EXPECT_TRUE(window->aiNext->isEnabled()) << static_cast<int>(page);
    }
}

TEST_F(WizardTest, CheckRowsCarryAnIconByCode)
{
    // Codes map to icons: 0 to information, 3 to critical and -1 to warning.
    window->AddCheckRow(0, "сведения");
    window->AddCheckRow(3, "ошибка");
    window->AddCheckRow(-1, "пропуск");
    ASSERT_EQ(window->lstCheck->count(), 3);
    const QStyle *style = window->style();
    const QStyle::StandardPixmap expected[] = {QStyle::SP_MessageBoxInformation,
                                               QStyle::SP_MessageBoxCritical,
                                               QStyle::SP_MessageBoxWarning};
    for (int i = 0; i < 3; ++i) {
        // The icons are compared as 16-pixel images rendered from each, against the style's own
        // standard icons.
        const QImage shown = window->lstCheck->item(i)->icon().pixmap(16).toImage();
        EXPECT_EQ(shown, style->standardIcon(expected[i]).pixmap(16).toImage()) << i;
    }
    // ClearCheckList empties the list that Back on the preparation page looks at.
    window->ClearCheckList();
    EXPECT_EQ(window->lstCheck->count(), 0);
}

TEST_F(WizardTest, BackFromPreparationSkipsAnEmptyCheckList)
{
    struct Case
    {
        const char *name;
        bool checkRow;
        bool batch;
        WizardPage expected;
    };
    // Back from the preparation page goes to the check page only when it has rows and batch mode
    // is off; an empty list or batch mode goes straight to the update page.
    const Case cases[] = {
        {"empty check list", false, false, WizardPage::SelectUpdate},
        {"check rows", true, false, WizardPage::Check},
        {"batch", true, true, WizardPage::SelectUpdate},
    };
    for (const Case &c : cases) {
        // Each case starts from an empty list, so rows from an earlier case do not carry over.
        window->ClearCheckList();
        if (c.checkRow)
            window->AddCheckRow(0, "сообщение");
        window->cbPackageUpdating->setChecked(c.batch);
        window->ShowPage(WizardPage::Prepare);
        window->aiBack->trigger();
        EXPECT_EQ(Page(), c.expected) << c.name;
    }
    // From the log page back to the task page; elsewhere one page back.
    window->ShowPage(WizardPage::Finish);
    window->Back();
    EXPECT_EQ(Page(), WizardPage::SelectTask);
    window->Back();
    EXPECT_EQ(Page(), WizardPage::SelectBase);
}

// --- the connection registry ---------------------------------------------------------------

TEST_F(WizardTest, UnregisteringTheFirstOfTwoRewritesTheOtherAsEntryZero)
{
    // Runs twice on freshly written values: No must leave both entries, Yes must remove the
    // selected first one.
    for (const auto answer : {MsgResult::No, MsgResult::Yes}) {
        auto key = LibraryKey();
        // DefaultPassword and Other are unrelated values that unregistering must leave alone.
        key->writeString("DefaultPassword", "секрет");
        key->writeString("Database_ 0", "\"Первая\";\"\";\"/data/first.fdb\"");
        key->writeString("Database_ 1", "\"Вторая\";\"srv\";\"/data/second.fdb\"");
        key->writeString("Other", "kept");

        window->ShowPage(WizardPage::SelectBase);
        ASSERT_EQ(window->lstDatabase->count(), 2);
        EXPECT_EQ(Row(window->lstDatabase, 0), "Первая");
        EXPECT_EQ(Row(window->lstDatabase, 1), "Вторая");
        EXPECT_EQ(window->lstDatabase->currentRow(), 0); // the remembered row
        EXPECT_TRUE(window->aiDBUnregistrer->isEnabled());

        messages.shown.clear();
        // The one answer goes to the confirmation box; shown was cleared so its size counts just
        // that box.
        messages.answers = {answer};
        window->aiDBUnregistrer->trigger();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Удалить выбранное соединение?");
        EXPECT_EQ(messages.shown[0].caption, "Quorvant - Обновление");
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);

        // Reopened so the reads below see what the unregister wrote.
        key = LibraryKey();
        EXPECT_EQ(key->readString("DefaultPassword"), "секрет");
        EXPECT_EQ(key->readString("Other"), "kept");
        if (answer == MsgResult::No) {
            EXPECT_EQ(window->lstDatabase->count(), 2);
            EXPECT_EQ(key->readString("Database_ 1"), "\"Вторая\";\"srv\";\"/data/second.fdb\"");
            continue;
        }
        EXPECT_EQ(window->lstDatabase->count(), 1);
        // The remaining entry is renumbered into slot 0 and slot 1 is deleted, so the slots again
        // start at 0.
        EXPECT_EQ(key->readString("Database_ 0"), "\"Вторая\";\"srv\";\"/data/second.fdb\"");
        EXPECT_FALSE(key->valueExists("Database_ 1"));
        // Loading the key anew gives the same single database.
        const auto reloaded = ConnectionRegistry::Load();
        ASSERT_EQ(reloaded.Databases.size(), 1u);
        EXPECT_EQ(reloaded.Databases[0], (RegisteredDatabase{"Вторая", "srv", "/data/second.fdb"}));
    }
}

TEST_F(WizardTest, TheDatabaseListHasVisibleButtonsForItsCommands)
{
    // The watchdog closes a modal dialog left open by a failed step, and closed() then reports it.
    lx::test::ModalWatchdog watchdog;
    LibraryKey()->writeString("Database_ 0", "\"Первая\";\"\";\"/data/first.fdb\"");
    window->show();
    window->ShowPage(WizardPage::SelectBase);
    const struct
    {
        QPushButton *button;
        const char *text;
    } buttons[] = {{window->btnDBAdd, "Добавить…"},
                   {window->btnDBDelete, "Удалить…"},
                   {window->btnDBInfo, "Свойства…"}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.text);
        ASSERT_NE(b.button, nullptr);
        EXPECT_TRUE(b.button->isVisible());
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.text));
    }
    // "Удалить…" follows its command: nothing selected, nothing to delete.
    window->lstDatabase->setCurrentRow(-1);
    EXPECT_FALSE(window->btnDBDelete->isEnabled());
    window->lstDatabase->setCurrentRow(0);
    EXPECT_TRUE(window->btnDBDelete->isEnabled());

    // "Добавить…" opens the new connection's dialog.
    QString title;
    // The handler runs on the next TfrmConnectionProperty shown modally; pressing its second
    // button leaves the list at one row.
    lx::test::WhenModal<TfrmConnectionProperty>([&title](TfrmConnectionProperty &d) {
        title = d.windowTitle();
        d.pnlButtons->Button(1)->Button()->click();
    });
    window->btnDBAdd->click();
    EXPECT_EQ(title, QStringLiteral("Новое соединение"));
    EXPECT_EQ(window->lstDatabase->count(), 1);
    EXPECT_TRUE(watchdog.closed().isEmpty());
}

TEST_F(WizardTest, RegisterAndEditThroughTheConnectionDialog)
{
    lx::test::ModalWatchdog watchdog;
    window->ShowPage(WizardPage::SelectBase);
    lx::test::WhenModal<TfrmConnectionProperty>([](TfrmConnectionProperty &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Новое соединение"));
        // A new connection defaults to LOCAL, where the server name field is disabled and OK stays
        // off until a path is given.
        EXPECT_EQ(d.cbServer->currentText(), QStringLiteral("LOCAL"));
        EXPECT_FALSE(d.edServerName->isEnabled());
        EXPECT_FALSE(d.actOK->isEnabled());
        d.cbServer->setCurrentText(QStringLiteral("REMOTE"));
        EXPECT_TRUE(d.edServerName->isEnabled());
        d.edServerName->setText(QStringLiteral("db-host"));
        // Switching back to LOCAL empties the server name typed for REMOTE.
        d.cbServer->setCurrentText(QStringLiteral("LOCAL"));
        EXPECT_FALSE(d.edServerName->isEnabled());
        EXPECT_TRUE(d.edServerName->text().isEmpty());
        // The file chosen fills the path and, while it is blank, the caption.
        d.FileChosen(QStringLiteral("/data/bdlpu.fdb"));
        EXPECT_EQ(d.edCaption->text(), QStringLiteral("/data/bdlpu.fdb"));
        d.edCaption->setText(QStringLiteral("Поликлиника"));
        d.FileChosen(QStringLiteral("/data/other.fdb"));
        EXPECT_EQ(d.edCaption->text(), QStringLiteral("Поликлиника"));
        EXPECT_TRUE(d.actOK->isEnabled());
        // A path of spaces alone counts as empty and disables OK again.
        d.edDatabase->setText(QStringLiteral("  "));
        EXPECT_FALSE(d.actOK->isEnabled());
        d.edDatabase->setText(QStringLiteral("/data/bdlpu.fdb"));
        // The first button is OK: the values are stored as entry 0, with an empty server field for
        // LOCAL.
        d.pnlButtons->Button(0)->Button()->click();
    });
    window->aiDBRegister->trigger();
    ASSERT_EQ(window->lstDatabase->count(), 1);
    EXPECT_EQ(window->lstDatabase->currentRow(), 0);
    auto key = LibraryKey();
    EXPECT_EQ(key->readString("Database_ 0"), "\"Поликлиника\";\"\";\"/data/bdlpu.fdb\"");
    // BaseIndex remembers the selected row as text.
    EXPECT_EQ(key->readString("BaseIndex"), "0");

    // The info command shows the row as it is and replaces it on OK.
    key->writeString("Database_ 0", "\"Поликлиника\";\"db-host\";\"/data/bdlpu.fdb\"");
    // Showing the page again reloads the list from the registry, so the dialog sees the server
    // name written just above.
    window->ShowPage(WizardPage::SelectBase);
    lx::test::WhenModal<TfrmConnectionProperty>([](TfrmConnectionProperty &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства соединения"));
        // A non-empty server name opens the dialog in REMOTE mode.
        EXPECT_EQ(d.cbServer->currentText(), QStringLiteral("REMOTE"));
        EXPECT_EQ(d.edServerName->text(), QStringLiteral("db-host"));
        d.edCaption->setText(QStringLiteral("Стационар"));
        d.pnlButtons->Button(0)->Button()->click();
    });
    window->aiDBInfo->trigger();
    EXPECT_EQ(Row(window->lstDatabase, 0), "Стационар");
    EXPECT_EQ(LibraryKey()->readString("Database_ 0"),
              "\"Стационар\";\"db-host\";\"/data/bdlpu.fdb\"");

    // Cancelled: nothing changes.
    lx::test::WhenModal<TfrmConnectionProperty>(
        [](TfrmConnectionProperty &d) { d.pnlButtons->Button(1)->Button()->click(); });
    window->aiDBRegister->trigger();
    EXPECT_EQ(window->lstDatabase->count(), 1);
    EXPECT_TRUE(watchdog.closed().isEmpty());
}

TEST_F(WizardTest, ConnectingWithoutARowSaysNoDatabaseIsSelected)
{
    window->ShowPage(WizardPage::SelectBase);
    ASSERT_EQ(window->lstDatabase->count(), 0);
    window->aiNext->trigger();
    EXPECT_EQ(Page(), WizardPage::SelectBase);
    // Contains only asks that this text is among those shown.
    EXPECT_THAT(messages.texts(), ::testing::Contains(std::string("База данных не выбрана.")));
}

TEST_F(WizardTest, NextOnTheTaskPageWithoutATaskSaysSo)
{
    window->ShowPage(WizardPage::SelectTask);
    window->aiNext->trigger();
    EXPECT_EQ(Page(), WizardPage::SelectTask);
    // Exactly one box is shown, with this text, and the page stays where it was.
    EXPECT_THAT(messages.texts(), ElementsAre("Задача не выбрана."));
}

// --- users ---------------------------------------------------------------------------------

// Fills and confirms the user dialog once it is up.
void AnswerUserDialog(const QString &name, const QString &password)
{
    // name and password are captured by value because the handler runs later, once the dialog is
    // up, after this function has returned.
    lx::test::WhenModal<TfrmParamList>([name, password](TfrmParamList &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Пользователь"));
        EXPECT_EQ(f.lbCaption->text(), QStringLiteral("Параметры"));
        EXPECT_EQ(f.lbDescription->text(), QStringLiteral("Введите имя пользователя и пароль"));
        // Field 0 is the name and field 1 the password.
        qobject_cast<QLineEdit *>(f.vgParams->Field(0))->setText(name);
        qobject_cast<QLineEdit *>(f.vgParams->Field(1))->setText(password);
        f.pnlButtons->Button(0)->Button()->click();
    });
}

TEST_F(WizardTest, UsersAreAddedEditedDeletedAndWrittenInBase32)
{
    lx::test::ModalWatchdog watchdog;
    window->ShowPage(WizardPage::UserList);

    // Spaces around the name are trimmed, and the password's trailing space is gone too when the
    // file is read back below ("abc").
    AnswerUserDialog(QStringLiteral(" IVAN "), QStringLiteral("abc "));
    // aiAddUser opens the dialog, which the handler fills and confirms.
    window->aiAddUser->trigger();
    ASSERT_EQ(window->lstUsers->count(), 1);
    EXPECT_EQ(Row(window->lstUsers, 0), "IVAN");
    EXPECT_TRUE(window->aiEditUser->isEnabled());
    EXPECT_TRUE(window->aiDeleteUser->isEnabled());

    // A name already in the list shows a warning and adds nothing, whatever the password.
    AnswerUserDialog(QStringLiteral("IVAN"), QStringLiteral("other"));
    window->aiAddUser->trigger();
    EXPECT_EQ(window->lstUsers->count(), 1);
    EXPECT_THAT(messages.texts(), ElementsAre("Пользователь 'IVAN' уже присутствует в списке."));
    EXPECT_EQ(messages.shown.back().icon, MsgIcon::Warning);

    AnswerUserDialog(QStringLiteral("PETR"), QStringLiteral("xyz"));
    window->aiAddUser->trigger();
    // The newly added user becomes the current row.
    EXPECT_EQ(window->lstUsers->currentRow(), 1);

    // "Далее >" writes the file: a three-character password is eight Base32
    // characters, the last three of them padding.
    window->aiNext->trigger();
    // Each user becomes a name=Base32 line ending in CRLF, in list order.
    EXPECT_EQ(lx::test::ReadFile(dir / "updusers.txt"), "IVAN=MFRGG===\r\nPETR=PB4XU===\r\n");
    // Only the owner may read and write the file: mode 0600.
    EXPECT_EQ(fs::status(dir / "updusers.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const auto read = ReadUsersFile(dir / "updusers.txt");
    EXPECT_EQ(read, (UserList{{"IVAN", "abc"}, {"PETR", "xyz"}}));

    // Renaming the first user: its entry goes to the end, the row stays.
    window->ShowPage(WizardPage::UserList);
    // Row 0 is IVAN; the dialog opens with its name and password filled in.
    window->lstUsers->setCurrentRow(0);
    lx::test::WhenModal<TfrmParamList>([](TfrmParamList &f) {
        auto *name = qobject_cast<QLineEdit *>(f.vgParams->Field(0));
        EXPECT_EQ(name->text(), QStringLiteral("IVAN"));
        EXPECT_EQ(qobject_cast<QLineEdit *>(f.vgParams->Field(1))->text(), QStringLiteral("abc"));
        name->setText(QStringLiteral("SIDOR"));
        f.pnlButtons->Button(0)->Button()->click();
    });
    window->aiEditUser->trigger();
    EXPECT_EQ(engine->Users, (UserList{{"PETR", "xyz"}, {"SIDOR", "abc"}}));
    EXPECT_EQ(window->lstUsers->currentRow(), 0);

    // Renaming onto another user's name is refused.
    messages.shown.clear();
    // Row 0 now holds PETR, so renaming it to SIDOR collides with the other entry.
    AnswerUserDialog(QStringLiteral("SIDOR"), QStringLiteral("xyz"));
    window->aiEditUser->trigger();
    EXPECT_THAT(messages.texts(), ElementsAre("Пользователь 'SIDOR' уже присутствует в списке."));
    EXPECT_EQ(engine->Users, (UserList{{"PETR", "xyz"}, {"SIDOR", "abc"}}));

    // Only the password changed: stored in place.
    AnswerUserDialog(QStringLiteral("PETR"), QStringLiteral("new"));
    window->aiEditUser->trigger();
    EXPECT_EQ(engine->Users, (UserList{{"PETR", "new"}, {"SIDOR", "abc"}}));

    messages.shown.clear();
    // The first deletion is answered No and changes nothing; the second is answered Yes.
    messages.answers = {MsgResult::No, MsgResult::Yes};
    window->lstUsers->setCurrentRow(1);
    window->aiDeleteUser->trigger();
    EXPECT_EQ(engine->Users.size(), 2u);
    window->aiDeleteUser->trigger();
    EXPECT_THAT(messages.texts(),
                ElementsAre("Удалить пользователя 'SIDOR'?", "Удалить пользователя 'SIDOR'?"));
    EXPECT_EQ(engine->Users, (UserList{{"PETR", "new"}}));
    // With the last row gone, the current row moves to the one that remains.
    EXPECT_EQ(window->lstUsers->currentRow(), 0);
    EXPECT_TRUE(watchdog.closed().isEmpty());
}

TEST_F(WizardTest, UsersFileReadableByOthersIsRefusedWithAReason)
{
    WriteUsersFile(dir / "updusers.txt", {{"IVAN", "abc"}});
    // 0600 is accepted; group read (0640), others read (0604) and group write (0620) each make the
    // file refused.
    for (const auto &[mode, refused] : {std::pair(0600, false), std::pair(0640, true),
                                        std::pair(0604, true), std::pair(0620, true)}) {
        // chmod must succeed, or the mode under test would not be the one set.
        ASSERT_EQ(::chmod((dir / "updusers.txt").c_str(), static_cast<mode_t>(mode)), 0);
        // The users file is read when the engine is built, so each mode needs a fresh engine and
        // window.
        DropWizard();
        MakeWizard();
        // A refused file leaves Users empty and UsersFileError set; an accepted one does the
        // opposite.
        EXPECT_EQ(engine->Users.empty(), refused) << std::oct << mode;
        EXPECT_EQ(engine->UsersFileError.empty(), !refused) << std::oct << mode;
        if (refused) {
            // The reason names the command that sets the right mode.
            EXPECT_THAT(engine->UsersFileError, ::testing::HasSubstr("chmod 600"));
        }
    }

    // The wizard tells the user when it opens.
    lx::test::ModalWatchdog watchdog;
    // The timer closes the wizard 50 ms after ExecModal starts its loop; the last mode tried,
    // 0620, was refused, so the opening warning is expected.
    QTimer::singleShot(50, [this] { window->aiClose->trigger(); });
    // ExecModal blocks in the wizard's own loop until the close command runs.
    window->ExecModal();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
    // The warning's text is the engine's reason word for word.
    EXPECT_EQ(messages.shown[0].text, engine->UsersFileError);
}

TEST_F(WizardTest, DeletingTheLastUserRemovesTheUsersFile)
{
    // SaveUsers writes engine->Users to updusers.txt in the start folder.
    engine->Users = {{"IVAN", "abc"}};
    engine->SaveUsers();
    ASSERT_TRUE(fs::exists(dir / "updusers.txt"));
    engine->Users.clear();
    // Saving an empty list deletes the file instead of writing an empty one.
    engine->SaveUsers();
    EXPECT_FALSE(fs::exists(dir / "updusers.txt"));

    // A file refused when read (open to others) is left for its owner to mend.
    WriteUsersFile(dir / "updusers.txt", {{"IVAN", "abc"}});
    ::chmod((dir / "updusers.txt").c_str(), 0644);
    DropWizard();
    MakeWizard();
    ASSERT_FALSE(engine->UsersFileError.empty());
    // Users is empty here, yet SaveUsers does not delete the refused file, and its content stays
    // as it was.
    engine->SaveUsers();
    EXPECT_EQ(lx::test::ReadFile(dir / "updusers.txt"), "IVAN=MFRGG===\r\n");
}

// A refused file holds users the list never read: adding one and going on,
// or closing the wizard, must not replace the file by the new entry alone.
TEST_F(WizardTest, RefusedUsersFileIsNeverWrittenOver)
{
    WriteUsersFile(dir / "updusers.txt", {{"IVAN", "abc"}, {"PETR", "xyz"}});
    // The exact bytes are kept so the test can show that nothing later rewrites the file.
    const std::string before = lx::test::ReadFile(dir / "updusers.txt");
    ::chmod((dir / "updusers.txt").c_str(), 0644);
    DropWizard();
    MakeWizard();
    ASSERT_FALSE(engine->UsersFileError.empty());
    // The refused file was not read, so the engine starts with no users.
    ASSERT_TRUE(engine->Users.empty());

    window->ShowPage(WizardPage::UserList);
    AnswerUserDialog(QStringLiteral("SIDOR"), QStringLiteral("new"));
    window->aiAddUser->trigger();
    ASSERT_EQ(engine->Users, (UserList{{"SIDOR", "new"}}));
    messages.shown.clear();

    // "Далее >" tells why nothing was written and goes on.
    window->aiNext->trigger();
    EXPECT_EQ(Page(), WizardPage::SelectBase);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_THAT(messages.shown[0].text, ::testing::HasSubstr("не перезаписывается"));
    // The file still holds both original users, not SIDOR alone.
    EXPECT_EQ(lx::test::ReadFile(dir / "updusers.txt"), before);

    // Neither does the engine's save nor the closing of the wizard.
    EXPECT_THROW(engine->SaveUsers(), lx::Error);
    EXPECT_THROW(engine->CloseWizard(), lx::Error);
    EXPECT_EQ(lx::test::ReadFile(dir / "updusers.txt"), before);
    // The mode stays 0644, as set above.
    EXPECT_EQ(fs::status(dir / "updusers.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(WizardTest, WritingTheUsersFileReplacesItWhole)
{
    // An old file open to everybody is replaced by one for the owner only.
    lx::test::WriteCp1251(dir / "updusers.txt", "OLD=MFRGG===\r\n");
    ::chmod((dir / "updusers.txt").c_str(), 0666);
    WriteUsersFile(dir / "updusers.txt", {{"NEW", "p"}});
    // "p" is one byte, 8 bits, so it takes two Base32 characters and six "=".
    EXPECT_EQ(lx::test::ReadFile(dir / "updusers.txt"), "NEW=OA======\r\n");
    // The new file gets 0600 whatever mode the old one had.
    EXPECT_EQ(fs::status(dir / "updusers.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // No temporary updusers.txt.tmp is left beside it.
    EXPECT_FALSE(fs::exists(dir / "updusers.txt.tmp"));
    // A folder that cannot be written keeps the old file and says why.
    EXPECT_THROW(WriteUsersFile(dir / "missing" / "updusers.txt", {{"NEW", "p"}}), lx::Error);
}

// --- closing -------------------------------------------------------------------------------

TEST_F(WizardTest, ClosingDuringARunIsRefused)
{
    window->show();
    engine->Busy = true;
    // Busy disables all three wizard buttons.
    window->SetBusy(true);
    EXPECT_FALSE(window->aiClose->isEnabled());
    EXPECT_FALSE(window->aiNext->isEnabled());
    EXPECT_FALSE(window->aiBack->isEnabled());
    window->close();
    EXPECT_TRUE(window->isVisible());
    // Neither close() nor Escape hides the window while it is busy.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    engine->Busy = false;
    window->SetBusy(false);
    // Once both are cleared, the close command hides the window.
    window->aiClose->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WizardTest, ClosingEmptiesTheTemporaryFolderWithoutFollowingLinks)
{
    // A folder outside the start folder, whose contents must survive the cleanup.
    lx::test::TempDir outside;
    lx::test::WriteCp1251(outside / "keep" / "data.txt", "чужое");
    const fs::path temp = engine->TempPackageFolder;
    // The temporary folder lies in the start folder.
    ASSERT_EQ(temp.parent_path(), dir.path());
    lx::test::WriteCp1251(temp / "pkg" / "step.upd", "[HEADER]");
    // One directory link and one file link inside the tree point outside it.
    fs::create_directory_symlink(outside / "keep", temp / "pkg" / "linked");
    fs::create_symlink(outside / "keep" / "data.txt", temp / "file-link");
    // A user is set so the same close also shows the list being saved.
    engine->Users = {{"IVAN", "abc"}};

    window->show();
    window->aiClose->trigger();
    // symlink_status also counts a dangling link, so this checks that nothing of any kind is left
    // at the path.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    // WriteCp1251 stored the text in CP1251, so the intact file is compared with those bytes.
    EXPECT_EQ(lx::test::ReadFile(outside / "keep" / "data.txt"), lx::enc::utf8ToCp1251("чужое"));
    // The users list is written when the window closes.
    EXPECT_EQ(lx::test::ReadFile(dir / "updusers.txt"), "IVAN=MFRGG===\r\n");

    // A temporary folder that is itself a link loses only the link.
    fs::create_directory_symlink(outside / "keep", dir / "link-folder");
    RemoveFolderTree(dir / "link-folder");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link-folder")));
    EXPECT_TRUE(fs::exists(outside / "keep" / "data.txt"));
}

TEST_F(WizardTest, WaitWindowShowsItsTextAndGoesAwayWhenHidden)
{
    // An empty text gives the default wait message.
    window->ShowWait("");
    auto *wait = TqvWaitWindow::Current();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->windowTitle(), QStringLiteral("Пожалуйста, подождите"));
    EXPECT_EQ(wait->Text(), QStringLiteral("Пожалуйста, подождите, идут вычисления..."));
    EXPECT_TRUE(wait->windowFlags() & Qt::WindowStaysOnTopHint);
    window->ShowWait("Cоединение с базой данных...");
    EXPECT_EQ(TqvWaitWindow::Current(), wait); // the same window, new text
    EXPECT_EQ(wait->Text(), QStringLiteral("Cоединение с базой данных..."));
    window->HideWait();
    // HideWait removes the window, so Current() is null again.
    EXPECT_EQ(TqvWaitWindow::Current(), nullptr);
}

} // namespace
