#include "app/idle_commit.h"

#include "app/session.h"

namespace lx {

TIdleCommit::TIdleCommit(TDM &dm, std::chrono::milliseconds timeout) : m_dm(dm), m_timeout(timeout)
{}

void TIdleCommit::Activity(Clock::time_point now)
{
    m_last = now;
    m_pending = true;
}

bool TIdleCommit::Tick(Clock::time_point now, bool busy)
{
    if (!m_pending || busy || m_holds > 0 || now - m_last < m_timeout)
        return false;
    // Nothing to commit on a disconnected session (during a re-login, say);
    // the next activity tries again.
    if (!m_dm.Connected() || !m_dm.Transact().isActive()) {
        m_pending = false;
        return false;
    }
    m_pending = false;
    m_dm.TryCommit(false);
    return true;
}

} // namespace lx
