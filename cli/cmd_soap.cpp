// lanerix-cli soap compose ID --op createLn|updateLn|closeLn [--sign]
// lanerix-cli soap send ID --op createLn|updateLn|closeLn [--yes]
// The online sending of one stored certificate to the fund's web service, as
// the certificate window's "Электронный ЛН" commands do it, without questions.
#include "app/session.h"
#include "certificates/certificate_repository.h"
#include "certificates/save_checks.h"
#include "cli/cli_common.h"
#include "common/messages.h"
#include "exchange/register_db.h"
#include "exchange/soap_request.h"
#include "exchange/soap_send.h"
#include "fbdb/fbdb.h"
#include "platform/platform.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Prints to standard output when help was asked for and to standard error otherwise. It returns 0
// for help and 2 for a wrong command line.
int usage(bool asked)
{
    (asked ? std::cout : std::cerr)
        << "usage: lanerix-cli [--home DIR] soap compose ID --op createLn|updateLn|closeLn "
           "[--sign]\n"
           "       lanerix-cli [--home DIR] soap send ID --op createLn|updateLn|closeLn [--yes]\n"
           "compose prints the SOAP envelope of the stored certificate ID for the operation\n"
           "(signed with the institution's certificate with --sign); send runs the certificate's\n"
           "save checks, composes, signs and posts it to the service set by the values\n"
           "LnServiceHost and LnServiceNamespace under Software\\VaskorRF\\LANERIX, prints the\n"
           "service's answer as the window shows it and saves what the answer changes. Nobody is\n"
           "asked: findings of the checks refuse the sending, and closeLn needs --yes.\n"
           "Exit status: 0 when the envelope was printed or the service accepted the\n"
           "certificate, 1 for a certificate that is missing or refused by the checks or the\n"
           "service, a signing or transport failure, or an empty answer, 2 for a wrong command\n"
           "line; --help prints this text.\n";
    return asked ? 0 : 2;
}

// The parsed command line. sign is set only for compose and yes only for send, because parse()
// accepts each flag only with its own verb.
struct Options
{
    std::string verb;
    std::int64_t id = 0;
    std::string op;
    bool sign = false;
    bool yes = false;
};

// The first word must be the verb. Each later word is --op with its value, the verb's own flag, or
// the single ID. For example, "send 42 --op closeLn --yes" gives verb send, id 42, op closeLn and
// yes true. "--sign" given to send reaches the ID branch and fails to parse as a number, so the
// whole line is refused.
std::optional<Options> parse(const std::vector<std::string> &args)
{
    if (args.empty() || (args[0] != "compose" && args[0] != "send"))
        return std::nullopt;
    Options o;
    o.verb = args[0];
    bool haveId = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--op" && i + 1 < args.size()) {
            o.op = args[++i];
        } else if (a == "--sign" && o.verb == "compose") {
            o.sign = true;
        } else if (a == "--yes" && o.verb == "send") {
            o.yes = true;
        } else if (!haveId) {
            // from_chars accepts a leading minus but no plus sign or spaces. The check that end
            // reaches the end of the word rejects trailing text such as "12a".
            const auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), o.id);
            if (a.empty() || ec != std::errc() || end != a.data() + a.size())
                return std::nullopt;
            haveId = true;
        } else {
            return std::nullopt;
        }
    }
    // The ID is required, and the operation must be one that SendableOperation accepts, including
    // when --op was never given and op is empty.
    if (!haveId || !lx::soap::SendableOperation(o.op))
        return std::nullopt;
    return o;
}

// The answer's changes go to the stored row at once, unless another
// workstation changed it since it was read.
class StoredTarget : public lx::soap::IAnswerTarget
{
public:
    // Holds references to the transaction, repository and record, so it must not outlive them.
    // m_read copies the record as it stands at construction and is the baseline that UpdateChanged
    // compares against.
    StoredTarget(fb::Transaction &tr, lx::CertificateRepository &repo, lx::CertificateRecord &r,
                 std::int64_t id, std::int64_t rowVersion)
        : m_tr(tr), m_repo(repo), m_record(r), m_read(r), m_id(id), m_rowVersion(rowVersion)
    {}
    // Changes only the record in memory; nothing reaches the database until Save.
    void SetLnCode(const std::string &code) override { m_record.setText(lx::Col::LN_CODE, code); }
    void SetClosed() override { m_record.setInt(lx::Col::IS_CLOSED, 1); }
    // Writes the fields that differ from the baseline, keeps the new row version for a later save,
    // and makes the saved state the new baseline so a second save carries only newer changes. The
    // commit keeps the transaction open for further work. It returns true whenever it returns, and
    // saved is what lxcli_soap reads for the exit status.
    bool Save() override
    {
        m_rowVersion = m_repo.UpdateChanged(m_record, m_read, m_id, m_rowVersion);
        m_read = m_record;
        m_tr.commitRetaining();
        saved = true;
        return true;
    }
    // There is no editing state to restore in the tool.
    void ResumeEditing() override {}
    bool saved = false;

private:
    fb::Transaction &m_tr;
    lx::CertificateRepository &m_repo;
    lx::CertificateRecord &m_record;
    lx::CertificateRecord m_read;
    std::int64_t m_id;
    // The row version read with the record. A save checks it against the stored row, and the value
    // UpdateChanged returns replaces it.
    std::int64_t m_rowVersion;
};

} // namespace

// A help flag anywhere in the arguments wins over everything else, even after other words.
int lxcli_soap(const std::vector<std::string> &args)
{
    for (const std::string &a : args)
        if (a == "--help" || a == "-h")
            return usage(true);
    const auto o = parse(args);
    if (!o)
        return usage(false);
    // The irreversible close is refused before the database is even opened.
    if (o->verb == "send" && o->op == "closeLn" && !o->yes)
        return lx::cli::fail("закрытие ЛН необратимо: подтвердите его ключом --yes");

    fb::ConnectParams params;
    // The database file is looked for under the program folder without regard to letter case.
    params.database =
        lx::platform::findCaseInsensitive(lx::platform::programFolder(), "DataBase\\BDLPU.FDB")
            .string();
    params.user = "SYSDBA";
    params.password = lx::AdminPassword();
    params.charset = "WIN1251";
    params.dialect = 3;
    try {
        fb::Database db;
        db.attach(params);
        fb::Transaction tr(db);
        tr.start();
        lx::CertificateRepository repo(tr);
        // Refresh fills rowVersion. That version, not a later one, becomes StoredTarget's starting
        // version.
        std::int64_t rowVersion = 0;
        auto record = repo.Refresh(o->id, rowVersion);
        if (!record)
            return lx::cli::fail("ЛН с ID " + std::to_string(o->id) + " не найден");

        // Lenient mode answers Yes to Yes/No questions and Ok to other boxes when no answers are
        // queued, and cancels passphrase prompts, so the send never waits for input.
        lx::RecordingMessages messages(lx::RecordingMessages::Mode::Lenient);
        const lx::soap::SendContext context{
            lx::soap::ReadServiceSettings(),
            lx::soap::SigningSettingsOf(lx::ReadLpuRow(tr, lx::CurrentLpuId(tr))), false, nullptr};
        lx::soap::TRequestSigner signer(messages, false);

        // Compose runs no save checks and writes nothing to the database. Signed output is printed
        // without an added newline.
        if (o->verb == "compose") {
            std::string text = lx::soap::ComposeRequest(
                *record, o->op, lx::soap::ComposeOptions{context.service.namespaceUri, false});
            if (o->sign)
                text = signer.SignRequest(text, context.signing);
            std::cout << text << (o->sign ? "" : "\n") << std::flush;
            return 0;
        }

        // The window's checks before sending, without saving; nobody to ask.
        const bool stated = !record->isNull(lx::Col::PREGN12W_FLAG);
        const std::int64_t flag = record->integer(lx::Col::PREGN12W_FLAG);
        lx::SaveCheckInput input{*record,
                                 record->integer(lx::Col::IS_CLOSED),
                                 lx::PregnancyBoxes{stated && flag == 1, stated && flag == 0},
                                 -2,
                                 true,
                                 false};
        // The checks get a callback that commits while keeping the transaction open.
        const lx::RuleContext rules{repo, [&tr] { tr.commitRetaining(); }};
        bool errorMark = false;
        lx::RecordingMessages warnings(lx::RecordingMessages::Mode::Lenient);
        // Any finding refuses the send. Warnings are collected separately and are not printed.
        const auto findings = lx::RunSaveChecks(input, rules, warnings, errorMark);
        if (!findings.empty()) {
            for (const std::string &f : findings)
                std::cerr << f << '\n';
            return lx::cli::fail("ЛН не отправлен: есть ошибки заполнения");
        }

        // Built after the checks, so the record as it stands now is the baseline for the answer's
        // changes.
        StoredTarget target(tr, repo, *record, o->id, rowVersion);
        // Prints every text that the send produced, in order, to standard output.
        const auto report = [&messages] {
            for (const std::string &t : messages.texts())
                std::cout << t << '\n';
            std::cout << std::flush;
        };
        lx::soap::AnswerKind kind = lx::soap::AnswerKind::Empty;
        // Messages shown before an exception are printed before it propagates to the outer
        // handler.
        try {
            kind = lx::soap::SendCertificate(*record, o->op, context, signer, target, messages);
        } catch (...) {
            report();
            throw;
        }
        // Success also requires that the answer reached Save, so an answer that changed nothing to
        // store still exits with 1.
        report();
        // A refusal is a failure for scripts, wherever its error stood.
        return kind != lx::soap::AnswerKind::Refused && target.saved ? 0 : 1;
    } catch (const std::exception &e) {
        // Database, signing, transport and rethrown send errors all end here with their text and
        // exit status 1.
        return lx::cli::fail(e.what());
    }
}
