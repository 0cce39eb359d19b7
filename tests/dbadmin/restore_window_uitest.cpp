// The backup and restore window offscreen: the actions of each mode, the
// protocol that arrives line by line while the window keeps serving events,
// the replacement question and the end of the program after it.
#include "dbadmin/ui/restore_window.h"
#include "tests/dbadmin/dbadmin_fixture.h"
#include "tests/support/modal_watchdog.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using lx::ui::TfrRestoreDB;

namespace {

class RestoreWindow : public testing::Test
{
protected:
    // The certificate database is made once per suite and copied into each test's own folder in
    // SetUp.
    static void SetUpTestSuite()
    {
        made = new lx::test::TempDir;
        const auto p = lx::test::makeCertificateDb({}, made->path() / "BDLPU.FDB");
        lx::test::addCertificates(p);
    }
    static void TearDownTestSuite()
    {
        delete made;
        made = nullptr;
    }

    void SetUp() override
    {
        fs::create_directories(folder / "DataBase");
        fs::copy_file(made->path() / "BDLPU.FDB", database());
    }

    fs::path database() const { return folder / "DataBase" / "BDLPU.FDB"; }

    std::unique_ptr<TfrRestoreDB> window(TfrRestoreDB::Mode mode)
    {
        auto w = std::make_unique<TfrRestoreDB>(mode, messages, folder.path(), "pondrelix");
        // The fixed time is 5 March 2027, 14:03:09 (tm_mon 2, tm_year 127), which gives the stamp
        // "5.3.2027_14.3.9" in restore names.
        w->Now = [] {
            std::tm t{};
            // The comma operator chains the assignments into one statement.
            t.tm_mday = 5, t.tm_mon = 2, t.tm_year = 127, t.tm_hour = 14, t.tm_min = 3,
            t.tm_sec = 9;
            return t;
        };
        // Terminate only counts its calls, so a confirmed replacement does not end the test
        // process.
        w->Terminate = [this] { ++terminated; };
        return w;
    }

    // Makes a backup through the window; the protocol's lines.
    QStringList backupTo(const fs::path &file)
    {
        auto w = window(TfrRestoreDB::BackupMode);
        w->eRestoreFile->setText(QString::fromStdString(database().string()));
        w->eBackUp->setText(QString::fromStdString(file.string()));
        EXPECT_TRUE(w->actBackUpExecute());
        return w->mmrestore->toPlainText().split(QLatin1Char('\n'));
    }

    static inline lx::test::TempDir *made = nullptr;
    lx::test::TempDir folder;
    lx::RecordingMessages messages;
    int terminated = 0;
};

TEST_F(RestoreWindow, EachModeOffersOnlyItsAction)
{
    struct
    {
        TfrRestoreDB::Mode mode;
        const char *first, *second;
        bool restore, backup;
    } cases[] = {
        {TfrRestoreDB::RestoreMode, "", "", false, false},
        {TfrRestoreDB::RestoreMode, "/a/x.fbk", "", true, false},
        {TfrRestoreDB::RestoreMode, "/a/x.fbk", "/a/y.fbk", false, false},
        {TfrRestoreDB::BackupMode, "/a/x.fdb", "", false, false},
        {TfrRestoreDB::BackupMode, "", "/a/y.fbk", false, false},
        {TfrRestoreDB::BackupMode, "/a/x.fdb", "/a/y.fbk", false, true},
    };
    // Restore is offered only in restore mode, with a backup file given and the second field
    // empty. Backup is offered only in backup mode with both fields filled, and btnRun follows
    // whichever of the two is enabled.
    for (const auto &c : cases) {
        auto w = window(c.mode);
        w->eRestoreFile->setText(QString::fromUtf8(c.first));
        w->eBackUp->setText(QString::fromUtf8(c.second));
        EXPECT_EQ(w->actRestore->isEnabled(), c.restore) << c.mode << c.first << c.second;
        EXPECT_EQ(w->actBackUp->isEnabled(), c.backup) << c.mode << c.first << c.second;
        EXPECT_EQ(w->btnRun->isEnabled(), c.restore || c.backup);
    }
    // Each mode hides the other's field: backup has no replacement box, and restore has no target
    // field.
    auto backup = window(TfrRestoreDB::BackupMode);
    EXPECT_EQ(backup->windowTitle(), QStringLiteral("Резервное копирование базы данных"));
    EXPECT_EQ(backup->Label1->text(), QStringLiteral("Файл БД"));
    EXPECT_TRUE(backup->cbReplace->isHidden());
    EXPECT_FALSE(backup->eBackUp->isHidden());
    auto restore = window(TfrRestoreDB::RestoreMode);
    EXPECT_EQ(restore->windowTitle(), QStringLiteral("Восстановление базы данных"));
    EXPECT_EQ(restore->Label1->text(), QStringLiteral("Файл резервной копии БД"));
    EXPECT_FALSE(restore->cbReplace->isHidden());
    EXPECT_TRUE(restore->eBackUp->isHidden());
}

TEST_F(RestoreWindow, BackupCommandProposesTheDatedName)
{
    auto w = window(TfrRestoreDB::BackupMode);
    w->mmrestore->setPlainText(QStringLiteral("старый протокол"));
    // Prefilling sets the database file and proposes QV plus yymmdd .FBK beside it. For 2027-03-05
    // that is QV270305.FBK, and the old protocol is cleared.
    w->PrefillBackup("/App/DataBase/BDLPU.FDB", 2027, 3, 5);
    EXPECT_EQ(w->eRestoreFile->text(), QStringLiteral("/App/DataBase/BDLPU.FDB"));
    EXPECT_EQ(w->eBackUp->text(), QStringLiteral("/App/DataBase/QV270305.FBK"));
    EXPECT_TRUE(w->mmrestore->toPlainText().isEmpty());
}

// A server's database: the window proposes a file on that server, and the
// backup it starts with that proposal is written there.
TEST_F(RestoreWindow, BackupOfAServersDatabaseIsWrittenOnTheServer)
{
    if (lx::test::testServer().empty())
        GTEST_SKIP() << "LANERIX_TEST_SERVER is not set";
    const std::string onServer = lx::test::testServer() + ":" + database().string();
    auto w = window(TfrRestoreDB::BackupMode);
    w->PrefillBackup(onServer, 2027, 3, 5);
    // The proposal drops the server prefix and keeps the path on that server, which here is the
    // test's own folder.
    const fs::path proposed = folder / "DataBase" / "QV270305.FBK";
    EXPECT_EQ(w->eBackUp->text().toStdString(), proposed.string());
    EXPECT_TRUE(w->actBackUpExecute());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(fs::is_regular_file(proposed));
    EXPECT_TRUE(w->mmrestore->toPlainText().contains(QStringLiteral("закончено")));
}

TEST_F(RestoreWindow, ProtocolArrivesWhileTheWindowServesEvents)
{
    auto w = window(TfrRestoreDB::BackupMode);
    w->show();
    w->eRestoreFile->setText(QString::fromStdString(database().string()));
    w->eBackUp->setText(QString::fromStdString((folder / "copy.fbk").string()));
    // Events served while the service runs: a timer keeps firing and the
    // lines reach the protocol before the run ends.
    int ticksWhileBusy = 0, linesWhileBusy = 0;
    QTimer timer;
    // A zero-interval timer fires whenever the loop is idle. Adding Busy() as 0 or 1 counts only
    // ticks during the run, which proves events were served.
    QObject::connect(&timer, &QTimer::timeout, [&] { ticksWhileBusy += w->Busy(); });
    QObject::connect(w.get(), &TfrRestoreDB::LineAdded, [&] { linesWhileBusy += w->Busy(); });
    timer.start(0);
    // click returns only after the run ends, so the protocol is complete when it is read.
    w->btnRun->click();
    timer.stop();
    EXPECT_GT(ticksWhileBusy, 0);
    EXPECT_GT(linesWhileBusy, 5);
    const QStringList lines = w->mmrestore->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 4);
    // The protocol opens with a header naming the database, then an empty line and gbak's output,
    // and closes with the finished line.
    EXPECT_EQ(lines.front(),
              QStringLiteral("**************** Начат процесс резервного копирования: ") +
                  QString::fromStdString(database().string()) + QStringLiteral("****************"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("gbak:"))) << lines[2].toStdString();
    EXPECT_EQ(lines.back(),
              QStringLiteral("**************** Резервное копирование закончено: ****************"));
    EXPECT_TRUE(fs::is_regular_file(folder / "copy.fbk"));
    EXPECT_FALSE(w->Busy());
}

TEST_F(RestoreWindow, RestoreWithoutReplacementGoesToTheStampedName)
{
    fs::create_directories(folder / "arch");
    backupTo(folder / "arch" / "copy1.fbk");
    // Checked but not confirmed, and not checked at all.
    for (bool checked : {true, false}) {
        auto w = window(TfrRestoreDB::RestoreMode);
        w->eRestoreFile->setText(QString::fromStdString((folder / "arch" / "copy1.fbk").string()));
        w->cbReplace->setChecked(checked);
        // The No answers the replacement question, so the checked case falls back to the stamped
        // name just like the unchecked one.
        if (checked)
            messages.answers = {lx::MsgResult::No};
        const fs::path target = folder / "BACKUP" / "copy1_BUP_5.3.2027_14.3.9.fdb";
        // Removed because the first iteration already wrote this name, and an existing target is
        // refused without replacement.
        fs::remove(target);
        EXPECT_TRUE(w->actRestoreExecute());
        EXPECT_TRUE(fs::is_regular_file(target));
        // The name keeps its letter case.
        EXPECT_EQ(w->eRestoreFile->text().toStdString(), (folder / "arch" / "copy1.fbk").string());
        EXPECT_TRUE(w->mmrestore->toPlainText().endsWith(
            QStringLiteral("**************** Восстановление закончено: ") +
            QString::fromStdString(target.string()) + QStringLiteral("****************")));
        EXPECT_EQ(lx::test::certificateRows(lx::test::dbParams({}, target)),
                  lx::test::certificateRows(lx::test::dbParams({}, database())));
    }
    // Neither run ended the program or prepared the pending file. The only message is the question
    // from the checked run, with a leading space in its caption.
    EXPECT_EQ(terminated, 0);
    EXPECT_FALSE(fs::exists(folder / "BACKUP" / "BDLPU.fdb"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, lx::ui::kReplaceQuestion);
    EXPECT_EQ(messages.shown[0].caption, " Внимание");
}

TEST_F(RestoreWindow, ConfirmedReplacementIsPreparedAndEndsTheProgram)
{
    backupTo(folder / "copy.fbk");
    auto w = window(TfrRestoreDB::RestoreMode);
    w->eRestoreFile->setText(QString::fromStdString((folder / "copy.fbk").string()));
    w->cbReplace->setChecked(true);
    messages.answers = {lx::MsgResult::Yes};
    // A Yes makes the restore go to BACKUP/BDLPU.fdb and calls Terminate once after success.
    EXPECT_TRUE(w->actRestoreExecute());
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(lx::test::certificateRows(lx::test::dbParams({}, folder / "BACKUP" / "BDLPU.fdb")),
              lx::test::certificateRows(lx::test::dbParams({}, database())));
}

TEST_F(RestoreWindow, FailedReplacementIsReportedAndPreparesNothing)
{
    backupTo(folder / "copy.fbk");
    lx::test::truncateToHalf(folder / "copy.fbk");
    auto w = window(TfrRestoreDB::RestoreMode);
    w->eRestoreFile->setText(QString::fromStdString((folder / "copy.fbk").string()));
    w->cbReplace->setChecked(true);
    messages.answers = {lx::MsgResult::Yes};
    EXPECT_FALSE(w->actRestoreExecute());
    EXPECT_EQ(terminated, 0);
    // The first message is the replacement question. The second begins with kRestoreErrorText and
    // carries more detail after it.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text.rfind(lx::ui::kRestoreErrorText, 0), 0u)
        << messages.shown[1].text;
    EXPECT_GT(messages.shown[1].text.size(), std::string(lx::ui::kRestoreErrorText).size());
    EXPECT_EQ(messages.shown[1].caption, " Внимание");
    // The failed restore leaves no pending file, so the next start offers nothing to replace.
    EXPECT_FALSE(fs::exists(folder / "BACKUP" / "BDLPU.fdb"));
    EXPECT_TRUE(!fs::exists(folder / "BACKUP") || fs::is_empty(folder / "BACKUP"));
    EXPECT_FALSE(w->Busy());
}

TEST_F(RestoreWindow, FailedBackupIsShownAndKeepsTheProtocol)
{
    auto w = window(TfrRestoreDB::BackupMode);
    w->eRestoreFile->setText(QString::fromStdString((folder / "missing.fdb").string()));
    w->eBackUp->setText(QString::fromStdString((folder / "m.fbk").string()));
    // The database file does not exist, so the backup fails with an error message. The header is
    // already in the protocol and stays, but the finished line never comes.
    EXPECT_FALSE(w->actBackUpExecute());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, lx::MsgIcon::Error);
    EXPECT_TRUE(w->mmrestore->toPlainText().startsWith(
        QStringLiteral("**************** Начат процесс резервного копирования: ")));
    EXPECT_FALSE(w->mmrestore->toPlainText().contains(QStringLiteral("закончено")));
}

} // namespace
