#pragma once
// TVProgress: runs a long operation (a callback in the main thread) inside a
// progress window and keeps its state: begin/current/end values, the stage,
// the times, the protocol and the stop request. The window itself is an
// IProgressView (common/ui for the program, a terminal view for lanerix-cli);
// without a view the callback simply runs (tests, batch jobs).

#include "common/messages.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace lx {

// Modal results of a run.
inline constexpr int kProgressDone = 1;
inline constexpr int kProgressStopped = 2;
inline constexpr int kProgressFailed = 3;

inline constexpr const char *kProgressStoppedText = "Процесс прерван пользователем";
inline constexpr const char *kProgressStopLine = "Процесс прерван.";

class TVProgress;

// The window as the component sees it.
class IProgressView
{
public:
    virtual ~IProgressView() = default;
    // Shows the window modally; once it has appeared, calls start (which runs
    // the operation); returns the modal result when the window is closed.
    virtual int RunModal(const std::function<void()> &start) = 0;
    // Ends the modal run with the result.
    virtual void EndModal(int result) = 0;
    // Shows the component's current values, times, stage and the protocol
    // lines from firstNewLine on, and lets pending window messages run.
    virtual void Refresh(const TVProgress &progress, std::size_t firstNewLine) = 0;
    // The protocol was emptied.
    virtual void ProtocolCleared() {}
    // The user's stop took effect (buttons change).
    virtual void Stopped() {}
};

// Elapsed, estimated total and remaining whole seconds of a stage.
struct TProgressTimes
{
    std::int64_t elapsed = 0;
    std::int64_t total = 0;
    std::int64_t remaining = 0;
};

// total = elapsed / (current - begin) * (end - begin), fraction dropped, 0
// while current equals begin; remaining = total - elapsed, at least 0.
TProgressTimes ProgressTimes(std::int64_t elapsed, std::int64_t begin, std::int64_t current,
                             std::int64_t end);
// "hh:mm:ss" of the absolute value; a day or more shows "23:59:59".
std::string FormatProgressTime(std::int64_t seconds);

class TVProgress
{
public:
    using Callback = std::function<void(TVProgress &, const std::string &argument)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit TVProgress(IMessages &messages, IProgressView *view = nullptr);
    TVProgress(const TVProgress &) = delete;
    TVProgress &operator=(const TVProgress &) = delete;

    // Runs callback inside the window: 1 done, 2 stopped or closed, 3 failed.
    // Done with a non-empty final message shows it; stopped shows
    // "Процесс прерван пользователем". An error raised by the callback ends
    // the run with 3 and is raised again here, with no message.
    int RunWithProgress(bool stopAllowed, const std::string &argument,
                        const std::string &finalMessage, const Callback &callback);

    void StartStage(std::int64_t begin, std::int64_t end, const std::string &status,
                    std::int64_t current = 0);
    void StepBy(std::int64_t n);
    void AddProtocolLine(const std::string &text, int indent = 0);
    void FinishRun(int result);
    void StopRun();
    // Writes the protocol lines (UTF-8, one a line); false when there are
    // none or the file cannot be written.
    bool SaveProtocol(const std::string &path) const;
    void ClearProtocol();
    // Closing the window by the user (Escape or "Закрыть"): result 2.
    void CloseWindow();

    void SetPosBeg(std::int64_t v);
    void SetPosEnd(std::int64_t v);
    void SetPosCurrent(std::int64_t v);
    void SetStatus(const std::string &text);
    void SetProtVisible(bool visible);

    std::int64_t PosBeg() const { return m_beg; }
    std::int64_t PosEnd() const { return m_end; }
    std::int64_t PosCurrent() const { return m_cur; }
    const std::string &Status() const { return m_status; }
    bool Stopped() const { return m_stopped; }
    bool Running() const { return m_running; }
    bool StopEnabled() const { return m_stopEnabled; }
    bool ProtVisible() const { return m_protVisible; }
    bool WriteProtIfInvisible = false;
    const std::vector<std::string> &Protocol() const { return m_protocol; }
    // Whole seconds since the stage started, and the three times from it.
    std::int64_t ElapsedSeconds() const;
    TProgressTimes Times() const;

    // The view is refreshed at most this often (not at every step, so that a
    // loop of millions of steps is not spent painting); protocol lines and
    // stage changes are shown at the next refresh as well.
    std::chrono::milliseconds RefreshInterval{100};
    // Called with every new protocol line (the terminal prints it at once).
    std::function<void(const std::string &line)> OnProtocolLine;
    // For tests: the clock of the stage times.
    Clock Now = [] { return std::chrono::steady_clock::now(); };

private:
    void changed();
    void refreshNow();

    IMessages *m_messages;
    IProgressView *m_view;
    std::int64_t m_beg = 0, m_end = 0, m_cur = 0;
    std::string m_status;
    std::vector<std::string> m_protocol;
    std::size_t m_shownLines = 0;
    bool m_running = false;
    bool m_stopped = false;
    bool m_stopEnabled = false;
    bool m_protVisible = true;
    bool m_finished = false;
    int m_result = kProgressStopped;
    std::chrono::steady_clock::time_point m_stageStart{};
    std::chrono::steady_clock::time_point m_lastRefresh{};
};

} // namespace lx
