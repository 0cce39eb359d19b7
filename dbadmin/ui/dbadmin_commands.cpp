/*
 * Registers the database administration commands on the command module. Backup and restore each
 * open a modal TfrRestoreDB for the current session, and the connection dialog shows the alias
 * editor through TQvFBPath. Every handler does nothing when no session is open, and each one reads
 * AdminPassword() again on every call.
 */
#include "dbadmin/ui/dbadmin_commands.h"

#include "app/ini_values.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "dbadmin/ui/qv_fb_path.h"
#include "dbadmin/ui/restore_window.h"

#include <QAction>
#include <QDate>

namespace lx::ui {

void BindDatabaseAdministration(TDMm &dmm)
{
    dmm.SetCommand(dmm.actBackUp, [&dmm] {
        TDM *dm = dmm.Session();
        if (!dm)
            return;
        TfrRestoreDB w(TfrRestoreDB::BackupMode, dm->Messages(), dm->ProgramFolder, AdminPassword(),
                       dmm.MainWindow());
        const QDate today = QDate::currentDate();
        w.PrefillBackup(dm->BASE().params().database, today.year(), today.month(), today.day());
        w.exec();
    });
    dmm.SetCommand(dmm.actRestore, [&dmm] {
        TDM *dm = dmm.Session();
        if (!dm)
            return;
        TfrRestoreDB w(TfrRestoreDB::RestoreMode, dm->Messages(), dm->ProgramFolder,
                       AdminPassword(), dmm.MainWindow());
        // The replacement waits for the next start: the program ends now.
        w.Terminate = [&dmm, &w] {
            w.accept();
            if (TfrmMainLPU *frame = dmm.MainWindow())
                frame->close();
        };
        w.exec();
    });
    dmm.ConnectionDialog = [&dmm](QWidget *parent) {
        TDM *dm = dmm.Session();
        if (!dm)
            return;
        TQvFBPath &aliases = TQvFBPath::Instance(kMainKey, kAliasListCaption, true);
        aliases.ShowEditor(dm->Messages(), AdminPassword(), dm->ProgramFolder, parent);
        // Dropping the object after the editor closes means the next call builds it again from
        // these values instead of reusing old ones.
        TQvFBPath::ReleaseInstance();
    };
}

} // namespace lx::ui
