// The update context: settings, connection, system tables, tasks and the
// package list.

#include "updater/update_engine.h"
#include "updater/update_connection.h"

#include "common/errors.h"
#include "fbdb/fbdb.h"
#include "updater/client_library.h"
#include "updater/connect_error.h"
#include "updater/connection_registry.h"
#include "updater/library_messages.h"
#include "updater/package_archive.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace lx::upd {

// The function-local static gives one ProcessFlags per process, created on first use and shared by
// every engine. Its HostMode switches Connect, BatchMode and RestoreFromBackup between host and
// wizard behaviour.
ProcessFlags &Flags()
{
    static ProcessFlags flags;
    return flags;
}

// Default clock when Options gives none: localtime_r fills the tm with local time, so stamps and
// the date folder follow the machine's time zone.
static std::tm SystemClock()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// A null message interface throws before any other setup runs. The defaults are SYSDBA with the
// library's default password, WIN1251 and dialect 3. The temporary package folder is named after
// today's date under the start folder, for example "12.12.2026".
UpdateEngine::UpdateEngine(Options options)
    : m_messages(options.messages), m_library(std::move(options.library)),
      m_clock(options.clock ? std::move(options.clock) : SystemClock),
      m_conn(std::make_unique<Connection>())
{
    if (!m_messages)
        throw std::invalid_argument("UpdateEngine needs a message interface");
    SetView(options.view);
    Settings.Password = m_library.DefaultPassword;
    m_conn->params.user = "SYSDBA";
    m_conn->params.password = Settings.Password;
    m_conn->params.charset = "WIN1251";
    m_conn->params.dialect = 3;

    std::error_code ec;
    // If current_path fails, ec is set and StartFolder stays empty, so the users file, log and
    // Update folder become relative names.
    StartFolder = fs::current_path(ec);
    const std::tm now = Now();
    char date[64];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", now.tm_mday, now.tm_mon + 1,
                  now.tm_year + 1900);
    TempPackageFolder = StartFolder / date;
    // A missing or unreadable users file does not stop construction; its message is kept in
    // UsersFileError for later.
    try {
        Users = ReadUsersFile(StartFolder / "updusers.txt");
    } catch (const std::exception &e) {
        // The wizard tells the user; a host gives its passwords itself.
        UsersFileError = e.what();
    }
    Log.Enabled = true;
    Log.FileName = StartFolder / "updblog.txt";
    Settings.ClearLogOnConnect = true;
    Settings.UpdateFolder = StartFolder / "Update";
}

// The destructor must not throw, so a failure while closing is swallowed. Unpacked packages are
// removed after the connection is closed.
UpdateEngine::~UpdateEngine()
{
    try {
        CloseConnection();
    } catch (const std::exception &) {
        // Nothing to tell anybody while the context goes away.
    }
    RemoveUnpackedPackages();
}

void UpdateEngine::SetView(IUpdateView *view)
{
    // A null view falls back to m_nullView, so the display always has a target.
    m_display.SetTarget(view ? view : &m_nullView);
}

std::tm UpdateEngine::Now() const
{
    // Every time stamp and date folder goes through the injected clock, so the time can be fixed
    // from outside.
    return m_clock();
}

bool UpdateEngine::BatchMode() const
{
    // In host mode batch behaviour follows Settings.BatchRun; in the wizard it follows
    // Settings.PackageUpdating.
    return Flags().HostMode ? Settings.BatchRun : Settings.PackageUpdating;
}

// --- messages and log ----------------------------------------------------------------

void UpdateEngine::ErrorBox(const std::string &text)
{
    upd::ErrorBox(*m_messages, text);
}

bool UpdateEngine::Question(const std::string &text)
{
    return QuestionBox(*m_messages, text);
}

void UpdateEngine::WriteLog(const std::string &line)
{
    Log.Write(line);
}

void UpdateEngine::LogBoth(const std::string &line)
{
    // The line goes to the view's log page first, then to the log file.
    m_view->AddLogPageLine(line);
    WriteLog(line);
}

void UpdateEngine::ChangeFolder(const fs::path &folder)
{
    std::error_code ec;
    // An empty path or a non-directory leaves the current directory unchanged, and a failed change
    // is ignored through ec.
    if (!folder.empty() && fs::is_directory(folder, ec))
        fs::current_path(folder, ec);
}

// --- connection ------------------------------------------------------------------------

bool UpdateEngine::IsConnected() const
{
    return m_conn->db.isAttached();
}

std::string UpdateEngine::DatabaseName() const
{
    // Returns the last connection string that was set, even when nothing is attached.
    return m_conn->params.database;
}

void UpdateEngine::OpenConnection()
{
    // Attaches only when detached, so a call while connected keeps the current attachment and
    // ignores changed params.
    if (!IsConnected())
        m_conn->db.attach(m_conn->params);
}

void UpdateEngine::CloseConnection(bool keepWork)
{
    // With keepWork, an active transaction is committed, and it is rolled back if the commit
    // fails. Otherwise detach is left to discard pending work.
    if (!IsConnected())
        return;
    // Detaching rolls back whatever is still pending.
    if (keepWork && m_conn->tr.isActive()) {
        try {
            m_conn->tr.commit();
        } catch (const fb::Error &) {
            m_conn->tr.rollback();
        }
    }
    m_conn->db.detach();
}

void UpdateEngine::Disconnect()
{
    CloseConnection();
}

// Steps in order: find the client library, close any old connection, build the database string,
// attach, list the attached users, make sure the system tables exist (asking the user), register
// the tasks and reload the task list. Each failure is logged and returns false.
bool UpdateEngine::Connect(const std::string &server, const std::string &path,
                           const std::string &user)
{
    const bool host = Flags().HostMode;
    m_view->SetNavigation(!host, !host);
    BackupDone = false;

    std::error_code ec;
    ClientLibrary = FindClientLibrary(fs::current_path(ec));
    if (ClientLibrary.empty()) {
        if (Events.OnBackupError)
            Events.OnBackupError(false);
        LogBoth(kNoClientLibrary);
        return false;
    }

    if (!Trim(Settings.ApplicationName).empty()) {
        WriteLog("Запускающее приложение: \"" + Settings.ApplicationName + "\"");
        WriteLog("");
    }
    if (Settings.ClearLogOnConnect)
        Log.Clear();

    // OpenConnection attaches only when detached, so without this close the previous database
    // would stay open and the new params would go unused.
    CloseConnection();

    std::string database;
    // In host mode, ':' is put between server and path only when the server is not blank. For
    // example, "srv" and "/data/a.fdb" give "srv:/data/a.fdb", and an empty server gives the path
    // alone.
    if (host) {
        database = server;
        if (!Trim(server).empty())
            database += ":";
        database += path;
    } else {
        const auto registry = ConnectionRegistry::Load();
        const int row = Settings.SelectedDatabase;
        // A negative or too large row, such as no selection at all, is reported as no database
        // selected.
        if (row < 0 || row >= static_cast<int>(registry.Databases.size())) {
            ErrorBox("База данных не выбрана.");
            return false;
        }
        const RegisteredDatabase &entry = registry.Databases[static_cast<size_t>(row)];
        // One leading and one trailing double quote are stripped from the registered path. A ':'
        // is added after a non-blank server name unless it already ends in one.
        std::string p = entry.Path;
        if (!p.empty() && p.front() == '"')
            p.erase(0, 1);
        if (!p.empty() && p.back() == '"')
            p.pop_back();
        DatabaseCaption = entry.Caption;
        database = entry.ServerName;
        if (!Trim(entry.ServerName).empty() && entry.ServerName.back() != ':')
            database += ":";
        database += p;
    }

    m_conn->params.database = database;
    m_conn->params.user = user;
    // The password always comes from Settings, not from the caller; only the user name is taken
    // from the argument.
    m_conn->params.password = Settings.Password;
    WriteLog("ServName = " + database);
    WriteLog("UserName = " + user);
    WriteLog("");
    WriteLog("Открытие базы данных...");

    // The wait window appears only in wizard mode and is hidden on both the failure path and the
    // success path.
    if (!host)
        m_view->ShowWait("Cоединение с базой данных...");
    try {
        OpenConnection();
    } catch (const fb::Error &e) {
        if (!host)
            m_view->HideWait();
        // The text from ConnectFailureText goes to OnError, to an error box in wizard mode, and to
        // the log followed by the raw error text.
        const std::string why = ConnectFailureText(e);
        if (Events.OnError)
            Events.OnError(why);
        if (!host)
            ErrorBox(why);
        WriteLog(why);
        WriteLog(e.what());
        return false;
    }
    if (!host)
        m_view->HideWait();

    WriteLog("База данных успешно открыта.");
    WriteLog("  Присоединенные пользователи:");
    // Listing the attached users is only informational: a failure is logged and the connection
    // still counts as open.
    try {
        fb::Statement st(m_conn->tr, "SELECT MON$USER FROM MON$ATTACHMENTS "
                                     "WHERE MON$SYSTEM_FLAG = 0 ORDER BY MON$ATTACHMENT_ID");
        st.execute();
        while (st.fetch())
            WriteLog("    " + Trim(st.text(0)));
        m_conn->tr.commit();
    } catch (const fb::Error &e) {
        WriteLog("    " + std::string(e.what()));
    }
    if (!host)
        WriteLog("");

    // When SYS$TASK is missing, host mode shows no error box but still asks the question.
    // Declining, or a failed creation, returns false.
    if (!HasSystemTables()) {
        if (!host)
            ErrorBox(
                "Невозможно подключиться к выбранной базе данных.\rНе найдены системные таблицы "
                "обеспечивающие работу модуля.");
        if (!Question("Создать необходимые таблицы для поддержки работы модуля?")) {
            WriteLog("Пользователь отказался от создания системных таблиц.");
            return false;
        }
        WriteLog("Создание системных таблиц...");
        if (!CreateSystemTables()) {
            if (!host)
                ErrorBox(kQueryFailed);
            if (Events.OnError)
                Events.OnError(kQueryFailed);
            WriteLog("Ошибка создания системных таблиц.");
            return false;
        }
    }

    try {
        RegisterTasks();
    } catch (const fb::Error &e) {
        WriteLog(e.what());
        if (!host)
            ErrorBox(kQueryFailed);
        return false;
    }

    ReloadTasks();
    if (!host)
        m_view->ShowPage(WizardPage::SelectTask);
    return true;
}

bool UpdateEngine::HasSystemTables()
{
    // The system tables are detected only by the presence of SYS$TASK in RDB$RELATIONS; the answer
    // is false when not connected.
    if (!IsConnected())
        return false;
    fb::Statement st(m_conn->tr, "SELECT COUNT(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                 "WHERE RDB$RELATION_NAME = 'SYS$TASK'");
    st.execute();
    const bool has = st.fetch() && st.int64(0) > 0;
    st.close();
    return has;
}

bool UpdateEngine::CreateSystemTables()
{
    // Each statement is committed on its own, so the statements before a failure stay applied, and
    // the rollback discards only the failing one.
    static const char *const kScript[] = {
        "CREATE TABLE SYS$TASK ("
        " SYS$TASK_CODEMASK INTEGER NOT NULL,"
        " SYS$TASK_NAME VARCHAR(79) NOT NULL,"
        " CONSTRAINT PK_SYS$TASK PRIMARY KEY (SYS$TASK_CODEMASK))",
        "CREATE UNIQUE INDEX SYS$TASK_IDX_NAME ON SYS$TASK (SYS$TASK_NAME)",
        "GRANT ALL ON SYS$TASK TO PUBLIC",
    };
    try {
        for (const char *sql : kScript) {
            fb::executeImmediate(m_conn->tr, sql);
            m_conn->tr.commit();
        }
        return true;
    } catch (const std::exception &e) {
        if (m_conn->tr.isActive())
            m_conn->tr.rollback();
        WriteLog(e.what());
        return false;
    }
}

namespace {

// Code, display name and version procedure of each task that RegisterTasks writes into SYS$TASK.
struct KnownTask
{
    int code;
    const char *name;
    const char *versionProcedure;
};

// Task 1 is this workstation; 2 and 3 are sibling workstations of the fund
// that keep their own version procedures in shared databases.
const KnownTask kTasks[] = {
    {1, "Lanerix", "LANERIX_GET_VER"},
    {2, "Lanerix-Страхователь", "INSURER_GET_VER"},
    {3, "Lanerix-Пособия", "BENEFITS_GET_VER"},
};

} // namespace

// Builds TMP$TASK_UPDATE, which upserts each kTasks row (UPDATE, then INSERT when ROW_COUNT is 0)
// and is run once and then dropped. It also builds SYS$GET_TASK_VERSION(TASK), which calls a
// task's version procedure through EXECUTE STATEMENT only when RDB$PROCEDURES lists it, and
// returns 0 otherwise.
void UpdateEngine::RegisterTasks()
{
    std::string body = "CREATE OR ALTER PROCEDURE TMP$TASK_UPDATE AS\nBEGIN\n";
    for (const auto &t : kTasks) {
        const std::string code = std::to_string(t.code);
        body += "  UPDATE SYS$TASK SET SYS$TASK_NAME = '" + std::string(t.name) +
                "' WHERE SYS$TASK_CODEMASK = " + code + ";\n" +
                "  IF (ROW_COUNT = 0) THEN INSERT INTO SYS$TASK (SYS$TASK_CODEMASK, SYS$TASK_NAME) "
                "VALUES (" +
                code + ", '" + t.name + "');\n";
    }
    body += "END";

    std::string version = "CREATE OR ALTER PROCEDURE SYS$GET_TASK_VERSION (TASK INTEGER)\n"
                          "RETURNS (TASK_VERSION INTEGER)\nAS\nBEGIN\n  TASK_VERSION = NULL;\n";
    for (const auto &t : kTasks) {
        const std::string proc = t.versionProcedure;
        std::string lower;
        // Lowercases ASCII only, for the selectable query text; for example, "LANERIX_GET_VER"
        // becomes "lanerix_get_ver".
        for (char c : proc)
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        version += "  IF (TASK = " + std::to_string(t.code) +
                   " AND EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '" + proc +
                   "')) THEN\n    EXECUTE STATEMENT 'select cast(ver as integer) from " + lower +
                   "' INTO :TASK_VERSION;\n";
    }
    version += "  IF (TASK_VERSION IS NULL) THEN TASK_VERSION = 0;\n  SUSPEND;\nEND";

    // Each step is committed before the next one. On any failure the active transaction is rolled
    // back and the exception is rethrown to the caller.
    try {
        fb::executeImmediate(m_conn->tr, body);
        m_conn->tr.commit();
        fb::executeImmediate(m_conn->tr, "EXECUTE PROCEDURE TMP$TASK_UPDATE");
        m_conn->tr.commit();
        fb::executeImmediate(m_conn->tr, "DROP PROCEDURE TMP$TASK_UPDATE");
        m_conn->tr.commit();
        fb::executeImmediate(m_conn->tr, version);
        m_conn->tr.commit();
    } catch (...) {
        if (m_conn->tr.isActive())
            m_conn->tr.rollback();
        throw;
    }
}

void UpdateEngine::ReloadTasks()
{
    // Tasks is emptied first, so with no connection the list stays empty.
    Tasks.clear();
    if (!IsConnected())
        return;
    fb::Statement st(m_conn->tr,
                     "SELECT T.SYS$TASK_NAME CAPTION, (SELECT TASK_VERSION FROM "
                     "SYS$GET_TASK_VERSION(T.SYS$TASK_CODEMASK)) VERSION,\n"
                     "T.SYS$TASK_CODEMASK TASK\nFROM SYS$TASK T\nORDER BY T.SYS$TASK_CODEMASK");
    st.execute();
    while (st.fetch()) {
        TaskEntry t;
        t.Caption = st.text("CAPTION");
        t.Version = st.int32("VERSION");
        t.Task = st.int32("TASK");
        // Task 0 is shown as general updates. Lanerix at version 5 reads "Lanerix (Версия БД: 5)",
        // and version 0 reads as undetermined.
        if (t.Task == 0)
            t.DisplayName = "<ОБЩИЕ ОБНОВЛЕНИЯ>";
        else if (t.Version != 0)
            t.DisplayName = t.Caption + " (Версия БД: " + std::to_string(t.Version) + ")";
        else
            t.DisplayName = t.Caption + " (Версия не определена)";
        Tasks.push_back(std::move(t));
    }
    st.close();
    m_conn->tr.commit();
}

int UpdateEngine::TaskVersion(int task)
{
    // Re-reads every task from the database on each call. An unknown task gives 0, the same as an
    // undetermined version.
    ReloadTasks();
    for (const auto &t : Tasks)
        if (t.Task == task)
            return t.Version;
    return 0;
}

std::string UpdateEngine::CurrentTaskDisplayName() const
{
    // Uses the cached Tasks without reloading, and gives an empty string when Settings.Task is not
    // in the list.
    for (const auto &t : Tasks)
        if (t.Task == Settings.Task)
            return t.DisplayName;
    return {};
}

// --- packages ------------------------------------------------------------------------

int UpdateEngine::BuildUpdateList(int task, int versionFilter)
{
    // Archives in a folder other than the temporary one are unpacked into TempPackageFolder, and
    // the update folder is switched to it. m_unpackedFrom keeps the original folder so that
    // RemoveUnpackedPackages can delete the files and switch back. If unpacking fails, the partial
    // files are removed and the exception is rethrown.
    if (Settings.UpdateFolder != TempPackageFolder &&
        !FindArchives(Settings.UpdateFolder).empty()) {
        // Left over from a run that never finished: its files would mix with
        // the archives' own.
        RemoveUnpackedPackages();
        RemoveTempFolder(TempPackageFolder, Settings.UpdateFolder);
        m_unpackedFrom = Settings.UpdateFolder;
        try {
            UnpackArchives(Settings.UpdateFolder, TempPackageFolder, m_library.ArchivePassword);
        } catch (...) {
            RemoveUnpackedPackages();
            throw;
        }
        Settings.UpdateFolder = TempPackageFolder;
    }
    Updates = lx::upd::BuildUpdateList(Settings.UpdateFolder,
                                       {task, versionFilter, Settings.ShowGlobalUpdates});
    // The count is of the list built from whichever folder is current after any unpacking.
    return static_cast<int>(Updates.size());
}

void UpdateEngine::RemoveUnpackedPackages()
{
    // Does nothing unless an unpack happened, and restores the update folder only while it still
    // points at the temporary folder.
    if (m_unpackedFrom.empty())
        return;
    RemoveTempFolder(TempPackageFolder, m_unpackedFrom);
    if (Settings.UpdateFolder == TempPackageFolder)
        Settings.UpdateFolder = m_unpackedFrom;
    m_unpackedFrom.clear();
}

int UpdateEngine::BuildUpdateNames(int task)
{
    // Stores the task as the current one. Without a connection, the current version is taken as 0
    // when choosing names.
    Settings.Task = task;
    BuildUpdateList(task, -1);
    const int current = IsConnected() ? TaskVersion(task) : 0;
    UpdateNames = lx::upd::UpdateNames(Updates, current);
    if (UpdateNames.empty())
        WriteLog("Файлы обновлений не найдены в директории: " + Settings.UpdateFolder.string());
    return static_cast<int>(UpdateNames.size());
}

bool UpdateEngine::SetUpdateFolder(const std::string &path)
{
    fs::path folder = path;
    std::error_code ec;
    // A relative path is resolved against the process's current directory, which ChangeFolder may
    // have moved. A non-directory leaves the setting unchanged and returns false.
    if (folder.is_relative())
        folder = fs::current_path(ec) / folder;
    if (!fs::is_directory(folder, ec))
        return false;
    Settings.UpdateFolder = folder;
    return true;
}

void UpdateEngine::AddMacro(const std::string &name, const std::string &value)
{
    // Stored as "name#value" with the name cut to 255 characters. Duplicates are kept and applied
    // in the order they were added.
    Settings.Macros.push_back(name.substr(0, 255) + "#" + value);
}

void UpdateEngine::AddUserLogin(const std::string &name, const std::string &password)
{
    auto &logins = Settings.Logins;
    // Only the first login with that name is removed; an empty password removes it without adding
    // a new one.
    for (auto it = logins.begin(); it != logins.end(); ++it) {
        if (it->first == name) {
            logins.erase(it);
            break;
        }
    }
    if (!password.empty())
        logins.emplace_back(name, password);
}

// Replaces every "%%NAME%%", ignoring case, with the value in single quotes. For example, macro
// "DB#main" turns "x %%db%% y" into "x 'main' y". The split is at the first '#', so the value may
// itself contain '#'.
std::string UpdateEngine::ApplyMacros(const std::string &script) const
{
    std::string result = script;
    for (const auto &macro : Settings.Macros) {
        const size_t hash = macro.find('#');
        const std::string name = macro.substr(0, hash);
        const std::string value =
            hash == std::string::npos ? std::string() : macro.substr(hash + 1);
        const std::string pattern = Upper("%%" + name + "%%");
        const std::string replacement = "'" + value + "'";
        std::string out;
        // Matching runs on upper-cased copies, but the pieces copied to the output come from the
        // original text, whose case is kept.
        std::string upper = Upper(result);
        size_t from = 0;
        for (;;) {
            const size_t at = upper.find(pattern, from);
            // An empty name gives the 4-character pattern "%%%%", which is never replaced.
            if (at == std::string::npos || pattern.size() <= 4)
                break;
            out += result.substr(from, at - from) + replacement;
            from = at + pattern.size();
        }
        out += result.substr(from);
        result = std::move(out);
    }
    return result;
}

} // namespace lx::upd
