#pragma once
// Binds the database administration windows to the commands of the main
// window ("Резервное копирование", "Восстановление Резервной копии",
// "Путь к адресной базе") and to the login window's database button.

namespace lx::ui {

class TDMm;

void BindDatabaseAdministration(TDMm &dmm);

} // namespace lx::ui
