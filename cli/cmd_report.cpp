// lanerix-cli [--home DIR] report closed|16vn --from yyyy-mm-dd --to yyyy-mm-dd
//             (--pdf FILE | --xlsx FILE)
// Builds one of the two period reports from its template in the program
// folder on the program folder's certificate database.
#include "app/session.h"
#include "certificates/report/print_flow.h"
#include "certificates/report/report_export.h"
#include "certificates/report/report_session.h"
#include "cli/cli_common.h"
#include "common/messages.h"
#include "platform/platform.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

const char *kUsage =
    "usage: lanerix-cli [--home DIR] report closed|16vn --from yyyy-mm-dd --to yyyy-mm-dd\n"
    "                   (--pdf FILE | --xlsx FILE)\n"
    "Builds the report on the certificates closed in the period (closed: template\n"
    "TEMPLATE/ClosedLN.fr3) or form 16-VN for the period (16vn: TEMPLATE/Form16BH.fr3) from\n"
    "the program folder's database and writes it as PDF or as a spreadsheet. The dates are\n"
    "the template's parameters DATE_FROM and DATE_TO, both days included. A program folder\n"
    "without the template uses the one the program ships. Exit status: 0\n"
    "when the file was written, 1 when the database, the template or the file failed (the\n"
    "reason on standard error), 2 on a wrong command line; --help prints this text.\n";

// Same helper as the print command: status 0 with the help text, 2 after a wrong command line.
int usage(bool asked)
{
    return lx::report::CommandUsage(kUsage, asked);
}

} // namespace

int lxcli_report(const std::vector<std::string> &args)
{
    std::string which, from, to, pdf, xlsx;
    // --from, --to, --pdf and --xlsx each fill their slot once from the next argument. A second
    // use, or one without a value, is a usage error. The report name, closed or 16vn, may be given
    // only once, in any position.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--help" || a == "-h")
            return usage(true);
        std::string *slot = a == "--from"   ? &from
                            : a == "--to"   ? &to
                            : a == "--pdf"  ? &pdf
                            : a == "--xlsx" ? &xlsx
                                            : nullptr;
        if (slot && i + 1 < args.size() && slot->empty())
            *slot = args[++i];
        else if (!slot && which.empty() && (a == "closed" || a == "16vn"))
            which = a;
        else
            return usage(false);
    }
    // An empty or unparsable date yields no value, which the check below turns into a usage error.
    const auto dateFrom = lx::report::parameterValue(from, lx::report::ParamType::Date);
    const auto dateTo = lx::report::parameterValue(to, lx::report::ParamType::Date);
    // The comparison catches both cases: neither --pdf nor --xlsx given, and both given.
    if (which.empty() || !dateFrom || !dateTo || pdf.empty() == xlsx.empty())
        return usage(false);
    const auto kind =
        which == "closed" ? lx::report::ReportKind::Closed : lx::report::ReportKind::Form16;

    const auto app = lx::report::EnsureGuiApplication();
    lx::RecordingMessages messages(lx::RecordingMessages::Mode::Lenient);
    const auto dm = lx::report::OpenProgramDatabase(messages);
    // The lookup starts in the program folder; the usage text says the shipped template is used
    // when the folder has none.
    const auto path = lx::report::FindTemplate(lx::platform::programFolder(), kind);
    const auto tpl = lx::report::loadTemplate(path);
    // The two dates are passed under the template's parameter names DATE_FROM and DATE_TO.
    const auto report = lx::report::PreparePeriodReport(
        tpl, dm->Transact(),
        {{QStringLiteral("DATE_FROM"), *dateFrom}, {QStringLiteral("DATE_TO"), *dateTo}});
    if (!pdf.empty())
        lx::report::writePdf(report, pdf);
    else
        lx::report::writeXlsx(report, xlsx, tpl.title);
    return 0;
}
