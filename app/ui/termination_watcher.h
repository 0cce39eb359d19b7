#pragma once
// Ends the program in order on SIGTERM and SIGINT. The signal only wakes the
// event loop; the watcher then leaves every running event loop, a modal
// dialog's included, and main closes the windows and then the session (open
// work rolled back, database detached).

#include <QObject>

class QSocketNotifier;

namespace lx::ui {

class TTerminationWatcher : public QObject
{
    Q_OBJECT
public:
    // Takes over SIGTERM and SIGINT at once (platform/termination_signals.h):
    // create it before the first database attachment.
    explicit TTerminationWatcher(QObject *parent = nullptr);

    // The signal that asked the program to end; 0 while none did.
    int Signal() const { return m_signal; }
    bool Requested() const { return m_signal != 0; }
    // The exit status for an end asked by a signal: 128 + its number.
    int ExitCode() const { return 128 + m_signal; }

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
    int m_signal = 0;
};

} // namespace lx::ui
