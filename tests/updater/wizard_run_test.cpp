// The update wizard on real databases (offscreen): connecting to a registered
// database, the update page's check boxes, and a whole stand-alone run that
// upgrades a version-10 certificate database through the library's own
// entry (the context object and its Execute).

#include "wizard_fixture.h"

#include "db_query.h"
#include "temp_folder.h"
#include "tests/support/modal_watchdog.h"
#include "updater/qvupdate_db.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>

#include <gmock/gmock.h>

namespace fs = std::filesystem;
using namespace lx::upd;
using lx::MsgResult;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Collects a list's row texts in order, for matching with ElementsAre.
std::vector<std::string> Rows(QListWidget *list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i)
        rows.push_back(list->item(i)->text().toStdString());
    return rows;
}

void Register(const std::string &caption, const std::string &server, const fs::path &db)
{
    // Always writes slot "Database_ 0", so a second call replaces the first entry.
    lx::reg::Key::open(kLibraryKey, true)
        ->writeString("Database_ 0", FormatRegistryEntry({caption, server, db.string()}));
}

// The questions of a first connection: no system tables (error box), create them (Yes).
void AnswerFirstConnection(lx::RecordingMessages &messages)
{
    messages.answers = {MsgResult::Ok, MsgResult::Yes};
}

class WizardDatabaseTest : public lx::test::WizardFixture
{
protected:
    void SetUp() override
    {
        // The database is made before WizardFixture::SetUp builds the engine and window, so it
        // exists by the time the wizard connects.
        db = dir / "test.fdb";
        fb::Database d;
        d.create(Params());
        fb::Transaction tr(d);
        // The version procedure answers 10, which the task page shows as "Версия БД: 10" and which
        // selects the step that starts at 10.
        fb::executeImmediate(tr, "CREATE PROCEDURE LANERIX_GET_VER RETURNS (VER INTEGER) AS "
                                 "BEGIN VER = 10; SUSPEND; END");
        tr.commit();
        WizardFixture::SetUp();
    }

    fb::ConnectParams Params() const
    {
        fb::ConnectParams p;
        p.database = db.string();
        p.password = "pondrelix";
        return p;
    }

    void Step(int from, int to)
    {
        // Writes Update/step_<from>_<to>.upd in CP1251: a header for task 1 and one SELECT
        // statement. Step(10, 11) gives step_10_11.upd with BEGINVERSION=10 and ENDVERSION=11.
        lx::test::WriteCp1251(
            dir / "Update" / ("step_" + std::to_string(from) + "_" + std::to_string(to) + ".upd"),
            "[HEADER]\nTASK=1\nBEGINVERSION=" + std::to_string(from) +
                "\nENDVERSION=" + std::to_string(to) +
                "\n[OPERATION]\nNAME=step\n[EXECUTE]\nSELECT 1 FROM RDB$DATABASE;\n");
    }

    fs::path db;
};

TEST_F(WizardDatabaseTest, EmptyServerNameConnectsByPathAndBatchNeedsTwoUpdates)
{
    Register("Тестовая", "", db);
    Step(10, 11);
    window->ShowPage(WizardPage::SelectBase);
    ASSERT_EQ(window->lstDatabase->currentRow(), 0);
    AnswerFirstConnection(messages);
    window->aiNext->trigger();
    ASSERT_EQ(Page(), WizardPage::SelectTask);
    // An empty server name leaves the path alone as the connection string.
    EXPECT_EQ(engine->DatabaseName(), db.string()); // no server prefix
    EXPECT_EQ(engine->DatabaseCaption, "Тестовая");
    ASSERT_GE(window->lstTask->count(), 1);
    EXPECT_EQ(window->lstTask->item(0)->text(), QStringLiteral("Lanerix (Версия БД: 10)"));
    EXPECT_EQ(window->lstTask->currentRow(), 0);

    // One update: "Пакетная обработка" stays disabled.
    window->aiNext->trigger();
    ASSERT_EQ(Page(), WizardPage::SelectUpdate);
    EXPECT_THAT(Rows(window->lstUpdate), ElementsAre("Обновление с версии 10 до 11"));
    EXPECT_FALSE(window->cbPackageUpdating->isEnabled());
    EXPECT_TRUE(window->cbPackageUpdating->isVisibleTo(window.get()));
    EXPECT_THAT(lx::test::ReadFile(dir / "updblog.txt"),
                HasSubstr("Номер выбранной задачи 1 (Lanerix (Версия БД: 10))"));

    // Two: it can be ticked, and then the non-versioned box is disabled; the
    // list then holds every step, not only the one from the current version.
    Step(11, 12);
    // Going back and on again rebuilds the list, so the new 11-to-12 file is seen, yet without
    // batch mode only the step from version 10 is listed.
    window->aiBack->trigger();
    ASSERT_EQ(Page(), WizardPage::SelectTask);
    window->aiNext->trigger();
    EXPECT_THAT(Rows(window->lstUpdate), ElementsAre("Обновление с версии 10 до 11"));
    EXPECT_TRUE(window->cbPackageUpdating->isEnabled());
    window->cbPackageUpdating->click();
    EXPECT_FALSE(window->cbShowGlobalUpdates->isEnabled());
    EXPECT_THAT(Rows(window->lstUpdate),
                ElementsAre("Обновление с версии 10 до 11", "Обновление с версии 11 до 12"));
    window->cbPackageUpdating->click();
    EXPECT_TRUE(window->cbShowGlobalUpdates->isEnabled());
    EXPECT_THAT(Rows(window->lstUpdate), ElementsAre("Обновление с версии 10 до 11"));
}

TEST_F(WizardDatabaseTest, NoUpdatesUncoversTheNotice)
{
    Register("Тестовая", "", db);
    // Shown so that isVisible can report the notice and the hidden list.
    window->show();
    window->ShowPage(WizardPage::SelectBase);
    AnswerFirstConnection(messages);
    window->aiNext->trigger();
    ASSERT_EQ(Page(), WizardPage::SelectTask);
    window->aiNext->trigger();
    ASSERT_EQ(Page(), WizardPage::SelectUpdate);
    EXPECT_EQ(window->lstUpdate->count(), 0);
    EXPECT_FALSE(window->lstUpdate->isVisible());
    EXPECT_TRUE(window->lbNoUpdates->isVisible());
    EXPECT_EQ(window->lbNoUpdates->text(), QStringLiteral("Нет доступных обновлений."));
    EXPECT_FALSE(window->cbPackageUpdating->isVisible());
    // With nothing to prepare, "Далее >" goes back to the task page.
    window->aiNext->trigger();
    EXPECT_EQ(Page(), WizardPage::SelectTask);
}

// --- a whole stand-alone run ----------------------------------------------------------------

lx::RecordingMessages *g_messages = nullptr;

std::unique_ptr<IUpdateWindow> TestWindow(UpdateEngine &engine)
{
    // Gives the library a TfrmUpdate whenever it asks for a window.
    return std::make_unique<TfrmUpdate>(engine);
}

class StandaloneRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lx::test::OffscreenApp();
        Flags() = {};
        g_messages = &messages;
        // The message factory is a lambda without captures, so it reaches this fixture's messages
        // through g_messages.
        SetWindowSupport({&TestWindow, [] { return static_cast<lx::IMessages *>(g_messages); }});
    }
    void TearDown() override
    {
        // Clears the window support before messages is destroyed, so no factory is left returning
        // a dangling pointer.
        SetWindowSupport({});
        g_messages = nullptr;
        Flags() = {};
    }

    lx::test::TempDir dir;
    lx::test::InFolder inDir{dir.path()};
    lx::test::PrivateRegistry registry;
    lx::RecordingMessages messages;
};

TEST_F(StandaloneRunTest, UpgradesARegisteredVersion10Database)
{
    const fs::path database = dir / "DataBase" / "BDLPU.FDB";
    fs::create_directories(database.parent_path());
    // The certificate database starts at version 10; params is kept so its version can be read
    // after each run.
    const fb::ConnectParams params = lx::test::makeCertificateDb({}, database, 10);
    // UPDATE_PACKAGES_DIR holds the real package set, copied into the Update folder of the start
    // folder where Step also puts its files.
    fs::copy(UPDATE_PACKAGES_DIR, dir / "Update", fs::copy_options::recursive);
    Register("Поликлиника", "", database);
    AnswerFirstConnection(messages);

    LibrarySettings library;
    library.SmtpUrl = "smtp://127.0.0.1:1";
    // Create returns the library's context object; AddRef here and Release after Execute bracket
    // its lifetime.
    TqvUpdateDB *context = TqvUpdateDB::Create(library);
    context->AddRef();
    // Host mode off gives the full stand-alone wizard, which opens at the Start page.
    context->SetHostMode(false);
    UpdateEngine &engine = context->Engine();
    // The path is taken before the run so the end of the test can check that the folder was
    // removed.
    const fs::path temp = engine.TempPackageFolder;
    lx::test::WriteCp1251(temp / "left.upd", "[HEADER]"); // left over from an earlier run

    std::vector<std::string> versions, statuses;
    // A zero-delay timer fires once Execute's modal loop is running and drives the wizard from
    // inside it; a failed ASSERT only leaves this lambda.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TfrmUpdate *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->CurrentPage(), WizardPage::Start);
        auto next = [w] { w->aiNext->trigger(); };
        next(); // users
        next(); // database
        ASSERT_EQ(w->CurrentPage(), WizardPage::SelectBase);
        next(); // connect
        ASSERT_EQ(w->CurrentPage(), WizardPage::SelectTask);
        next(); // the update list
        // Two runs: the first takes the database from 10 to 11, the second from 11 to the version
        // the engine reports as current.
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(w->CurrentPage(), WizardPage::SelectUpdate);
            next(); // prepared, no messages: straight to the preparation page
            ASSERT_EQ(w->CurrentPage(), WizardPage::Prepare);
            // An empty check list means nothing was reported before the run.
            EXPECT_EQ(w->lstCheck->count(), 0);
            next(); // run
            ASSERT_EQ(w->CurrentPage(), WizardPage::Finish);
            statuses.push_back(w->statusText().toStdString());
            versions.push_back(lx::test::QueryScalar(params, "SELECT VER FROM LANERIX_GET_VER"));
            // "Далее >" on the log page builds the update list again.
            next();
        }
        EXPECT_EQ(w->CurrentPage(), WizardPage::SelectUpdate);
        EXPECT_EQ(w->lstUpdate->count(), 0);
        w->aiClose->trigger();
    });
    // If a modal window is still open after 120 s the watchdog closes it, and closed() is then not
    // empty.
    lx::test::ModalWatchdog watchdog(std::chrono::seconds(120));
    context->Execute();
    EXPECT_TRUE(watchdog.closed().isEmpty());
    context->Release();

    const std::string done = " ОБНОВЛЕНИЕ УСПЕШНО ЗАВЕРШЕНО.\n НАЖМИТЕ \"ДАЛЕЕ\" ДЛЯ ПРОВЕРКИ "
                             "ДРУГИХ ВОЗМОЖНЫХ ОБНОВЛЕНИЙ.";
    EXPECT_THAT(statuses, ElementsAre(done, done));
    EXPECT_THAT(versions, ElementsAre("11", std::to_string(lx::dbadmin::currentDatabaseVersion())));

    // A backup beside the database for each run, the log, and no temporary folder.
    int backups = 0;
    // Counts the .fbk files in the database's folder; the bool from the comparison adds 0 or 1.
    for (const auto &e : fs::directory_iterator(database.parent_path()))
        backups += e.path().extension() == ".fbk";
    EXPECT_EQ(backups, 2);
    const std::string log = lx::test::ReadFile(dir / "updblog.txt");
    EXPECT_THAT(log, HasSubstr("Создана резервная копия: "));
    EXPECT_THAT(log, HasSubstr("Режим пакетного обновления = Нет"));
    EXPECT_THAT(log, HasSubstr("Обновление успешно завершено."));
    // The temporary package folder, stale left.upd included, is gone after the run.
    EXPECT_FALSE(fs::exists(temp));
}

} // namespace
