/*
 * Adapts Qt widgets to the placement store behind TWinRestorer. TQtPlacedWindow reads and writes
 * the position, size and minimised or maximised state of the frame, which is the enclosing MDI
 * sub-window when there is one. It names the window by its run-time class. TWinRestorerQt wraps
 * each widget in such an adapter and hands it to the store, and the free functions create a fresh
 * TWinRestorerQt for each call.
 */
#include "app/ui/win_restorer_qt.h"

#include <QMdiSubWindow>

namespace lx::ui {

namespace {

// These are the states that replace the normal geometry; full screen is cleared and restored
// together with the others, but State reports it as Normal.
constexpr Qt::WindowStates kPlacementStates =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

TQtPlacedWindow::TQtPlacedWindow(QWidget *widget) : m_widget(widget) {}

QWidget *TQtPlacedWindow::Frame() const
{
    // Checks the parent rather than the widget, because a widget hosted in an MDI area has the
    // sub-window as its parent.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_widget->parentWidget()))
        return sub;
    return m_widget;
}

std::string TQtPlacedWindow::ClassName() const
{
    const QWidget *named = m_widget;
    // When given the sub-window itself, the hosted widget supplies the name, so both lead to the
    // same stored entry; "lx::ui::TfrFoo", for example, becomes "TfrFoo".
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_widget.data()); sub && sub->widget())
        named = sub->widget();
    std::string name = named->metaObject()->className();
    if (auto pos = name.rfind("::"); pos != std::string::npos)
        name.erase(0, pos + 2);
    return name;
}

TWindowBounds TQtPlacedWindow::Bounds() const
{
    const QWidget *f = Frame();
    QRect r = f->geometry();
    // Qt keeps a normal geometry only for top-level windows, so for an MDI sub-window the current
    // geometry is used even when it is maximised.
    if (f->isWindow() && (f->windowState() & kPlacementStates)) {
        const QRect normal = f->normalGeometry();
        if (normal.isValid())
            r = normal;
    }
    return {r.x(), r.y(), r.width(), r.height()};
}

void TQtPlacedWindow::SetBounds(const TWindowBounds &b)
{
    QWidget *f = Frame();
    const QRect r(b.left, b.top, b.width, b.height);
    const Qt::WindowStates state = f->windowState();
    if (state & kPlacementStates) {
        // The bounds are the normal geometry: set them in the normal state and
        // return to the state the window had.
        f->setWindowState(state & ~kPlacementStates);
        f->setGeometry(r);
        f->setWindowState(state);
    } else {
        f->setGeometry(r);
    }
}

TWindowState TQtPlacedWindow::State() const
{
    const Qt::WindowStates state = Frame()->windowState();
    // Minimised wins when both flags are set.
    if (state & Qt::WindowMinimized)
        return TWindowState::Minimized;
    if (state & Qt::WindowMaximized)
        return TWindowState::Maximized;
    return TWindowState::Normal;
}

void TQtPlacedWindow::SetState(TWindowState state)
{
    QWidget *f = Frame();
    // Flags outside the placement set, such as active, are kept; only the placement bits are
    // replaced, so Normal clears all of them.
    Qt::WindowStates s = f->windowState() & ~kPlacementStates;
    if (state == TWindowState::Minimized)
        s |= Qt::WindowMinimized;
    else if (state == TWindowState::Maximized)
        s |= Qt::WindowMaximized;
    f->setWindowState(s);
}

TWinRestorerQt::TWinRestorerQt(TWinRestorerFlags defaultFlags) : m_store(defaultFlags) {}

void TWinRestorerQt::Restore(QWidget *window, TWinRestorerFlags flags) const
{
    if (!window)
        return;
    TQtPlacedWindow placed(window);
    m_store.Restore(placed, flags);
}

void TWinRestorerQt::Save(QWidget *window, TWinRestorerFlags flags) const
{
    if (!window)
        return;
    TQtPlacedWindow placed(window);
    m_store.Save(placed, flags);
}

bool TWinRestorerQt::HasPlacement(QWidget *window) const
{
    // The store is queried by class name, so every window of the same class gets the same answer.
    return window && m_store.HasPlacement(TQtPlacedWindow(window).ClassName());
}

void RestoreWindowPlacement(QWidget *window, TWinRestorerFlags flags)
{
    // A temporary restorer per call, with kWinRestorerAll as its default flags.
    TWinRestorerQt().Restore(window, flags);
}

void SaveWindowPlacement(QWidget *window, TWinRestorerFlags flags)
{
    TWinRestorerQt().Save(window, flags);
}

} // namespace lx::ui
