// lanerix-cli gateway send --in FILE [--test]
// lanerix-cli gateway status ID [--test]
// lanerix-cli gateway list
// lanerix-cli gateway install-certs [--yes]
// The gateway window's work with the fund without the window, on the current
// user's settings, stores and archive.
#include "certstore/cert_store.h"
#include "cli/cli_common.h"
#include "cli/crypto_console.h"
#include "gateway/crypto_operations.h"
#include "gateway/gateway_config.h"
#include "gateway/gateway_send.h"
#include "gateway/gateway_transport.h"
#include "gateway/report_list.h"

#include <ctime>
#include <iostream>
#include <string>
#include <vector>

namespace {

// On --help the text goes to standard output with status 0; after a wrong
// command line to standard error with status 2.
int usage(bool asked = false)
{
    (asked ? std::cout : std::cerr)
        << "usage: lanerix-cli gateway send --in FILE [--test]\n"
           "       lanerix-cli gateway status ID [--test]\n"
           "       lanerix-cli gateway list\n"
           "       lanerix-cli gateway install-certs [--yes]\n"
           "send recognises FILE, signs and encrypts it with the remembered provider and\n"
           "certificates into the output file beside it, uploads it to the fund's working\n"
           "gateway (the test one with --test), records it in the archive and prints the\n"
           "identifier. status asks the gateway for the state of the report ID; on a receipt\n"
           "it downloads and checks it and prints the state and the receipt's path (on errors,\n"
           "the path of the saved state page). list prints the archive's reports, one a line,\n"
           "TAB-separated: identifier, source file, organisation, sending time, state, type,\n"
           "restored. install-certs downloads the fund's certificate (this year's, else last\n"
           "year's) and installs it into \"Root\" and \"AddressBook\"; a new root is only added\n"
           "with --yes. Exit status 0 on success, 1 when refused or failed, 2 for a wrong\n"
           "command line.\n";
    return asked ? 0 : 2;
}

// Questions get the one answer the command line gave.
class AnsweringMessages : public lx::cli::ConsoleMessages
{
public:
    // yes comes from install-certs' --yes. status() passes false, so every question there is
    // answered No.
    explicit AnsweringMessages(bool yes) : m_yes(yes) {}
    lx::MsgResult show(const std::string &text, const std::string &caption, lx::MsgIcon icon,
                       lx::MsgButtons buttons) override
    {
        // The question is still shown through the console. For yes/no questions its answer r is
        // replaced, so the result depends only on the command line.
        const lx::MsgResult r = ConsoleMessages::show(text, caption, icon, buttons);
        if (buttons == lx::MsgButtons::YesNo || buttons == lx::MsgButtons::YesNoCancel)
            return m_yes ? lx::MsgResult::Yes : lx::MsgResult::No;
        return r;
    }

private:
    bool m_yes;
};

// Members are built in declaration order: settings, http and last exist before transport is
// constructed. The transport therefore gets a constructed http, and its callback a live last. The
// callback keeps only non-empty texts, so last is the most recent text the transport reported.
struct Context
{
    explicit Context(lx::IMessages &messages)
        : settings(lx::gateway::LoadSettings(lx::gateway::currentYear())),
          transport(http, messages, [this](const std::string &t) {
              if (!t.empty())
                  last = t;
          })
    {
        // The body copies the proxy, gateway addresses, archive folder of the active mode and
        // receipt extension from the loaded settings.
        http.setProxy(settings.proxy);
        transport.addresses = settings.addresses;
        transport.archiveFolder =
            lx::gateway::ArchiveFolder(lx::gateway::DataFolder(settings.activeMode));
        transport.kvitExt = settings.kvitExt;
    }
    lx::gateway::GatewaySettings settings;
    lx::gateway::HttpClient http;
    std::string last;
    lx::gateway::TGatewayTransport transport;
};

int send(const std::vector<std::string> &args)
{
    std::string in;
    bool test = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--in" && i + 1 < args.size())
            in = args[++i];
        else if (args[i] == "--test")
            test = true;
        else
            return usage();
    }
    if (in.empty())
        return usage();
    lx::cli::ConsoleMessages messages;
    // SendFile does the recognising, signing, uploading and archiving. On success its message goes
    // to standard error and only the identifier to standard output.
    const auto out = lx::gateway::SendFile(in, test, messages);
    if (!out.ok)
        return lx::cli::fail(out.message.empty() ? "отчет не отправлен" : out.message);
    std::cerr << out.message << '\n';
    std::cout << out.identifier << '\n';
    return 0;
}

int status(const std::vector<std::string> &args)
{
    std::string id;
    bool test = false;
    // The first argument not starting with '-' is the ID; a second one is a wrong command line.
    for (const auto &a : args) {
        if (a == "--test")
            test = true;
        else if (id.empty() && !a.empty() && a[0] != '-')
            id = a;
        else
            return usage();
    }
    if (id.empty())
        return usage();
    AnsweringMessages messages(false);
    Context ctx(messages);
    std::string type, state;
    bool found = false;
    // The type and state sent with the query come from the archive list. The loop has no break, so
    // when an ID appears more than once the last row wins.
    for (const auto &row : lx::gateway::FillReportList(ctx.transport.archiveFolder,
                                                       ctx.settings.srcExt, ctx.settings.kvitExt))
        if (row.id == id) {
            type = row.type;
            state = row.state;
            found = true;
        }
    if (!found)
        return lx::cli::fail("нет отчета " + id + " в архиве");
    using Outcome = lx::gateway::TGatewayTransport::StateOutcome;
    const auto r = ctx.transport.QueryState(id, type, state, test);
    switch (r.outcome) {
    // A receipt, downloaded now or already stored, counts as done only when it decrypts and
    // verifies. Otherwise the check's text is the failure message.
    case Outcome::StoredReceipt:
    case Outcome::Receipt: {
        std::string checkText;
        lx::gateway::TCryptoOperations ops(messages, [&](const std::string &t) { checkText = t; });
        const auto zip = ops.DecryptAndVerifyReceipt(r.receiptFile.string());
        if (!zip)
            return lx::cli::fail(checkText);
        std::cout << lx::gateway::kStateDone << '\t' << r.receiptFile.string() << '\n';
        return 0;
    }
    // Both error outcomes print the error state and the path archive/ID/ID.err, then end with
    // status 0.
    case Outcome::KnownErrors:
    case Outcome::Errors:
        std::cout << lx::gateway::kStateErrors << '\t'
                  << (ctx.transport.archiveFolder / id / (id + ".err")).string() << '\n';
        return 0;
    case Outcome::InWork:
        std::cout << lx::gateway::kStateInWork << '\n';
        return 0;
    // A refusal returns 1 with no text of its own here.
    case Outcome::Refused:
        return 1;
    case Outcome::TryLater:
    case Outcome::Failed:
        break;
    }
    // TryLater and Failed end here. Status 1 is returned bare when the transport reported nothing,
    // otherwise fail prints the last text.
    return ctx.last.empty() ? 1 : lx::cli::fail(ctx.last);
}

int list(const std::vector<std::string> &args)
{
    if (!args.empty())
        return usage();
    // Listing needs no network, so only the settings are loaded instead of a whole Context.
    const auto settings = lx::gateway::LoadSettings(lx::gateway::currentYear());
    for (const auto &row : lx::gateway::FillReportList(
             lx::gateway::ArchiveFolder(lx::gateway::DataFolder(settings.activeMode)),
             settings.srcExt, settings.kvitExt)) {
        // c < 6 puts a TAB after each of the first six columns and a newline after the seventh.
        for (int c = 0; c < 7; ++c)
            std::cout << row.column(c) << (c < 6 ? '\t' : '\n');
    }
    return 0;
}

int installCerts(const std::vector<std::string> &args)
{
    bool yes = false;
    for (const auto &a : args) {
        if (a == "--yes")
            yes = true;
        else
            return usage();
    }
    AnsweringMessages messages(yes);
    Context ctx(messages);
    const bool ok = ctx.transport.LoadCertificates(lx::gateway::currentYear(), ctx.settings);
    // The addresses found and the authority reference are remembered either way.
    lx::gateway::SaveSettings(ctx.settings);
    // Without --yes, a failure whose text is the cancellation message gets the hint about --yes
    // appended. Any other failure prints the transport's last text as it is.
    if (!ok)
        return lx::cli::fail(yes || ctx.last != "Установка сертификата отменена."
                                 ? ctx.last
                                 : ctx.last + " Корневой сертификат добавляется только с --yes.");
    std::cout << ctx.last << '\n';
    return 0;
}

} // namespace

int lxcli_gateway(const std::vector<std::string> &args)
{
    // The first argument selects the handler from this table; anything else goes to usage.
    return lx::cli::runSubcommand(
        args, {{"send", send}, {"status", status}, {"list", list}, {"install-certs", installCerts}},
        usage);
}
