#pragma once
// The idle commit of the session's shared transaction: once the program has
// been idle for the timeout (5000 ms) after some activity, the transaction is
// committed with a retaining commit through the session's commit helper, so
// a workstation on a shared server never keeps one transaction open all day.
// The clock is given by the caller; the window binding ticks it from a timer.

#include <chrono>

namespace lx {

class TDM;

class TIdleCommit
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kTimeout{5000};

    explicit TIdleCommit(TDM &dm, std::chrono::milliseconds timeout = kTimeout);

    // Something happened that may have used the transaction (the user's
    // input, a command).
    void Activity(Clock::time_point now);
    // Commits when the timeout has passed since the last activity, nothing
    // is holding the commit off and the program is not inside an operation
    // (busy: a dialog or a long operation running its own event loop).
    // True when it committed.
    bool Tick(Clock::time_point now, bool busy = false);

    // Keeps the idle commit off while an all-or-nothing piece of work that
    // shows windows runs in the shared transaction.
    class Hold
    {
    public:
        explicit Hold(TIdleCommit &idle) : m_idle(idle) { ++m_idle.m_holds; }
        ~Hold() { --m_idle.m_holds; }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        TIdleCommit &m_idle;
    };

    std::chrono::milliseconds Timeout() const { return m_timeout; }

private:
    TDM &m_dm;
    std::chrono::milliseconds m_timeout;
    Clock::time_point m_last{};
    bool m_pending = false;
    int m_holds = 0;
};

} // namespace lx
