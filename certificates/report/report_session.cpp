/*
 * Shared set-up for the command-line print and report commands: an offscreen GUI application for
 * drawing text, the program database with its transaction started, and usage output.
 */
#include "certificates/report/report_session.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/messages.h"

#include <cstdlib>
#include <iostream>

namespace lx::report {

std::unique_ptr<QGuiApplication> EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return nullptr;
    // No display is needed to draw pages into a file.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Static, because QGuiApplication keeps argc and argv, which must outlive it.
    static int argc = 1;
    static char name[] = "lanerix-cli";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::unique_ptr<TDM> OpenProgramDatabase(RecordingMessages &messages)
{
    TDM::Options options;
    options.messages = &messages;
    options.runStartup = false;
    auto dm = std::make_unique<TDM>(std::move(options));
    if (!dm->ConnectStartupDatabase()) {
        const auto texts = messages.texts();
        throw lx::Error(texts.empty() ? "no database" : texts.back());
    }
    dm->Transact().start();
    return dm;
}

int CommandUsage(const char *text, bool asked)
{
    (asked ? std::cout : std::cerr) << text;
    return asked ? 0 : 2;
}

} // namespace lx::report
