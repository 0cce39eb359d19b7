#pragma once
// The print commands of the main window: "Печать" (actPrint) with the
// certificate checks before the form is previewed, "Редактировать"
// (actPrintEdit), "Настройки страницы" (actPrintSetup) and the report menu's
// "Печать" and "Редактировать" (actRepPrint, actRepEdit). Each runs the current
// report kind of the command module; templates come from the TEMPLATE folder.

#include "certificates/report/report_data.h"
#include "certificates/report/report_render.h"

#include <QDate>
#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>

namespace lx {
class TDM;
}

namespace lx::ui {

class TDMm;
class TfrmDesigner;
class TfrmHL;
class TfrmPreview;
class TfrmReportParams;
class TfrSetupPrinter;

class TReportCommands : public QObject
{
    Q_OBJECT

public:
    explicit TReportCommands(TDMm &dmm);

    // How the modal windows run; tests replace them.
    std::function<void(TfrmPreview &)> RunPreview;
    std::function<void(TfrmDesigner &)> RunDesigner;
    std::function<bool(TfrmReportParams &)> AskParameters;
    std::function<void(TfrSetupPrinter &)> RunSetup;
    std::function<QDate()> Today;

    void actPrintExecute();
    void actPrintEditExecute();
    void actPrintSetupExecute();
    void actRepPrintExecute();
    void actRepEditExecute();

    // frxRep1PrintReport: false (with the short message) while the open
    // editor's error mark is set and the report is the certificate form.
    bool frxRep1PrintReport();

    // Prepares the current report kind's template and shows it; false when the
    // user cancelled the parameters.
    bool ShowReport();

private:
    TDM &session() const;
    TfrmHL *editor() const;
    // The data and options of the current kind; false when the parameters were cancelled.
    bool collectData(const report::ReportTemplate &tpl, report::ReportData &data,
                     report::RenderOptions &options);
    void showPrepared(report::PreparedReport prepared, const report::ReportTemplate &tpl);
    void editTemplate();

    TDMm &m_dmm;
};

// Binds the five commands to the command module (the module owns the object).
TReportCommands *BindReportCommands(TDMm &dmm);

} // namespace lx::ui
