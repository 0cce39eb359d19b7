#pragma once
// Window placement for Qt widgets: the adapter of a QWidget to the placement
// store, and TWinRestorerQt, which the windows call on showing and closing.

#include "app/win_restorer.h"

#include <QPointer>
#include <QWidget>

namespace lx::ui {

// A widget as the placement store sees it. The class name is the widget's
// run-time class (without a namespace). A widget inside an MDI sub-window is
// placed through that sub-window, since the sub-window carries the frame, the
// position and the state. For a minimised or maximised top-level window the
// bounds are its normal (restored) geometry, so restoring it and then
// returning it to normal gives back the size the user had.
class TQtPlacedWindow : public IPlacedWindow
{
public:
    explicit TQtPlacedWindow(QWidget *widget);

    std::string ClassName() const override;
    TWindowBounds Bounds() const override;
    void SetBounds(const TWindowBounds &bounds) override;
    TWindowState State() const override;
    void SetState(TWindowState state) override;

    // The widget that is moved and sized: the MDI sub-window or the widget.
    QWidget *Frame() const;

private:
    QPointer<QWidget> m_widget;
};

class TWinRestorerQt
{
public:
    explicit TWinRestorerQt(TWinRestorerFlags defaultFlags = kWinRestorerAll);

    void Restore(QWidget *window, TWinRestorerFlags flags = kWinRestorerAll) const;
    void Save(QWidget *window, TWinRestorerFlags flags = kWinRestorerAll) const;
    // Whether a placement is stored for the window's class.
    bool HasPlacement(QWidget *window) const;

private:
    TWinRestorer m_store;
};

// For windows without access to the command module's instance; with the
// flags every window passes the default flags are never consulted.
void RestoreWindowPlacement(QWidget *window, TWinRestorerFlags flags = kWinRestorerAll);
void SaveWindowPlacement(QWidget *window, TWinRestorerFlags flags = kWinRestorerAll);

} // namespace lx::ui
