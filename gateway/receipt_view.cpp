/*
 * Reads a receipt ".zip" with libzip, opened read-only and closed with zip_discard, so an archive
 * is never rewritten. Every entry goes through readEntry, which enforces a size limit and a
 * complete read. receiptPageText takes the ".htm" page for display, and pageIsUtf8 decides how
 * that page is decoded. UnpackReceipt writes the accepted report beside the archive.
 */
#include "gateway/receipt_view.h"

#include "encoding/encoding.h"

#include <zip.h>

#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace lx::gateway {

namespace {

struct ZipCloser
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// An entry's bytes; none when it is missing, unreadable or larger than the limit.
std::optional<std::string> readEntry(zip_t *z, zip_uint64_t index)
{
    // The limit is 256 MiB, and an entry whose size is unknown is refused.
    constexpr zip_uint64_t kLimit = 256u << 20;
    zip_stat_t st;
    if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kLimit)
        return std::nullopt;
    std::unique_ptr<zip_file_t, ZipFileCloser> f(zip_fopen_index(z, index, 0));
    if (!f)
        return std::nullopt;
    // The buffer is sized from the stat. A read of zero bytes or an error before the buffer is
    // full gives none, so a truncated entry is never returned in part.
    std::string bytes(st.size, '\0');
    zip_uint64_t got = 0;
    while (got < st.size) {
        const zip_int64_t n = zip_fread(f.get(), bytes.data() + got, st.size - got);
        if (n <= 0)
            return std::nullopt;
        got += static_cast<zip_uint64_t>(n);
    }
    return bytes;
}

std::optional<std::string> readNamed(zip_t *z, const std::string &name)
{
    // Matches the file name alone and ignores case, so "dir/ABC.HTM" is found for "abc.htm".
    const zip_int64_t i = zip_name_locate(z, name.c_str(), ZIP_FL_NODIR | ZIP_FL_NOCASE);
    if (i < 0)
        return std::nullopt;
    return readEntry(z, static_cast<zip_uint64_t>(i));
}

bool writeAll(const fs::path &file, const std::string &bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    return out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
           out.flush();
}

} // namespace

std::optional<std::string> receiptPageText(const fs::path &zipFile)
{
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(zipFile.c_str(), ZIP_RDONLY, &err));
    if (!z)
        return std::nullopt;
    // Example: "X.zip" looks for the entry "X.htm".
    return readNamed(z.get(), zipFile.stem().string() + ".htm");
}

bool pageIsUtf8(const std::string &page)
{
    // Upper case makes the test ignore case: a page saying "Ошибка" that has no download link
    // gives true.
    const std::string upper = enc::upperUtf8(page);
    return upper.find("ОШИБКА") != std::string::npos &&
           upper.find("СКАЧАТЬ КВИТАНЦИЮ") == std::string::npos;
}

std::string UnpackReceipt(const fs::path &zipFile, const std::string &type)
{
    const std::string openError = "Ошибка открытия \"" + zipFile.string() + "\".";
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(zipFile.c_str(), ZIP_RDONLY, &err));
    if (!z)
        return openError;
    const fs::path folder = zipFile.parent_path();
    if (type != "Ф4") {
        const zip_int64_t count = zip_get_num_entries(z.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char *name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0);
            // Stored paths are dropped: only the file name is taken.
            const fs::path base = fs::path(name ? name : "").filename();
            // A directory entry such as "d/" has an empty file name and is skipped. Skipping "."
            // and ".." keeps writes inside the folder.
            if (base.empty() || base == "." || base == "..")
                continue;
            const auto bytes = readEntry(z.get(), static_cast<zip_uint64_t>(i));
            // Stops at the first unreadable entry; the entries before it are already written.
            if (!bytes)
                return openError;
            if (!writeAll(folder / base, *bytes))
                return "Ошибка записи \"" + (folder / base).string() + "\".";
        }
        return {};
    }
    const auto signedCopy = readNamed(z.get(), zipFile.stem().string() + ".p7m");
    if (!signedCopy)
        return openError;
    // The report element is searched for as raw bytes in the signed copy.
    const auto begin = signedCopy->find("<F4REPORT>");
    const auto end = signedCopy->find("</F4REPORT>");
    // Without the report element there is nothing to write (no empty result).
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return openError;
    const fs::path xml = fs::path(zipFile).replace_extension(".xml");
    // 11 is the length of "</F4REPORT>", so the closing tag is kept. Example: begin 100 and end
    // 500 give 411 bytes, ending at byte 510.
    const std::string report = signedCopy->substr(begin, end + 11 - begin);
    if (!writeAll(xml, kF4Wrapper + report))
        return "Ошибка записи \"" + xml.string() + "\".";
    return {};
}

} // namespace lx::gateway
