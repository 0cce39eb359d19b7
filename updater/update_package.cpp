/*
 * Reads update packages: text files taken as Windows-1251, converted to UTF-8 and split into
 * lines. [HEADER blocks give a package its task, versions, caption and global kind, and each
 * [OPERATION section with its following [VALIDATE, [EXECUTE, [SUCCESS and [ERROR sections, inline
 * or loaded by FILENAME, becomes one TqvOperation. BuildUpdateList reads the header of each .upd
 * file in a folder and keeps those SelectForList accepts; SortUpdateList fixes the order that
 * CheckVersionSequence and UpdateNames rely on. Limits on one file's size and on the total section
 * text bound the memory a package takes.
 */
#include "updater/update_package.h"

#include "common/errors.h"
#include "encoding/encoding.h"
#include "platform/platform.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>

namespace fs = std::filesystem;

namespace lx::upd {

// --- text helpers ----------------------------------------------------------------

std::string Trim(std::string_view s)
{
    // Every byte up to and including the space counts as blank, so tabs, CR and other control
    // bytes go too; UTF-8 character bytes are all above it.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(b, e - b));
}

std::string Upper(std::string_view s)
{
    return enc::upperUtf8(s);
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

int ToInteger(std::string_view text)
{
    std::string t = Trim(text);
    std::string_view v = t;
    // from_chars rejects a leading '+', so one is skipped here. Example: " +42 " gives 42, while
    // an empty text, "4x" or a value beyond int throws lx::Error.
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        throw lx::Error("'" + std::string(text) + "' не является допустимым целым числом");
    return value;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of("\r\n", i);
        if (j == std::string_view::npos) {
            lines.emplace_back(text.substr(i));
            break;
        }
        lines.emplace_back(text.substr(i, j - i));
        // CR, LF and CRLF each end one line, so "a\r\n\r\nb" gives "a", "", "b"; a final
        // terminator adds no empty line.
        i = (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ? j + 2 : j + 1;
    }
    return lines;
}

std::string ReadPackageFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw lx::Error("Не удается открыть файл \"" + file.string() + "\"");
    // Read up to one byte past the limit: the size the file system reports
    // may change under us, what was read may not.
    std::string bytes;
    char buf[65536];
    // The loop ends when a read comes up short and sets failbit, after appending what gcount
    // reports; the size test follows each chunk, so a file of exactly kMaxPackageFileSize bytes
    // passes.
    while (in) {
        in.read(buf, sizeof buf);
        bytes.append(buf, static_cast<size_t>(in.gcount()));
        if (bytes.size() > kMaxPackageFileSize)
            throw lx::Error("Файл \"" + file.string() + "\" слишком велик (больше " +
                            std::to_string(kMaxPackageFileSize >> 20) + " МБ)");
    }
    if (in.bad())
        throw lx::Error("Ошибка чтения файла \"" + file.string() + "\"");
    return bytes;
}

std::vector<std::string> LoadLines(const fs::path &file)
{
    return SplitLines(enc::cp1251ToUtf8(ReadPackageFile(file)));
}

static std::string AsciiUpper(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// --- attributes and header -------------------------------------------------------------

std::string ReadAttribute(std::string_view key, std::string_view line)
{
    std::string s(line);
    // A blank before the first ']' ends a value written right before it: in [EXECUTE
    // AUTOCOMMIT=OFF] the value comes out as OFF without the bracket.
    if (size_t close = s.find(']'); close != std::string::npos)
        s.insert(close, " ");
    // ASCII upper-casing keeps byte positions, so the value is cut from s.
    const std::string up = AsciiUpper(s);
    const size_t at = up.find(AsciiUpper(key) + "=");
    if (at == std::string::npos)
        return {};
    // The value ends at the first blank after the key; the end of the line ends
    // it as well, so a header written without its closing "]" keeps its last
    // attribute.
    size_t blank = s.find(' ', at);
    std::string piece =
        blank == std::string::npos ? s.substr(at) + " " : s.substr(at, blank - at + 1);
    // Quotes come off only at the ends: for FILENAME="a.sql" the piece ends in a blank, the
    // leading quote and the one before that blank are erased, and trimming leaves a.sql. A blank
    // ends a value even inside quotes.
    std::string value = piece.substr(piece.find('=') + 1);
    if (!value.empty() && value.front() == '"')
        value.erase(0, 1);
    if (value.size() >= 2 && value[value.size() - 2] == '"')
        value.erase(value.size() - 2, 1);
    return Trim(value);
}

static bool ApplyHeaderKey(const std::string &key, TUpdateRecord &rec)
{
    auto after = [&](std::string_view prefix) { return key.substr(prefix.size()); };
    // key is an upper-cased, trimmed line; only a line starting with one of these keys changes
    // rec, a bad number throws from ToInteger, and CAPTION keeps the upper-cased text.
    if (StartsWith(key, "GLOBALBEGIN"))
        rec.GlobalKind = kGlobalBegin;
    else if (StartsWith(key, "GLOBALEND"))
        rec.GlobalKind = kGlobalEnd;
    else if (StartsWith(key, "TASK="))
        rec.Task = ToInteger(after("TASK="));
    else if (StartsWith(key, "BEGINVERSION="))
        rec.BeginVersion = ToInteger(after("BEGINVERSION="));
    else if (StartsWith(key, "ENDVERSION="))
        rec.EndVersion = ToInteger(after("ENDVERSION="));
    else if (StartsWith(key, "CAPTION="))
        rec.Caption = after("CAPTION=");
    else
        return false;
    return true;
}

void ReadPackageHeader(const std::vector<std::string> &lines, TUpdateRecord &rec)
{
    // Each [HEADER line applies the lines after it up to and including the
    // next line that begins with "[" unindented. An indented [HEADER line
    // inside that range would apply a tail of the same lines again, which
    // changes nothing (the last line that sets a field wins either way), so
    // each range is applied once: reading stays linear in the file's length.
    size_t i = 0;
    while (i < lines.size()) {
        if (!StartsWith(Upper(Trim(lines[i])), "[HEADER")) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (; j < lines.size(); ++j) {
            ApplyHeaderKey(Upper(Trim(lines[j])), rec);
            // Only a raw line starting with '[' ends the range, while [HEADER is found after
            // trimming; a range with no such line runs to the end of the lines.
            if (!lines[j].empty() && lines[j][0] == '[')
                break;
        }
        // The line that ended the range may itself open the next header.
        i = j;
    }
}

TUpdateRecord ReadPackageHeaderFile(const fs::path &file)
{
    TUpdateRecord rec;
    rec.FileName = fs::absolute(file).string();
    ReadPackageHeader(LoadLines(file), rec);
    return rec;
}

// --- operations ---------------------------------------------------------------------------

namespace {

enum class State { None, Operation, Validate, Execute, Success, Error };

// Reads the "FILENAME" attribute of a section header (upper-cased line) into
// the section's lines; returns the path, empty without the attribute.
std::string LoadSectionFile(const std::string &upperLine, const fs::path &updateFolder,
                            std::vector<std::string> &target, const LogFn &log)
{
    const std::string value = ReadAttribute("FILENAME", upperLine);
    if (Trim(value).empty())
        return {};
    // The value arrives upper-cased from the caller's line, so the file is looked up without
    // regard to letter case.
    const fs::path path = platform::findCaseInsensitive(updateFolder, value);
    std::error_code ec; // a name the system refuses is a file not found
    // A file found replaces the section's lines rather than adding to them; one not found is
    // logged when log is set, and its path is still returned.
    if (fs::is_regular_file(path, ec))
        target = LoadLines(path);
    else if (log)
        log("Файл \"" + path.string() + "\" не найден.");
    return path.string();
}

std::string OperationDescription(const std::vector<std::string> &lines, size_t from)
{
    // Lines up to the next one starting with '[' after trimming are scanned; each holding NAME and
    // '=' sets the description, so the last wins: Name = Add table gives ADD TABLE.
    std::string description;
    for (size_t k = from; k < lines.size(); ++k) {
        const std::string t = Trim(lines[k]);
        if (!t.empty() && t[0] == '[')
            break;
        const std::string u = Upper(lines[k]);
        if (u.find("NAME") != std::string::npos && u.find('=') != std::string::npos)
            description = Upper(Trim(lines[k].substr(lines[k].find('=') + 1)));
    }
    return description;
}

} // namespace

TqvOperations ParseOperations(const std::vector<std::string> &lines, const fs::path &updateFolder,
                              const LogFn &log)
{
    TqvOperations ops;
    State state = State::None;
    // Every [EXECUTE FILENAME=...] loads its file again: the whole package is
    // held in memory, so its size is limited.
    size_t total = 0;
    // Each line from index from on adds its length plus one to a total over all sections, which
    // throws once it passes kMaxPackageText.
    auto count = [&total](const std::vector<std::string> &section, size_t from) {
        for (size_t k = from; k < section.size(); ++k)
            total += section[k].size() + 1;
        if (total > kMaxPackageText)
            throw lx::Error("Пакет обновления слишком велик: текст его секций больше " +
                            std::to_string(kMaxPackageText >> 20) + " МБ");
    };

    auto current = [&](const std::string &header) -> TqvOperation & {
        if (ops.empty())
            throw lx::Error("Неверный пакет обновления: секция \"" + header +
                            "\" стоит перед первой секцией [OPERATION]");
        return ops.back();
    };

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string trimmed = Trim(lines[i]);
        std::string userName;
        // The user name is read from the line before upper-casing so its letter case is kept;
        // unlike the tests below, this prefix test is case-sensitive.
        if (trimmed.compare(0, 8, "[EXECUTE") == 0)
            userName = ReadAttribute("USERNAME", trimmed);
        const std::string u = Upper(trimmed);

        if (StartsWith(u, "[OPERATION")) {
            ops.emplace_back();
            ops.back().Description = OperationDescription(lines, i + 1);
            state = State::Operation;
        } else if (StartsWith(u, "[VALIDATE")) {
            TqvOperation &op = current(trimmed);
            op.SQLValidateFile = LoadSectionFile(u, updateFolder, op.SQLValidate, log);
            count(op.SQLValidate, 0);
            op.SQLValidateProc = ReadAttribute("PROCNAME", u);
            state = State::Validate;
        } else if (StartsWith(u, "[EXECUTE")) {
            TqvOperation &op = current(trimmed);
            if (!Trim(userName).empty())
                op.LoginData = userName;
            // Read from the upper-cased line, so any letter case works: AutoCommit is on unless
            // the value is OFF, IgnoreErrors only when it is ON.
            op.AutoCommit = ReadAttribute("AUTOCOMMIT", u) != "OFF";
            op.IgnoreErrors = ReadAttribute("IGNOREERRORS", u) == "ON";
            op.SQLExecuteFile = LoadSectionFile(u, updateFolder, op.SQLExecute, log);
            count(op.SQLExecute, 0);
            state = State::Execute;
        } else if (StartsWith(u, "[SUCCESS")) {
            TqvOperation &op = current(trimmed);
            op.SQLSuccessFile = LoadSectionFile(u, updateFolder, op.SQLSuccess, log);
            count(op.SQLSuccess, 0);
            state = State::Success;
        } else if (StartsWith(u, "[ERROR")) {
            TqvOperation &op = current(trimmed);
            op.SQLErrorFile = LoadSectionFile(u, updateFolder, op.SQLError, log);
            count(op.SQLError, 0);
            state = State::Error;
        } else {
            // Any other line goes unchanged into the section last opened, after lines its file
            // supplied; lines before the first section of an operation go nowhere.
            std::vector<std::string> *section = nullptr;
            switch (state) {
            case State::Validate:
                section = &ops.back().SQLValidate;
                break;
            case State::Execute:
                section = &ops.back().SQLExecute;
                break;
            case State::Success:
                section = &ops.back().SQLSuccess;
                break;
            case State::Error:
                section = &ops.back().SQLError;
                break;
            case State::None:
            case State::Operation:
                break;
            }
            if (section) {
                section->push_back(lines[i]);
                count(*section, section->size() - 1);
            }
        }
    }
    return ops;
}

TqvOperations ParseOperationsFile(const fs::path &file, const fs::path &updateFolder,
                                  const LogFn &log)
{
    return ParseOperations(LoadLines(file), updateFolder, log);
}

// --- the update list --------------------------------------------------------------------

bool SelectForList(const TUpdateRecord &h, const UpdateListOptions &o, TUpdateRecord &stored)
{
    if (h.Task != o.task)
        return false;
    if (h.GlobalKind == -1 && h.BeginVersion == -1 && h.EndVersion == -1)
        return false;
    const bool global = IsGlobal(h);
    // With versionFilter -1 every package of the task passes; otherwise globals pass when
    // showGlobal is set and others only when BeginVersion equals the filter, e.g. filter 5 takes 5
    // to 6 and drops 3 to 4.
    if (!((o.showGlobal && global) || o.versionFilter == -1 || o.versionFilter == h.BeginVersion))
        return false;
    stored = TUpdateRecord{};
    stored.FileName = h.FileName;
    stored.Caption = h.Caption;
    stored.Task = o.task;
    // Globals are stored with versions 0, so they sort before versioned packages, and versioned
    // ones with GlobalKind 0.
    if (global) {
        stored.GlobalKind = h.GlobalKind;
        stored.BeginVersion = 0;
        stored.EndVersion = 0;
    } else {
        stored.GlobalKind = 0;
        stored.BeginVersion = h.BeginVersion;
        stored.EndVersion = h.EndVersion;
    }
    return true;
}

std::vector<TUpdateRecord> BuildUpdateList(const fs::path &folder, const UpdateListOptions &options)
{
    std::vector<TUpdateRecord> list;
    fs::create_directories(folder);
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        // "*.upd" as the Windows file search matches it: any letter case.
        if (AsciiUpper(entry.path().extension().string()) == ".UPD")
            files.push_back(entry.path());
    }
    // Files are read in path order; a header that fails to read throws, and no list is returned.
    std::sort(files.begin(), files.end());
    for (const auto &file : files) {
        TUpdateRecord stored;
        if (SelectForList(ReadPackageHeaderFile(file), options, stored))
            list.push_back(std::move(stored));
    }
    return list;
}

void SortUpdateList(std::vector<TUpdateRecord> &list)
{
    if (list.size() < 2)
        return;
    // Three stable passes. Example: E (end global), A 2 to 3, B (begin global), C 1 to 2 become E,
    // B, C, A by version, then B, E, C, A, then B, C, A, E.
    std::stable_sort(list.begin(), list.end(), [](const TUpdateRecord &a, const TUpdateRecord &b) {
        return a.BeginVersion < b.BeginVersion;
    });
    std::stable_partition(list.begin(), list.end(),
                          [](const TUpdateRecord &r) { return r.GlobalKind == kGlobalBegin; });
    std::stable_partition(list.begin(), list.end(),
                          [](const TUpdateRecord &r) { return r.GlobalKind != kGlobalEnd; });
}

bool CheckVersionSequence(std::vector<TUpdateRecord> &list)
{
    // The list is sorted in place for the caller. Pairs next to a global are skipped; others must
    // chain, so 1 to 2 then 2 to 3 passes, while 3 to 4 or a repeated 1 to 2 after 1 to 2 fails.
    SortUpdateList(list);
    if (list.size() < 2)
        return true;
    for (size_t i = 1; i < list.size(); ++i) {
        const TUpdateRecord &a = list[i - 1], &b = list[i];
        if (IsGlobal(a) || IsGlobal(b))
            continue;
        if (b.BeginVersion != a.EndVersion)
            return false;
    }
    return true;
}

std::vector<std::string> UpdateNames(const std::vector<TUpdateRecord> &list, int currentVersion)
{
    auto withCaption = [](std::string name, const TUpdateRecord &r) {
        if (!Trim(r.Caption).empty())
            name += " (" + r.Caption + ")";
        return name;
    };
    std::vector<std::string> names;
    const TUpdateRecord *first = nullptr, *last = nullptr;
    // Of several begin or end globals only the last in list order is named; the begin global goes
    // first, the end global last, versioned packages from currentVersion on between them.
    for (const auto &r : list) {
        if (r.GlobalKind == kGlobalBegin)
            first = &r;
        else if (r.GlobalKind == kGlobalEnd)
            last = &r;
        else if (r.BeginVersion >= currentVersion)
            names.push_back(withCaption("Обновление с версии " + std::to_string(r.BeginVersion) +
                                            " до " + std::to_string(r.EndVersion),
                                        r));
    }
    if (first)
        names.insert(names.begin(), withCaption("Первоначальное обновление", *first));
    if (last)
        names.push_back(withCaption("Заключительное обновление", *last));
    return names;
}

} // namespace lx::upd
