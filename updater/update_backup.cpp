// Backup, file copy and restore of the database being updated, and the mail
// with the log after a failed update. A backup counts only when all of it was
// written; a restore goes into a new file and replaces the database only after
// that file has been checked.

#include "updater/update_connection.h"
#include "updater/update_engine.h"

#include "common/errors.h"
#include "fbdb/fbdb.h"
#include "fbdb/services.h"
#include "updater/unique_name.h"
#include "updater/update_mail.h"

#include <chrono>
#include <fstream>
#include <thread>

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

// FNV-1a over the whole file; nothing when it cannot be read.
std::optional<std::uint64_t> Digest(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::uint64_t h = 14695981039346656037ull;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            h ^= static_cast<unsigned char>(buf[i]);
            h *= 1099511628211ull;
        }
        if (in.eof())
            break;
    }
    if (in.bad())
        return std::nullopt;
    return h;
}

int ReadTaskVersion(fb::Transaction &tr, int task)
{
    fb::Statement st(tr,
                     "SELECT TASK_VERSION FROM SYS$GET_TASK_VERSION(" + std::to_string(task) + ")");
    st.execute();
    const int version = st.fetch() ? st.int32(0) : 0;
    st.close();
    return version;
}

fb::ConnectParams RestoredParams(const fb::ServiceParams &service, const std::string &path)
{
    fb::ConnectParams p;
    p.database = service.server.empty() ? path : service.server + ":" + path;
    p.user = service.user;
    p.password = service.password;
    return p;
}

// A server on this machine sees the same files as we do.
bool IsLoopback(std::string server)
{
    const size_t port = server.find('/');
    if (port != std::string::npos)
        server.erase(port);
    return server == "localhost" || server == "127.0.0.1" || server == "::1" || server == "[::1]";
}

// A new file beside the database; for a local one a name not yet taken.
std::string RestoredFileName(const BackupDescriptor &b, const std::tm &now)
{
    fs::path base = b.DatabasePath;
    base.replace_extension();
    const std::string stem = base.string() + "_restored_" + MinuteStamp(now);
    std::string name = stem + ".fdb";
    std::error_code ec;
    for (int i = 1; (b.Server.empty() || IsLoopback(b.Server)) && fs::exists(name, ec); ++i)
        name = stem + "_" + std::to_string(i) + ".fdb";
    return name;
}

// The restored database opens, is on line and reports the version the
// database had when the backup was made: a backup cut short restores without
// its procedures, or leaves the database shut down.
void CheckRestored(const fb::ServiceParams &service, const std::string &path,
                   const BackupDescriptor &b)
{
    fb::Database db;
    db.attach(RestoredParams(service, path));
    fb::Transaction tr(db);
    {
        fb::Statement st(tr, "SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE");
        st.execute();
        if (!st.fetch() || st.int32(0) != 0)
            throw lx::Error("восстановленная база данных не переведена в рабочий режим.");
        st.close();
    }
    const int version = ReadTaskVersion(tr, b.Task);
    tr.commit();
    db.detach();
    if (b.TaskVersion && version != *b.TaskVersion)
        throw lx::Error("восстановленная база данных сообщает версию " + std::to_string(version) +
                        " вместо " + std::to_string(*b.TaskVersion) + ".");
}

// Removes what a failed restore left (nothing to keep: it is not a database
// anybody can use).
void DiscardRestored(const fb::ServiceParams &service, const std::string &path)
{
    std::error_code ec;
    if (service.server.empty() || IsLoopback(service.server)) {
        if (fs::exists(path, ec))
            fs::remove(path, ec);
        return;
    }
    try {
        fb::Database db;
        db.attach(RestoredParams(service, path));
        db.dropDatabase();
    } catch (const std::exception &) {
        // Shut down or never created: nothing more can be done from here.
    }
}

// Replaces the database by the checked restored copy in one rename, refusing
// while somebody else works in it.
void PutInPlace(const fb::ServiceParams &service, const std::string &restored,
                const std::string &database)
{
    std::error_code ec;
    const bool here = service.server.empty() || IsLoopback(service.server);
    if (!here || !fs::is_regular_file(restored, ec) || !fs::is_regular_file(database, ec))
        throw lx::Error("рабочую базу данных на сервере нельзя заменить отсюда.");
    std::int64_t others = 0;
    try {
        fb::Database db;
        db.attach(RestoredParams(service, database));
        fb::Transaction tr(db);
        fb::Statement st(tr, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                             "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
        st.execute();
        if (st.fetch())
            others = st.int64(0);
        st.close();
        tr.commit();
        db.detach();
    } catch (const fb::Error &) {
        // A database that no longer opens has nobody working in it.
    }
    if (others > 0)
        throw lx::Error("с рабочей базой данных работают другие соединения.");
    fs::rename(restored, database, ec);
    if (ec)
        throw lx::Error("рабочая база данных не заменена: " + ec.message());
}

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
    d.Task = Settings.Task;
    const bool local = loc.server.empty();
    fs::path file = fs::path(loc.path).replace_extension(".fbk");
    bool ok = false;
    try {
        // What the restore will be checked against.
        if (IsConnected()) {
            try {
                d.TaskVersion = ReadTaskVersion(m_conn->tr, d.Task);
                m_conn->tr.commit();
            } catch (const fb::Error &e) {
                WriteLog(e.what());
                if (m_conn->tr.isActive())
                    m_conn->tr.rollback();
            }
        }
        // The unique name is chosen where the backup is written, so that a
        // second backup within a minute never replaces the first one.
        if (!Trim(Settings.BackupFolder.string()).empty()) {
            if (local)
                fs::create_directories(Settings.BackupFolder);
            file = Settings.BackupFolder / file.filename();
        }
        file = UniqueName(file, ".fbk", Now());
        d.BackupFile = file.string();
        fb::ServiceParams params;
        params.server = d.Server;
        params.user = "SYSDBA";
        params.password = d.Password;
        fb::BackupOptions options;
        options.nonTransportable = true;
        const std::uint64_t written = fb::backupDatabase(
            params, d.DatabasePath, d.BackupFile, nullptr, [this] { m_view->ProcessEvents(); },
            options);
        // A backup is good only when all of it is there: a file cut short by a
        // full disk or emptied afterwards cannot be restored. A server on this
        // machine writes where we can read.
        std::error_code ec;
        if (local || (IsLoopback(loc.server) && fs::is_regular_file(file, ec))) {
            const bool regular = fs::is_regular_file(file, ec);
            std::uintmax_t size = regular ? fs::file_size(file, ec) : 0;
            // A server may report the end of its output just before the file
            // is closed: give it a moment to reach the size it reported.
            for (int i = 0; regular && !ec && size < written && i < 150; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                m_view->ProcessEvents();
                size = fs::file_size(file, ec);
            }
            ok = regular && !ec && size > 0 && (written == 0 || size == written);
            if (!ok)
                WriteLog("Размер файла резервной копии " + std::to_string(size) +
                         " не совпадает с записанным " + std::to_string(written));
            const auto digest = ok ? Digest(file) : std::nullopt;
            ok = ok && digest.has_value();
            if (ok) {
                d.FileSize = size;
                d.FileDigest = *digest;
            }
        } else {
            ok = written > 0;
        }
    } catch (const std::exception &e) {
        WriteLog(e.what());
        ok = false;
    }

    if (ok) {
        LastBackup = d;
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
    CloseConnection(false);
    m_view->ProcessEvents();
    m_view->SetStatus(
        " ВНИМАНИЕ: В ПРОЦЕССЕ ОБНОВЛЕНИЯ ПРОИЗОШЛИ ОШИБКИ.\r ВОССТАНОВЛЕНИЕ БАЗЫ ДАННЫХ "
        "ИЗ РЕЗЕРВНОЙ КОПИИ...",
        true);
    WriteLog("Восстановление базы данных из резервной копии " + LastBackup.BackupFile + "...");
    m_view->ProcessEvents();

    const BackupDescriptor &b = LastBackup;
    fb::ServiceParams params;
    params.server = b.Server;
    params.user = "SYSDBA";
    params.password = b.Password;
    const std::string restored = RestoredFileName(b, Now());

    auto fail = [&](const std::string &reason) {
        m_view->SetStatus(kRestoreFailedStatus, true);
        const std::string line = "База данных из резервной копии " + b.BackupFile +
                                 " не восстановлена, рабочая база данных не изменена: " + reason;
        LogBoth(line);
        throw lx::Error(line);
    };

    try {
        if (Trim(b.BackupFile).empty() || Trim(b.DatabasePath).empty())
            throw lx::Error("нет резервной копии");
        // A backup cut short may still restore without a word, into a
        // database that lacks what was at its end.
        if (b.FileSize) {
            std::error_code ec;
            const std::uintmax_t size = fs::file_size(b.BackupFile, ec);
            if (ec || size != *b.FileSize || Digest(b.BackupFile) != b.FileDigest)
                throw lx::Error("файл резервной копии изменился после её создания.");
        }
        fb::RestoreOptions options;
        options.pageSize = 4096;
        options.pageBuffers = 3000;
        options.useAllSpace = true;
        fb::restoreDatabase(params, b.BackupFile, restored, options, nullptr,
                            [this] { m_view->ProcessEvents(); });
        CheckRestored(params, restored, b);
    } catch (const std::exception &e) {
        DiscardRestored(params, restored);
        fail(e.what());
    }

    // Only a restored database that passed its check replaces the working one.
    try {
        PutInPlace(params, restored, b.DatabasePath);
    } catch (const std::exception &e) {
        fail(std::string(e.what()) + " Восстановленная база данных: " + restored);
    }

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
