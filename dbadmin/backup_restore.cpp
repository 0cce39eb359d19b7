/*
 * Runs Firebird backups and restores through service parameters built here, and checks a restored
 * file before it takes its final name. BackupDatabase turns a "server:path" database into that
 * server's service and a server-side path, and BackupFileOnServer drops a matching server prefix
 * from the backup name. RestoreDatabase restores locally into a free name from temporaryBeside,
 * opens it with checkRestored, and only then renames it onto the target; any failure removes the
 * temporary file. RestoreTargetName and PendingReplacementFile build paths in the program folder's
 * BACKUP folder, found without regard to letter case.
 */
#include "dbadmin/backup_restore.h"

#include "common/errors.h"
#include "fbdb/fbdb.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace fs = std::filesystem;

namespace lx::dbadmin {

namespace {

// Only ASCII a to z change, and every other byte stays as it is, so the result keeps the input's
// length and its positions match the original string's.
std::string upperAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A name beside the target that nothing uses yet.
fs::path temporaryBeside(const fs::path &target)
{
    std::error_code ec;
    // Tries "x.restoring", then "x.restoring-1", "x.restoring-2" and so on until a name is not
    // there; an error from exists also counts as a free name.
    for (int i = 0;; ++i) {
        fs::path tmp = target;
        tmp += ".restoring" + (i ? "-" + std::to_string(i) : std::string());
        if (!fs::exists(tmp, ec))
            return tmp;
    }
}

// The restored file opens, is on line and reports its version: a backup cut
// short restores without the version procedure, or not at all.
void checkRestored(const fs::path &file, const std::string &password)
{
    fb::ConnectParams p;
    p.database = file.string();
    p.password = password;
    fb::Database db;
    db.attach(p);
    fb::Transaction tr(db);
    {
        fb::Statement st(tr, "select MON$SHUTDOWN_MODE from MON$DATABASE");
        st.execute();
        // A missing row or any shutdown mode other than 0 is refused, so only an on-line database
        // passes.
        if (!st.fetch() || st.int32(0) != 0)
            throw lx::Error("Восстановленная база данных не переведена в рабочий режим.");
        st.close();
    }
    {
        fb::Statement st(tr, "select VER from LANERIX_GET_VER");
        st.execute();
        // The version must come back as a row with a non-null value.
        if (!st.fetch() || st.isNull(0))
            throw lx::Error("Восстановленная база данных не сообщает своей версии.");
        st.close();
    }
    tr.commit();
    db.detach();
}

} // namespace

fs::path PendingReplacementFile(const fs::path &programFolder)
{
    return platform::findCaseInsensitive(programFolder, "BACKUP") / "BDLPU.fdb";
}

fs::path RestoreTargetName(const fs::path &programFolder, const std::string &backupFile,
                           const std::tm &now)
{
    // Both separators are cut, so "C:\dir\x.fbk" and "/dir/x.fbk" both give the bare file name.
    const auto slash = backupFile.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? backupFile : backupFile.substr(slash + 1);
    const std::string upper = upperAscii(file);
    const auto word = upper.find("BDLPU");
    // Positions found in the upper-case copy index the original name, which keeps its letter case:
    // "copy_bdlpu.fbk" gives word 5 and end 10, so the base is "bdlpu".
    const auto begin = word == std::string::npos ? 0 : word;
    // ".FBK" is looked for only from the base's start, and without it the base runs to the name's
    // end.
    auto end = upper.find(".FBK", begin);
    if (end == std::string::npos)
        end = file.size();
    char stamp[96];
    // tm_mon counts from 0 and tm_year from 1900: tm_mday 3, tm_mon 0, tm_hour 14, tm_min 5,
    // tm_sec 9 give "_BUP_3.1.<year>_14.5.9.fdb".
    std::snprintf(stamp, sizeof stamp, "_BUP_%d.%d.%d_%d.%d.%d.fdb", now.tm_mday, now.tm_mon + 1,
                  now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
    return platform::findCaseInsensitive(programFolder, "BACKUP") /
           (file.substr(begin, end - begin) + stamp);
}

fb::ServiceParams ServiceFor(const std::string &database, const std::string &password)
{
    fb::ServiceParams s;
    s.server = fb::splitServerPath(database).first;
    s.password = password;
    return s;
}

std::string BackupFileOnServer(const std::string &database, const std::string &backupFile)
{
    const std::string server = fb::splitServerPath(database).first;
    if (server.empty())
        return backupFile;
    // Server names are compared ASCII case-insensitively; a backup name on another server, or with
    // no server, is passed unchanged.
    const auto [fileServer, filePath] = fb::splitServerPath(backupFile);
    // The service takes the name as a file of its own machine: the server's
    // name in front of it would be part of the file name there.
    if (!fileServer.empty() && upperAscii(fileServer) == upperAscii(server))
        return filePath;
    return backupFile;
}

void BackupDatabase(const std::string &database, const std::string &backupFile,
                    const std::string &password, const fb::VerboseLine &line,
                    const fb::ServiceIdle &idle)
{
    const fb::ServiceParams service = ServiceFor(database, password);
    // A local database goes to the local service whole; a server's database passes only the path
    // part.
    const std::string path =
        service.server.empty() ? database : fb::splitServerPath(database).second;
    fb::backupDatabase(service, path, BackupFileOnServer(database, backupFile), line, idle);
}

void RestoreDatabase(const std::string &backupFile, const fs::path &target, bool overwrite,
                     const std::string &password, const fb::VerboseLine &line,
                     const fb::ServiceIdle &idle)
{
    std::error_code ec;
    // Checked before the long restore so an existing target fails at once.
    if (!overwrite && fs::exists(target, ec))
        throw lx::Error("Файл " + target.string() + " уже существует.");
    // An error here is ignored; a missing folder then makes the restore or rename fail.
    fs::create_directories(target.parent_path(), ec);
    const fs::path tmp = temporaryBeside(target);
    try {
        fb::ServiceParams service;
        service.password = password;
        fb::RestoreOptions options;
        options.pageSize = 8192;
        options.useAllSpace = true;
        fb::restoreDatabase(service, backupFile, tmp.string(), options, line, idle);
        checkRestored(tmp, password);
        // Checked again because a file with the target's name may have appeared while the restore
        // ran; with overwrite, the rename replaces it.
        if (!overwrite && fs::exists(target, ec))
            throw lx::Error("Файл " + target.string() + " уже существует.");
        fs::rename(tmp, target, ec);
        if (ec)
            throw lx::Error("Восстановленная база данных не переименована в " + target.string() +
                            ": " + ec.message());
    } catch (...) {
        // The removal's own error is ignored so that the original exception is the one rethrown.
        fs::remove(tmp, ec);
        throw;
    }
}

void ExitAfterServices(int status)
{
    // std::_Exit runs no exit handlers and does not flush the streams, so both are flushed first.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
}

} // namespace lx::dbadmin
