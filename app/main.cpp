// lanerix: the workstation program.
//
// The program folder is LANERIX_HOME when set, else the shared data folder of
// an installed program, else the executable's folder.
// With LANERIX_REPORT set, the program writes the main window's title and
// every message to standard output and answers message boxes by itself (see
// QtMessages), so it can be run and watched without anybody at the screen.
// SIGTERM and SIGINT end it in order: windows closed, open work rolled back,
// database detached (see TTerminationWatcher); its exit status is then 128
// plus the signal's number.

#include "address/qv_address.h"
#include "address/ui/address_commands.h"
#include "app/command_line.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/hint_time.h"
#include "app/ui/idle_committer.h"
#include "app/ui/main_window.h"
#include "app/ui/new_version_window.h"
#include "app/ui/qt_messages.h"
#include "app/ui/termination_watcher.h"
#include "certificates/report/ui/report_commands.h"
#include "certificates/ui/certificate_window.h"
#include "common/qt_translations.h"
#include "dbadmin/ui/dbadmin_commands.h"
#include "dbadmin/update_binding.h"
#include "exchange/ui/register_commands.h"
#include "exchange/ui/soap_commands.h"
#include "gateway/ui/main_form.h"
#include "platform/platform.h"
#include "references/mkb10/ui/mkb10_window.h"
#include "references/ui/book_windows.h"

#include <QApplication>

#include <exception>
#include <iostream>
#include <memory>

namespace {

// What the user sees of an error that no window caught: the application's
// error display, as for an error during the session's creation.
void ShowUncaught(lx::IMessages &messages, const std::string &text)
{
    std::cerr << "lanerix: " << text << '\n';
    try {
        messages.show(text, "Lanerix", lx::MsgIcon::Error);
    } catch (...) {
        // Standard error has it.
    }
}

// Closes the windows that a signal left open: top-level windows that free
// themselves when closed (the gateway's, for one) are freed here without
// their close queries.
void DiscardTopLevelWindows(const QWidget *mainWindow)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mainWindow && !w->parent() && w->testAttribute(Qt::WA_DeleteOnClose))
            delete w;
}

int Run(QApplication &app, lx::ui::QtMessages &messages, lx::ui::TTerminationWatcher &watcher)
{
    auto dmm = std::make_unique<lx::ui::TDMm>();
    lx::TDM::Options options;
    options.messages = &messages;
    // An older database is upgraded through the updater library.
    options.updateHook = &lx::UpdateDatabase;
    auto dm = std::make_unique<lx::TDM>(std::move(options));
    dmm->AttachSession(dm.get());
    if (watcher.Requested() || !dm->Connected()) {
        dmm->AttachSession(nullptr);
        dm.reset();
        return watcher.Requested() ? watcher.ExitCode() : 1;
    }

    auto mainWindow = std::make_unique<lx::ui::TfrmMainLPU>(*dm, *dmm);
    lx::ui::BindCertificateEditor(*dmm);
    lx::ui::BindReportCommands(*dmm);
    lx::ui::BindReferenceBooks(*dmm);
    lx::ui::BindAddressCommands(*dmm);
    lx::ui::BindVersionCheck(*dmm);
    // A finished register goes to the gateway window, opened by its command.
    lx::ui::BindRegisterCommands(
        *dmm, [&commands = *dmm](const std::filesystem::path &file, bool automatic) {
            commands.actCrypto->trigger();
            if (auto *gateway = lx::gateway::ui::CurrentGatewayWindow())
                gateway->TakeRegisterFile(file, automatic);
        });
    lx::ui::BindOnlineSending(*dm);
    lx::ui::BindMkb10Window(*dmm);
    lx::ui::BindDatabaseAdministration(*dmm);
    QObject::connect(mainWindow.get(), &lx::ui::TfrmMainLPU::Closed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    mainWindow->show();
    // The shared transaction is committed (retaining) when the program idles.
    auto idleCommit = std::make_unique<lx::ui::TIdleCommitter>(*dm);
    // A signal taken while the windows were being made (a window that pumps
    // events) could not leave a loop that was not running yet.
    const int rc = watcher.Requested() ? watcher.ExitCode() : app.exec();
    idleCommit.reset();

    if (watcher.Requested()) {
        mainWindow->DiscardAllChildren();
        DiscardTopLevelWindows(mainWindow.get());
    }
    // The main window has closed: the address binding (its dialog and its
    // connection) goes first, then the session, then the command module.
    lx::address::TQvAddress::ReleaseInstance();
    dmm->AttachSession(nullptr);
    dm.reset();
    dmm.reset();
    mainWindow.reset();
    return watcher.Requested() ? watcher.ExitCode() : rc;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        lx::SetCommandLine(argc, argv);
        // An installed program fills its shared data folder before anything opens it.
        if (const std::string problem = lx::platform::prepareSharedDataFolder(); !problem.empty())
            std::cerr << "lanerix: " << problem << '\n';

        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Lanerix"));
        // Message boxes, text-field menus and file dialogs speak Russian.
        lx::LoadQtTranslations(app);
        lx::ui::SetHintHidePause(app, 80000);
        // The program ends when the main window closes, not when the last window
        // happens to hide (the main window hides during a re-login).
        QApplication::setQuitOnLastWindowClosed(false);
        // Before the session attaches the database (see termination_signals.h).
        lx::ui::TTerminationWatcher watcher;

        lx::ui::QtMessages messages;
        try {
            return Run(app, messages, watcher);
        } catch (const std::exception &e) {
            ShowUncaught(messages, e.what());
        } catch (...) {
            ShowUncaught(messages, "Неизвестная ошибка");
        }
        return 1;
    } catch (const std::exception &e) {
        std::cerr << "lanerix: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "lanerix: Неизвестная ошибка\n";
    }
    return 1;
}
