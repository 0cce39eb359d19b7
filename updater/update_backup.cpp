// Backup, file copy and restore of the database being updated, and the mail
// with the log after a failed update.

#include "updater/update_connection.h"
#include "updater/update_engine.h"

#include "common/errors.h"
#include "fbdb/services.h"
#include "updater/unique_name.h"
#include "updater/update_mail.h"

namespace fs = std::filesystem;

namespace lx::upd {

namespace {

// The database name split as the service manager needs it.
struct Location
{
    std::string server; // empty: a local database
    std::string path;
};

Location Locate(const std::string &database)
{
    auto [server, path] = fb::splitServerPath(database);
    return {server, path};
}

// The engine busy, its controls off and the hourglass shown, until the scope ends
// (also when it ends by an exception).
class BusyScope
{
public:
    explicit BusyScope(UpdateEngine &e) : m_e(e)
    {
        m_e.Busy = true;
        m_e.View().SetBusy(true);
        m_e.View().SetHourglass(true);
    }
    ~BusyScope()
    {
        m_e.Busy = false;
        m_e.View().SetBusy(false);
        m_e.View().SetHourglass(false);
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    UpdateEngine &m_e;
};

} // namespace

bool UpdateEngine::CreateBackup()
{
    BusyScope busy(*this);
    m_view->SetStatus("СОЗДАНИЕ РЕЗЕРВНОЙ КОПИИ...", false);
    WriteLog("Создание резервной копии...");

    if (ClientLibrary.empty()) {
        if (Events.OnBackupError)
            Events.OnBackupError(false);
        LogBoth(kNoClientLibrary);
        return false;
    }

    const Location loc = Locate(DatabaseName());
    BackupDescriptor d;
    d.Password = Settings.Password;
    d.Server = loc.server;
    d.DatabasePath = loc.path;
    const bool local = loc.server.empty();
    fs::path file = fs::path(loc.path).replace_extension(".fbk");
    bool ok = false;
    try {
        // The unique name is chosen where the backup is written, so that a
        // second backup within a minute never replaces the first one.
        if (!Trim(Settings.BackupFolder.string()).empty()) {
            if (local)
                fs::create_directories(Settings.BackupFolder);
            file = Settings.BackupFolder / file.filename();
        }
        file = UniqueName(file, ".fbk", Now());
        d.BackupFile = file.string();
        LastBackup = d;
        fb::ServiceParams params;
        params.server = d.Server;
        params.user = "SYSDBA";
        params.password = d.Password;
        fb::backupDatabase(params, d.DatabasePath, d.BackupFile, nullptr,
                           [this] { m_view->ProcessEvents(); });
        std::error_code ec;
        ok = !local || fs::exists(file, ec);
    } catch (const std::exception &e) {
        WriteLog(e.what());
        ok = false;
    }

    if (ok) {
        LogBoth("Создана резервная копия: " + file.string());
        WriteLog("");
        return true;
    }
    if (Events.OnBackupError)
        Events.OnBackupError(false);
    LogBoth("Ошибка создания резервной копии: " + file.string());
    WriteLog("");
    return false;
}

bool UpdateEngine::CreateFileCopy()
{
    BusyScope busy(*this);
    m_view->SetStatus("СОЗДАНИЕ ФАЙЛОВОЙ КОПИИ...", false);
    WriteLog("Создание файловой копии...");

    const Location loc = Locate(DatabaseName());
    if (!loc.server.empty()) {
        LogBoth("Невозможно создать файловую копию на удаленной машине");
        WriteLog("");
        return false;
    }
    fs::path copy = loc.path;
    const bool toFolder = !Trim(Settings.BackupFolder.string()).empty();
    bool ok = false;
    std::error_code ec;
    if (toFolder) {
        fs::create_directories(Settings.BackupFolder, ec);
        copy = Settings.BackupFolder / copy.filename();
    }
    copy = UniqueName(copy, ".old", Now());
    // The copy never overwrites an existing file.
    ok = fs::copy_file(loc.path, copy, fs::copy_options::none, ec) && !ec;
    if (ok && toFolder)
        ok = fs::exists(copy, ec);

    if (ok) {
        LogBoth("Создана файловая копия: " + copy.string());
    } else {
        LogBoth("Ошибка создания файловой копии: " + copy.string());
        if (Events.OnBackupError)
            Events.OnBackupError(true);
    }
    WriteLog("");
    return ok;
}

void UpdateEngine::RestoreFromBackup()
{
    BusyScope busy(*this);
    CloseConnection();
    m_view->ProcessEvents();
    m_view->SetStatus(
        " ВНИМАНИЕ: В ПРОЦЕССЕ ОБНОВЛЕНИЯ ПРОИЗОШЛИ ОШИБКИ.\r ВОССТАНОВЛЕНИЕ БАЗЫ ДАННЫХ "
        "ИЗ РЕЗЕРВНОЙ КОПИИ...",
        true);
    WriteLog("Восстановление базы данных из резервной копии " + LastBackup.BackupFile + "...");
    m_view->ProcessEvents();

    fb::ServiceParams params;
    params.server = LastBackup.Server;
    params.user = "SYSDBA";
    params.password = LastBackup.Password;
    fb::restoreDatabase(params, LastBackup.BackupFile, LastBackup.DatabasePath, true, nullptr,
                        [this] { m_view->ProcessEvents(); });

    m_view->SetStatus(" ВОССТАНОВЛЕНИЕ БАЗЫ ДАННЫХ УСПЕШНО ЗАВЕРШЕНО.", false);
    WriteLog("База данных из резервной копии восстановлена.");
    if (!Flags().HostMode)
        OpenConnection();
}

void UpdateEngine::MailLog()
{
    std::error_code ec;
    if (!Log.Enabled || !fs::exists(Log.FileName, ec))
        return;
    LogMail mail;
    mail.smtpUrl = m_library.SmtpUrl;
    mail.from = m_library.MailFrom;
    mail.to = m_library.SupportMailbox;
    mail.subject = m_runTaskName;
    mail.attachment = Log.FileName;
    if (!SendLogMail(mail))
        ErrorBox(kMailFailed);
}

} // namespace lx::upd
