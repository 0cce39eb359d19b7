#include "exchange/ui/register_commands.h"

#include "app/build_info.h"
#include "app/session.h"
#include "app/ui/certificate_editor_view.h"
#include "app/ui/command_module.h"
#include "app/ui/dataset_view.h"
#include "app/ui/main_window.h"
#include "app/ui/window_registry.h"
#include "certificates/ui/certificate_window.h"
#include "common/messages.h"
#include "exchange/register_export.h"
#include "exchange/register_import.h"
#include "exchange/ui/wait_cursor.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>

#include <optional>

namespace lx::ui {

namespace fs = std::filesystem;

namespace {

const char *const kCaption = "Внимание";

TfrmHL *certificateWindow()
{
    return TWindowRegistry::Instance().FindAs<TfrmHL>(kCertificateEditorKey);
}

// The main window's open dialog: "*.xml", an existing file.
std::optional<fs::path> chooseRegisterFile(TDMm &dmm)
{
    TfrmMainLPU *main = dmm.MainWindow();
    QFileDialog local;
    QFileDialog *dialog = main ? main->OpenDialog1() : &local;
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("*.xml"));
    dialog->setDefaultSuffix(QStringLiteral("xml"));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return fs::path(dialog->selectedFiles().constFirst().toStdString());
}

} // namespace

RegisterHandOver DefaultRegisterHandOver(TDM &dm)
{
    return [&dm](const fs::path &file, bool) {
        dm.Messages().show("Подписание и отправка реестра на шлюз Vaskor пока недоступны в этой "
                           "версии программы.\r\nФайл реестра: " +
                               file.string(),
                           kCaption, MsgIcon::Information);
    };
}

void BuildRegisterFile(TfrmHL &window, TDM &dm, bool automatic, const RegisterHandOver &handOver)
{
    TCertificateEditor &editor = window.Editor();
    // The commands act on the list, never on a record being edited.
    if (editor.Editing())
        return;
    RegisterExportResult result;
    {
        TWaitCursor wait;
        TNormalCursorMessages messages(dm.Messages());
        RegisterExportOptions options;
        options.outputFolder = dm.ProgramFolder / "OUTPUT";
        options.lpuId = dm.LpuId;
        options.author = dm.UserDoctor;
        options.softwareVersion = build::kFileVersion;
        options.today = LocalToday();
        options.commitRetaining = [&dm] { dm.TryCommit(false); };
        options.onFinding = [&messages](const RegisterFinding &f) {
            messages.show(RegisterFindingMessage(f), kCaption, MsgIcon::Error);
        };
        // The stamp is committed before the file is put in place: a file
        // whose certificates are not marked would be built and sent again.
        options.commitStamp = [&dm] { dm.Transact().commitRetaining(); };
        const std::vector<std::int64_t> ids = window.SelectedIdsInSelectionOrder();
        result = dm.Guard(
            [&] { return lx::BuildRegisterFile(editor.Repository(), ids, options, messages); });
        if (result.file.empty()) {
            // Ending without a word leaves the user guessing.
            if (const std::string why = NothingExportedMessage(result); !why.empty())
                dm.Messages().show(why, kCaption, MsgIcon::Information);
            return;
        }
    }
    if (!automatic &&
        dm.Messages().show("Файл успешно сформирован. Подписать и отправить на шлюз Vaskor?",
                           kCaption, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    handOver(result.file, automatic);
}

void LoadRegisterFile(TfrmHL &window, TDM &dm, const fs::path &file)
{
    TCertificateEditor &editor = window.Editor();
    if (editor.Editing())
        return;
    RegisterImportOptions options;
    options.lpuId = dm.LpuId;
    options.userId = dm.UserId;
    options.userName = dm.UserName;
    // The end message comes after the commit, with the session's error
    // translation for a commit that fails (then no message of success).
    options.commit = [&dm] { dm.Transact().commitRetaining(); };

    TWaitCursor wait;
    TNormalCursorMessages messages(dm.Messages());
    // While the flag is set the window keeps its list face.
    editor.SetLoading(true);
    // What was stored stays stored, whichever way the load ends.
    const auto finish = [&] {
        dm.TryCommit(false);
        window.dataSetCommand(DataSetCommand::Refresh);
        editor.SetLoading(false);
    };
    try {
        dm.Guard([&] { lx::LoadRegisterFile(editor.Repository(), file, options, messages); });
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void BindRegisterCommands(TDMm &dmm, RegisterHandOver handOver)
{
    const auto build = [&dmm, handOver](bool automatic) {
        TDM *dm = dmm.Session();
        TfrmHL *window = certificateWindow();
        if (!dm || !window)
            return;
        BuildRegisterFile(*window, *dm, automatic,
                          handOver ? handOver : DefaultRegisterHandOver(*dm));
    };
    dmm.SetCommand(dmm.actSendShl, [build] { build(false); });
    dmm.SetCommand(dmm.actSendShlAuto, [build] { build(true); });
    dmm.SetCommand(dmm.actLoadXML, [&dmm] {
        TDM *dm = dmm.Session();
        TfrmHL *window = certificateWindow();
        if (!dm || !window)
            return;
        if (const auto file = chooseRegisterFile(dmm))
            LoadRegisterFile(*window, *dm, *file);
    });
}

} // namespace lx::ui
