#pragma once
// Guards a test that opens a modal dialog and expects something to close it:
// when the dialog is still up after the given time, the test fails with the
// dialog's title and the dialog is closed, so that a missed close costs
// seconds instead of the whole CTest timeout. A test stuck outside any event
// loop is ended (abort with a message) after twice that time.

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QTimer;

namespace lx::test {

class ModalWatchdog
{
public:
    explicit ModalWatchdog(std::chrono::seconds limit = std::chrono::seconds(10));
    ~ModalWatchdog();
    ModalWatchdog(const ModalWatchdog &) = delete;
    ModalWatchdog &operator=(const ModalWatchdog &) = delete;

    // Titles of the dialogs it had to close.
    QStringList closed() const { return m_closed; }

private:
    QTimer *m_timer;
    QStringList m_closed;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_last;
};

} // namespace lx::test
