// The session's upgrade of an older certificate database through the updater
// library: one batch of all available updates of task 1.

#include "dbadmin/update_binding.h"

#include "app/session.h"
#include "encoding/encoding.h"
#include "platform/platform.h"
#include "platform/shipped_folder.h"

#include <cctype>
#include <exception>
#include <memory>

namespace fs = std::filesystem;

namespace lx {

namespace {

// kWarning captions the connection checks and the refusal in UpdateDatabase; kNotice captions the
// messages shown while RunDatabaseUpdate connects and runs the batch.
const char *const kWarning = "Внимание";
const char *const kNotice = " Внимание";

// Every text handed to the updater library passes through here; characters missing from
// Windows-1251 come out as '?'.
std::string Out(const std::string &utf8)
{
    return enc::utf8ToCp1251(utf8);
}

// The name the session's connection was opened with.
std::string SessionDatabaseName(TDM &dm)
{
    return dm.BASE().params().database;
}

// A folder counts only if it directly holds a regular file with the extension .upd in any letter
// case, so "A.UPD" counts. A missing folder, or an error during the listing, gives false.
bool HoldsUpdatePackages(const fs::path &folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        for (char &c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".upd" && it->is_regular_file(ec))
            return true;
    }
    return false;
}

// The program folder's "Update"; when it holds no package (a program folder
// named by --home or LANERIX_HOME), the packages the program ships.
fs::path UpdateFolderOf(const fs::path &program)
{
    const fs::path own = platform::findCaseInsensitive(program, "Update");
    if (HoldsUpdatePackages(own))
        return own;
    const fs::path shipped = platform::findCaseInsensitive(platform::shippedFolder(), "Update");
    // When neither folder holds a package, the program's own folder is returned, so the
    // is_directory check in RunDatabaseUpdate names that path.
    return HoldsUpdatePackages(shipped) ? shipped : own;
}

// The session reopens on the name saved before disconnecting, and a transaction is started when
// the connect left none active.
void Reconnect(TDM &dm, const std::string &database)
{
    dm.Connect(database);
    if (!dm.Transact().isActive())
        dm.Transact().start();
}

} // namespace

std::string UpdateRestoredText(const std::filesystem::path &logFile)
{
    return "Обновление базы данных завершилось ошибкой. База данных восстановлена из резервной "
           "копии, сделанной перед обновлением.\r\nПодробности в файле " +
           logFile.string();
}

ServerAndPath SplitDatabaseName(const std::string &name)
{
    // "C:\..." carries a drive letter, and Unix paths begin with "/" or ".":
    // neither has a server part.
    const size_t colon = name.find(':');
    // "srv:/data/base.fdb" splits into "srv" and "/data/base.fdb". "C:\base.fdb" (colon at 1) and
    // a name with no colon keep the whole name as the path with an empty server.
    if (colon == std::string::npos || colon <= 1 || name[0] == '/' || name[0] == '.')
        return {std::string(), name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

void DoBeforeUpdate(TDM &dm, int beginVersion, int, bool &cancel)
{
    // A step is cancelled when it begins below the version the session already has: with DbVersion
    // 12, a step from 10 is skipped and one from 12 runs.
    cancel = beginVersion < dm.DbVersion;
}

bool CheckActiveConnections(TDM &dm)
{
    std::int64_t count = 0;
    {
        // The count needs an active transaction, so one is started when the session has none.
        if (!dm.Transact().isActive())
            dm.Transact().start();
        // The engine lists its own helpers (cache writer, garbage collector)
        // as attachments too; only user connections count.
        fb::Statement q(dm.Transact(), "SELECT COUNT(MON$ATTACHMENT_ID) FROM MON$ATTACHMENTS "
                                       "WHERE MON$SYSTEM_FLAG = 0");
        try {
            q.execute();
            if (q.fetch())
                count = q.int64(0);
            q.close();
        } catch (...) {
            q.close();
            throw;
        }
    }
    // This connection counts too, so a count of 0 or 1 passes at once, while 2 or more asks the
    // user.
    bool result = count < 2;
    if (count > 1) {
        IMessages &m = dm.Messages();
        // Both questions must be answered Yes; declining either leaves result false, and
        // UpdateDatabase then refuses the update.
        if (m.show("Закрыть все прочие активные соединения?", kWarning, MsgIcon::Question,
                   MsgButtons::YesNo) == MsgResult::Yes &&
            m.show("Внимание, все несохраненные данные пользователей будут утеряны. Продолжать?",
                   kWarning, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes) {
            dm.Guard([&] {
                // Deleting the monitoring rows of every other attachment ends those connections;
                // commitRetaining keeps this transaction open.
                fb::executeImmediate(dm.Transact(),
                                     "DELETE FROM MON$ATTACHMENTS "
                                     "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
                dm.Transact().commitRetaining();
            });
            result = true;
        }
    }
    return result;
}

int UpdateDatabase(TDM &dm)
{
    // 2 stays whenever RunDatabaseUpdate returns false or is never reached; 1 is set only when it
    // returns true.
    int result = 2;
    // The name is read while still connected, because the reconnect below needs it after
    // Disconnect.
    const std::string database = SessionDatabaseName(dm);
    std::exception_ptr error;
    try {
        if (!CheckActiveConnections(dm)) {
            dm.Messages().show("Есть активные соединения с БД. Обновление невозможно", kWarning,
                               MsgIcon::Error);
        } else {
            // The library works on the database while the session is closed.
            dm.TryCommit(true);
            dm.Disconnect();
            if (RunDatabaseUpdate(dm))
                result = 1;
        }
    } catch (...) {
        // The exception is held rather than thrown so that the reconnect still runs; it is
        // rethrown once the session is open again.
        error = std::current_exception();
    }
    // Always: the session reconnects, so that it sees the new metadata.
    dm.TryCommit(true);
    dm.Disconnect();
    Reconnect(dm, database);
    if (error)
        std::rethrow_exception(error);
    return result;
}

bool RunDatabaseUpdate(TDM &dm)
{
    bool batchError = false;
    bool nothingToDo = false;
    const fs::path program = dm.ProgramFolder;
    const fs::path updateFolder = UpdateFolderOf(program);
    // Backups go to the program folder's BACKUP folder, found in any letter case. The log path is
    // also quoted in the restored-from-backup message.
    const fs::path backupFolder = platform::findCaseInsensitive(program, "BACKUP");
    const fs::path logFile = program / "lanerix_log.txt";
    std::error_code ec;
    if (!fs::is_directory(updateFolder, ec))
        throw lx::Error("Не определен путь к папке обновления " + updateFolder.string());

    // If the library cannot be activated or named, its own message is shown and false is returned
    // before any connection is tried.
    auto module = std::make_unique<TqvUpdateDatabase>(dm.Messages(), program);
    try {
        module->SetActive(true);
        const fs::path exe = fs::canonical("/proc/self/exe", ec);
        module->Intf->SetApplicationName(
            Out("Lanerix локальная версия " + TDM::FileVersionOf(exe)).c_str());
    } catch (const std::exception &) {
        module->ShowMessageText();
        return false;
    }
    qv::IqvUpdateDB &intf = *module->Intf;

    bool result = false;
    std::string failure;
    // What the batch went through, to tell the user what became of the database.
    bool backupFailed = false;
    bool stepStarted = false;
    try {
        const std::string password = AdminPassword();
        intf.SetPassword(Out(password).c_str());
        // stepStarted records that OnBeforeUpdate was called at least once, whether or not that
        // step was then cancelled.
        module->OnBeforeUpdate = [&dm, &stepStarted](TqvUpdateDatabase &, int b, int e,
                                                     bool &cancel) {
            stepStarted = true;
            DoBeforeUpdate(dm, b, e, cancel);
        };
        module->OnBackupError = [&backupFailed](TqvUpdateDatabase &) { backupFailed = true; };
        // When the database is already at or above the required version, the library is shut down
        // and false is returned, so UpdateDatabase returns 2.
        if (dm.DbVersion >= RequiredDbVersion()) {
            intf.Disconnect();
            module->SetActive(false);
            return false;
        }
        // A failing step is undone from the backup made just before the batch;
        // without a good backup the library runs no step at all.
        intf.SetCreateBackup(true);
        intf.SetAutoRestore(true);
        intf.SetBackupFolder(Out(backupFolder.string()).c_str());
        fs::create_directories(backupFolder, ec);

        // An empty server part means a local path: localhost is tried first, then a connection
        // with an empty server name.
        auto [server, path] = SplitDatabaseName(SessionDatabaseName(dm));
        if (server.empty())
            server = "localhost";
        bool connected = false;
        try {
            connected = intf.Connect(Out(server).c_str(), Out(path).c_str(), "SYSDBA",
                                     Out(password).c_str(), false);
            if (!connected) {
                server.clear();
                connected =
                    intf.Connect("", Out(path).c_str(), "SYSDBA", Out(password).c_str(), false);
            }
            if (!connected)
                dm.Messages().show(
                    "2.Соединение с базой для UPDATE не произошло!!!  \n\rCepвер = " + server +
                        "\n\r" + "Путь к БД = " + path,
                    kNotice, MsgIcon::Information);
        } catch (const std::exception &e) {
            // A connection exception is only shown, not thrown: connected stays false and the
            // function returns false.
            dm.Messages().show("Ошибка :" + enc::cp1251ToUtf8(e.what()) + "\r\n" +
                                   "Соединение с базой для UPDATE",
                               kNotice, MsgIcon::Information);
            connected = false;
        }

        if (connected) {
            intf.SetShowWindow(true);
            intf.SetUpdateFolder(Out(updateFolder.string()).c_str());
            intf.SetLog(true, false, Out(logFile.string()).c_str());
            // The library's errors (a damaged archive) cross in Windows-1251.
            auto updateCount = [&intf] {
                try {
                    return intf.GetUpdateCount(1);
                } catch (const std::exception &e) {
                    throw lx::Error(enc::cp1251ToUtf8(e.what()));
                }
            };
            updateCount();
            intf.SetTask(1);
            // The count is taken with task 1 set; no updates means nothingToDo, and the function
            // gives a false result without running a batch.
            if (updateCount() <= 0) {
                nothingToDo = true;
            } else {
                try {
                    intf.SetCloseConnection(true);
                    if (intf.RunBatch() != 0)
                        batchError = true;
                    intf.SetShowWindow(false);
                    // A backup failure is reported first. Otherwise a failed batch after a step
                    // began gets the restored-from-backup text, and a batch that failed before any
                    // step shows nothing here.
                    if (batchError && backupFailed)
                        dm.Messages().show(kUpdateBackupFailedText, kNotice, MsgIcon::Error);
                    else if (batchError && stepStarted)
                        dm.Messages().show(UpdateRestoredText(logFile), kNotice, MsgIcon::Error);
                } catch (const std::exception &) {
                    // An exception inside the batch becomes failure text, which is thrown only
                    // after the library has been disconnected and deactivated below.
                    failure = "2.Ошибка в процедуре обновления. Анализируйте лог файл. ";
                }
            }
            // After a failed batch the session reconnects (UpdateDatabase does it).
            if (failure.empty())
                result = !batchError && !nothingToDo;
        }
    } catch (...) {
        // Any other exception still disconnects and deactivates the library before it propagates
        // to UpdateDatabase.
        if (module->Intf)
            module->Intf->Disconnect();
        module->SetActive(false);
        throw;
    }
    if (module->Intf)
        module->Intf->Disconnect();
    module->SetActive(false);
    module.reset();
    if (!failure.empty())
        throw lx::Error(failure);
    return result;
}

void InstallUpdateBinding(TDM &dm)
{
    dm.UpdateHook = &UpdateDatabase;
}

} // namespace lx
