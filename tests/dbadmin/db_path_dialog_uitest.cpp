// The address database location dialog offscreen: opening on a stored
// string, the connection test and its messages, OK and Cancel, and the
// server search over the names of the setting.
#include "app/ini_values.h"
#include "dbadmin/server_search.h"
#include "dbadmin/ui/db_path_dialog.h"
#include "tests/dbadmin/dbadmin_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <mutex>
#include <set>

using lx::ui::TfrmDBPath;

namespace {

// One address database is made for the whole suite, and good() names the file that really exists.
class DbPathDialog : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        made = new lx::test::TempDir;
        lx::test::makeCertificateDb({}, made->path() / "ADDRESS.FDB");
    }
    static void TearDownTestSuite()
    {
        delete made;
        made = nullptr;
    }
    static std::string good() { return (made->path() / "ADDRESS.FDB").string(); }

    // AnnouncedSource returns no servers, so a search can find only names stored in the setting.
    std::unique_ptr<TfrmDBPath> open(const std::string &connection)
    {
        fb::ConnectParams p;
        p.password = "pondrelix";
        auto w = std::make_unique<TfrmDBPath>(messages, settings, connection, p);
        w->AnnouncedSource = [] { return std::vector<lx::dbadmin::ServerCandidate>(); };
        return w;
    }

    // Declared before settings, so it is constructed before settings and destroyed after it.
    lx::test::PrivateRegistry registry;
    lx::TIniValues settings{lx::kMainKey};
    lx::RecordingMessages messages;
    static inline lx::test::TempDir *made = nullptr;
};

TEST_F(DbPathDialog, OpensInTheModeOfTheStoredString)
{
    struct
    {
        const char *stored;
        bool local;
        const char *server, *path;
    } cases[] = {
        {"C:\\KLADR\\ADDRESS.FDB", true, "", "C:\\KLADR\\ADDRESS.FDB"},
        {"/srv/kladr/ADDRESS.FDB", true, "", "/srv/kladr/ADDRESS.FDB"},
        {"kladr1:/srv/ADDRESS.FDB", false, "kladr1", "/srv/ADDRESS.FDB"},
        {"kladr1:", true, "", "kladr1:"},
    };
    // A server prefix opens the dialog in server mode with the combo and search enabled. "kladr1:"
    // alone opens in local mode with the whole text as the path, and in every case
    // ConnectionString gives back the stored text unchanged.
    for (const auto &c : cases) {
        auto w = open(c.stored);
        EXPECT_EQ(w->rbLocal->isChecked(), c.local) << c.stored;
        EXPECT_EQ(w->cmbServer->isEnabled(), !c.local) << c.stored;
        EXPECT_EQ(w->btnSearch->isEnabled(), !c.local) << c.stored;
        EXPECT_EQ(w->cmbServer->currentText().toStdString(), c.server);
        EXPECT_EQ(w->edFileDB->text().toStdString(), c.path);
        EXPECT_EQ(w->ConnectionString(), c.stored);
    }
    auto w = open("kladr1:/srv/ADDRESS.FDB");
    // Switching to local clears the server and disables search, so the connection string becomes
    // the bare path.
    w->rbLocal->click();
    EXPECT_TRUE(w->cmbServer->currentText().isEmpty());
    EXPECT_FALSE(w->btnSearch->isEnabled());
    EXPECT_EQ(w->ConnectionString(), "/srv/ADDRESS.FDB");
}

// In order: a blank server name and a blank path are errors, a missing file is information, and
// the real file is information with the OK text. Each click shows exactly one message.
TEST_F(DbPathDialog, TestConnectionMessages)
{
    struct
    {
        bool server;
        std::string serverName, path, text;
        lx::MsgIcon icon;
    } cases[] = {
        {true, "  ", good(), lx::ui::kNoServerNameText, lx::MsgIcon::Error},
        {false, "", " ", lx::ui::kNoPathText, lx::MsgIcon::Error},
        {false, "", good() + ".missing", lx::ui::kNoAddressDbText, lx::MsgIcon::Information},
        {false, "", good(), lx::ui::kAddressDbOkText, lx::MsgIcon::Information},
    };
    for (const auto &c : cases) {
        auto w = open("");
        if (c.server)
            w->rbServer->click();
        w->cmbServer->setEditText(QString::fromStdString(c.serverName));
        w->edFileDB->setText(QString::fromStdString(c.path));
        // Cleared before each click, so only that click's message is counted.
        messages.shown.clear();
        w->btTest->click();
        ASSERT_EQ(messages.shown.size(), 1u) << c.text;
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[0].caption, "Внимание");
        EXPECT_EQ(messages.shown[0].icon, c.icon);
    }
}

TEST_F(DbPathDialog, TestConnectionOnTheServer)
{
    if (lx::test::testServer().empty())
        GTEST_SKIP() << "LANERIX_TEST_SERVER is not set";
    auto w = open(lx::test::testServer() + ":" + good());
    EXPECT_TRUE(w->rbServer->isChecked());
    // With false, a successful test shows nothing, while the failed one below still shows its
    // message, so one message in total.
    EXPECT_TRUE(w->TestConnection(false));
    w->edFileDB->setText(QString::fromStdString(good() + ".missing"));
    EXPECT_FALSE(w->TestConnection(false));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, lx::ui::kNoAddressDbText);
}

TEST_F(DbPathDialog, OkStoresTheLocationCancelKeepsTheOldOne)
{
    settings.WriteString("DataAddr", "/old/ADDRESS.FDB");
    {
        // Cancel after a successful test.
        auto w = open("/old/ADDRESS.FDB");
        w->edFileDB->setText(QString::fromStdString(good()));
        w->btTest->click();
        w->btCancel->click();
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_EQ(settings.ReadString("DataAddr", ""), "/old/ADDRESS.FDB");
    }
    {
        // OK on a location that does not answer stays open.
        auto w = open("/old/ADDRESS.FDB");
        // OK first tests the stored location. /old does not exist, so the dialog reports it and
        // stays open without storing anything.
        w->btOK->click();
        EXPECT_NE(w->result(), QDialog::Accepted);
        EXPECT_EQ(settings.ReadString("DataAddr", ""), "/old/ADDRESS.FDB");
    }
    auto w = open("/old/ADDRESS.FDB");
    w->edFileDB->setText(QString::fromStdString(good()));
    w->btOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(settings.ReadString("DataAddr", ""), good());
    // Only the Cancel block's test and the failed OK showed messages. The successful OK stored the
    // path silently.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, lx::ui::kAddressDbOkText);
    EXPECT_EQ(messages.shown[1].text, lx::ui::kNoAddressDbText);
}

TEST_F(DbPathDialog, SearchWithNothingToAskEndsWithAnEmptyList)
{
    // The stored server "old" must not carry over into the list when the search finds nothing.
    auto w = open("old:/db/ADDRESS.FDB");
    QSignalSpy finished(w.get(), &TfrmDBPath::SearchFinished);
    w->btnSearch->click();
    EXPECT_FALSE(w->btnSearch->isEnabled());
    EXPECT_EQ(w->lbSrc->text(), QStringLiteral("Поиск..."));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(w->cmbServer->count(), 0);
    EXPECT_EQ(w->lbSrc->text(), QStringLiteral("Имя сервера"));
    EXPECT_TRUE(w->btnSearch->isEnabled());
}

TEST_F(DbPathDialog, SearchFindsOnlyTheNameAServerAnswersOn)
{
    if (lx::test::testServer().empty())
        GTEST_SKIP() << "LANERIX_TEST_SERVER is not set";
    settings.WriteList(lx::dbadmin::kServerNamesSetting, {"127.0.0.1", "127.0.0.2"});
    auto w = open("stale:/db/ADDRESS.FDB");
    // OnProbe may be called from other threads, so the recorded names are guarded by the mutex.
    std::mutex m;
    std::multiset<std::string> attempts;
    w->OnProbe = [&](const std::string &a) {
        std::lock_guard lock(m);
        attempts.insert(a);
    };
    QSignalSpy finished(w.get(), &TfrmDBPath::SearchFinished);
    w->btnSearch->click();
    // One search at a time.
    w->StartSearch();
    // One SignalSpy count and one probe per name show that the second StartSearch did not start
    // another search.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.count(), 1);
    ASSERT_EQ(w->cmbServer->count(), 1);
    // Both names were probed, but only the first answered, so only it is listed.
    EXPECT_EQ(w->cmbServer->itemText(0), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(attempts, (std::multiset<std::string>{"127.0.0.1", "127.0.0.2"}));
    EXPECT_TRUE(w->btnSearch->isEnabled());
}

} // namespace
