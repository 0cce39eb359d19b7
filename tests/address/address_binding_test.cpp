// The address database binding: the path setting and its default, connecting
// on demand with one attempt, the layout version check, the entry points.
#include "tests/address/address_fixture.h"

#include "app/ini_values.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace addrtest;
using lx::MsgIcon;
using lx::address::TQvAddress;

namespace {

using AddressBinding = AddressTest;

// A dialog that only counts its openings.
struct CountingDialog : lx::address::IAddressDialog
{
    // Keeps a reference to a counter owned by the test; Execute counts the call and reports
    // acceptance without touching the record.
    explicit CountingDialog(int &runs) : runs(runs) {}
    bool Execute(lx::address::IAddressRecord &, const std::string &, const std::string &) override
    {
        ++runs;
        return true;
    }
    int &runs;
};

TEST_F(AddressBinding, MissingPathSettingGetsTheProgramFolderDefault)
{
    lx::TIniValues settings(lx::kMainKey);
    settings.DeleteValue("DataAddr");
    // With the setting removed, creating the binding writes the default path back and uses it.
    TQvAddress &a = binding();
    const std::string expected = (dir / "DataBase" / "QVADDRESS" / "ADDRESS.FDB").string();
    EXPECT_EQ(settings.ReadString("DataAddr", ""), expected);
    EXPECT_EQ(a.DatabaseName(), expected);
}

TEST_F(AddressBinding, EmptyPathSettingGetsTheDefaultToo)
{
    // An empty setting counts as missing.
    lx::TIniValues(lx::kMainKey).WriteString("DataAddr", "");
    EXPECT_EQ(binding().DatabaseName(), (dir / "DataBase" / "QVADDRESS" / "ADDRESS.FDB").string());
}

TEST_F(AddressBinding, VersionTwoConnectsSilently)
{
    TQvAddress &a = binding();
    a.SetConnected(true);
    EXPECT_TRUE(a.IsConnected());
    // The fixture database as it stands reports layout version 2 and shows no message.
    EXPECT_EQ(a.AddressVersion(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

struct VersionCase
{
    const char *name;
    // SQL statements run on the fixture database before the binding connects.
    std::vector<std::string> change;
    std::string text;
    MsgIcon icon;
    // Whether the binding is still connected after its message.
    bool staysConnected;
};

class AddressVersions : public AddressTest, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(AddressVersions, ConnectReportsTheVersion)
{
    execOn(dbFile(), GetParam().change);
    TQvAddress &a = binding();
    a.SetConnected(true);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetParam().text);
    EXPECT_EQ(messages.shown[0].caption, "Внимание");
    EXPECT_EQ(messages.shown[0].icon, GetParam().icon);
    EXPECT_EQ(a.IsConnected(), GetParam().staysConnected);
    if (!GetParam().staysConnected) {
        // The disconnect starts over: the next use connects and warns again.
        EXPECT_EQ(a.Attempts(), 0);
        a.SetConnected(true);
        EXPECT_EQ(messages.shown.size(), 2u);
    }
}

// A missing version procedure and version 1 disconnect with an error; version 3 stays connected
// with only a warning.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AddressVersions,
    ::testing::Values(
        VersionCase{"NoVersionProcedure",
                    {"drop procedure GET_ADDRESS_VER"},
                    "Версия адресной БД устарела, рекомендуется установить БД ver.2.",
                    MsgIcon::Error,
                    false},
        VersionCase{"VersionOne",
                    {"alter procedure GET_ADDRESS_VER returns (VER integer) as begin VER = 1; end"},
                    "Версия адресной БД устарела, рекомендуется установить БД ver.2.",
                    MsgIcon::Error,
                    false},
        VersionCase{"VersionThree",
                    {"alter procedure GET_ADDRESS_VER returns (VER integer) as begin VER = 3; end"},
                    "Адресная БД имеет более новую версию 3. Требуется обновление ПО. Возможна "
                    "некорректная работа ПО.",
                    MsgIcon::Warning,
                    true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AddressBinding, FailedConnectionIsReportedOnceUntilThePathChanges)
{
    TQvAddress &a = binding();
    a.SetDatabaseName((dir / "missing.fdb").string());
    a.SetConnected(true);
    ASSERT_EQ(messages.texts(),
              std::vector<std::string>{
                  "Нет связи с адресной базой! Проверьте настройки пути к базе данных."});
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE(a.IsConnected());

    // The address dialog asks for the connection again: no second message.
    int runs = 0;
    a.DialogFactory = [&runs](TQvAddress &) { return std::make_unique<CountingDialog>(runs); };
    lx::address::TAddressFields record;
    // EditAddress still opens the dialog once after the failure, and neither it nor the next
    // SetConnected repeats the message.
    a.EditAddress(record, "LPU_ADDRESS", "LPU_ADDRESS_KLADR");
    a.SetConnected(true);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(runs, 1);

    // The same name again changes nothing; another name starts over.
    a.SetDatabaseName((dir / "missing.fdb").string());
    a.SetConnected(true);
    EXPECT_EQ(messages.shown.size(), 1u);
    a.SetDatabaseName(dbFile().string());
    a.SetConnected(true);
    EXPECT_TRUE(a.IsConnected());
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(AddressBinding, NameChangeAndPasswordChangeDisconnect)
{
    TQvAddress &a = binding();
    a.SetConnected(true);
    ASSERT_TRUE(a.IsConnected());
    // Setting the password already in use keeps the connection; a different one disconnects and is
    // stored in the data module's parameters.
    a.SetDbPassword(a.DataModule().Params.password);
    EXPECT_TRUE(a.IsConnected());
    a.SetDbPassword("another");
    EXPECT_FALSE(a.IsConnected());
    EXPECT_EQ(a.DataModule().Params.password, "another");

    a.SetDbPassword("pondrelix");
    a.SetConnected(true);
    ASSERT_TRUE(a.IsConnected());
    // A new database name also disconnects and resets the attempt count.
    a.SetDatabaseName((dir / "other.fdb").string());
    EXPECT_FALSE(a.IsConnected());
    EXPECT_EQ(a.Attempts(), 0);
}

TEST_F(AddressBinding, PasswordComesFromTheSessionSetting)
{
    // The password is read from DBAdminPassword under the main key when the binding is created.
    lx::TIniValues(lx::kMainKey).WriteString("DBAdminPassword", "другой");
    EXPECT_EQ(binding().DataModule().Params.password, "другой");
}

TEST_F(AddressBinding, VersionNeedsAConnection)
{
    TQvAddress &a = binding();
    try {
        // Without a connection AddressVersion throws, with kNoConnectionText as its message.
        a.AddressVersion();
        FAIL() << "no error without a connection";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), lx::address::kNoConnectionText);
    }
}

TEST_F(AddressBinding, SavePathWritesTheCurrentNameAndLoadPathReadsIt)
{
    TQvAddress &a = binding();
    a.SetDatabaseName("127.0.0.1:/srv/ADDRESS.FDB");
    // SavePath stores the name verbatim, and LoadPath replaces the current name with the stored
    // one.
    a.SavePath();
    lx::TIniValues settings(lx::kMainKey);
    EXPECT_EQ(settings.ReadString("DataAddr", ""), "127.0.0.1:/srv/ADDRESS.FDB");
    settings.WriteString("DataAddr", dbFile().string());
    a.LoadPath();
    EXPECT_EQ(a.DatabaseName(), dbFile().string());
}

TEST_F(AddressBinding, ImportAndLocationSayTheyAreNotAvailableYet)
{
    TQvAddress &a = binding();
    // Neither hook is set here; both commands show a not-available message, and EditLocation
    // returns false.
    a.LoadClassifier();
    EXPECT_FALSE(a.EditLocation());
    EXPECT_EQ(
        messages.texts(),
        (std::vector<std::string>{
            "Команда \"Загрузка данных адресной БД\" пока недоступна в этой версии программы.",
            "Команда \"Путь к адресной базе\" пока недоступна в этой версии программы."}));
    EXPECT_TRUE(a.IsConnected());
}

// After the location dialog's OK the binding works on the stored location
// at once, and tries a location again whose first connection failed.
TEST_F(AddressBinding, ChangedLocationIsConnectedAtOnce)
{
    struct
    {
        // accepted is the location hook's answer, firstFailed starts from a missing file, and
        // connectedAfter is the expected state after ChangeLocation.
        const char *name;
        bool accepted;
        bool firstFailed;
        bool connectedAfter;
    } cases[] = {
        {"moved", true, false, true},
        {"retried", true, true, true},
        {"cancelled", false, false, true},
        {"cancelledAfterAFailure", false, true, false},
    };
    const fs::path chosen = dir / "chosen.fdb";
    fs::copy_file(dbFile(), chosen);
    // In retried, accepting the same, now mended location connects though the name is unchanged;
    // in cancelledAfterAFailure, the failed location is not tried again and stays disconnected.
    for (const auto &c : cases) {
        lx::TIniValues settings(lx::kMainKey);
        const fs::path start = c.firstFailed ? dir / "late.fdb" : dbFile();
        settings.WriteString("DataAddr", start.string());
        TQvAddress &a = binding();
        a.SetConnected(true);
        ASSERT_EQ(a.IsConnected(), !c.firstFailed) << c.name;
        if (c.firstFailed)
            fs::copy_file(chosen, start); // mended before the dialog
        const fs::path target = c.firstFailed ? start : chosen;
        // The hook writes the setting only when accepted; the binding then takes the stored
        // location as its name.
        a.LocationDialog = [&](TQvAddress &) {
            if (c.accepted)
                settings.WriteString("DataAddr", target.string());
            return c.accepted;
        };
        // Cleared so the first failure's message is not counted; ChangeLocation itself must show
        // none.
        messages.shown.clear();
        EXPECT_EQ(a.ChangeLocation("pondrelix"), c.accepted) << c.name;
        EXPECT_EQ(a.IsConnected(), c.connectedAfter) << c.name;
        EXPECT_EQ(a.DatabaseName(), (c.accepted ? target : start).string()) << c.name;
        EXPECT_TRUE(messages.shown.empty()) << c.name;
        // Disconnected, and the mended file removed, so the next case starts from its own setting.
        a.SetConnected(false);
        if (c.firstFailed)
            fs::remove(start);
    }
}

TEST_F(AddressBinding, ImportRunsOnTheChosenFileOnlyWhenConnected)
{
    TQvAddress &a = binding();
    std::vector<std::string> imported;
    // The hooks replace the file choice and the import, recording the file passed on.
    a.ChooseClassifierFile = [](TQvAddress &) { return std::string("/tmp/KLADR.DBF"); };
    a.ImportClassifier = [&](TQvAddress &, const std::string &f) { imported.push_back(f); };
    a.SetDatabaseName((dir / "missing.fdb").string());
    // With the missing file the connection fails, and nothing is imported.
    a.LoadClassifier();
    EXPECT_TRUE(imported.empty());
    a.SetDatabaseName(dbFile().string());
    a.LoadClassifier();
    EXPECT_EQ(imported, std::vector<std::string>{"/tmp/KLADR.DBF"});
    EXPECT_EQ(messages.shown.size(), 1u); // the missing file's connection message
}

TEST_F(AddressBinding, CloseAllDisconnectsAndFreesTheDialog)
{
    TQvAddress &a = binding();
    int runs = 0, made = 0;
    // The factory counts how many dialogs it builds.
    a.DialogFactory = [&](TQvAddress &) {
        ++made;
        return std::make_unique<CountingDialog>(runs);
    };
    lx::address::TAddressFields record;
    a.EditAddress(record, "", "");
    a.EditAddress(record, "", "");
    // The second EditAddress reuses the dialog built by the first.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(runs, 2);
    a.CloseAll();
    EXPECT_FALSE(a.IsConnected());
    a.EditAddress(record, "", "");
    // CloseAll freed the dialog, so the next EditAddress builds a new one.
    EXPECT_EQ(made, 2);
}

TEST_F(AddressBinding, InstanceIsCreatedOnceWithTheFirstKey)
{
    TQvAddress &first = TQvAddress::Instance(lx::kMainKey, messages);
    // Only the first call's key is used; later calls with other keys return the same instance.
    TQvAddress &second = TQvAddress::Instance("Software\\Other", messages);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.Settings().KeyPath(), TQvAddress::Instance("", messages).Settings().KeyPath());
    // The instance is released so later tests do not share it.
    TQvAddress::ReleaseInstance();
}

} // namespace
