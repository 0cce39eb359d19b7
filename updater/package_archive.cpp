#include "updater/package_archive.h"

#include "common/errors.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace lx::upd {

std::vector<fs::path> FindArchives(const fs::path &folder)
{
    std::vector<fs::path> archives;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".zip")
            archives.push_back(entry.path());
    }
    std::sort(archives.begin(), archives.end());
    return archives;
}

namespace {

[[noreturn]] void Fail(const fs::path &archive, const std::string &reason)
{
    throw lx::Error("Ошибка распаковки zip-архива \"" + archive.filename().string() +
                    "\":" + reason);
}

struct ZipCloser
{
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
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return std::nullopt;
    if (name.size() >= 2 && name[1] == ':')
        return std::nullopt;
    fs::path rel;
    std::string part;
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

} // namespace

void UnpackArchive(const fs::path &archive, const fs::path &target, const std::string &password)
{
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(archive.c_str(), ZIP_RDONLY, &err));
    if (!z) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        std::string text = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        Fail(archive, text);
    }
    zip_set_default_password(z.get(), password.c_str());

    struct Entry
    {
        zip_uint64_t index;
        fs::path rel;
        bool folder;
    };
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0);
        if (!raw)
            Fail(archive, zip_strerror(z.get()));
        const std::string name = raw;
        const auto rel = SafeRelative(name);
        if (!rel)
            Fail(archive, "имя \"" + name + "\" указывает за пределы папки распаковки");
        const bool folder = name.back() == '/' || name.back() == '\\';
        entries.push_back({static_cast<zip_uint64_t>(i), *rel, folder});
    }

    for (const Entry &e : entries) {
        if (e.rel.empty())
            continue;
        const fs::path out = target / e.rel;
        if (e.folder) {
            fs::create_directories(out);
            continue;
        }
        fs::create_directories(out.parent_path());
        std::unique_ptr<zip_file_t, ZipFileCloser> f(zip_fopen_index(z.get(), e.index, 0));
        if (!f)
            Fail(archive, zip_strerror(z.get()));
        std::ofstream os(out, std::ios::binary | std::ios::trunc);
        if (!os)
            Fail(archive, "не удается создать файл \"" + out.string() + "\"");
        char buf[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
            if (n < 0)
                Fail(archive, zip_file_strerror(f.get()));
            if (n == 0)
                break;
            os.write(buf, static_cast<std::streamsize>(n));
        }
        if (!os)
            Fail(archive, "ошибка записи файла \"" + out.string() + "\"");
    }
}

bool UnpackArchives(const fs::path &folder, const fs::path &target, const std::string &password)
{
    const auto archives = FindArchives(folder);
    for (const auto &archive : archives)
        UnpackArchive(archive, target, password);
    return !archives.empty();
}

} // namespace lx::upd
