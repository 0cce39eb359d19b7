// The alias editor offscreen: how entries are shown, every command, the
// connection test, and what reaches the settings and when.
#include "app/ini_values.h"
#include "dbadmin/alias_list.h"
#include "dbadmin/ui/alias_editor.h"
#include "tests/dbadmin/dbadmin_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using lx::ui::TfrmDBAlias;

namespace {

// Each test gets a private registry, its own temporary folder and recording messages. All tests
// share one certificate database made once for the suite.
class AliasEditor : public testing::Test
{
protected:
    // The database exists for the whole suite and gives every test a location whose connection
    // test succeeds.
    static void SetUpTestSuite()
    {
        made = new lx::test::TempDir;
        lx::test::makeCertificateDb({}, made->path() / "BDLPU.FDB");
    }
    static void TearDownTestSuite()
    {
        delete made;
        made = nullptr;
    }

    // This path is the location that exists, as opposed to the deliberately missing /nowhere and
    // /db paths.
    static std::string good() { return (made->path() / "BDLPU.FDB").string(); }

    // The alias list is written before the editor is constructed, because the editor shows
    // whatever list is stored when it opens. "Перечень" is the caption of the tree's root.
    std::unique_ptr<TfrmDBAlias> open(const std::vector<std::string> &list)
    {
        settings.WriteList(lx::dbadmin::kAliasListName, list);
        return std::make_unique<TfrmDBAlias>(messages, settings, "Перечень", true, "pondrelix",
                                             folder.path());
    }

    // This reads what has actually reached the settings, whereas List() is the editor's unsaved
    // in-memory list.
    std::vector<std::string> stored() const { return lx::dbadmin::ReadAliasList(settings); }
    // Captions of the root's direct children, in tree order.
    std::vector<std::string> captions(const TfrmDBAlias &w) const
    {
        std::vector<std::string> out;
        for (int k = 0; k < w.Root()->childCount(); ++k)
            out.push_back(w.Root()->child(k)->text(0).toStdString());
        return out;
    }

    // Members are built in declaration order, so the registry exists before settings is
    // constructed and outlives it.
    lx::test::PrivateRegistry registry;
    lx::test::TempDir folder;
    lx::TIniValues settings{lx::kMainKey};
    lx::RecordingMessages messages;
    static inline lx::test::TempDir *made = nullptr;
};

TEST_F(AliasEditor, EntriesAreShownAsTheirLocationSays)
{
    settings.WriteString("BDAlias", "Сеть");
    // An entry without square brackets still gets a tree item, with an empty caption. The text
    // after ';' in the server entry is not part of the path.
    auto w = open({"[Диск]=C:\\DB\\BDLPU.FDB", "[Сеть]=127.0.0.1:C:\\DB\\BDLPU.FDB;комментарий",
                   "без скобки=/db/a.fdb", "[Здесь]=/db/BDLPU.FDB"});
    EXPECT_EQ(w->Root()->text(0), QStringLiteral("Перечень"));
    EXPECT_EQ(captions(*w), (std::vector<std::string>{"Диск", "Сеть", "", "Здесь"}));
    // BDAlias is selected on opening.
    EXPECT_EQ(w->SelectedAlias(), 1);
    // Index 2, the entry without brackets, is left out of the field checks.
    struct
    {
        int k;
        bool server;
        const char *serverName, *path;
    } cases[] = {
        {0, false, "", "C:\\DB\\BDLPU.FDB"},
        {1, true, "127.0.0.1", "C:\\DB\\BDLPU.FDB"},
        {3, false, "", "/db/BDLPU.FDB"},
    };
    for (const auto &c : cases) {
        w->SelectAlias(c.k);
        messages.shown.clear(); // leaving an alias tests it: these do not exist
        EXPECT_FALSE(w->pnlAlias->isHidden());
        EXPECT_EQ(w->rbServer->isChecked(), c.server) << c.k;
        EXPECT_EQ(w->teServerName->isHidden(), !c.server) << c.k;
        EXPECT_EQ(w->teServerName->text().toStdString(), c.serverName);
        EXPECT_EQ(w->fe1->text().toStdString(), c.path);
        EXPECT_EQ(w->edAlias->text(), w->Root()->child(c.k)->text(0));
        // Save stays disabled until something is edited.
        EXPECT_FALSE(w->btnSave->isEnabled());
        EXPECT_TRUE(w->actCopyBD->isEnabled() && w->actDelAlias->isEnabled());
        EXPECT_FALSE(w->actAddAlias->isEnabled());
    }
    // Index -1 selects the root, which hides the alias panel and allows only adding.
    w->SelectAlias(-1);
    messages.shown.clear();
    EXPECT_TRUE(w->pnlAlias->isHidden());
    EXPECT_TRUE(w->actAddAlias->isEnabled());
    EXPECT_FALSE(w->actUseBD->isEnabled());
}

TEST_F(AliasEditor, CopyTwiceAndLeaveWithoutSaving)
{
    const std::vector<std::string> list = {"[A]=" + good()};
    auto w = open(list);
    w->SelectAlias(0);
    // Each copy appends " копия" and selects the new entry, so the second copy duplicates the
    // first copy: "A" becomes "A копия", then "A копия копия".
    w->actCopyBDExecute();
    w->actCopyBDExecute();
    EXPECT_EQ(captions(*w), (std::vector<std::string>{"A", "A копия", "A копия копия"}));
    EXPECT_EQ(w->List().back(), "[A копия копия]=" + good());
    EXPECT_EQ(w->SelectedAlias(), 2);
    EXPECT_EQ(w->fe1->text().toStdString(), good());
    // Rejecting the dialog leaves the stored list as it was. Copying a good location shows no
    // message.
    w->reject();
    EXPECT_EQ(stored(), list);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AliasEditor, AddedAliasLeftUnsavedNeverReachesTheSettings)
{
    const std::vector<std::string> list = {"[A]=" + good(), "[B]=" + good()};
    auto w = open(list);
    // The new, empty alias is appended at index 2 and is unsaved, so Save is enabled.
    w->actAddAliasExecute();
    EXPECT_EQ(w->SelectedAlias(), 2);
    EXPECT_TRUE(w->btnSave->isEnabled());
    // Saving another alias stores the list without the empty entry.
    w->SelectAlias(1);
    w->edAlias->setText(QStringLiteral("B2"));
    ASSERT_TRUE(w->btnSaveClick());
    EXPECT_EQ(stored(), (std::vector<std::string>{"[A]=" + good(), "[B2]=" + good()}));
    w->reject();
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(AliasEditor, BracketInANameCutsItWhenReadAgain)
{
    auto w = open({"[A]=" + good()});
    w->SelectAlias(0);
    w->edAlias->setText(QStringLiteral("Новая]база"));
    ASSERT_TRUE(w->btnSaveClick());
    // The name is stored verbatim. Reading it back ends the name at the first ']', so "Новая]база"
    // becomes "Новая".
    EXPECT_EQ(stored(), std::vector<std::string>{"[Новая]база]=" + good()});
    w->actRefreshExecute();
    EXPECT_EQ(captions(*w), std::vector<std::string>{"Новая"});
    EXPECT_EQ(w->SelectedAlias(), 0);
}

TEST_F(AliasEditor, MakeCurrentWritesTheTestedLocation)
{
    auto w = open({"[A]=" + good(), "[B]=/nowhere/B.FDB"});
    w->SelectAlias(0);
    // The one Yes answers the confirmation question. Declining it would leave the settings
    // untouched.
    messages.answers = {lx::MsgResult::Yes};
    QTest::keyClick(w->edAlias, Qt::Key_Return); // Enter anywhere makes it current
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(settings.ReadString("BDAlias", ""), "A");
    EXPECT_EQ(settings.ReadString("BDPath", ""), good());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, lx::ui::kAliasUseQuestion);
    EXPECT_EQ(messages.shown[0].caption, "Внимание");
}

TEST_F(AliasEditor, MakeCurrentOnTheServerWritesServerAndPath)
{
    // The test is skipped unless a server address is given in the environment. A server location
    // is written as server:path.
    if (lx::test::testServer().empty())
        GTEST_SKIP() << "LANERIX_TEST_SERVER is not set";
    auto w = open({"[Сервер]=" + lx::test::testServer() + ":" + good()});
    w->SelectAlias(0);
    EXPECT_TRUE(w->rbServer->isChecked());
    messages.answers = {lx::MsgResult::Yes};
    w->btnUseDefault->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(settings.ReadString("BDPath", ""), lx::test::testServer() + ":" + good());
}

TEST_F(AliasEditor, FailedTestsStoreNothing)
{
    const std::vector<std::string> list = {"[B]=/nowhere/B.FDB"};
    settings.WriteString("BDPath", "/kept.fdb");
    auto w = open(list);
    w->SelectAlias(0);
    // The server's own message, for a save, a copy and making it current.
    EXPECT_FALSE(w->btnSaveClick());
    w->actCopyBDExecute();
    w->actUseBDExecute();
    ASSERT_EQ(messages.shown.size(), 3u);
    for (const auto &m : messages.shown) {
        EXPECT_NE(m.text.find("/nowhere/B.FDB"), std::string::npos) << m.text;
        EXPECT_EQ(m.caption, "Внимание");
        EXPECT_EQ(m.icon, lx::MsgIcon::Information);
    }
    // An alias without a name or a file.
    messages.shown.clear();
    w->edAlias->clear();
    // A name cleared to empty fails before any connection is tried, with its own message.
    EXPECT_FALSE(w->TestAlias());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, lx::ui::kAliasIncompleteText);
    EXPECT_EQ(stored(), list);
    EXPECT_EQ(w->List().size(), 1u);
    EXPECT_EQ(settings.ReadString("BDPath", ""), "/kept.fdb");
}

TEST_F(AliasEditor, PathFieldRefusesDelimitersAndOtherFiles)
{
    auto w = open({"[A]=" + good()});
    w->SelectAlias(0);
    // '=' separates name and path in a stored entry, so it is refused in the path field and both
    // buttons are disabled.
    w->fe1->setText(QStringLiteral("/db/a=b.fdb"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, lx::dbadmin::kForbiddenAliasCharactersText);
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_FALSE(w->btnUseDefault->isEnabled());
    w->fe1->setText(QString::fromStdString(good()));
    EXPECT_TRUE(w->btnSave->isEnabled());
    // A file without a database extension is refused, and the field keeps its previous path. The
    // .fdb file chosen next is accepted without checking that it exists.
    w->ChooseFile(QStringLiteral("/db/copy.fbk"));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, lx::dbadmin::kNoDatabaseExtensionText);
    EXPECT_EQ(w->fe1->text().toStdString(), good());
    w->ChooseFile(QStringLiteral("/db/other.fdb"));
    EXPECT_EQ(w->fe1->text(), QStringLiteral("/db/other.fdb"));
    EXPECT_EQ(stored(), std::vector<std::string>{"[A]=" + good()});
}

TEST_F(AliasEditor, RefreshOnTheRootDoesNothing)
{
    auto w = open({"[A]=" + good()});
    w->actAddAliasExecute();
    w->SelectAlias(-1);
    messages.shown.clear(); // leaving the empty alias tested it
    // Refresh on the root reloads nothing: the unsaved added alias stays in the editor's list and
    // the settings keep one entry.
    w->actRefreshExecute();
    EXPECT_EQ(w->List().size(), 2u);
    EXPECT_EQ(stored(), std::vector<std::string>{"[A]=" + good()});
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AliasEditor, DeleteAsksFirst)
{
    auto w = open({"[A]=/a.fdb", "[B]=/b.fdb"});
    w->SelectAlias(0);
    // Answers are used in order: the first delete is declined and changes nothing, and the second
    // removes "A" from both the settings and the tree.
    messages.answers = {lx::MsgResult::No, lx::MsgResult::Yes};
    w->actDelAliasExecute();
    EXPECT_EQ(stored().size(), 2u);
    w->actDelAliasExecute();
    EXPECT_EQ(stored(), std::vector<std::string>{"[B]=/b.fdb"});
    EXPECT_EQ(captions(*w), std::vector<std::string>{"B"});
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "Удалить данные БД: A");
}

TEST_F(AliasEditor, SortIgnoresLetterCaseAndKeepsTreeAndListTogether)
{
    settings.WriteString("BDAlias", "бета");
    auto w = open({"[бета]=/b.fdb", "[Альфа]=/a.fdb", "[alpha]=/x.fdb"});
    // Declining the sort question leaves the stored order as it was.
    messages.answers = {lx::MsgResult::No};
    w->SortAliases();
    EXPECT_EQ(stored().front(), "[бета]=/b.fdb");
    w->SelectAlias(-1); // leaving "бета" tests it: the file does not exist
    messages.answers = {lx::MsgResult::Yes};
    // After Yes, the list is sorted ignoring case, with Latin names ahead of Cyrillic ones. The
    // tree and the stored list follow the same order, and the selection follows "бета" to index 2.
    w->SortAliases();
    const std::vector<std::string> sorted = {"[alpha]=/x.fdb", "[Альфа]=/a.fdb", "[бета]=/b.fdb"};
    EXPECT_EQ(stored(), sorted);
    EXPECT_EQ(w->List(), sorted);
    EXPECT_EQ(captions(*w), (std::vector<std::string>{"alpha", "Альфа", "бета"}));
    EXPECT_EQ(w->SelectedAlias(), 2);
    EXPECT_EQ(messages.shown[0].text, lx::ui::kAliasSortQuestion);
}

} // namespace
