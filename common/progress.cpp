/*
 * Runs a long job under a progress display. RunWithProgress resets the state, then runs the
 * callback inside the view's modal loop or, without a view, directly. The callback drives stages,
 * position, status and protocol lines, and ends the run with FinishRun. Position changes refresh
 * the view at most once per RefreshInterval, while status changes, visibility changes and the end
 * of a run refresh it at once. Times() extrapolates the current stage's elapsed time linearly to
 * estimate the total and remaining seconds.
 */
#include "common/progress.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace lx {

namespace {

const char *const kCaption = "Внимание";

} // namespace

// Linear estimate. For example, 30 s elapsed over a range of 0 to 100 at position 25 gives a total
// of 120 s and 90 s remaining. At current == begin total keeps its default, and remaining never
// goes below 0.
TProgressTimes ProgressTimes(std::int64_t elapsed, std::int64_t begin, std::int64_t current,
                             std::int64_t end)
{
    TProgressTimes t;
    t.elapsed = elapsed;
    if (current != begin)
        t.total = static_cast<std::int64_t>(static_cast<double>(elapsed) /
                                            static_cast<double>(current - begin) *
                                            static_cast<double>(end - begin));
    t.remaining = t.total - elapsed;
    if (t.remaining < 0)
        t.remaining = 0;
    return t;
}

// The sign is dropped, and a day or more shows as 23:59:59. For example, 3725 becomes "01:02:05".
std::string FormatProgressTime(std::int64_t seconds)
{
    const std::int64_t s = seconds < 0 ? -seconds : seconds;
    char buf[16];
    if (s >= 24 * 3600)
        return "23:59:59";
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

TVProgress::TVProgress(IMessages &messages, IProgressView *view)
    : m_messages(&messages), m_view(view)
{}

int TVProgress::RunWithProgress(bool stopAllowed, const std::string &argument,
                                const std::string &finalMessage, const Callback &callback)
{
    // Every run starts from the same state, with the result preset to stopped.
    m_stopEnabled = stopAllowed;
    m_protVisible = true;
    m_running = true;
    m_stopped = false;
    m_finished = false;
    m_result = kProgressStopped;
    WriteProtIfInvisible = false;
    m_status.clear();
    m_beg = m_end = m_cur = 0;
    ClearProtocol();
    m_stageStart = m_lastRefresh = Now();

    std::exception_ptr error;
    // An exception from the callback is kept and the run is finished as failed, which ends a modal
    // loop. The exception is rethrown only after m_running is cleared and before any final
    // message.
    const auto start = [&] {
        if (!callback)
            return;
        try {
            callback(*this, argument);
        } catch (...) {
            error = std::current_exception();
            FinishRun(kProgressFailed);
        }
    };
    int result;
    if (m_view) {
        result = m_view->RunModal(start);
    } else {
        start();
        // Without a window nobody can close it: a callback that never
        // finished the run counts as closed.
        result = m_finished ? m_result : kProgressStopped;
    }
    m_running = false;
    if (error)
        std::rethrow_exception(error);
    // The final message appears only for a completed run with non-empty text, the stop text only
    // for a stopped run, and nothing for other results.
    if (result == kProgressDone && !finalMessage.empty())
        m_messages->show(finalMessage, kCaption, MsgIcon::Information);
    else if (result == kProgressStopped)
        m_messages->show(kProgressStoppedText, kCaption, MsgIcon::Information);
    return result;
}

void TVProgress::StartStage(std::int64_t begin, std::int64_t end, const std::string &status,
                            std::int64_t current)
{
    // Each stage restarts the clock, so the elapsed time and estimates cover this stage alone.
    m_stageStart = Now();
    // Widest range first, so that no moment has begin above end.
    SetPosBeg(0);
    SetPosEnd(std::numeric_limits<std::int32_t>::max());
    SetPosBeg(begin);
    SetPosEnd(end);
    SetPosCurrent(current);
    SetStatus(status);
}

void TVProgress::StepBy(std::int64_t n)
{
    // Relative to the current position, and refreshed through changed() like any position change.
    SetPosCurrent(m_cur + n);
}

void TVProgress::SetPosBeg(std::int64_t v)
{
    m_beg = v;
    changed();
}

void TVProgress::SetPosEnd(std::int64_t v)
{
    m_end = v;
    changed();
}

void TVProgress::SetPosCurrent(std::int64_t v)
{
    m_cur = v;
    changed();
}

void TVProgress::SetStatus(const std::string &text)
{
    m_status = text;
    // The status is also written to the protocol between dashes, and the view is refreshed at
    // once.
    AddProtocolLine("--- " + text + " ---");
    refreshNow();
}

void TVProgress::SetProtVisible(bool visible)
{
    m_protVisible = visible;
    refreshNow();
}

void TVProgress::AddProtocolLine(const std::string &text, int indent)
{
    // Lines are dropped while the protocol is hidden unless WriteProtIfInvisible is set. Each
    // indent level adds three spaces, so indent 2 gives six, while an empty text stays an empty
    // line.
    if (!m_protVisible && !WriteProtIfInvisible)
        return;
    std::string line = text.empty() ? std::string() : std::string(3 * indent, ' ') + text;
    m_protocol.push_back(line);
    if (OnProtocolLine)
        OnProtocolLine(m_protocol.back());
    changed();
}

void TVProgress::ClearProtocol()
{
    m_protocol.clear();
    m_shownLines = 0;
    if (m_view)
        m_view->ProtocolCleared();
}

void TVProgress::FinishRun(int result)
{
    m_finished = true;
    m_result = result;
    m_running = false;
    refreshNow();
    if (m_view)
        m_view->EndModal(result);
}

void TVProgress::StopRun()
{
    // A stop takes effect only once per run and only when the run allows it. It marks the run as
    // no longer running but does not end the modal loop.
    if (!m_stopEnabled || m_stopped)
        return;
    m_stopped = true;
    AddProtocolLine(kProgressStopLine);
    m_running = false;
    if (m_view)
        m_view->Stopped();
    refreshNow();
}

void TVProgress::CloseWindow()
{
    // Without a view there is no loop to end, so nothing happens.
    if (m_view)
        m_view->EndModal(kProgressStopped);
}

bool TVProgress::SaveProtocol(const std::string &path) const
{
    // An empty protocol writes no file and returns false. Binary mode writes each '\n' unchanged.
    if (m_protocol.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (const std::string &line : m_protocol)
        out << line << '\n';
    out.flush();
    return static_cast<bool>(out);
}

std::int64_t TVProgress::ElapsedSeconds() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(Now() - m_stageStart).count();
}

TProgressTimes TVProgress::Times() const
{
    return ProgressTimes(ElapsedSeconds(), m_beg, m_cur, m_end);
}

void TVProgress::changed()
{
    // Reading the clock costs tens of nanoseconds; painting and letting the
    // window's messages run cost far more, so they wait for the interval.
    if (m_view && Now() - m_lastRefresh >= RefreshInterval)
        refreshNow();
}

void TVProgress::refreshNow()
{
    if (!m_view)
        return;
    m_lastRefresh = Now();
    // The view receives the index of the first line it has not shown yet, and all current lines
    // then count as shown.
    const std::size_t first = m_shownLines;
    m_shownLines = m_protocol.size();
    m_view->Refresh(*this, first);
}

} // namespace lx
