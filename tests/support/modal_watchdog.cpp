/*
 * Fails a test that leaves a modal window open, and unblocks it, using a repeating timer that the
 * modal loop itself runs. A second thread ends the whole process when the test stops reaching any
 * event loop. The destructor sets the mutex-guarded flag, wakes that thread and joins it, and only
 * then deletes the timer.
 */
#include "tests/support/modal_watchdog.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace lx::test {

ModalWatchdog::ModalWatchdog(std::chrono::seconds limit) : m_timer(new QTimer)
{
    // Repeating, so each later dialog left open is caught too, one per period.
    m_timer->setSingleShot(false);
    // Runs in the modal loop of the dialog that should have been closed.
    QObject::connect(m_timer, &QTimer::timeout, [this] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        m_closed << w->windowTitle();
        ADD_FAILURE() << "a modal window was left open: \"" << w->windowTitle().toStdString()
                      << "\"";
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    });
    m_timer->start(static_cast<int>(std::chrono::milliseconds(limit).count()));
    // wait_for with a predicate returns false only if the deadline passes with m_finished still
    // false. For example, limit 10 s gives 25 s before the abort.
    m_last = std::thread([this, limit] {
        std::unique_lock lock(m_mutex);
        if (!m_done.wait_for(lock, 2 * limit + std::chrono::seconds(5),
                             [this] { return m_finished; })) {
            std::fprintf(stderr, "test stuck past its watchdog (%llds): ending the run\n",
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::abort();
        }
    });
}

ModalWatchdog::~ModalWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so the waiting thread cannot miss it between checking the predicate
        // and going to sleep.
        m_finished = true;
    }
    m_done.notify_all();
    // Joined before the timer is deleted, so the thread never outlives the object whose members it
    // reads.
    m_last.join();
    delete m_timer;
}

} // namespace lx::test
