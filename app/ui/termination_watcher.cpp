#include "app/ui/termination_watcher.h"

#include "app/ui/qt_messages.h"
#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <string>

namespace lx::ui {

TTerminationWatcher::TTerminationWatcher(QObject *parent) : QObject(parent)
{
    const int fd = platform::terminationSignalFd();
    if (fd < 0)
        return;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TTerminationWatcher::onReadable);
}

void TTerminationWatcher::onReadable()
{
    while (const int signo = platform::takeTerminationSignal()) {
        if (m_signal != 0)
            continue; // already ending
        m_signal = signo;
        ReportLine("signal: " + std::to_string(signo));
    }
    // Leaves the main loop and every nested one; loops started later return
    // at once, so no dialog waits for an answer on the way out. Before the
    // main loop runs this does nothing, and main looks at Requested().
    if (m_signal != 0)
        QCoreApplication::exit(ExitCode());
}

} // namespace lx::ui
