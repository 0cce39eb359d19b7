/*
 * Writes the update log file and cuts texts that go to the window. Each UpdateLog::Write makes the
 * file writable, appends one line (converted to Windows-1251 on Windows) and makes it read-only
 * again, so the file stays read-only between calls. DisplayLine bounds a text to kMaxDisplayLine
 * characters, and DisplayLineView applies it to each text it forwards to its target view while
 * passing every other call through unchanged.
 */
#include "updater/update_log.h"

#include "common/errors.h"
#include "encoding/encoding.h"

#include <fstream>

namespace fs = std::filesystem;

namespace lx::upd {

// Removing write access takes it from owner, group and others, but giving it back adds only the
// owner's bit; any failure throws lx::Error.
static void SetReadOnly(const fs::path &file, bool readOnly)
{
    std::error_code ec;
    const auto writeBits =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (readOnly)
        fs::permissions(file, writeBits, fs::perm_options::remove, ec);
    else
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
    if (ec)
        throw lx::Error("Ошибка доступа к файлу журнала \"" + file.string() +
                        "\": " + ec.message());
}

void UpdateLog::Write(const std::string &utf8Line) const
{
    if (FileName.empty())
        return;
    std::error_code ec;
    if (FileName.has_parent_path())
        fs::create_directories(FileName.parent_path(), ec);
    if (ec)
        throw lx::Error("Не удается создать папку журнала \"" + FileName.parent_path().string() +
                        "\": " + ec.message());
    // The file is made writable before the Enabled check, so with logging disabled the call ends
    // with the file left writable.
    if (fs::exists(FileName))
        SetReadOnly(FileName, false);
    if (!Enabled)
        return;
    {
        std::ofstream out(FileName, std::ios::binary | std::ios::app);
        if (!out)
            throw lx::Error("Не удается открыть файл журнала \"" + FileName.string() + "\"");
#if defined(_WIN32)
        out << enc::utf8ToCp1251(utf8Line) << '\n';
#else
        out << utf8Line << '\n';
#endif
        // Closing first flushes the buffer, so the check that follows also catches a write that
        // failed only on flush.
        out.close();
        if (!out)
            throw lx::Error("Ошибка записи в файл журнала \"" + FileName.string() + "\"");
    }
    SetReadOnly(FileName, true);
}

std::string DisplayLine(std::string_view utf8)
{
    size_t chars = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            continue;
        // The test runs on each character's lead byte before counting it: with 2000 as the limit,
        // the 2001st character's lead byte sees chars == 2000 and the text is cut just before it,
        // so exactly 2000 whole characters remain and no multibyte character is split.
        if (chars++ == kMaxDisplayLine)
            return std::string(utf8.substr(0, i)) + kDisplayLineCut;
    }
    return std::string(utf8);
}

void DisplayLineView::AddLogPageLine(const std::string &line)
{
    m_target->AddLogPageLine(DisplayLine(line));
}

void DisplayLineView::SetStatus(const std::string &text, bool alert)
{
    m_target->SetStatus(DisplayLine(text), alert);
}

void DisplayLineView::AddCheckRow(int code, const std::string &text)
{
    m_target->AddCheckRow(code, DisplayLine(text));
}

void DisplayLineView::ShowWait(const std::string &text)
{
    m_target->ShowWait(DisplayLine(text));
}

void UpdateLog::Clear() const
{
    std::error_code ec;
    if (!FileName.empty() && fs::exists(FileName, ec))
        fs::remove(FileName, ec);
}

} // namespace lx::upd
