#pragma once
// What the print and report commands of lanerix-cli share: a painting
// context without a display, and the program folder's database session.

#include <QGuiApplication>

#include <memory>

namespace lx::report {

// Drawing text needs a GUI application; a tool without a display runs one on
// the offscreen platform. Returns the running application when there is one.
std::unique_ptr<QGuiApplication> EnsureGuiApplication();

} // namespace lx::report
