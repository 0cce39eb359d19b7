/*
 * Reads a KLADR dBase table through shapelib with its own set of file hooks. The file is found by
 * a case-insensitive name and mapped read-only into memory, and each shapelib read, seek and tell
 * works on that mapping's position, while writes and flushes do nothing. TKladrTable opens the
 * table with these hooks, looks up the field indexes once, and Read returns one record's fields
 * with blanks trimmed from both ends. The error hook collects shapelib's messages in a
 * thread-local string, which Read clears before a record and raises as lx::Error after it, so a
 * failed read is not passed on as empty text.
 */
#include "address/kladr_table.h"

#include "common/errors.h"

#include <shapefil.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lx::address {

namespace {

// The table is read from a read-only mapping of the file: shapelib seeks
// before every record, and a seek on a stdio stream drops its buffer, which
// would cost a system call per record (millions of them).
struct MappedFile
{
    // Null when the file is empty, fstat failed or the mapping failed; size is then 0, so every
    // read returns zero items.
    const unsigned char *data = nullptr;
    std::size_t size = 0;
    // The read position, set by seekMapped and advanced by readMapped; it may lie past size, which
    // readMapped treats as the end of the file.
    std::size_t pos = 0;
};

MappedFile *mapped(SAFile f)
{
    return reinterpret_cast<MappedFile *>(f);
}

// shapelib tries the name with ".dbf" and ".DBF"; the file is looked up
// without regard to case instead, so "Street.Dbf" opens too.
SAFile openNoCase(const char *filename, const char *access)
{
    // Any writing or updating mode is refused, because the mapping is PROT_READ and writeNothing
    // discards all writes.
    if (std::strchr(access, 'w') || std::strchr(access, '+'))
        return nullptr;
    const fs::path p(filename);
    const auto found = FindFileNoCase(p.parent_path(), p.filename().string());
    if (!found)
        return nullptr;
    // The descriptor is needed only to map the file and is closed right after; the mapping stays
    // valid without it.
    const int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st = {};
    auto *m = new MappedFile;
    // A file that fstat fails on, an empty file or a failed mmap still yields a handle, with data
    // null and size 0, so shapelib gets a file with no bytes.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void *data =
            ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            ::madvise(data, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
            m->data = static_cast<const unsigned char *>(data);
            m->size = static_cast<std::size_t>(st.st_size);
        }
    }
    ::close(fd);
    return reinterpret_cast<SAFile>(m);
}

SAOffset readMapped(void *p, SAOffset size, SAOffset nmemb, SAFile file)
{
    MappedFile *m = mapped(file);
    if (size == 0)
        return 0;
    // left is 0 when pos is at or past size, for example after a seek beyond the end.
    const std::size_t left = m->pos < m->size ? m->size - m->pos : 0;
    // Only whole items are copied, as with fread: with 10 bytes left, size 4 and nmemb 3, items is
    // 2, 8 bytes are copied and pos moves on by 8.
    const std::size_t items = std::min<std::size_t>(nmemb, left / size);
    // An empty file has no mapping to copy from.
    if (items == 0)
        return 0;
    std::memcpy(p, m->data + m->pos, items * size);
    m->pos += items * size;
    return items;
}

SAOffset writeNothing(void *, SAOffset, SAOffset, SAFile)
{
    return 0;
}

// Returns 0 on success and -1 for an unknown whence, as fseek does; pos is not checked against
// size here, and a read past the end just returns nothing.
SAOffset seekMapped(SAFile file, SAOffset offset, int whence)
{
    MappedFile *m = mapped(file);
    switch (whence) {
    case SEEK_SET:
        m->pos = offset;
        break;
    case SEEK_CUR:
        m->pos += offset;
        break;
    case SEEK_END:
        // With offset 0, pos becomes size, so tellMapped then reports the file length.
        m->pos = m->size + offset;
        break;
    default:
        return static_cast<SAOffset>(-1);
    }
    return 0;
}

SAOffset tellMapped(SAFile file)
{
    return mapped(file)->pos;
}

int flushNothing(SAFile)
{
    return 0;
}

// Unmaps only when a mapping was made, then frees the handle that openNoCase allocated.
int closeMapped(SAFile file)
{
    MappedFile *m = mapped(file);
    if (m->data)
        ::munmap(const_cast<unsigned char *>(m->data), m->size);
    delete m;
    return 0;
}

// shapelib reports a failed read through its error hook and goes on with an
// empty value; the hook notes it here, and Read raises it as an error.
thread_local std::string t_readError;

// Only the first message is kept until Read clears it, so the error reported is the earliest one
// for that record; a null message becomes "?".
void quietError(const char *message)
{
    if (t_readError.empty())
        t_readError = message ? message : "?";
}

// Returns "" for a field the table lacks (an index of -1 from DBFGetFieldIndex) or when shapelib
// gives no text; otherwise spaces and tabs are stripped from both ends, so "  Москва  " gives
// "Москва".
std::string field(DBFHandle h, int record, int index)
{
    if (index < 0)
        return {};
    const char *s = DBFReadStringAttribute(h, record, index);
    if (!s)
        return {};
    std::size_t b = 0, e = std::strlen(s);
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return std::string(s + b, e - b);
}

} // namespace

// The exact name is tried first, which costs one stat, and the folder is scanned only when that is
// not a regular file. An empty folder means the current directory, and a directory error ends the
// scan with nullopt.
std::optional<fs::path> FindFileNoCase(const fs::path &folder, const std::string &name)
{
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    if (fs::is_regular_file(dir / name, ec))
        return dir / name;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Sizes are compared first, so strcasecmp runs only for names of the same length.
        if (entry.size() == name.size() && strcasecmp(entry.c_str(), name.c_str()) == 0 &&
            it->is_regular_file(ec))
            return it->path();
    }
    return std::nullopt;
}

TKladrTable::TKladrTable(const fs::path &file) : m_file(file)
{
    // The defaults fill the hooks that are not replaced below.
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = openNoCase;
    hooks.FRead = readMapped;
    hooks.FWrite = writeNothing;
    hooks.FSeek = seekMapped;
    hooks.FTell = tellMapped;
    hooks.FFlush = flushNothing;
    hooks.FClose = closeMapped;
    hooks.Error = quietError;
    // The "rb" mode passes the write check in openNoCase.
    DBFHandle h = DBFOpenLL(file.c_str(), "rb", &hooks);
    if (!h)
        throw Error("Не удалось открыть файл " + file.string());
    m_dbf = h;
    // Each field index is looked up once here; any field except CODE may be missing, stays -1 and
    // then reads as "".
    m_count = DBFGetRecordCount(h);
    m_code = DBFGetFieldIndex(h, "CODE");
    m_name = DBFGetFieldIndex(h, "NAME");
    m_socr = DBFGetFieldIndex(h, "SOCR");
    m_index = DBFGetFieldIndex(h, "INDEX");
    m_gninmb = DBFGetFieldIndex(h, "GNINMB");
    // The handle is closed here because the destructor does not run when a constructor throws.
    if (m_code < 0) {
        DBFClose(h);
        m_dbf = nullptr;
        throw Error("В файле " + file.string() + " нет поля CODE");
    }
}

TKladrTable::~TKladrTable()
{
    if (m_dbf)
        DBFClose(static_cast<DBFHandle>(m_dbf));
}

std::optional<fb::Date> TKladrTable::LastUpdate() const
{
    const auto *h = static_cast<const DBFInfo *>(m_dbf);
    // The header holds the year as an offset from 1900; a header with month 0 or day 0 fails ok()
    // and gives nullopt.
    const std::chrono::year_month_day d{std::chrono::year(1900 + h->nUpdateYearSince1900),
                                        std::chrono::month(unsigned(h->nUpdateMonth)),
                                        std::chrono::day(unsigned(h->nUpdateDay))};
    if (!d.ok())
        return std::nullopt;
    return d;
}

bool TKladrTable::Read(int record, TKladrRawRecord &out) const
{
    auto h = static_cast<DBFHandle>(m_dbf);
    // Cleared first, so an error left over from the open or from an earlier record is not blamed
    // on this one.
    t_readError.clear();
    // For a deleted record the fields are not read and out keeps its previous content, so the
    // caller must check the result.
    const bool deleted = DBFIsRecordDeleted(h, record);
    if (!deleted) {
        out.code = field(h, record, m_code);
        out.name = field(h, record, m_name);
        out.socr = field(h, record, m_socr);
        out.index = field(h, record, m_index);
        out.gninmb = field(h, record, m_gninmb);
    }
    // A message noted while the deleted flag was read counts too, so this check follows both
    // branches; the record number shown is 1-based.
    if (!t_readError.empty())
        throw Error("Ошибка чтения файла " + m_file.filename().string() + ", запись " +
                    std::to_string(record + 1) + ": " + t_readError);
    return !deleted;
}

} // namespace lx::address
