#pragma once
// What the print and report commands of lanerix-cli share: a painting
// context without a display, the program folder's database session and the
// usage text.

#include <QGuiApplication>

#include <memory>

namespace lx {
class TDM;
class RecordingMessages;
} // namespace lx

namespace lx::report {

// Drawing text needs a GUI application; a tool without a display runs one on
// the offscreen platform. Returns the running application when there is one.
std::unique_ptr<QGuiApplication> EnsureGuiApplication();

// The program folder's certificate database with its transaction started,
// opened without start-up steps and with nobody to ask. Throws lx::Error with
// the reason when it cannot be opened.
std::unique_ptr<TDM> OpenProgramDatabase(RecordingMessages &messages);

// Prints the usage: on standard output with 0 when asked for, else on
// standard error with 2.
int CommandUsage(const char *text, bool asked);

} // namespace lx::report
