#pragma once
// The main window's address commands ("Путь к адресной базе", "Загрузка
// данных адресной БД") bound to the program's one TQvAddress.

namespace lx::ui {

class TDMm;

// Creates the program's TQvAddress on the main key with the session's
// messages, installs its dialog and binds the commands.
void BindAddressCommands(TDMm &dmm);

} // namespace lx::ui
