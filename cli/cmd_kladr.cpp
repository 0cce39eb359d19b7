// lanerix-cli kladr import FILE
// Loads the KLADR classifier from its dBase files into the address database
// (see address/kladr_import.h), without a window: the stages and a progress
// bar on standard error, the protocol on standard output and in import.log.
#include "address/kladr_import.h"
#include "address/qv_address.h"
#include "app/ini_values.h"
#include "cli/cli_common.h"
#include "common/progress.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Printed to standard output for --help with status 0, otherwise to standard error with status 1.
const char *kUsage =
    "usage: lanerix-cli [--home DIR] kladr import FILE\n"
    "Replaces the address classifier (tables ADDR1-ADDR6 of the address database named by the\n"
    "setting DataAddr) by the KLADR dBase files: FILE is the regions file (KLADR.DBF, or\n"
    "KLADRW.DBF for the set with STREETW.DBF and DOMAW.DBF); the streets and houses files are\n"
    "taken from its folder, whatever the letter case of their names. The old classifier stays\n"
    "as it was until the new one is complete. The protocol goes to standard output and to\n"
    "import.log beside FILE; the stages (and a progress bar on a terminal) go to standard\n"
    "error. Ctrl+C stops the import. Exit status: 0 when the classifier was loaded, 1 on a\n"
    "failure or a wrong command line (the classifier unchanged), 2 when stopped;\n"
    "--help prints this text.\n";

// Written only by the SIGINT handler; std::sig_atomic_t keeps that write well-defined. Refresh
// polls it, so Ctrl+C takes effect at the next refresh.
volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int)
{
    g_interrupted = 1;
}

// Message boxes become lines on standard error.
class ConsoleMessages : public lx::IMessages
{
public:
    // Every yes/no question is answered No, so the import never waits for an answer.
    lx::MsgResult show(const std::string &text, const std::string &, lx::MsgIcon,
                       lx::MsgButtons buttons) override
    {
        std::cerr << text << '\n';
        return buttons == lx::MsgButtons::YesNo || buttons == lx::MsgButtons::YesNoCancel
                   ? lx::MsgResult::No
                   : lx::MsgResult::Ok;
    }
    std::optional<std::string> askSecret(const std::string &, const std::string &) override
    {
        return std::nullopt;
    }
};

// The progress "window" of a terminal: a bar redrawn on one line, or the
// stage names alone when standard error is not a terminal. Ctrl+C is the
// stop button.
class ConsoleProgress : public lx::IProgressView
{
public:
    // terminal chooses between the redrawn bar and plain stage lines.
    explicit ConsoleProgress(bool terminal) : m_terminal(terminal) {}
    // Must be called before the import starts, as import() does, or Refresh cannot stop the run.
    void Bind(lx::TVProgress *p) { m_progress = p; }

    // Test hook: raise SIGINT at this refresh (every value change refreshes then).
    long interruptAt = -1;

    // The work runs synchronously inside start(). The result is what EndModal last set, or
    // kProgressStopped if it was never called.
    int RunModal(const std::function<void()> &start) override
    {
        start();
        endLine();
        return m_result;
    }
    void EndModal(int result) override { m_result = result; }
    void Refresh(const lx::TVProgress &p, std::size_t) override
    {
        // m_refreshes only counts while the hook is set, because the && skips the increment
        // otherwise. With interruptAt 0, SIGINT is raised at the first refresh.
        if (interruptAt >= 0 && m_refreshes++ == interruptAt)
            std::raise(SIGINT);
        // Stopped() keeps each later refresh from asking for the stop again.
        if (g_interrupted && m_progress && !m_progress->Stopped())
            m_progress->StopRun();
        // A new stage closes an open bar line. Off a terminal, each stage name is printed once.
        if (p.Status() != m_status) {
            m_status = p.Status();
            endLine();
            if (!m_terminal)
                std::cerr << m_status << '\n';
        }
        if (!m_terminal)
            return;
        const std::int64_t span = p.PosEnd() - p.PosBeg();
        // With begin 0, end 200 and current 50, pct is 25 and filled is 5: five '#' and fifteen
        // '.'. A span of 0 gives 0 rather than dividing by zero.
        const int pct = span > 0 ? static_cast<int>(100 * (p.PosCurrent() - p.PosBeg()) / span) : 0;
        const lx::TProgressTimes t = p.Times();
        // The clamp keeps the bar at 20 characters when the position leaves begin..end.
        const int filled = std::clamp(pct, 0, 100) / 5;
        // '\r' returns to the line start and "\x1b[K" erases the rest of the line, so a shorter
        // redraw leaves no leftover characters.
        std::cerr << '\r' << m_status << " [" << std::string(filled, '#')
                  << std::string(20 - filled, '.') << "] " << p.PosCurrent() << '/' << p.PosEnd()
                  << ' ' << lx::FormatProgressTime(t.elapsed) << " / "
                  << lx::FormatProgressTime(t.total) << "\x1b[K" << std::flush;
        // Marks a bar line still without its newline; endLine adds one before the next text.
        m_open = true;
    }

private:
    void endLine()
    {
        if (m_open)
            std::cerr << '\n';
        m_open = false;
    }

    bool m_terminal;
    bool m_open = false;
    long m_refreshes = 0;
    lx::TVProgress *m_progress = nullptr;
    std::string m_status;
    int m_result = lx::kProgressStopped;
};

int import(const std::string &file)
{
    ConsoleMessages messages;
    lx::address::TQvAddress binding(lx::kMainKey, messages);
    // A failed connection returns 1 before the signal handler is installed.
    binding.SetConnected(true);
    if (!binding.IsConnected())
        return 1;

    // The bar is drawn only when standard error is a terminal.
    ConsoleProgress view(isatty(STDERR_FILENO) == 1);
    lx::TVProgress progress(messages, &view);
    view.Bind(&progress);
    progress.OnProtocolLine = [](const std::string &line) { std::cout << line << '\n'; };
    // The test hook also sets the refresh interval to 0, so every value change refreshes and the
    // count is exact.
    if (const char *at = std::getenv("LANERIX_KLADR_INTERRUPT_AT")) {
        view.interruptAt = std::atol(at);
        progress.RefreshInterval = std::chrono::milliseconds(0);
    }

    // The handler is installed only around the import, and the previous one is restored
    // afterwards.
    struct sigaction sa = {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    struct sigaction old = {};
    sigaction(SIGINT, &sa, &old);
    const lx::address::TKladrImportResult r =
        lx::address::TKladrImport(binding.DataModule().fdbAddress, messages, progress)
            .ImportClassifier(file);
    sigaction(SIGINT, &old, nullptr);
    // Standard output is flushed before disconnecting, so the protocol is complete whatever the
    // result.
    std::cout << std::flush;
    binding.SetConnected(false);
    switch (r.result) {
    case lx::kProgressDone:
        return 0;
    case lx::kProgressStopped:
        return 2;
    default:
        return 1;
    }
}

} // namespace

int lxcli_kladr(const std::vector<std::string> &args)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // A second argument starting with "--" is refused, so a misspelt option is never taken as
    // FILE.
    if (args.size() != 2 || args[0] != "import" || args[1].rfind("--", 0) == 0) {
        std::cerr << kUsage;
        return 1;
    }
    return import(args[1]);
}
