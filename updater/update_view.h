#pragma once
// What the engine shows while it works: the log page, the status line, the
// check list and the state of the wizard's buttons. The library's window
// implements it; without a window (a host without a window system, tests)
// the engine works with NullUpdateView.

#include <string>

namespace lx::upd {

enum class WizardPage {
    Start,
    UserList,
    SelectBase,
    SelectTask,
    SelectUpdate,
    Check,
    Prepare,
    Finish
};

class IUpdateView
{
public:
    virtual ~IUpdateView() = default;

    virtual void AddLogPageLine(const std::string &line) = 0;
    virtual void ClearLogPage() = 0;
    virtual void ScrollLogPageToStart() = 0;
    // alert: dark red instead of the normal colour.
    virtual void SetStatus(const std::string &text, bool alert) = 0;
    virtual void ClearCheckList() = 0;
    virtual void AddCheckRow(int code, const std::string &text) = 0;

    // Turns the wizard to a page; in host mode shows the window on that page
    // when the host asked for the window.
    virtual void ShowPage(WizardPage page) = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual void SetHourglass(bool on) = 0;
    virtual void SetNavigation(bool backNextVisible, bool closeEnabled) = 0;
    virtual void SetNextEnabled(bool enabled) = 0;
    virtual void ShowWait(const std::string &text) = 0;
    virtual void HideWait() = 0;
    // Lets pending window messages run.
    virtual void ProcessEvents() = 0;
};

class NullUpdateView : public IUpdateView
{
public:
    void AddLogPageLine(const std::string &) override {}
    void ClearLogPage() override {}
    void ScrollLogPageToStart() override {}
    void SetStatus(const std::string &, bool) override {}
    void ClearCheckList() override {}
    void AddCheckRow(int, const std::string &) override {}
    void ShowPage(WizardPage) override {}
    void SetBusy(bool) override {}
    void SetHourglass(bool) override {}
    void SetNavigation(bool, bool) override {}
    void SetNextEnabled(bool) override {}
    void ShowWait(const std::string &) override {}
    void HideWait() override {}
    void ProcessEvents() override {}
};

} // namespace lx::upd
