#pragma once
// The update log file ("updblog.txt" by default): text in the platform's own
// encoding (UTF-8 here, Windows-1251 on Windows, so that the usual viewer
// reads it), one line per call, kept read-only between writes so that nobody
// edits it by accident.

#include "updater/update_view.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace lx::upd {

// The log file's encoding, as a MIME charset (the mailed log names it).
#if defined(_WIN32)
inline constexpr const char *kLogCharset = "windows-1251";
#else
inline constexpr const char *kLogCharset = "utf-8";
#endif

// A line shown in the window is cut to this many characters: laying out a
// line of megabytes (a huge statement, a crafted NAME=) stalls the window.
// The log file keeps every line whole.
inline constexpr std::size_t kMaxDisplayLine = 2000;
inline constexpr const char *kDisplayLineCut = "… (строка сокращена, полностью она в журнале)";

// utf8 cut to kMaxDisplayLine characters, followed by kDisplayLineCut when cut.
std::string DisplayLine(std::string_view utf8);

// Passes everything on to another view, with its texts cut by DisplayLine.
class DisplayLineView : public IUpdateView
{
public:
    explicit DisplayLineView(IUpdateView *target) : m_target(target) {}
    void SetTarget(IUpdateView *target) { m_target = target; }

    void AddLogPageLine(const std::string &line) override;
    void ClearLogPage() override { m_target->ClearLogPage(); }
    void ScrollLogPageToStart() override { m_target->ScrollLogPageToStart(); }
    void SetStatus(const std::string &text, bool alert) override;
    void ClearCheckList() override { m_target->ClearCheckList(); }
    void AddCheckRow(int code, const std::string &text) override;
    void ShowPage(WizardPage page) override { m_target->ShowPage(page); }
    void SetBusy(bool busy) override { m_target->SetBusy(busy); }
    void SetHourglass(bool on) override { m_target->SetHourglass(on); }
    void SetNavigation(bool backNextVisible, bool closeEnabled) override
    {
        m_target->SetNavigation(backNextVisible, closeEnabled);
    }
    void SetNextEnabled(bool enabled) override { m_target->SetNextEnabled(enabled); }
    void ShowWait(const std::string &text) override;
    void HideWait() override { m_target->HideWait(); }
    void ProcessEvents() override { m_target->ProcessEvents(); }

private:
    IUpdateView *m_target;
};

class UpdateLog
{
public:
    bool Enabled = true;
    std::filesystem::path FileName;

    // Creates the folder when missing, makes an existing file writable, and
    // when enabled appends the line and makes the file read-only again.
    // Input/output errors throw lx::Error.
    void Write(const std::string &utf8Line) const;

    // Deletes the log file when it exists.
    void Clear() const;
};

} // namespace lx::upd
