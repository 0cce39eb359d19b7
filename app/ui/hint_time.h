#pragma once
// How long tool tips (hints) stay visible, for every widget of the program.

class QApplication;

namespace lx::ui {

// Every widget created from now on keeps its tool tip for ms milliseconds.
void SetHintHidePause(QApplication &app, int ms);

} // namespace lx::ui
