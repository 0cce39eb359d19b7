/*
 * Finds and loads report templates, decides whether a certificate may be printed, and prepares
 * previews. A print from the editor goes through CheckCertificateBeforePrint, which wraps the save
 * checks in the printing flag and then applies CertificatePrintable. The command line reaches the
 * same save checks through RunPrintSaveChecks. Offsets are per-user ini values; PreviewOptions
 * passes them to the renderer only for the certificate form, and PrepareCertificateForm uses it
 * for the barcode as well.
 */
#include "certificates/report/print_flow.h"

#include "app/ini_values.h"
#include "certificates/barcode_text.h"
#include "certificates/editor_rules.h"
#include "certificates/identifier_checks.h"
#include "certificates/save_checks.h"
#include "common/messages.h"
#include "platform/platform.h"
#include "platform/shipped_folder.h"

#include <system_error>

namespace lx::report {

QString TemplateFileName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Certificate:
        return QStringLiteral("LN.fr3");
    case ReportKind::Closed:
        return QStringLiteral("ClosedLN.fr3");
    case ReportKind::Form16:
        return QStringLiteral("Form16BH.fr3");
    case ReportKind::None:
        break;
    }
    return {};
}

std::filesystem::path TemplatePath(const std::filesystem::path &programDir, ReportKind kind)
{
    return programDir / "TEMPLATE" / TemplateFileName(kind).toStdString();
}

std::filesystem::path FindTemplate(const std::filesystem::path &programDir, ReportKind kind)
{
    const std::filesystem::path own = TemplatePath(programDir, kind);
    std::error_code ec;
    // None returns its own path at once, without looking for a shipped copy; the error_code keeps
    // a failed filesystem query from throwing, and such a query counts as not found.
    if (kind == ReportKind::None || std::filesystem::is_regular_file(own, ec))
        return own;
    // A program folder named by --home or LANERIX_HOME need not carry the
    // templates: the program prints with the ones it ships.
    const std::filesystem::path shipped = TemplatePath(platform::shippedFolder(), kind);
    return std::filesystem::is_regular_file(shipped, ec) ? shipped : own;
}

ReportTemplate LoadReportTemplate(const std::filesystem::path &programDir, ReportKind kind)
{
    const std::filesystem::path path = FindTemplate(programDir, kind);
    std::error_code ec;
    // None or a missing file yields a default template with its page's left and top set to zero,
    // instead of an error.
    if (kind == ReportKind::None || !std::filesystem::is_regular_file(path, ec)) {
        ReportTemplate empty;
        empty.page.leftMm = empty.page.topMm = 0;
        return empty;
    }
    return loadTemplate(path);
}

bool CertificatePrintable(const CertificateRecord &record, bool errorMark)
{
    if (errorMark)
        return false;
    // LN_CODE is always checked, so an empty one fails the length check; PREV_LN_CODE and
    // NEXT_LN_CODE are checked only when filled.
    if (!CheckLnNumber(record.text(Col::LN_CODE)).empty())
        return false;
    for (Col c : {Col::PREV_LN_CODE, Col::NEXT_LN_CODE})
        if (record.filled(c) && !CheckLnNumber(record.text(c)).empty())
            return false;
    return true;
}

bool CheckCertificateBeforePrint(bool &printingFlag, const std::function<bool()> &runSaveChecks,
                                 const CertificateRecord &record, IMessages &messages)
{
    // The flag is set while the checks run and is cleared on both the normal and the
    // ECertificateCheck path.
    printingFlag = true;
    bool errorMark = true;
    try {
        errorMark = runSaveChecks();
    } catch (const ECertificateCheck &e) {
        printingFlag = false;
        messages.show(e.what(), kPrintRefusedCaption, MsgIcon::Warning);
        messages.show(kPrintRefused, kPrintRefusedCaption, MsgIcon::Warning);
        return false;
    }
    printingFlag = false;
    if (!CertificatePrintable(record, errorMark)) {
        messages.show(kPrintRefused, kPrintRefusedCaption, MsgIcon::Warning);
        return false;
    }
    return true;
}

bool RunPrintSaveChecks(CertificateRecord record, const RuleContext &context, int userRole,
                        IMessages &messages)
{
    const PregnancyBoxState boxes = PregnancyBoxesFrom(record);
    // The stored IS_CLOSED comes from the record itself, with null becoming nullopt; the pregnancy
    // boxes are derived from PREGN12W_FLAG, as the editor would show them.
    SaveCheckInput input{record,
                         record.isNull(Col::IS_CLOSED)
                             ? std::nullopt
                             : std::optional<std::int64_t>(record.integer(Col::IS_CLOSED)),
                         PregnancyBoxes{boxes.yes, boxes.no},
                         userRole,
                         false,
                         true};
    bool errorMark = false;
    // RunSaveChecks reports its findings through messages and sets errorMark, which is returned
    // unchanged.
    RunSaveChecks(input, context, messages, errorMark);
    return errorMark;
}

PrintOffsets ReadPrintOffsets()
{
    const TIniValues ini(kMainKey);
    // Values that are missing read as 0 mm.
    return {ini.ReadInteger("LNLeft", 0), ini.ReadInteger("LNTop", 0)};
}

void WritePrintOffsets(const PrintOffsets &offsets)
{
    TIniValues ini(kMainKey);
    ini.WriteInteger("LNLeft", offsets.leftMm);
    ini.WriteInteger("LNTop", offsets.topMm);
}

RenderOptions PreviewOptions(ReportKind kind, const PrintOffsets &offsets,
                             const QString &barcodeText)
{
    RenderOptions options;
    // Every kind other than the certificate form gets default options: no offsets and no barcode
    // text.
    if (kind != ReportKind::Certificate)
        return options;
    options.offsetLeftMm = offsets.leftMm;
    options.offsetTopMm = offsets.topMm;
    options.objectTexts[kBarcodeObjectName] = barcodeText;
    return options;
}

bool MayPrintFromPreview(ReportKind kind, bool editorOpen, bool errorMark)
{
    // Refuses only when all three hold: editor open, certificate form, error mark set.
    return !(editorOpen && kind == ReportKind::Certificate && errorMark);
}

PreparedReport PrepareCertificateForm(const ReportTemplate &tpl, const CertificateRecord &record,
                                      const PrintOffsets &offsets, fb::Transaction *tr)
{
    ReportData data;
    data.dataSets[kCertificateDataSet] = certificateTable(record);
    // A null transaction skips the template's own queries, leaving only the record's data set.
    if (tr)
        runTemplateQueries(*tr, tpl, data);
    return prepareReport(tpl, data,
                         PreviewOptions(ReportKind::Certificate, offsets,
                                        QString::fromStdString(BarcodeText(record))));
}

PreparedReport PreparePeriodReport(const ReportTemplate &tpl, fb::Transaction &tr,
                                   const std::map<QString, fb::Value> &parameters)
{
    ReportData data;
    // Parameter names are upper-cased, so "dateFrom" and "DATEFROM" reach the same key; when two
    // names differ only in case, the later one in map order wins.
    for (const auto &[name, value] : parameters)
        data.parameters[name.toUpper()] = value;
    runTemplateQueries(tr, tpl, data);
    return prepareReport(tpl, data);
}

} // namespace lx::report
