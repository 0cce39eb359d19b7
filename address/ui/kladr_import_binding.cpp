/*
 * Fills the binding's two classifier-import hooks. One asks the user for an existing regions file
 * and returns its path. The other runs the import on the binding's address database inside a
 * progress window.
 */
#include "address/ui/kladr_import_binding.h"

#include "address/kladr_import.h"
#include "address/qv_address.h"
#include "common/ui/progress_window.h"

#include <QApplication>
#include <QFileDialog>

namespace lx::ui {

void InstallClassifierImport(address::TQvAddress &binding)
{
    binding.ChooseClassifierFile = [](address::TQvAddress &) {
        QFileDialog dialog(QApplication::activeWindow(),
                           QStringLiteral("Классификатор адресов от ИФНС"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        // dBase file names come in either case.
        dialog.setNameFilter(QStringLiteral("Классификатор адресов (kladr*.dbf KLADR*.DBF)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog, false);
        dialog.setDefaultSuffix(QStringLiteral("dbf"));
        // A cancelled dialog or an empty selection gives an empty string.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::string();
        return dialog.selectedFiles().front().toStdString();
    };
    binding.ImportClassifier = [](address::TQvAddress &qv, const std::string &file) {
        // The progress window is a local, so it exists only while ImportClassifier runs.
        TQtProgress progress(qv.Messages(), QApplication::activeWindow());
        address::TKladrImport(qv.DataModule().fdbAddress, qv.Messages(), progress.Progress())
            .ImportClassifier(file);
    };
}

} // namespace lx::ui
