/*
 * Unpacks password-protected update zip archives with libzip into a target folder and removes
 * temporary package folders afterwards. FindArchives lists a folder's archives. UnpackArchive and
 * UnpackArchives give Unpack one shared budget of bytes and entries. Unpack checks every entry
 * name through SafeRelative before anything is written, then streams each file to disk while
 * charging that budget. Every failure throws lx::Error through Fail. RemoveFolderTree and
 * RemoveTempFolder delete with errors ignored and without following links.
 */
#include "updater/package_archive.h"

#include "common/errors.h"
#include "updater/update_package.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace lx::upd {

std::vector<fs::path> FindArchives(const fs::path &folder)
{
    // The error_code overload means a missing or unreadable folder yields an empty list instead of
    // throwing.
    std::vector<fs::path> archives;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        // The comparison is case-sensitive, so "A.ZIP" is not found.
        if (entry.is_regular_file() && entry.path().extension() == ".zip")
            archives.push_back(entry.path());
    }
    // Sorting fixes the unpack order, so when two archives hold the same file, the later name
    // overwrites the earlier one.
    std::sort(archives.begin(), archives.end());
    return archives;
}

namespace {

[[noreturn]] void Fail(const fs::path &archive, const std::string &reason)
{
    throw lx::Error("Ошибка распаковки zip-архива \"" + archive.filename().string() +
                    "\": " + reason);
}

// The library's own texts are English; the user reads these.
std::string ZipErrorText(const zip_error_t *error)
{
    // A null error is reported as ZIP_ER_INTERNAL and falls through to the default text, which
    // shows that code.
    const int code = error ? zip_error_code_zip(error) : ZIP_ER_INTERNAL;
    switch (code) {
    case ZIP_ER_NOZIP:
        return "файл не является zip-архивом";
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
    case ZIP_ER_MULTIDISK:
        return "архив поврежден";
    case ZIP_ER_CRC:
        return "неверная контрольная сумма файла в архиве (архив поврежден или неверен пароль)";
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return "неверный пароль архива";
    case ZIP_ER_COMPNOTSUPP:
        return "метод сжатия не поддерживается";
    case ZIP_ER_ENCRNOTSUPP:
        return "метод шифрования не поддерживается";
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
        return "не удается открыть файл архива";
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return "ошибка чтения файла архива";
    case ZIP_ER_MEMORY:
        return "недостаточно памяти";
    default:
        return "ошибка архива (код " + std::to_string(code) + ")";
    }
}

struct ZipCloser
{
    // zip_discard closes the archive without writing anything back; it is only ever opened
    // read-only here.
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// The entry's path below the target, or nullopt when the name would leave it.
// Both separators count, as archives made on Windows use "\".
std::optional<fs::path> SafeRelative(const std::string &name)
{
    // Rejects empty names and names that start at a root.
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return std::nullopt;
    // Rejects drive-qualified names such as "C:x".
    if (name.size() >= 2 && name[1] == ':')
        return std::nullopt;
    fs::path rel;
    std::string part;
    // Empty parts and "." are dropped and ".." refuses the whole name. For example, "./dir/a.txt"
    // gives "dir/a.txt", "a\\..\\b" gives nullopt, and "./" gives an empty path.
    auto flush = [&]() -> bool {
        if (part == "..")
            return false;
        if (!part.empty() && part != ".")
            rel /= part;
        part.clear();
        return true;
    };
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!flush())
                return std::nullopt;
        } else {
            part += c;
        }
    }
    if (!flush())
        return std::nullopt;
    return rel;
}

std::string Megabytes(std::uintmax_t bytes)
{
    // Rounds down to whole mebibytes: 64 << 20 gives "64 МБ".
    return std::to_string(bytes >> 20) + " МБ";
}

// Unpacks within what is left of the budget for all archives (bytes and
// entries); the budget shrinks by what was written.
void Unpack(const fs::path &archive, const fs::path &target, const std::string &password,
            std::uintmax_t &bytesLeft, std::size_t &entriesLeft)
{
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(archive.c_str(), ZIP_RDONLY, &err));
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        std::string text = ZipErrorText(&ze);
        zip_error_fini(&ze);
        Fail(archive, text);
    }
    // The default password applies to every entry opened later from this archive.
    zip_set_default_password(z.get(), password.c_str());

    struct Entry
    {
        zip_uint64_t index;
        fs::path rel;
        bool folder;
    };
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    // The whole archive's entry count is charged against what is left before any entry is read. A
    // negative count, meaning libzip could not report one, is refused the same way.
    if (count < 0 || static_cast<zip_uint64_t>(count) > entriesLeft)
        Fail(archive,
             "слишком много файлов в архиве (больше " + std::to_string(kMaxArchiveEntries) + ")");
    entriesLeft -= static_cast<std::size_t>(count);
    // Every name is validated before the first write, so one bad name refuses the whole archive
    // with nothing unpacked from it.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0);
        if (!raw)
            Fail(archive, ZipErrorText(zip_get_error(z.get())));
        const std::string name = raw;
        const auto rel = SafeRelative(name);
        if (!rel)
            Fail(archive, "имя \"" + name + "\" указывает за пределы папки распаковки");
        // The folder flag comes from the raw name's trailing separator. SafeRelative has already
        // rejected empty names, so back() is safe to call.
        const bool folder = name.back() == '/' || name.back() == '\\';
        entries.push_back({static_cast<zip_uint64_t>(i), *rel, folder});
    }

    for (const Entry &e : entries) {
        // A name that reduces to no path, such as "./", is skipped.
        if (e.rel.empty())
            continue;
        const fs::path out = target / e.rel;
        if (e.folder) {
            fs::create_directories(out);
            continue;
        }
        // The sizes the archive declares are checked first, so that an
        // honest oversized entry is refused before anything is written; the
        // bytes that decompression really produces are counted as well.
        const std::uintmax_t entryLimit = std::min(kMaxPackageFileSize, bytesLeft);
        // The message names whichever limit was binding. If bytesLeft is smaller than
        // kMaxPackageFileSize, the total is what stopped the entry.
        auto tooLarge = [&] {
            const std::string file = "файл \"" + e.rel.generic_string() + "\"";
            if (entryLimit == kMaxPackageFileSize)
                return file + " больше " + Megabytes(kMaxPackageFileSize);
            return file + " не помещается: архивы вместе распаковываются больше чем в " +
                   Megabytes(kMaxUnpackedSize);
        };
        zip_stat_t zs;
        zip_stat_init(&zs);
        // If stat fails or reports no size, only the streaming check below applies.
        if (zip_stat_index(z.get(), e.index, 0, &zs) == 0 && (zs.valid & ZIP_STAT_SIZE) &&
            zs.size > entryLimit)
            Fail(archive, tooLarge());
        fs::create_directories(out.parent_path());
        std::unique_ptr<zip_file_t, ZipFileCloser> f(zip_fopen_index(z.get(), e.index, 0));
        if (!f)
            Fail(archive, ZipErrorText(zip_get_error(z.get())));
        std::ofstream os(out, std::ios::binary | std::ios::trunc);
        if (!os)
            Fail(archive, "не удается создать файл \"" + out.string() + "\"");
        // Closes the stream before removing the partial file, so a refused or failed entry leaves
        // no truncated file behind.
        auto failHere = [&](const std::string &reason) {
            os.close();
            std::error_code ec;
            fs::remove(out, ec);
            Fail(archive, reason);
        };
        std::uintmax_t written = 0;
        char buf[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
            if (n < 0)
                failHere(ZipErrorText(zip_file_get_error(f.get())));
            if (n == 0)
                break;
            written += static_cast<std::uintmax_t>(n);
            // Checked before the chunk is written. For example, with a 100 KB limit, a second 64
            // KB chunk brings the total to 128 KB and fails with only 64 KB on disk, which is then
            // removed.
            if (written > entryLimit)
                failHere(tooLarge());
            os.write(buf, static_cast<std::streamsize>(n));
        }
        // Charged only after the whole file is read. written never exceeds entryLimit, which is at
        // most bytesLeft, so this cannot wrap.
        bytesLeft -= written;
        os.close();
        // close flushes the stream, so buffered write errors only show up here.
        if (!os)
            failHere("ошибка записи файла \"" + out.string() + "\"");
    }
}

} // namespace

void UnpackArchive(const fs::path &archive, const fs::path &target, const std::string &password)
{
    // A single archive gets the whole budget to itself.
    std::uintmax_t bytesLeft = kMaxUnpackedSize;
    std::size_t entriesLeft = kMaxArchiveEntries;
    Unpack(archive, target, password, bytesLeft, entriesLeft);
}

bool UnpackArchives(const fs::path &folder, const fs::path &target, const std::string &password)
{
    const auto archives = FindArchives(folder);
    // One budget covers all the archives together, so a late archive can fail because earlier ones
    // used the space.
    std::uintmax_t bytesLeft = kMaxUnpackedSize;
    std::size_t entriesLeft = kMaxArchiveEntries;
    for (const auto &archive : archives)
        Unpack(archive, target, password, bytesLeft, entriesLeft);
    // Each archive either unpacks or throws, so the result only says whether the folder held any
    // archive.
    return !archives.empty();
}

void RemoveFolderTree(const std::filesystem::path &folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status reports a link as a link. A link to a folder is then removed itself rather
    // than descended into.
    const fs::file_status st = fs::symlink_status(folder, ec);
    if (ec || !fs::exists(st))
        return;
    if (fs::is_directory(st)) {
        std::vector<fs::path> entries;
        // Entries are collected before recursing, so the folder is not changed while it is being
        // iterated. An iteration error ends the list early, and what was not listed stays.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(it->path());
        for (const auto &entry : entries)
            RemoveFolderTree(entry);
    }
    fs::remove(folder, ec);
}

void RemoveTempFolder(const std::filesystem::path &temp, const std::filesystem::path &archives)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Works out where the archives lie relative to temp. For example, temp /t/p with archives
    // /t/p/zips gives "zips", and temp is kept. Archives at /home/u/zips give "../../home/u/zips",
    // and temp is removed.
    const fs::path rel =
        fs::weakly_canonical(archives, ec).lexically_relative(fs::weakly_canonical(temp, ec));
    // An empty result means no relative path exists, such as on different roots, so the archives
    // cannot be inside temp. If archives equals temp, the result is ".", and temp is kept.
    if (rel.empty() || *rel.begin() == "..")
        RemoveFolderTree(temp);
}

} // namespace lx::upd
