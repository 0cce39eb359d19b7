#pragma once
// The classifier import of the command "Загрузка данных адресной БД": the
// file dialog for the regions file and the import inside the progress window.

namespace lx::address {
class TQvAddress;
}

namespace lx::ui {

void InstallClassifierImport(address::TQvAddress &binding);

} // namespace lx::ui
