#include "app/ui/idle_committer.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace lx::ui {

TIdleCommitter::TIdleCommitter(TDM &dm, std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent), m_core(dm, timeout), m_timer(new QTimer(this))
{
    // The session's work starts before the first input (the list of a
    // window opened at start), so the program counts as active at once.
    m_core.Activity(TIdleCommit::Clock::now());
    qApp->installEventFilter(this);
    m_timer->setInterval(std::clamp<int>(static_cast<int>(timeout.count() / 5), 10, 1000));
    connect(m_timer, &QTimer::timeout, this, &TIdleCommitter::tick);
    m_timer->start();
}

TIdleCommitter::~TIdleCommitter()
{
    qApp->removeEventFilter(this);
}

bool TIdleCommitter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut:
        m_core.Activity(TIdleCommit::Clock::now());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TIdleCommitter::tick()
{
    // Inside a dialog or a long operation's own event loop the program is
    // not idle: that work may still be in the middle of its statements.
    const bool busy =
        QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget() != nullptr;
    if (m_core.Tick(TIdleCommit::Clock::now(), busy))
        ++m_commits;
}

} // namespace lx::ui
