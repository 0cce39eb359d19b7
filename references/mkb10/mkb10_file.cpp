/*
 * Turns the raw bytes of a classifier file into validated rows. First it picks the encoding: a
 * byte order mark demands valid UTF-8, valid UTF-8 is taken as is, and anything else is converted
 * from Windows-1251. The separator is chosen from the header line of the decoded text, and
 * CsvReader then yields records tagged with their starting line. The header fields are matched to
 * the four known columns. Each later non-blank record becomes a Mkb10FileRow, or the parse stops
 * with an lx::Error whose user text names the line. ReadMkb10File checks the size before reading
 * the whole file.
 */
#include "references/mkb10/mkb10_file.h"

#include "common/errors.h"
#include "encoding/encoding.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace lx {

namespace {

// True when every byte sequence of s is well-formed UTF-8.
bool wellFormedUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t more = 0;
        unsigned min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes C0, C1 and F5 and above are refused outright; min catches overlong three- and
        // four-byte forms.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // All continuation bytes must lie inside the text; a sequence cut off at the end is
        // refused.
        if (i + more >= s.size())
            return false;
        // 0x3F >> more keeps 5, 4 or 3 payload bits; e.g. D0 B0 gives 0x10, then (0x10 << 6) |
        // 0x30 = 0x430, which is at least 0x80 and so is accepted.
        unsigned cp = c & (0x3F >> more);
        for (std::size_t k = 1; k <= more; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Values above 0x10FFFF and the surrogate range D800–DFFF are refused.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

std::size_t charCount(std::string_view utf8)
{
    std::size_t n = 0;
    // Counts every byte that is not a continuation byte, which is the character count for valid
    // UTF-8.
    for (char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string trimmed(std::string_view s)
{
    // Only spaces and tabs are trimmed; carriage returns never reach here because the reader drops
    // them.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

struct Record
{
    // The line where the record starts, even when a quoted field spans several lines.
    int line = 0;
    std::vector<std::string> fields;
};

// Splits the text into records: fields between separators, a field in double
// quotes may hold separators, line breaks and doubled quotes.
class CsvReader
{
public:
    CsvReader(std::string_view text, char separator) : m_text(text), m_sep(separator) {}

    bool next(Record &record)
    {
        // The record is reset first, so a false return leaves it empty.
        record = Record{};
        if (m_pos >= m_text.size())
            return false;
        record.line = m_line;
        std::string field;
        bool quoted = false, wasQuoted = false;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            // Carriage returns are dropped everywhere, so CRLF inside a quoted field becomes LF.
            if (c == '\r')
                continue; // line ends of either kind, in fields too
            if (quoted) {
                if (c == '"') {
                    // A doubled quote inside quotes stands for one literal quote.
                    if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                        field += '"';
                        ++m_pos;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n')
                        ++m_line;
                    field += c;
                }
            } else if (c == '"' && !wasQuoted && trimmed(field).empty()) {
                quoted = wasQuoted = true;
                field.clear();
            } else if (c == m_sep) {
                record.fields.push_back(std::move(field));
                field.clear();
                wasQuoted = false;
            } else if (c == '\n') {
                ++m_line;
                break;
            } else {
                field += c;
            }
        }
        // The error names the line where the unclosed field's record began.
        if (quoted)
            throw Error("Строка " + std::to_string(record.line) +
                        ": кавычка поля не закрыта до конца файла.");
        // The last field is always pushed, so an empty line gives one empty field, and text
        // without a final newline still yields its last record.
        record.fields.push_back(std::move(field));
        return true;
    }

private:
    std::string_view m_text;
    char m_sep;
    std::size_t m_pos = 0;
    int m_line = 1;
};

// The separator the header line uses most (outside quotes); ";" when none.
char headerSeparator(std::string_view text)
{
    // Only the header line, up to the first LF, is counted; quoted text is skipped by toggling on
    // each quote.
    std::array<std::pair<char, int>, 3> counts{{{';', 0}, {',', 0}, {'\t', 0}}};
    bool quoted = false;
    for (char c : text) {
        if (c == '\n')
            break;
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            for (auto &[sep, n] : counts)
                n += c == sep;
    }
    auto best = counts[0];
    // Only a strictly higher count replaces the best, so ties and a header with no separator keep
    // ';'.
    for (const auto &c : counts)
        if (c.second > best.second)
            best = c;
    return best.first;
}

enum Column { kId, kCode, kName, kParent, kColumns };

// Header names of each column, upper case.
const std::array<std::vector<std::string>, kColumns> &columnNames()
{
    static const std::array<std::vector<std::string>, kColumns> names = {{
        {"ID", "ИДЕНТИФИКАТОР"},
        {"MKB_CODE", "CODE", "КОД", "КОД МКБ"},
        {"MKB_NAME", "NAME", "НАИМЕНОВАНИЕ"},
        {"ID_PARENT", "PARENT_ID", "PARENT", "ИДЕНТИФИКАТОР РОДИТЕЛЯ"},
    }};
    return names;
}

const char *columnTitle(int column)
{
    switch (column) {
    case kId:
        return "идентификатора (ID)";
    case kCode:
        return "кода (MKB_CODE, CODE или «Код»)";
    case kName:
        return "наименования (MKB_NAME, NAME или «Наименование»)";
    default:
        return "идентификатора родителя (ID_PARENT, PARENT_ID или PARENT)";
    }
}

std::optional<std::int64_t> parseId(const std::string &text)
{
    std::int64_t v = 0;
    const char *b = text.data(), *e = text.data() + text.size();
    // from_chars accepts no sign other than '-', and negatives are refused below; empty text,
    // trailing characters or values above 2147483647 give nullopt.
    const auto [p, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || p != e || v < 0 || v > 2147483647)
        return std::nullopt;
    return v;
}

std::string lineText(int line)
{
    return "Строка " + std::to_string(line) + ": ";
}

} // namespace

Mkb10File ParseMkb10File(std::string_view bytes)
{
    Mkb10File file;
    std::string text;
    // The byte order mark is removed before the validity check.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
        // A file with the mark but invalid bytes is an error, not a fallback to Windows-1251.
        if (!wellFormedUtf8(bytes))
            throw Error("Файл начинается с метки UTF-8, но содержит недопустимые для UTF-8 "
                        "байты.");
        file.encoding = "UTF-8";
        text.assign(bytes);
    } else if (wellFormedUtf8(bytes)) {
        file.encoding = "UTF-8";
        text.assign(bytes);
    } else {
        file.encoding = "Windows-1251";
        text = enc::cp1251ToUtf8(bytes);
    }

    CsvReader reader(text, headerSeparator(text));
    Record header;
    if (!reader.next(header))
        throw Error("Файл пуст: нет строки заголовка.");
    // -1 means the column is not yet found; the first matching header field wins.
    std::array<int, kColumns> at{-1, -1, -1, -1};
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        // Names are trimmed and upper-cased first, so "Код мкб" matches "КОД МКБ".
        const std::string name = enc::upperUtf8(trimmed(header.fields[i]));
        for (int c = 0; c < kColumns; ++c)
            for (const std::string &known : columnNames()[static_cast<std::size_t>(c)])
                if (name == known && at[static_cast<std::size_t>(c)] < 0)
                    at[static_cast<std::size_t>(c)] = static_cast<int>(i);
    }
    for (int c = 0; c < kColumns; ++c)
        if (at[static_cast<std::size_t>(c)] < 0)
            throw Error(std::string("В строке заголовка нет столбца ") + columnTitle(c) + ".");

    Record record;
    while (reader.next(record)) {
        bool empty = true;
        for (const std::string &f : record.fields)
            empty = empty && trimmed(f).empty();
        if (empty)
            continue;
        auto field = [&](Column c) -> std::string {
            const auto i = static_cast<std::size_t>(at[static_cast<std::size_t>(c)]);
            // A record shorter than the header reads its missing columns as empty.
            return i < record.fields.size() ? trimmed(record.fields[i]) : std::string();
        };
        Mkb10FileRow row;
        row.line = record.line;
        const std::string id = field(kId);
        const auto idValue = parseId(id);
        // 0 is refused as an identifier, though parseId accepts it; as a parent, 0 means none.
        if (!idValue || *idValue == 0)
            throw Error(lineText(row.line) + "идентификатор «" + id +
                        "» не является целым числом от 1 до 2147483647.");
        row.id = *idValue;
        const std::string parent = field(kParent);
        if (!parent.empty()) {
            const auto p = parseId(parent);
            if (!p)
                throw Error(lineText(row.line) + "идентификатор родителя «" + parent +
                            "» не является целым числом от 0 до 2147483647.");
            // An empty parent, or parent 0, leaves the row without a parent, which makes it a
            // class.
            if (*p != 0)
                row.parent = *p;
        }
        row.code = field(kCode);
        row.name = field(kName);
        if (row.name.empty())
            throw Error(lineText(row.line) + "пустое наименование.");
        // The 500 limit is in characters, not bytes.
        if (charCount(row.name) > 500)
            throw Error(lineText(row.line) + "наименование длиннее 500 символов.");
        file.rows.push_back(std::move(row));
    }
    // A file with only a header, or only blank records, is refused.
    if (file.rows.empty())
        throw Error("В файле нет ни одной записи классификатора.");
    return file;
}

Mkb10File ReadMkb10File(const std::string &path)
{
    std::error_code ec;
    // The size is checked before opening, against 64 << 20 bytes.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        throw Error("Ошибка открытия \"" + path + "\": " + ec.message());
    if (size > kMkb10FileLimit)
        throw Error("Файл \"" + path + "\" больше 64 МБ: это не файл классификатора.");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error("Ошибка открытия \"" + path + "\".");
    // The whole file is read into memory at once.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseMkb10File(bytes);
}

} // namespace lx
