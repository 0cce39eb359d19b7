/*
 * Carries out the main window's print, template-editing and printer-setup commands for the command
 * module's current report kind. Printing loads the kind's template. collectData then fills its
 * data sets (for the certificate form, from the open certificate), asks for parameters and runs
 * the template's queries, and showPrepared shows the prepared pages in a preview. The modal
 * windows and the current date go through the std::function members set in the constructor.
 * BindReportCommands wires the five actions to the methods.
 */
#include "certificates/report/ui/report_commands.h"

#include "app/rights.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "app/ui/window_registry.h"
#include "certificates/report/print_flow.h"
#include "certificates/report/report_export.h"
#include "certificates/report/ui/report_designer.h"
#include "certificates/report/ui/report_pages.h"
#include "certificates/report/ui/report_params_dialog.h"
#include "certificates/report/ui/report_preview.h"
#include "certificates/report/ui/setup_printer.h"
#include "certificates/ui/certificate_form.h"
#include "certificates/ui/certificate_window.h"
#include "common/messages.h"

#include <QMdiSubWindow>

namespace lx::ui {

namespace {

constexpr const char *kCaption = "Внимание";

report::ReportKind kindOf(const TDMm &dmm)
{
    return static_cast<report::ReportKind>(dmm.ReportKind());
}

} // namespace

TReportCommands::TReportCommands(TDMm &dmm) : QObject(&dmm), m_dmm(dmm)
{
    setObjectName(QStringLiteral("ReportCommands"));
    // By default each window runs modally with exec; parameters count as given only when their
    // dialog is accepted.
    RunPreview = [](TfrmPreview &w) { w.exec(); };
    RunDesigner = [](TfrmDesigner &w) { w.exec(); };
    AskParameters = [](TfrmReportParams &w) { return w.exec() == QDialog::Accepted; };
    RunSetup = [](TfrSetupPrinter &w) { w.exec(); };
    Today = [] { return QDate::currentDate(); };
}

TDM &TReportCommands::session() const
{
    TDM *dm = m_dmm.Session();
    // Each command that reaches the database goes through here, so a missing session becomes a
    // std::runtime_error instead of a null dereference.
    if (!dm)
        throw std::runtime_error("Нет соединения с базой данных");
    return *dm;
}

TfrmHL *TReportCommands::editor() const
{
    return TWindowRegistry::Instance().FindAs<TfrmHL>(kCertificateEditorKey);
}

void TReportCommands::actPrintExecute()
{
    TfrmHL *hl = editor();
    const QMdiSubWindow *active = m_dmm.CurrentChild();
    // The checks run only when the certificate editor is the active MDI child and has rows;
    // otherwise the report is shown without them.
    if (hl && active && active->widget() == hl && hl->Editor().RowCount() > 0) {
        m_dmm.SetReportKind(1);
        // The value being typed is taken over before the checks read the record.
        if (hl->ShowsEditPanel())
            if (QWidget *name = hl->Form()->control(Col::LPU_NAME))
                name->setFocus();
        // The check gets the PrintChecking flag, a callback that runs the editor's save checks and
        // returns its error mark, the current record and the message sink; a false result stops
        // printing.
        const bool mayPrint = report::CheckCertificateBeforePrint(
            m_dmm.PrintChecking,
            [hl] {
                hl->RunSaveChecks(true);
                return hl->ErrorMark();
            },
            hl->Editor().Record(), session().Messages());
        if (!mayPrint)
            return;
    }
    // PrintChecking is cleared whenever printing goes on, whether or not the checks ran.
    m_dmm.PrintChecking = false;
    ShowReport();
}

bool TReportCommands::frxRep1PrintReport()
{
    TfrmHL *hl = editor();
    // The decision takes the report kind, whether an editor is open and its error mark; "hl &&"
    // keeps the mark from being read when no editor is open.
    if (!report::MayPrintFromPreview(kindOf(m_dmm), hl != nullptr, hl && hl->ErrorMark())) {
        session().Messages().show(report::kPrintRefusedFromPreview, report::kPrintRefusedCaption,
                                  MsgIcon::Warning);
        return false;
    }
    return true;
}

bool TReportCommands::collectData(const report::ReportTemplate &tpl, report::ReportData &data,
                                  report::RenderOptions &options)
{
    TDM &dm = session();
    const report::ReportKind kind = kindOf(m_dmm);
    // Only the certificate kind gets a built-in data set and preview options; other kinds keep the
    // default options and get their data from the template queries.
    if (kind == report::ReportKind::Certificate) {
        // frxRep1Preview: the form is shifted by the user's offsets and carries the barcode.
        TfrmHL *hl = editor();
        const bool any = hl && hl->Editor().HasRecord();
        data.dataSets[report::kCertificateDataSet] =
            any ? report::certificateTable(hl->Editor().Record()) : report::emptyCertificateTable();
        options = report::PreviewOptions(kind, report::ReadPrintOffsets(),
                                         any ? QString::fromStdString(hl->Editor().BarcodeText())
                                             : QString());
    }
    // The parameter dialog appears only when the template declares parameters; cancelling it stops
    // the whole report.
    if (!TfrmReportParams::Parameters(tpl).empty()) {
        TfrmReportParams ask(tpl, Today(), dm.Messages(), m_dmm.MainWindow());
        if (!AskParameters(ask))
            return false;
        data.parameters = ask.Values();
    }
    // The queries receive data that already holds the parameter values.
    report::runTemplateQueries(dm.Transact(), tpl, data);
    return true;
}

bool TReportCommands::ShowReport()
{
    const report::ReportTemplate tpl =
        report::LoadReportTemplate(session().ProgramFolder, kindOf(m_dmm));
    report::ReportData data;
    report::RenderOptions options;
    if (!collectData(tpl, data, options))
        return false;
    showPrepared(report::prepareReport(tpl, data, options), tpl);
    return true;
}

void TReportCommands::showPrepared(report::PreparedReport prepared,
                                   const report::ReportTemplate &tpl)
{
    // The pages are shared so that the export callback below keeps them alive for as long as the
    // preview holds that callback.
    auto pages = std::make_shared<TPreparedPages>(std::move(prepared));
    TfrmPreview preview(pages, m_dmm.MainWindow());
    if (!tpl.title.isEmpty())
        preview.setWindowTitle(QStringLiteral("Предварительный просмотр - ") + tpl.title);
    // Printing from the preview first calls frxRep1PrintReport, which can refuse it.
    preview.BeforePrint = [this] { return frxRep1PrintReport(); };
    // The period reports go to spreadsheets as well.
    const report::ReportKind kind = kindOf(m_dmm);
    if (kind == report::ReportKind::Closed || kind == report::ReportKind::Form16) {
        // The sheet is named after the template title, or after the template file name when the
        // title is empty.
        const QString sheet = tpl.title.isEmpty() ? report::TemplateFileName(kind) : tpl.title;
        preview.ExportXlsx = [pages, sheet](const QString &file) {
            report::writeXlsx(pages->Report(), file.toStdString(), sheet);
        };
    }
    RunPreview(preview);
}

void TReportCommands::editTemplate()
{
    TDM &dm = session();
    // Only users with the template-editing right may open the designer; others get a warning.
    if (!HasRight(dm, Right::EditReportTemplates)) {
        dm.Messages().show("Шаблоны отчетов может изменять только администратор", kCaption,
                           MsgIcon::Warning);
        return;
    }
    const report::ReportKind kind = kindOf(m_dmm);
    // Kind None has no template to edit.
    if (kind == report::ReportKind::None)
        return;
    TfrmDesigner designer(report::LoadReportTemplate(dm.ProgramFolder, kind),
                          report::TemplatePath(dm.ProgramFolder, kind), dm.Messages(),
                          m_dmm.MainWindow());
    // The designer's preview gathers data the same way printing does, but from the template being
    // edited instead of the saved one; a cancelled parameter dialog shows nothing.
    designer.PreviewTemplate = [this](const report::ReportTemplate &t) {
        report::ReportData data;
        report::RenderOptions options;
        if (collectData(t, data, options))
            showPrepared(report::prepareReport(t, data, options), t);
    };
    RunDesigner(designer);
}

void TReportCommands::actPrintEditExecute()
{
    editTemplate();
}

void TReportCommands::actRepPrintExecute()
{
    // Runs only for a kind above zero.
    if (m_dmm.ReportKind() > 0)
        ShowReport();
}

void TReportCommands::actRepEditExecute()
{
    editTemplate();
}

void TReportCommands::actPrintSetupExecute()
{
    TfrSetupPrinter dialog(m_dmm.MainWindow());
    RunSetup(dialog);
}

TReportCommands *BindReportCommands(TDMm &dmm)
{
    // The lambdas capture only the raw pointer, which stays valid while the module, its QObject
    // parent, exists.
    auto *commands = new TReportCommands(dmm);
    dmm.SetCommand(dmm.actPrint, [commands] { commands->actPrintExecute(); });
    dmm.SetCommand(dmm.actPrintEdit, [commands] { commands->actPrintEditExecute(); });
    dmm.SetCommand(dmm.actPrintSetup, [commands] { commands->actPrintSetupExecute(); });
    dmm.SetCommand(dmm.actRepPrint, [commands] { commands->actRepPrintExecute(); });
    dmm.SetCommand(dmm.actRepEdit, [commands] { commands->actRepEditExecute(); });
    return commands;
}

} // namespace lx::ui
