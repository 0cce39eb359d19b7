// lanerix-cli [--home DIR] barcode ID [--png FILE]
// Prints the barcode text of the stored certificate ID (as the printed form
// carries it) and, with --png, writes its DataMatrix symbol with the quiet
// zone a reader needs. Support staff compare it with a printed form.
#include "app/session.h"
#include "certificates/barcode_symbol.h"
#include "certificates/barcode_text.h"
#include "certificates/certificate_repository.h"
#include "cli/cli_common.h"
#include "common/messages.h"

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char *const kUsage =
    "usage: lanerix-cli [--home DIR] barcode ID [--png FILE]\n"
    "Prints the barcode text of the stored certificate ID of the program folder's\n"
    "database, as the printed form carries it; with --png also writes its DataMatrix\n"
    "symbol to FILE. Exit status 0 when printed, 1 when the database cannot be opened,\n"
    "the certificate is missing or the command line is wrong.\n";

} // namespace

int lxcli_barcode(const std::vector<std::string> &args)
{
    if (lx::cli::asksHelp(args))
        return lx::cli::printUsage(kUsage, true);
    std::string idText, png;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--png" && i + 1 < args.size() && png.empty())
            png = args[++i];
        else if (idText.empty() && !args[i].empty() && args[i][0] != '-')
            idText = args[i];
        else
            return lx::cli::printUsage(kUsage, false, 1);
    }
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (idText.empty() || ec != std::errc() || end != idText.data() + idText.size())
        return lx::cli::printUsage(kUsage, false, 1);

    lx::RecordingMessages messages(lx::RecordingMessages::Mode::Lenient);
    lx::TDM::Options options;
    options.messages = &messages;
    options.runStartup = false;
    lx::TDM dm(std::move(options));
    if (!dm.ConnectStartupDatabase()) {
        const auto texts = messages.texts();
        return lx::cli::fail(texts.empty() ? "no database" : texts.back());
    }
    dm.Transact().start();
    lx::CertificateRepository repo(dm.Transact());
    const auto record = dm.Guard([&] { return repo.Refresh(id); });
    if (!record)
        return lx::cli::fail("certificate " + idText + " not found");

    const std::string text = lx::BarcodeText(*record);
    std::cout << text << '\n';
    if (!png.empty())
        lx::WriteBarcodePng(text, png);
    return 0;
}
