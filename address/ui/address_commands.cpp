#include "address/ui/address_commands.h"

#include "address/qv_address.h"
#include "address/ui/addr_full_dialog.h"
#include "address/ui/kladr_import_binding.h"
#include "app/ini_values.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "dbadmin/ui/db_path_dialog.h"

namespace lx::ui {

void BindAddressCommands(TDMm &dmm)
{
    TDM *dm = dmm.Session();
    if (!dm)
        return;
    auto &binding = address::TQvAddress::Instance(kMainKey, dm->Messages());
    InstallAddressDialog(binding);
    InstallClassifierImport(binding);
    InstallLocationDialog(binding, dm->ProgramFolder);
    // The one binding of the command: the address dialog and the import
    // work on the chosen database as soon as the dialog closes with OK.
    dmm.SetCommand(dmm.actPathAddrBase, [&binding] { binding.ChangeLocation(AdminPassword()); });
    dmm.SetCommand(dmm.actnLoadAddr, [&binding] {
        binding.SetConnected(true);
        binding.LoadClassifier();
        binding.SetConnected(false);
    });
}

} // namespace lx::ui
