/*
 * Implements the archive commands. Backup walks the archive folder and packs every entry into a
 * ZIP, built under a ".lxpart" name and renamed to the stamped name only on success. Restore asks,
 * lets the caller pick a file, and accepts it only from the data folder. restoreFrom then checks
 * each entry's resolved path against the archive folder before it creates folders or extracts
 * files, again through ".lxpart" temporaries. DeleteReports empties and removes one archive
 * subfolder per identifier. Every question and message goes through IMessages, progress texts go
 * to the status callback, and the pump callback runs inside each long loop.
 */
#include "gateway/archive_backup.h"

#include "common/messages.h"

#include <zip.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace lx::gateway {

namespace {

struct ZipCloser
{
    // zip_discard drops the archive without writing it, so an archive still owned by a ZipPtr when
    // an error unwinds leaves nothing new on disk.
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// Whether path lies strictly below folder (both already resolved).
bool isBelow(const fs::path &path, const fs::path &folder)
{
    // Walks both paths element by element. Each element of folder must equal path's element at the
    // same place, and path must then go on. For folder "/d/ARC", path "/d/ARC/r1/a.txt" gives
    // true, while "/d/ARC" itself and "/d/ARCX" give false.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        // A folder written with a trailing separator ends in an empty element, which path need not
        // repeat.
        if (f->empty() && std::next(f) == folder.end())
            break; // a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    // A path that only adds a trailing separator ("/d/ARC/") ends in an empty element and counts
    // as the folder itself, not as something below it.
    return p != path.end() && !p->empty();
}

bool holdsDotDot(const std::string &name)
{
    // Checks the name as stored, because restoreFrom normalises the name lexically afterwards,
    // which would fold ".." away without a trace.
    for (const auto &part : fs::path(name))
        if (part == "..")
            return true;
    return false;
}

// Writes the entry's bytes to target through a temporary file beside it.
bool extractTo(zip_t *z, zip_uint64_t index, const fs::path &target)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(z, index, 0));
    if (!in)
        return false;
    // The bytes go to "<target>.lxpart" first, so a failed read never leaves a truncated file
    // under the target name.
    const fs::path temp = target.string() + ".lxpart";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        char buf[65536];
        zip_int64_t n = 0;
        // zip_fread returns 0 at the end of the entry and a negative value on a read error; both
        // end the loop, and the check below tells them apart.
        while ((n = zip_fread(in.get(), buf, sizeof buf)) > 0)
            out.write(buf, n);
        // The stream is closed before the partial file is removed, so its handle is released
        // first.
        if (n < 0 || !out.flush()) {
            out.close();
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The target name appears only once the whole entry has been written.
    fs::rename(temp, target, ec);
    if (ec)
        fs::remove(temp, ec);
    return !ec;
}

} // namespace

TArchiveOperations::TArchiveOperations(fs::path dataFolder, IMessages &messages, StatusFn status,
                                       PumpFn pump)
    : m_data(std::move(dataFolder)), m_messages(messages), m_status(std::move(status)),
      m_pump(std::move(pump))
{
    // An empty pump becomes a no-op, so the loops can call m_pump() without checking it.
    if (!m_pump)
        m_pump = [] {};
}

fs::path TArchiveOperations::archiveFolder() const
{
    return m_data / "ARC";
}

std::string TArchiveOperations::stamp(std::time_t when)
{
    std::tm tm{};
    localtime_r(&when, &tm);
    char buf[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900. %.2d pads each field to
    // two digits, so 7 becomes "07".
    std::snprintf(buf, sizeof buf, "%.2d_%.2d_%.4d_%.2d_%.2d_%.2d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

void TArchiveOperations::error(const std::string &text)
{
    m_messages.show(text, "Внимание!", MsgIcon::Error);
}

std::optional<fs::path> TArchiveOperations::Backup(std::time_t now)
{
    if (m_messages.show("При резервном копировании данных дата и время всех файлов, "
                        "скопированных в архив, будет изменено.\n\rВыполнить операцию "
                        "резервного копирования?",
                        "Внимание", MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return std::nullopt;

    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    // Iteration stops at the first error and keeps what it has collected so far. A missing archive
    // folder fails at construction and yields no entries, so it is reported as nothing to archive.
    for (fs::recursive_directory_iterator it(archiveFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        entries.push_back(*it);
        m_pump();
    }
    if (entries.empty()) {
        m_messages.show("Нет Файлов для архивации!", "Внимание", MsgIcon::Information);
        return std::nullopt;
    }

    const fs::path zipFile = m_data / (stamp(now) + ".zip");
    const fs::path temp = zipFile.string() + ".lxpart";
    int err = 0;
    // ZIP_TRUNCATE empties any ".lxpart" left by an earlier failed run.
    zip_t *raw = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!raw) {
        error("Не удалось создать файл \"" + zipFile.string() + "\".");
        return std::nullopt;
    }
    ZipPtr z(raw);
    bool ok = true;
    for (const auto &e : entries) {
        // Stored with its whole path, so that a restore puts it back where it was.
        const std::string name = e.path().string().substr(1);
        if (e.is_directory(ec)) {
            ok = zip_dir_add(z.get(), name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
        } else {
            // If zip_file_add fails, the source still belongs to the caller and is freed here.
            // Once it is added, the archive owns it.
            zip_source_t *src = zip_source_file(z.get(), e.path().c_str(), 0, -1);
            ok = src && zip_file_add(z.get(), name.c_str(), src, ZIP_FL_ENC_UTF_8) >= 0;
            if (!ok && src)
                zip_source_free(src);
            m_status("Идет процесс резервного копирования файлов: " + e.path().filename().string());
        }
        m_pump();
        if (!ok)
            break;
    }
    // zip_close writes the archive and frees the handle when it succeeds. The pointer is then
    // released so that ZipCloser does not discard a freed handle. On failure the handle stays
    // owned and is discarded.
    if (ok)
        ok = zip_close(z.get()) == 0;
    if (ok)
        (void)z.release();
    if (ok) {
        fs::rename(temp, zipFile, ec);
        ok = !ec;
    }
    // Every failure, whether adding, closing or renaming, removes the partial file and clears the
    // status before the one error message.
    if (!ok) {
        fs::remove(temp, ec);
        m_status({});
        error("Не удалось создать файл \"" + zipFile.string() + "\".");
        return std::nullopt;
    }
    m_messages.show("Архивация завершена!", "Внимание", MsgIcon::Information);
    m_status({});
    return zipFile;
}

bool TArchiveOperations::Restore(const std::function<std::optional<fs::path>()> &chooseFile,
                                 std::time_t now)
{
    std::error_code ec;
    for (;;) {
        // Each pass asks again. No or Cancel returns false, and a file whose resolved folder is
        // not the data folder silently starts the loop over.
        if (m_messages.show("При восстановлении данных дата и время файлов, которых нет в "
                            "таблице, будет изменено.\n\rВыполнить операцию восстановления "
                            "данных?",
                            "Внимание", MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
            return false;
        const auto file = chooseFile();
        if (!file)
            return false;
        if (fs::weakly_canonical(file->parent_path(), ec) == fs::weakly_canonical(m_data, ec))
            return restoreFrom(*file, now);
    }
}

bool TArchiveOperations::restoreFrom(const fs::path &zipFile, std::time_t now)
{
    std::error_code ec;
    // The archive folder is created first so that weakly_canonical resolves it in full and entry
    // paths can be compared against it.
    fs::create_directories(archiveFolder(), ec);
    const fs::path arc = fs::weakly_canonical(archiveFolder(), ec);
    bool failed = false;
    int err = 0;
    ZipPtr z(zip_open(zipFile.c_str(), ZIP_RDONLY, &err));
    // An unopenable file sets failed and makes count 0, so no entry is tried but the final failure
    // message is still shown.
    if (!z) {
        error(kNotABackup);
        failed = true;
    }
    const zip_int64_t count = z ? zip_get_num_entries(z.get(), 0) : 0;
    for (zip_int64_t i = 0; !failed && i < count; ++i) {
        const char *rawName = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const std::string name = rawName ? rawName : "";
        // Each name is anchored at "/" and normalised, so "d/ARC/r1/a.txt" becomes
        // "/d/ARC/r1/a.txt".
        const fs::path target = fs::path("/" + name).lexically_normal();
        const bool isFolder = !name.empty() && name.back() == '/';
        // A folder entry is resolved whole. For a file, only its parent folder is resolved and the
        // filename is appended: "/d/ARC/r1/a.txt" resolves "/d/ARC/r1" and then adds "a.txt".
        const fs::path resolved =
            fs::weakly_canonical(isFolder ? target : target.parent_path(), ec) /
            (isFolder ? fs::path() : target.filename());
        // The first foreign entry ends the whole restore, and entries already written before it
        // stay in place.
        if (name.empty() || holdsDotDot(name) || ec || !isBelow(resolved, arc)) {
            error(kNotABackup);
            failed = true;
            break;
        }
        if (isFolder) {
            fs::create_directories(target, ec);
            continue;
        }
        // symlink_status does not follow links, so an existing file or any link, even a dangling
        // one, is skipped, and a restore never overwrites.
        if (fs::exists(fs::symlink_status(target, ec)))
            continue;
        fs::create_directories(target.parent_path(), ec);
        // An entry whose folder cannot be created is skipped without a message.
        if (ec)
            continue;
        // A file entry without an extension counts as damaged and ends the restore, just as a
        // failed extraction does.
        if (!target.has_extension() || !extractTo(z.get(), static_cast<zip_uint64_t>(i), target)) {
            error("Файл, который был выбран для восстановления данных, не соответствует архиву "
                  "резервного копирования, возможно файл был изменен вручную!\n\rДля "
                  "восстановления данных используйте файл, полученный при резервном копировании!");
            failed = true;
            break;
        }
        // After each restored file, its folder's "Depository.dep" is rewritten with the restore
        // stamp, so the last file of a folder leaves the final mark.
        std::ofstream mark(target.parent_path() / "Depository.dep",
                           std::ios::binary | std::ios::trunc);
        mark << stamp(now) << "\r\n";
        m_status("Идет процесс восстановления: " + target.filename().string());
        m_pump();
    }
    m_messages.show(failed ? "Восстановление данных прошло с ошибками!"
                           : "Восстановление данных прошло успешно!",
                    "Внимание", MsgIcon::Information);
    m_status({});
    return !failed;
}

std::vector<std::string> TArchiveOperations::DeleteReports(const std::vector<std::string> &ids)
{
    std::vector<std::string> kept;
    // An empty list returns at once without asking.
    if (ids.empty() || m_messages.show("Выполнить операцию удаления?", "Внимание",
                                       MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return kept;
    // Identifiers are handled last to first, so kept lists the failures in that reverse order.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const std::string &id = *it;
        const fs::path folder = archiveFolder() / id;
        std::error_code ec;
        // An identifier names one folder of the archive, never a path.
        const bool plainName =
            !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos;
        if (plainName) {
            // Only regular files and links directly inside the folder are removed. A subfolder
            // stays, so the folder removal below fails and the report is kept.
            for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
                if (d->is_regular_file(ec) || d->is_symlink(ec)) {
                    m_status("Идет процесс удаления файлов: " + d->path().filename().string());
                    fs::remove(d->path(), ec);
                }
            }
            // Errors from the file loop are cleared so that only the folder removal decides the
            // outcome.
            ec.clear();
        }
        // fs::remove also returns false for a folder that does not exist, so such an identifier is
        // reported and kept.
        if (!plainName || !fs::remove(folder, ec) || ec) {
            m_messages.show("Не удалось удалить отчет. " + id + " ", "Внимание", MsgIcon::Warning);
            kept.push_back(id);
        }
        m_status({});
    }
    return kept;
}

} // namespace lx::gateway
