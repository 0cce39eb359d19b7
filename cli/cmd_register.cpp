// lanerix-cli register export (--ids ID,ID,... | --closed [--from yyyy-mm-dd --to yyyy-mm-dd])
//                             [--send [--test]]
// lanerix-cli register import FILE [--ignore-unknown]
// The register file build and load of the certificate window, without windows,
// on the program folder's database; --send then does what the window's
// automatic mode does: the gateway signs, encrypts, uploads and archives it.
#include "app/session.h"
#include "certificates/certificate_record.h"
#include "certificates/certificate_repository.h"
#include "cli/cli_common.h"
#include "cli/crypto_console.h"
#include "common/messages.h"
#include "exchange/register_db.h"
#include "exchange/register_export.h"
#include "exchange/register_import.h"
#include "gateway/gateway_send.h"
#include "platform/platform.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// On --help the text goes to standard output with status 0; after a wrong
// command line to standard error with status 2.
int usage(bool asked = false)
{
    (asked ? std::cout : std::cerr)
        << "usage: lanerix-cli [--home DIR] register export (--ids ID,ID,... | --closed "
           "[--from yyyy-mm-dd] [--to yyyy-mm-dd]) [--send [--test]]\n"
           "       lanerix-cli [--home DIR] register import FILE [--ignore-unknown]\n"
           "export builds the register file of the given certificates (--closed: the closed\n"
           "ones, within the days they were closed with --from or --to) in OUTPUT of the\n"
           "program folder and prints its path; certificates left out and why go to standard\n"
           "error, and those not closed are skipped. With --send the file is then signed,\n"
           "encrypted and uploaded to the fund's working gateway (the test one with --test)\n"
           "with the gateway's remembered settings and recorded in its archive; the\n"
           "identifier is printed on the line after the path. import loads a register file\n"
           "(a certificate whose number is stored replaces it in place and keeps what the\n"
           "file does not carry), prints how many certificates it stored and tells how many\n"
           "were added and replaced on standard error; an element without a column stops the\n"
           "load unless --ignore-unknown. Exit status\n"
           "0 on success, 1 on failure (nothing written or loaded; with --send, also when the\n"
           "sending failed: the file then stays written and its certificates stamped), 2 for\n"
           "a wrong command line.\n";
    return asked ? 0 : 2;
}

// Nobody to ask: messages go to standard error, every Yes/No question gets
// the one answer the command line chose.
class ConsoleMessages : public lx::IMessages
{
public:
    // The answer is fixed for the whole run: Yes or No as the command line chose.
    explicit ConsoleMessages(lx::MsgResult answer) : m_answer(answer) {}
    // Title and icon are ignored. Only YesNo questions get m_answer; every other button set is
    // answered Ok after the text is printed.
    lx::MsgResult show(const std::string &text, const std::string &, lx::MsgIcon,
                       lx::MsgButtons buttons) override
    {
        std::cerr << text << '\n';
        return buttons == lx::MsgButtons::YesNo ? m_answer : lx::MsgResult::Ok;
    }
    // No secret can be typed in, so every request is answered with nothing.
    std::optional<std::string> askSecret(const std::string &, const std::string &) override
    {
        return std::nullopt;
    }

private:
    lx::MsgResult m_answer;
};

// Splits on commas, and each piece must be a whole decimal int64. Trace "3,7": end=1 gives 3 and
// start=2; find then returns npos, min makes end=3, which gives 7 and start=4 > 3, ending the
// loop. An empty piece, as in "1,,2", "1," or "", fails on b == e. IDs are appended to what ids
// already holds.
bool parseIds(const std::string &list, std::vector<std::int64_t> &ids)
{
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        std::int64_t id = 0;
        const char *b = list.data() + start, *e = list.data() + end;
        const auto [p, ec] = std::from_chars(b, e, id);
        if (b == e || ec != std::errc() || p != e)
            return false;
        ids.push_back(id);
        start = end + 1;
    }
    return !ids.empty();
}

// The program folder's certificate database, in single-user mode.
struct ProgramDatabase
{
    // The transaction is optional so it can be built only after db is attached.
    fb::Database db;
    std::optional<fb::Transaction> tr;

    // Attaches, then starts the one transaction that export and import commit at the end; errors
    // from attach or start are not caught here.
    void open()
    {
        fb::ConnectParams params;
        params.database =
            lx::platform::findCaseInsensitive(lx::platform::programFolder(), "DataBase\\BDLPU.FDB")
                .string();
        params.password = lx::AdminPassword();
        db.attach(params);
        tr.emplace(db);
        tr->start();
    }
};

int runExport(const std::vector<std::string> &args)
{
    std::vector<std::int64_t> ids;
    bool closed = false, haveIds = false;
    bool send = false, test = false;
    std::optional<fb::Date> from, to;
    // --send, --test and --closed are plain flags. --ids is accepted once. --from and --to may
    // repeat, and the last value wins. Any unknown word, or an option missing its value, is a
    // usage error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--send") {
            send = true;
        } else if (a == "--test") {
            test = true;
        } else if (a == "--closed") {
            closed = true;
        } else if (a == "--ids" && hasValue && !haveIds) {
            haveIds = true;
            if (!parseIds(args[++i], ids))
                return usage();
        } else if ((a == "--from" || a == "--to") && hasValue) {
            const auto d = lx::ParseDate(args[++i]);
            if (!d)
                return usage();
            (a == "--from" ? from : to) = d;
        } else {
            return usage();
        }
    }
    // Exactly one of --closed and --ids is required; dates are allowed only with --closed, and
    // --test only with --send. For example "--ids 5 --from …" returns 2.
    if (closed == haveIds || (!closed && (from || to)) || (test && !send))
        return usage();

    ProgramDatabase base;
    base.open();
    lx::CertificateRepository repo(*base.tr);
    // With --closed, the IDs come from the database within the optional from and to bounds; either
    // bound may be absent.
    if (closed)
        ids = lx::ClosedCertificateIds(*base.tr, from, to);

    lx::RegisterExportOptions options;
    options.outputFolder = lx::platform::programFolder() / "OUTPUT";
    options.lpuId = lx::CurrentLpuId(*base.tr);
    options.softwareVersion = lx::TDM::FileVersionOf("/proc/self/exe");
    options.today = lx::LocalToday();
    // Both callbacks commit retaining on the same transaction, so work done so far is kept while
    // the transaction stays open for the rest of the build.
    options.commitRetaining = [&base] { base.tr->commitRetaining(); };
    options.commitStamp = [&base] { base.tr->commitRetaining(); };
    // Every Yes/No question during the build is answered Yes.
    ConsoleMessages messages(lx::MsgResult::Yes);
    const lx::RegisterExportResult result = lx::BuildRegisterFile(repo, ids, options, messages);
    // The final commit comes before any outcome is looked at, so stamps written during the build
    // are kept even when no file results.
    base.tr->commit();

    // Each reason goes to standard error as the ID, a TAB and the text, before the file path is
    // printed.
    for (const lx::RegisterFinding &f : result.findings)
        std::cerr << f.id << '\t' << lx::RegisterFindingMessage(f) << '\n';
    for (const std::int64_t id : result.notClosed)
        std::cerr << id << "\tЛН не закрыт и в реестр не включен\n";
    for (const std::int64_t id : result.missing)
        std::cerr << id << "\tЛН с таким ID не найден\n";
    // An empty path means no certificate made it into the register; this is status 1.
    if (result.file.empty())
        return lx::cli::fail("ни один ЛН не включен в реестр; файл не сформирован");
    // The path is printed and flushed before sending, so it is out even if the sending fails or
    // takes long.
    std::cout << result.file.string() << std::endl;
    if (!send)
        return 0;

    // The file is complete and its certificates stamped whatever happens now;
    // a failed sending is repeated from the gateway window or `gateway send`.
    lx::cli::ConsoleMessages gatewayMessages;
    lx::gateway::SendOutcome sent;
    // An exception from SendFile becomes a failed outcome, so it gets the same message and status
    // 1 as a reported failure.
    try {
        sent = lx::gateway::SendFile(result.file.string(), test, gatewayMessages);
    } catch (const std::exception &e) {
        sent.ok = false;
        sent.message = e.what();
    }
    if (!sent.ok)
        return lx::cli::fail((sent.message.empty() ? "отчет не отправлен" : sent.message) +
                             "\nРеестр сформирован и остается в " + result.file.string() +
                             "; отправьте его из окна шлюза или командой gateway send.");
    // On success the gateway's message goes to standard error and the identifier to standard
    // output, on the line after the path.
    std::cerr << sent.message << '\n';
    std::cout << sent.identifier << std::endl;
    return 0;
}

int runImport(const std::vector<std::string> &args)
{
    std::optional<std::string> file;
    bool ignoreUnknown = false;
    // --ignore-unknown may repeat. The first word not starting with "--" is the file; a second
    // one, or any other "--" word, is a usage error.
    for (const std::string &a : args) {
        if (a == "--ignore-unknown")
            ignoreUnknown = true;
        else if (!file && !a.starts_with("--"))
            file = a;
        else
            return usage();
    }
    if (!file)
        return usage();

    ProgramDatabase base;
    base.open();
    lx::CertificateRepository repo(*base.tr);
    lx::RegisterImportOptions options;
    options.lpuId = lx::CurrentLpuId(*base.tr);
    options.userName = "Однопользовательский режим";
    options.commit = [&base] { base.tr->commitRetaining(); };
    // "Прервать загрузку?": Yes stops, No skips the element.
    ConsoleMessages messages(ignoreUnknown ? lx::MsgResult::No : lx::MsgResult::Yes);
    lx::RegisterImportResult result;
    try {
        result = lx::LoadRegisterFile(repo, *file, options, messages);
    } catch (...) {
        // The rows stored before the failure stay, as in the window.
        base.tr->commit();
        // The rethrow lets the caller report the failure after the partial rows were committed.
        throw;
    }
    base.tr->commit();
    std::cout << result.loaded << '\n';
    // The stored count is printed even when the load was stopped; a stop still returns 1.
    return result.aborted ? 1 : 0;
}

} // namespace

int lxcli_register(const std::vector<std::string> &args)
{
    // The first argument chooses runExport or runImport with the rest; usage is the fallback for
    // anything else.
    return lx::cli::runSubcommand(args, {{"export", runExport}, {"import", runImport}}, usage);
}
