// The updater library driven from outside, through its exports only, in the
// calling order a host follows.

#include "encoding/encoding.h"
#include "fbdb/fbdb.h"
#include "offscreen_app.h"
#include "platform/platform.h"
#include "registry/registry.h"
#include "temp_folder.h"
#include "tests/support/test_support.h"
#include "updater/qvupdate_api.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {

// Converts a CP1251 string from the library to UTF-8 so it can be compared with the tests' UTF-8
// literals. A null pointer becomes "<null>", so a missing string still shows up in a failure
// message.
std::string U(const char *cp1251)
{
    return cp1251 ? lx::enc::cp1251ToUtf8(cp1251) : "<null>";
}
// The reverse direction: UTF-8 literals become CP1251 before they cross into the library.
std::string W(const std::string &utf8)
{
    return lx::enc::utf8ToCp1251(utf8);
}

// The real library, loaded by file name and unloaded at the end.
struct Library
{
    // Loads the library file named by the build and throws with the loader's message if loading
    // fails. The three exports are looked up by name and cast to their function types.
    Library()
    {
        std::string error;
        handle = lx::platform::loadLibrary(QVUPDATE_LIBRARY_FILE, &error);
        if (!handle)
            throw std::runtime_error(error);
        getInterface = reinterpret_cast<qv::TQVUpdate_GetInterface>(
            lx::platform::librarySymbol(handle, qv::kExportGetInterface));
        getVersion = reinterpret_cast<qv::TQVUpdate_GetVersion>(
            lx::platform::librarySymbol(handle, qv::kExportGetVersion));
        runStandalone = reinterpret_cast<qv::TQVUpdate_RunStandalone>(
            lx::platform::librarySymbol(handle, qv::kExportRunStandalone));
    }
    // Each test declares the Library before it gets its interface, so every interface is released
    // while the library is still loaded.
    ~Library() { lx::platform::unloadLibrary(handle); }
    void *handle = nullptr;
    qv::TQVUpdate_GetInterface getInterface = nullptr;
    qv::TQVUpdate_GetVersion getVersion = nullptr;
    qv::TQVUpdate_RunStandalone runStandalone = nullptr;
};

// Every handler call, as text.
struct Calls
{
    // Handler calls in arrival order, one line each, for example "before 10 11 go".
    std::vector<std::string> list;
    // Texts of the message boxes the library asked the host to show, converted to UTF-8.
    std::vector<std::string> messages;
    // Each handler gets this object back as the opaque context pointer it was registered with.
    static Calls &Of(void *c) { return *static_cast<Calls *>(c); }
};

void OnCheckMessage(void *c, void *, const char *text, std::int32_t code)
{
    Calls::Of(c).list.push_back("check " + U(text) + " " + std::to_string(code));
}
void OnFailure(void *c, void *, const char *text)
{
    Calls::Of(c).list.push_back("failure " + U(text));
}
void OnError(void *c, void *, const char *text)
{
    Calls::Of(c).list.push_back("error " + U(text));
}
void OnUpdateDone(void *c, void *, std::int32_t b, std::int32_t e)
{
    Calls::Of(c).list.push_back("done " + std::to_string(b) + " " + std::to_string(e));
}
void OnAfterUpdate(void *c, void *, std::int32_t b, std::int32_t e)
{
    Calls::Of(c).list.push_back("after " + std::to_string(b) + " " + std::to_string(e));
}
void OnBeforeUpdate(void *c, void *, std::int32_t b, std::int32_t e, bool *cancel)
{
    // Records whether the library proposed to cancel. The handler leaves *cancel unchanged.
    Calls::Of(c).list.push_back("before " + std::to_string(b) + " " + std::to_string(e) + " " +
                                (*cancel ? "cancel" : "go"));
}
void OnBackupError(void *c, void *, bool copy)
{
    Calls::Of(c).list.push_back(std::string("backup-error ") + (copy ? "copy" : "backup"));
}
void OnExecuteError(void *c, void *, const char *, const char *sql, std::int32_t, bool *)
{
    Calls::Of(c).list.push_back("execute-error " + U(sql));
}
void OnParseError(void *c, void *, const char *, const char *sql, std::int32_t)
{
    Calls::Of(c).list.push_back("parse-error " + U(sql));
}
std::int32_t OnMessage(void *c, const char *text, const char *, std::int32_t, std::int32_t buttons)
{
    Calls::Of(c).messages.push_back(U(text));
    // Answers 1 when the buttons value is 1 and 0 for any other value.
    return buttons == 1 ? 1 : 0;
}

class HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Opened for writing in the file of the registry member, which is constructed before SetUp
        // runs, so the real registry is never touched.
        auto key = lx::reg::Key::open("Software\\QUORVANT\\QVUpdate", true);
        key->writeString("SmtpUrl", "smtp://127.0.0.1:1"); // the failure mail fails at once
        key->writeString("SupportMailbox", "support@localhost");
        oldFolder = fs::current_path();
        // The working folder becomes the temporary folder, so relative names such as "Update"
        // resolve inside it. TearDown restores the old folder before dir is removed.
        fs::current_path(dir.path());
        // Version 10 matches BEGINVERSION=10 of the step file written by the batch test.
        lx::test::makeCertificateDb({}, dir / "BDLPU.FDB", 10);
        fs::create_directories(dir / "Update");
    }
    void TearDown() override { fs::current_path(oldFolder); }

    // Reads the first column of the first row over a fresh embedded connection, or returns "<no
    // row>" when there is none. The batch test uses it only after the library has released the
    // database.
    std::string Scalar(const std::string &sql)
    {
        fb::Database d;
        d.attach(lx::test::dbParams({}, dir / "BDLPU.FDB"));
        fb::Transaction tr(d);
        fb::Statement st(tr, sql);
        st.execute();
        std::string v = st.fetch() ? st.text(0) : "<no row>";
        st.close();
        tr.commit();
        return v;
    }

    // Routes every event handler to the same Calls object. The message handler sits on a second
    // interface reached through QueryInterface, and that extra reference is released at once so
    // the reference counts checked in the tests stay exact.
    void InstallHandlers(qv::IqvUpdateDB *intf)
    {
        intf->SetOnBackupError(&OnBackupError, &calls);
        intf->SetOnCheckMessage(&OnCheckMessage, &calls);
        intf->SetOnUpdateDone(&OnUpdateDone, &calls);
        intf->SetOnBeforeUpdate(&OnBeforeUpdate, &calls);
        intf->SetOnError(&OnError, &calls);
        intf->SetOnFailure(&OnFailure, &calls);
        intf->SetOnExecuteError(&OnExecuteError, &calls);
        intf->SetOnParseError(&OnParseError, &calls);
        intf->SetOnAfterUpdate(&OnAfterUpdate, &calls);
        void *messages = nullptr;
        ASSERT_EQ(intf->QueryInterface(qv::IID_IqvHostMessages, &messages), qv::kOk);
        static_cast<qv::IqvHostMessages *>(messages)->SetOnMessage(&OnMessage, &calls);
        static_cast<qv::IqvHostMessages *>(messages)->Release();
    }

    lx::test::PrivateRegistry registry;
    lx::test::TempFolder dir;
    fs::path oldFolder;
    Calls calls;
};

TEST_F(HostTest, ExportsAndReferenceCounting)
{
    Library lib;
    ASSERT_TRUE(lib.getInterface && lib.getVersion && lib.runStandalone);
    EXPECT_EQ(lib.getVersion(), 10);

    qv::IqvUpdateDB *intf = nullptr;
    // getInterface hands out the interface that the test releases at the end.
    lib.getInterface(&intf);
    ASSERT_NE(intf, nullptr);
    void *same = nullptr;
    ASSERT_EQ(intf->QueryInterface(qv::IID_IqvUpdateDB, &same), qv::kOk);
    EXPECT_EQ(same, intf);
    // Preset to non-null, so the check below proves that a failed QueryInterface clears the out
    // pointer.
    void *none = reinterpret_cast<void *>(1);
    EXPECT_EQ(intf->QueryInterface(qv::Guid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, &none),
              qv::kNoInterface);
    EXPECT_EQ(none, nullptr);
    // The reference from getInterface remains, so the count drops from 2 to 1.
    EXPECT_EQ(intf->Release(), 1u); // the QueryInterface reference

    // Settings and lists through the boundary.
    EXPECT_EQ(intf->GetTaskCount(), 0); // not connected
    // An index outside 0 to count-1 gives null instead of a string, both below and at the count.
    EXPECT_EQ(intf->GetDatabaseName(-1), nullptr);
    EXPECT_EQ(intf->GetDatabaseName(intf->GetDatabaseCount()), nullptr);
    // A relative name resolves against the current folder set in SetUp.
    EXPECT_TRUE(intf->SetUpdateFolder("Update"));
    EXPECT_EQ(fs::path(intf->GetUpdateFolder()), dir / "Update");
    // A folder that does not exist is refused, and the previous setting is kept.
    EXPECT_FALSE(intf->SetUpdateFolder((dir / "absent").c_str()));
    EXPECT_EQ(fs::path(intf->GetUpdateFolder()), dir / "Update");
    intf->AddMacro("AAA", "5");
    EXPECT_EQ(intf->GetMacroCount(), 1);
    intf->AddUserLogin("BOB", "x");
    // A second login for the same name keeps the count at 1.
    intf->AddUserLogin("BOB", "y");
    EXPECT_EQ(intf->GetUserLoginCount(), 1);
    // An empty password removes the login, leaving none.
    intf->AddUserLogin("BOB", "");
    EXPECT_EQ(intf->GetUserLoginCount(), 0);
    // This is the last reference, so the object is destroyed here.
    EXPECT_EQ(intf->Release(), 0u);
}

TEST_F(HostTest, FailedBatchIsLoggedAndRestoredInTheHostsCallingOrder)
{
    // A single step from 10 to 11. Its first statement succeeds and its second names a missing
    // table, so the batch fails after a change that the restore has to undo.
    lx::test::WriteCp1251(dir / "Update/step_10_11.upd",
                          "[HEADER]\nTASK=1\nBEGINVERSION=10\nENDVERSION=11\n[OPERATION]\n"
                          "NAME=шаг\n[EXECUTE]\nCREATE TABLE T11 (A INTEGER);\n"
                          "INSERT INTO NO_SUCH_TABLE VALUES (1);\n");
    {
        Library lib;
        qv::IqvUpdateDB *intf = nullptr;
        lib.getInterface(&intf);
        ASSERT_NE(intf, nullptr);
        // The library takes CP1251 strings, so Cyrillic text passes through W.
        intf->SetApplicationName(W("Хост 1.0").c_str());
        intf->SetPassword("pondrelix");
        intf->SetCreateBackup(true);
        intf->SetBackupFolder((dir / "BACKUP").c_str());
        intf->SetAutoRestore(true);
        InstallHandlers(intf);
        ASSERT_TRUE(intf->Connect("", (dir / "BDLPU.FDB").c_str(), "SYSDBA", "ignored", false));
        EXPECT_TRUE(intf->HasSystemTables());
        intf->SetShowWindow(true);
        ASSERT_TRUE(intf->SetUpdateFolder((dir / "Update").c_str()));
        intf->SetLog(true, false, (dir / "host_log.txt").c_str());
        // Task 1 matches TASK=1 in the step file, and exactly one update is listed for it.
        ASSERT_EQ(intf->GetUpdateCount(1), 1);
        EXPECT_EQ(U(intf->GetUpdateName(1, 0)), "Обновление с версии 10 до 11");
        EXPECT_EQ(intf->GetUpdateName(1, 1), nullptr);
        intf->SetTask(1);
        intf->SetCloseConnection(true);
        // The test expects 1 from a batch whose step failed and whose database was restored.
        EXPECT_EQ(intf->RunBatch(), 1);
        EXPECT_FALSE(intf->GetUpdating());
        intf->Disconnect();

        // Releasing after Disconnect must trigger no further handler or message call, which is
        // checked by comparing the counts.
        const size_t beforeRelease = calls.list.size() + calls.messages.size();
        EXPECT_EQ(intf->Release(), 0u);
        EXPECT_EQ(calls.list.size() + calls.messages.size(), beforeRelease);
    }

    // The system-tables question is accepted through OnMessage. The unsent-mail notice follows
    // because SetUp points SMTP at port 1 on the local host.
    EXPECT_THAT(calls.messages,
                Contains(std::string("Создать необходимые таблицы для поддержки работы модуля?")));
    EXPECT_THAT(calls.messages, Contains(std::string("Письмо с описанием ошибки не отправлено")));
    EXPECT_THAT(calls.list, Contains(std::string("before 10 11 go")));
    EXPECT_THAT(calls.list,
                Contains(std::string("execute-error INSERT INTO NO_SUCH_TABLE VALUES (1)")));
    EXPECT_THAT(calls.list, Contains(std::string("failure Ошибка исполнения секции Execute.")));
    // The after handler runs for the failed step, while the done handler does not.
    EXPECT_THAT(calls.list, Contains(std::string("after 10 11")));
    EXPECT_THAT(calls.list, Not(Contains(std::string("done 10 11"))));

    const std::string log = lx::test::ReadFile(dir / "host_log.txt");
    EXPECT_THAT(log, HasSubstr("Хост 1.0"));
    EXPECT_THAT(log, HasSubstr("Ошибка в команде: INSERT INTO NO_SUCH_TABLE VALUES (1)"));
    EXPECT_THAT(log, HasSubstr("База данных из резервной копии восстановлена."));

    // Restored: version 10, no trace of the failed step, and the data readable.
    EXPECT_EQ(Scalar("SELECT VER FROM LANERIX_GET_VER"), "10");
    // RDB$RELATIONS lists the tables, so a count of 0 for T11 shows that the CREATE TABLE of the
    // failed step was undone.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T11'"), "0");
    // COUNT always yields a row when the query runs, so this checks that the table can be read in
    // the restored file.
    EXPECT_NE(Scalar("SELECT COUNT(*) FROM KL_LPU"), "<no row>");
}

TEST_F(HostTest, ReleasingWhileConnectedCallsNoHandler)
{
    Library lib;
    qv::IqvUpdateDB *intf = nullptr;
    lib.getInterface(&intf);
    ASSERT_NE(intf, nullptr);
    InstallHandlers(intf);
    ASSERT_TRUE(intf->Connect("", (dir / "BDLPU.FDB").c_str(), "SYSDBA", "", false));
    // Stands for a host holding a second reference, so the first Release must leave the object
    // alive.
    intf->AddRef();
    EXPECT_EQ(intf->Release(), 1u); // still alive: the host's own reference
    // Snapshots are taken after Connect, so anything Connect itself triggered is excluded from the
    // comparison.
    const auto seen = calls.list;
    const auto asked = calls.messages;
    EXPECT_EQ(intf->Release(), 0u); // destroys the context and closes its connection
    EXPECT_EQ(calls.list, seen);
    EXPECT_EQ(calls.messages, asked);
}

TEST_F(HostTest, StandaloneWizardOpensModally)
{
    lx::test::OffscreenApp();

    Library lib;
    QString title;
    QStringList labels, buttons;
    int tries = 0;
    // Closes the wizard once it is up (the library's own modal loop runs this).
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        ++tries;
        // Only visible labels and buttons count, so text from the wizard's hidden pages is left
        // out.
        if (QWidget *w = QApplication::activeModalWidget()) {
            title = w->windowTitle();
            // The wizard's start page with its buttons.
            for (QLabel *label : w->findChildren<QLabel *>())
                if (label->isVisible())
                    labels << label->text();
            for (QPushButton *button : w->findChildren<QPushButton *>())
                if (button->isVisible())
                    buttons << button->text();
            w->close();
        } else if (tries > 200) {
            for (QWidget *top : QApplication::topLevelWidgets())
                top->close();
        }
    });
    closer.start(20);
    // Blocks until the wizard closes, and the closer timer fires inside the wizard's loop
    // meanwhile.
    lib.runStandalone();
    closer.stop();
    EXPECT_EQ(title, QStringLiteral("Quorvant - Обновление"));
    EXPECT_TRUE(labels.contains(QStringLiteral("Добро пожаловать в программу обновления.")))
        << labels.join(QLatin1Char('|')).toStdString();
    // The exact list, in child order, identifies the start page by its back, next and close
    // buttons.
    EXPECT_EQ(buttons, QStringList({QStringLiteral("< Назад"), QStringLiteral("Далее >"),
                                    QStringLiteral("Закрыть")}));
}

} // namespace
