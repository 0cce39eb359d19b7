#include "address/ui/address_commands.h"

#include "address/qv_address.h"
#include "address/ui/addr_full_dialog.h"
#include "address/ui/kladr_import_binding.h"
#include "app/ini_values.h"
#include "app/session.h"
#include "app/ui/command_module.h"

namespace lx::ui {

void BindAddressCommands(TDMm &dmm)
{
    TDM *dm = dmm.Session();
    if (!dm)
        return;
    auto &binding = address::TQvAddress::Instance(kMainKey, dm->Messages());
    InstallAddressDialog(binding);
    InstallClassifierImport(binding);
    dmm.SetCommand(dmm.actPathAddrBase, [&binding] {
        if (binding.EditLocation()) {
            binding.LoadPath();
            binding.SetDbPassword(AdminPassword());
            binding.SavePath();
        }
    });
    dmm.SetCommand(dmm.actnLoadAddr, [&binding] {
        binding.SetConnected(true);
        binding.LoadClassifier();
        binding.SetConnected(false);
    });
}

} // namespace lx::ui
