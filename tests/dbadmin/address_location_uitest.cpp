// The address database location chosen on a running shell, from the menu's
// "Путь к адресной базе" and from the alias editor's "БД адресов": after OK
// the program's address binding works on the chosen database at once, and a
// connection that failed before is tried again.
#include "address/qv_address.h"
#include "address/ui/address_commands.h"
#include "app/ini_values.h"
#include "app/session.h"
#include "dbadmin/database_create.h"
#include "dbadmin/ui/alias_editor.h"
#include "dbadmin/ui/db_path_dialog.h"
#include "dbadmin/ui/dbadmin_commands.h"
#include "tests/mainwin/shell_fixture.h"
#include "tests/support/modal_watchdog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace fs = std::filesystem;

namespace {

using lx::address::TQvAddress;
using lx::ui::TfrmDBPath;

enum class Entry { Menu, AliasEditor };

struct LocationCase
{
    const char *name;
    Entry entry;
    bool firstFailed; // the binding's first connection failed on the same location
};

class AddressLocation : public lx::test::ShellFixture,
                        public ::testing::WithParamInterface<LocationCase>
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(dm->Connected());
        // As the program binds them: the address commands first.
        lx::ui::BindAddressCommands(*dmm);
        lx::ui::BindDatabaseAdministration(*dmm);
    }

    void TearDown() override
    {
        TQvAddress::ReleaseInstance();
        ShellFixture::TearDown();
    }

    static void MakeAddressDb(const fs::path &file)
    {
        lx::dbadmin::createAddressDatabase(lx::test::dbParams({}, file, 1));
    }

    // Chooses the local file in the location dialog as soon as it is up and
    // presses "&Да".
    static void ChooseInTheDialog(const fs::path &file)
    {
        QTimer::singleShot(0, [file] {
            auto *dialog = qobject_cast<TfrmDBPath *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->rbLocal->click();
            dialog->edFileDB->setText(QString::fromStdString(file.string()));
            dialog->btOK->click();
        });
    }
};

TEST_P(AddressLocation, ChosenDatabaseIsUsedAtOnce)
{
    const fs::path before = folder.path() / "before.fdb";
    const fs::path chosen = folder.path() / "chosen.fdb";
    MakeAddressDb(GetParam().firstFailed ? chosen : before);
    dm->Settings().WriteString("DataAddr", (GetParam().firstFailed ? chosen : before).string());
    // The binding the commands were bound to, on the location stored now.
    TQvAddress &binding = TQvAddress::Instance(lx::kMainKey, dm->Messages());
    binding.LoadPath();
    if (GetParam().firstFailed) {
        // The location does not answer yet; it is mended before the dialog.
        fs::rename(chosen, folder.path() / "away.fdb");
        binding.SetConnected(true);
        ASSERT_FALSE(binding.IsConnected());
        ASSERT_EQ(messages.shown.size(), 1u);
        fs::rename(folder.path() / "away.fdb", chosen);
    } else {
        MakeAddressDb(chosen);
        binding.SetConnected(true);
        ASSERT_TRUE(binding.IsConnected());
    }
    messages.shown.clear();

    lx::test::ModalWatchdog watchdog;
    ChooseInTheDialog(chosen);
    if (GetParam().entry == Entry::Menu) {
        dmm->actPathAddrBase->trigger();
    } else {
        lx::ui::TfrmDBAlias editor(dm->Messages(), dm->Settings(), "Перечень", true,
                                   lx::AdminPassword(), folder.path());
        editor.actBdAddress->trigger();
    }
    EXPECT_TRUE(watchdog.closed().isEmpty());

    EXPECT_EQ(dm->Settings().ReadString("DataAddr", ""), chosen.string());
    EXPECT_EQ(binding.DatabaseName(), chosen.string());
    EXPECT_TRUE(binding.IsConnected());
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressLocation,
    ::testing::Values(LocationCase{"menuMoves", Entry::Menu, false},
                      LocationCase{"menuRetries", Entry::Menu, true},
                      LocationCase{"aliasEditorMoves", Entry::AliasEditor, false},
                      LocationCase{"aliasEditorRetries", Entry::AliasEditor, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
