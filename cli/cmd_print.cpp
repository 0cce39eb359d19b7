// lanerix-cli [--home DIR] print ID --pdf FILE
// Prints the certificate form of the stored certificate ID into a PDF file
// through the template TEMPLATE/LN.fr3, after the same checks as "Печать".
#include "app/session.h"
#include "certificates/certificate_repository.h"
#include "certificates/report/print_flow.h"
#include "certificates/report/report_export.h"
#include "certificates/report/report_session.h"
#include "cli/cli_common.h"
#include "common/messages.h"
#include "platform/platform.h"

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char *kUsage =
    "usage: lanerix-cli [--home DIR] print ID --pdf FILE\n"
    "Writes the certificate form of the stored certificate ID (template TEMPLATE/LN.fr3 of\n"
    "the program folder, the user's offsets LNLeft/LNTop, the barcode) into the PDF file\n"
    "FILE; a program folder without the template uses the one the program ships. The\n"
    "certificate is checked first as the program's \"Печать\" does: one with\n"
    "findings of the save checks or an invalid number is refused. Exit status: 0 when the\n"
    "file was written, 1 when the certificate was refused (the reason on standard error),\n"
    "was not found or the file could not be written, 2 on a wrong command line; --help\n"
    "prints this text.\n";

// Shared with the report command: asked chooses between the help text with status 0 and the error
// case with status 2, as the usage text states.
int usage(bool asked)
{
    return lx::report::CommandUsage(kUsage, asked);
}

} // namespace

int lxcli_print(const std::vector<std::string> &args)
{
    std::string idText, pdf;
    // --help or -h anywhere wins at once. --pdf takes the next argument and may appear only once.
    // The first argument not starting with '-' is the ID. Anything else, such as a second ID or a
    // second --pdf, is a usage error. For example "12 --pdf a.pdf" gives idText "12" and pdf
    // "a.pdf".
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h")
            return usage(true);
        // A trailing "--pdf" with nothing after it fails this test and then starts with '-', so it
        // reaches the usage error.
        if (args[i] == "--pdf" && i + 1 < args.size() && pdf.empty())
            pdf = args[++i];
        else if (idText.empty() && !args[i].empty() && args[i][0] != '-')
            idText = args[i];
        else
            return usage(false);
    }
    std::int64_t id = 0;
    // The whole text must be consumed: "12x" stops at 'x' and is refused, and a value beyond int64
    // gives result_out_of_range. A leading '-' never gets here, so the ID is never negative.
    const auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (idText.empty() || pdf.empty() || ec != std::errc() || end != idText.data() + idText.size())
        return usage(false);

    // The returned object is held in a local, so it lives until the function returns, across
    // preparing and writing the report.
    const auto app = lx::report::EnsureGuiApplication();
    // Lenient recording keeps the texts the checks show in messages.shown instead of asking
    // anyone. They are printed only when printing is refused.
    lx::RecordingMessages messages(lx::RecordingMessages::Mode::Lenient);
    const auto dm = lx::report::OpenProgramDatabase(messages);
    lx::CertificateRepository repo(dm->Transact());
    // Refresh runs under dm->Guard; an empty result means no certificate has this ID.
    const auto record = dm->Guard([&] { return repo.Refresh(id); });
    if (!record)
        return lx::cli::fail("certificate " + idText + " not found");

    bool printing = false;
    // The save checks run lazily through the callback, on the same repository and messages. The
    // printing flag is passed by reference, and its value is not read afterwards.
    const bool allowed = lx::report::CheckCertificateBeforePrint(
        printing,
        [&] {
            return lx::report::RunPrintSaveChecks(*record, lx::RuleContext{repo, {}}, -2, messages);
        },
        *record, messages);
    if (!allowed) {
        // The reasons the checks gave, then the refusal itself.
        for (const auto &shown : messages.shown)
            std::cerr << shown.text << '\n';
        return 1;
    }

    // LoadReportTemplate starts from the program folder; the usage text says the shipped template
    // is used when the folder has none.
    const auto tpl = lx::report::LoadReportTemplate(lx::platform::programFolder(),
                                                    lx::report::ReportKind::Certificate);
    const auto report = lx::report::PrepareCertificateForm(
        tpl, *record, lx::report::ReadPrintOffsets(), &dm->Transact());
    // Status 0 follows only if writePdf returns normally; a write failure leaves through whatever
    // writePdf raises.
    lx::report::writePdf(report, pdf);
    return 0;
}
