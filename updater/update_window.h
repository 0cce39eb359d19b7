#pragma once
// The library's window as the update context sees it: a view of the engine
// that can also run modally. The window code registers a factory; without
// one (no window system) the context works without a window.

#include "common/messages.h"
#include "updater/update_view.h"

#include <memory>

namespace lx::upd {

class UpdateEngine;

class IUpdateWindow : public IUpdateView
{
public:
    // Shows the wizard modally; returns its modal result.
    virtual int ExecModal() = 0;
    // The host's ShowWindow setting changed.
    virtual void SetShowInHost(bool show) = 0;
    // The sender handed to event handlers.
    virtual void *Sender() = 0;
};

struct WindowSupport
{
    // Creates the hidden window of a new context; may return nullptr.
    std::unique_ptr<IUpdateWindow> (*createWindow)(UpdateEngine &engine) = nullptr;
    // The library's own message boxes for when the host installs no handler;
    // may return nullptr.
    IMessages *(*messages)() = nullptr;
};

void SetWindowSupport(const WindowSupport &support);
const WindowSupport &GetWindowSupport();

} // namespace lx::upd
