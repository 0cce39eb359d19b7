// lanerix: the workstation program.
//
// The program folder is LANERIX_HOME when set, else the executable's folder.
// With LANERIX_REPORT set, the program writes the main window's title and
// every message to standard output and answers message boxes by itself (see
// QtMessages), so it can be run and watched without anybody at the screen.

#include "app/command_line.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/hint_time.h"
#include "app/ui/main_window.h"
#include "app/ui/qt_messages.h"
#include "certificates/ui/certificate_window.h"
#include "dbadmin/update_binding.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    lx::SetCommandLine(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lanerix"));
    lx::ui::SetHintHidePause(app, 80000);
    // The program ends when the main window closes, not when the last window
    // happens to hide (the main window hides during a re-login).
    QApplication::setQuitOnLastWindowClosed(false);

    auto dmm = std::make_unique<lx::ui::TDMm>();
    lx::ui::QtMessages messages;
    lx::TDM::Options options;
    options.messages = &messages;
    // An older database is upgraded through the updater library.
    options.updateHook = &lx::UpdateDatabase;
    auto dm = std::make_unique<lx::TDM>(std::move(options));
    dmm->AttachSession(dm.get());
    if (!dm->Connected())
        return 1;

    auto mainWindow = std::make_unique<lx::ui::TfrmMainLPU>(*dm, *dmm);
    lx::ui::BindCertificateEditor(*dmm);
    QObject::connect(mainWindow.get(), &lx::ui::TfrmMainLPU::Closed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    mainWindow->show();
    const int rc = app.exec();

    // The main window has closed: the session goes first, then the command module.
    dmm->AttachSession(nullptr);
    dm.reset();
    dmm.reset();
    mainWindow.reset();
    return rc;
}
