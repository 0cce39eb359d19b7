#pragma once
// The update engine: one update context with its settings, its connection to
// the database being updated, the package list, the parsed operations and the
// runs (prepare, validate, run one update, batch), backup, file copy, restore,
// the log file and the mail after a failure. Everything is UTF-8; the
// library's interface object converts at the boundary.

#include "common/messages.h"
#include "updater/library_settings.h"
#include "updater/update_log.h"
#include "updater/update_package.h"
#include "updater/update_view.h"
#include "updater/users_file.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fb {
class Database;
class Transaction;
class Error;
struct ScriptStatement;
} // namespace fb

namespace lx::upd {

inline constexpr const char *kApplicationTitle = "Quorvant - Обновление";
inline constexpr const char *kRunFailedStatus =
    " ВНИМАНИЕ: В ПРОЦЕССЕ ОБНОВЛЕНИЯ ПРОИЗОШЛИ ОШИБКИ.\r ОБРАТИТЕСЬ ЗА ПОМОЩЬЮ К РАЗРАБОТЧИКАМ "
    "СИСТЕМЫ.";
inline constexpr const char *kRunDoneStatus =
    " ОБНОВЛЕНИЕ УСПЕШНО ЗАВЕРШЕНО.\r НАЖМИТЕ \"ДАЛЕЕ\" ДЛЯ ПРОВЕРКИ ДРУГИХ ВОЗМОЖНЫХ ОБНОВЛЕНИЙ.";
inline constexpr const char *kBlockedStatus =
    "ОБНОВЛЕНИЕ ПРОИЗВЕСТИ НЕВОЗМОЖНО ТАК КАК ОБНАРУЖЕНЫ ОШИБКИ.";
inline constexpr const char *kNoClientLibrary =
    "Не найдена системная библиотека FireBird. Обратитесь к системному администратору.";
inline constexpr const char *kConnectFailed =
    "Ошибка подключение к базе данных.\rВозможно, вы неправильно ввели пароль или учетной записи "
    "с таким именем не существует.";
inline constexpr const char *kQueryFailed = "Программа не смогла выполнить требуемый запрос.";
inline constexpr const char *kMailFailed = "Письмо с описанием ошибки не отправлено";
inline constexpr const char *kBackupFailedStop =
    "Резервная копия базы данных не создана. Обновление не выполнено, база данных не изменена.";
inline constexpr const char *kRestoreFailedStatus =
    " ВНИМАНИЕ: БАЗА ДАННЫХ ИЗ РЕЗЕРВНОЙ КОПИИ НЕ ВОССТАНОВЛЕНА.\r ОБРАТИТЕСЬ ЗА ПОМОЩЬЮ К "
    "РАЗРАБОТЧИКАМ СИСТЕМЫ.";

// Flags of the whole process (they outlive every context).
struct ProcessFlags
{
    bool HostMode = false;
    bool AutoRun = false;
    bool IgnoreErrorsMode = false;
    bool ConnectionRestored = true;
};
ProcessFlags &Flags();

// The settings a host writes through the interface, and the wizard's boxes.
struct UpdateSettings
{
    bool ShowWindow = false;
    bool CloseConnection = false;
    int Task = 0;
    int UpdateIndex = 0;
    std::filesystem::path UpdateFolder;
    bool ClearLogOnConnect = true; // LogEnabled and LogFileName: UpdateEngine::Log
    std::string ApplicationName;
    std::string Password;
    bool CreateFileCopy = false;
    bool CreateBackup = true;
    std::filesystem::path BackupFolder;
    bool AutoRestore = false;
    std::vector<std::string> Macros; // name + "#" + value
    UserList Logins;                 // passwords given by the host
    bool BatchRun = false;

    // The wizard's check boxes and selections (used outside host mode).
    bool PackageUpdating = false; // "Пакетная обработка"
    bool ShowGlobalUpdates = true; // "Показывать неверсионные обновления"
    bool WizardCreateBackup = true;
    bool WizardAutoRestore = true;
    bool WizardCreateFileCopy = false;
    int SelectedDatabase = -1; // row of the connection registry
    int SelectedUpdate = -1;   // index into the update list
};

// Events, in the engine's own words. Unset members are not called.
struct UpdateEvents
{
    std::function<void(const std::string &text, int code)> OnCheckMessage;
    std::function<void(const std::string &text)> OnSectionError;
    std::function<void(const std::string &text)> OnError;
    std::function<void(int beginVersion, int endVersion, bool &cancel)> OnBeforeUpdate;
    std::function<void(int beginVersion, int endVersion)> OnUpdateDone;
    std::function<void(int beginVersion, int endVersion)> OnAfterUpdate; // may throw
    std::function<void(bool isFileCopy)> OnBackupError;
    std::function<void(const std::string &error, const std::string &sql, int line, bool &ignore)>
        OnExecuteError;
    std::function<void(const std::string &error, const std::string &sql, int line)> OnParseError;

    void Clear() { *this = UpdateEvents{}; }
};

struct TaskEntry
{
    std::string Caption;
    int Version = 0;
    int Task = 0;
    std::string DisplayName;
};

struct BackupDescriptor
{
    std::string BackupFile;
    std::string Server;
    std::string DatabasePath;
    std::string Password;
    int Task = 0;
    std::optional<int> TaskVersion; // the task's version when the backup was made
    // Size and digest of the file as the backup wrote it (a file this
    // machine can read), so that a file cut short or changed later is known.
    std::optional<std::uintmax_t> FileSize;
    std::uint64_t FileDigest = 0;
};

// One row of the wizard's update list: its text and its index in Updates.
struct WizardUpdateRow
{
    std::string Text;
    int Index = 0;
};

struct WizardUpdateList
{
    std::vector<WizardUpdateRow> Rows;
    bool BatchEnabled = false; // "Пакетная обработка": more than one package
    bool BatchVisible = false; // the list of the run is not empty
};

class UpdateEngine
{
public:
    struct Options
    {
        IMessages *messages = nullptr;  // required
        IUpdateView *view = nullptr;    // nullptr: no window
        LibrarySettings library;        // passwords and mail settings
        std::function<std::tm()> clock; // local time; unset: the system clock
    };

    explicit UpdateEngine(Options options);
    ~UpdateEngine();
    UpdateEngine(const UpdateEngine &) = delete;
    UpdateEngine &operator=(const UpdateEngine &) = delete;

    UpdateSettings Settings;
    UpdateEvents Events;
    UpdateLog Log;

    // --- state ---
    std::filesystem::path StartFolder;
    std::filesystem::path TempPackageFolder;
    std::filesystem::path ClientLibrary;
    std::string DatabaseCaption;
    BackupDescriptor LastBackup;
    bool BackupDone = false;
    int ErrorCount = 0;
    bool ScriptError = false;
    bool Updating = false;
    bool Busy = false;
    std::vector<TMessageRecord> Messages;
    std::vector<TUpdateRecord> Updates;
    TqvOperations Operations;
    std::vector<TaskEntry> Tasks;
    std::vector<std::string> UpdateNames; // the host's list of update names
    UserList Users;                       // the users file
    std::string UsersFileError;           // why the users file was not read; empty: read

    IUpdateView &View() { return *m_view; }
    void SetView(IUpdateView *view);
    IMessages &MessageBoxes() { return *m_messages; }
    const LibrarySettings &Library() const { return m_library; }

    // --- connection ---
    bool Connect(const std::string &server, const std::string &path, const std::string &user);
    void Disconnect();
    bool IsConnected() const;
    std::string DatabaseName() const;
    bool HasSystemTables();
    bool CreateSystemTables(); // false when the script failed
    void RegisterTasks();      // throws on failure
    void ReloadTasks();        // empty when not connected
    int TaskVersion(int task); // 0 when not connected or unknown

    // --- packages ---
    // Unpacks archives (switching the update folder to the temporary package
    // folder) and builds Updates for the task.
    int BuildUpdateList(int task, int versionFilter);
    // Removes the temporary package folder when archives were unpacked into
    // it, and makes the folder that held them the update folder again.
    void RemoveUnpackedPackages();
    // Sets Task, builds the list and the host's names; returns their number.
    int BuildUpdateNames(int task);
    bool SetUpdateFolder(const std::string &path);
    void AddMacro(const std::string &name, const std::string &value);
    void AddUserLogin(const std::string &name, const std::string &password);
    // Replaces %%NAME%% (any letter case) by the macro values in quotes.
    std::string ApplyMacros(const std::string &script) const;

    // --- the wizard ---
    // The update list of Settings.Task as the wizard shows it; unless
    // Settings.PackageUpdating, only the packages from the task's current
    // version on. log: writes the task chosen to the log.
    WizardUpdateList BuildWizardUpdateList(bool log);
    // Writes the users file into StartFolder when the list is not empty. A
    // file refused when read is never written over: lx::Error says so.
    void SaveUsers();
    // The closing work of the wizard window: the temporary package folder
    // removed (never following a link out of it), the macros dropped, the
    // connection closed and the users file written.
    void CloseWizard();

    // --- runs ---
    bool PrepareUpdate(int index, bool log);
    bool BlockingMessages(); // true: blocked
    bool ValidateOperation(size_t index, bool log);
    int RunUpdate(); // the prepared update: 0 success, 1 failure
    int RunBatch();  // all updates of Task: 0 success, 1 failure
    bool CreateBackup();
    bool CreateFileCopy();
    // Restores into a new file beside the database, checks it and only then
    // puts it in place; on any failure the database is left as it is and the
    // error reaches the caller.
    void RestoreFromBackup();
    void MailLog();
    // The mark a run leaves while it changes the database (see update_resume.cpp).
    std::filesystem::path InterruptedUpdateMark() const;

    // --- log ---
    void WriteLog(const std::string &line); // the log file
    void LogBoth(const std::string &line);  // log page and log file
    std::tm Now() const;

    bool BatchMode() const;

private:
    struct Connection;

    void OpenConnection();
    // Commits pending work first unless keepWork is false (then it is dropped).
    void CloseConnection(bool keepWork = true);
    // The safety copies a run makes before its first script; false when a
    // backup was asked for and failed (the run must not go on).
    bool SafetyCopies();
    // Goes back to the backup of a run that was cut off before it ended;
    // false when that is needed and failed (the run must not go on).
    bool ResumeInterruptedUpdate();
    void MarkUpdateRunning(int endVersion);
    void ClearUpdateMark();
    // False (with the reason logged) when the database does not report the
    // end version of the update just run.
    bool ReachedEndVersion(const TUpdateRecord &rec);
    void RunScript(const std::vector<std::string> &lines, const std::filesystem::path &file,
                   bool autoCommitDdl);
    void HandleParseError(const std::string &error, const std::string &sql, int line);
    bool HandleExecuteError(const std::string &error, const std::string &sql, int line);
    void SwitchUser(const TqvOperation &op);
    void RestoreUser(const TqvOperation &op);
    std::string CurrentTaskDisplayName() const;
    const TUpdateRecord *CurrentUpdate() const;
    void ErrorBox(const std::string &text);
    bool Question(const std::string &text);
    void ChangeFolder(const std::filesystem::path &folder);

    IMessages *m_messages;
    NullUpdateView m_nullView;
    DisplayLineView m_display{&m_nullView}; // the given view, with long lines cut
    IUpdateView *m_view = &m_display;
    std::filesystem::path m_unpackedFrom; // the update folder whose archives were unpacked
    LibrarySettings m_library;
    std::function<std::tm()> m_clock;
    std::unique_ptr<Connection> m_conn;
    std::string m_runTaskName;
    std::string m_savedUser, m_savedPassword;
    // The version the database had before a resumed run took it back to its
    // backup: the steps below it were approved in the run that was cut off.
    int m_resumedFrom = 0;
};

} // namespace lx::upd
