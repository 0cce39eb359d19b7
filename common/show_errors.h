#pragma once
// Catching at the window boundary: Qt cannot unwind through its event loop,
// so a window's command runs through RunShowingErrors where Qt calls it.

#include "common/messages.h"

#include <functional>
#include <string>

namespace lx {

// Runs a window's command where Qt called it (a slot, a connected lambda):
// whatever it throws is shown as an error box with `caption` instead of
// leaving the slot. False when it threw.
bool RunShowingErrors(IMessages &messages, const std::string &caption,
                      const std::function<void()> &command);

} // namespace lx
