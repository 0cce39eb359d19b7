#pragma once
// The certificate window's register commands. "Формирование РЛН" and
// "Автоотправка РЛН" build a register file of the grid's selection, in the
// order the rows were selected, and hand it to the gateway window; "Загрузка
// РЛН" loads a register file into the certificate table. The work is the plain
// register export and import; this binds them to the window, the session and
// the message interface.

#include <filesystem>
#include <functional>

namespace lx {
class TDM;
}

namespace lx::ui {

class TDMm;
class TfrmHL;

// Where a finished register file leaves for the gateway window: the window
// opens with the file in its input field and the same path with ".eln" in its
// output field, recognises the document, and in automatic mode signs,
// encrypts and uploads it. The gateway window's binding supplies it; the
// default tells the user that signing and sending are not available yet and
// where the file lies.
using RegisterHandOver = std::function<void(const std::filesystem::path &file, bool automatic)>;
RegisterHandOver DefaultRegisterHandOver(TDM &dm);

// BuildRegisterFile of the window (flag automatic): the file of the selection,
// its stamp committed, the question to sign and send unless automatic, then
// the hand-over. Throws for the two checks and for what ends a build.
void BuildRegisterFile(TfrmHL &window, TDM &dm, bool automatic, const RegisterHandOver &handOver);

// LoadRegisterFile of the window: the loading flag and the hourglass while the
// file loads, what was stored committed (also when the load ends early), the
// list read again. Throws for a file that cannot be loaded.
void LoadRegisterFile(TfrmHL &window, TDM &dm, const std::filesystem::path &file);

// Binds actSendShl, actSendShlAuto and actLoadXML to the open certificate
// window. An empty handOver is the default one.
void BindRegisterCommands(TDMm &dmm, RegisterHandOver handOver = {});

} // namespace lx::ui
