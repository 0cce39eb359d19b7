#pragma once
// The print run of the certificate form and the reports without windows: the
// report kinds and their templates, the checks that refuse a certificate with
// findings or a bad number, the per-user offsets of the form and the options
// the preview is prepared with. The main window and lanerix-cli call these.

#include "certificates/certificate_record.h"
#include "certificates/certificate_rules.h"
#include "certificates/report/report_render.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace lx {
class IMessages;
}

namespace lx::report {

enum class ReportKind : int { None = 0, Certificate = 1, Closed = 2, Form16 = 3 };

// "LN.fr3", "ClosedLN.fr3", "Form16BH.fr3"; "" for None.
QString TemplateFileName(ReportKind kind);
// The template in the program folder's "TEMPLATE".
std::filesystem::path TemplatePath(const std::filesystem::path &programDir, ReportKind kind);
// The template to read: the program folder's own, else the one the program
// ships (platform::shippedFolder), else the program folder's path as missing.
std::filesystem::path FindTemplate(const std::filesystem::path &programDir, ReportKind kind);
// Reads FindTemplate. A missing file gives an empty template (an empty
// preview, no error); a damaged one throws lx::Error.
ReportTemplate LoadReportTemplate(const std::filesystem::path &programDir, ReportKind kind);

inline constexpr const char *kPrintRefused =
    "Печать ЛН возможна только в случае отсутствия ошибок заполнения, заполнннными "
    "обязательными полями и корректным No ЛН!!";
inline constexpr const char *kPrintRefusedFromPreview =
    "Печать ЛН возможна только в случае отсутствия ошибок заполнения !!";
inline constexpr const char *kPrintRefusedCaption = "Внимание";

// The name of the barcode object in the certificate template.
inline const QString kBarcodeObjectName = QStringLiteral("PsBarcodeObject1");

// The number checks of a print run: LN_CODE, and PREV_LN_CODE and
// NEXT_LN_CODE when filled, must pass CheckLnNumber, and the editor's error
// mark must be clear.
bool CertificatePrintable(const CertificateRecord &record, bool errorMark);

// Steps 1 to 3 of "Печать" for an open certificate editor with a record:
// sets the printing flag, runs the save checks (runSaveChecks runs them
// with the flag and returns the error mark after them), clears the flag and
// refuses with kPrintRefused through messages. A check that throws
// ECertificateCheck is shown and refuses too. True when printing may go on.
bool CheckCertificateBeforePrint(bool &printingFlag, const std::function<bool()> &runSaveChecks,
                                 const CertificateRecord &record, IMessages &messages);

// The save checks of the editor on a stored record, for a caller without an
// editor (the command line): the record as browsed, the printing flag set.
// Returns the error mark they leave.
bool RunPrintSaveChecks(CertificateRecord record, const RuleContext &context, int userRole,
                        IMessages &messages);

// The form's offsets, per user: the registry values LNLeft and LNTop (mm).
struct PrintOffsets
{
    int leftMm = 0;
    int topMm = 0;
};
PrintOffsets ReadPrintOffsets();
void WritePrintOffsets(const PrintOffsets &offsets);

// What the preview is prepared with: for the certificate form, the offsets
// and the barcode text on "PsBarcodeObject1"; nothing for the reports.
RenderOptions PreviewOptions(ReportKind kind, const PrintOffsets &offsets,
                             const QString &barcodeText);

// Printing from an open preview: refused (false) for the certificate form
// while the editor's error mark is set; the caller shows kPrintRefusedFromPreview.
bool MayPrintFromPreview(ReportKind kind, bool editorOpen, bool errorMark);

// The certificate form of a record: "frxqryHL" from the record, the
// template's own queries on the database when it has any (tr may be null
// when it has none), offsets and barcode applied.
PreparedReport PrepareCertificateForm(const ReportTemplate &tpl, const CertificateRecord &record,
                                      const PrintOffsets &offsets, fb::Transaction *tr);

// A period report: its queries run on the database with the parameters.
PreparedReport PreparePeriodReport(const ReportTemplate &tpl, fb::Transaction &tr,
                                   const std::map<QString, fb::Value> &parameters);

} // namespace lx::report
