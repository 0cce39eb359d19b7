// lanerix-cli [--home DIR] cert show ID [--database DB]
// lanerix-cli [--home DIR] cert set ID NAME=VALUE... [--if-version N] [--ignore-findings]
//                                  [--database DB]
// One stored certificate for scripts and support: show prints it with its row
// version; set changes columns through the editor's save, with its checks and
// its refusal to write over another workstation's change.
#include "app/session.h"
#include "certificates/certificate_editor.h"
#include "certificates/certificate_repository.h"
#include "cli/cli_common.h"
#include "common/errors.h"
#include "common/messages.h"

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The exit statuses listed here are the ones show() and set() return. Status 3 comes only from a
// version mismatch or an ECertificateConflict. Any other failure ends in 1.
const char *const kUsage =
    "usage: lanerix-cli cert show ID [--database DB]\n"
    "       lanerix-cli cert set ID NAME=VALUE... [--if-version N] [--ignore-findings]\n"
    "                           [--database DB]\n"
    "show prints the stored certificate ID, one NAME=VALUE a line (dates dd.mm.yyyy),\n"
    "and last the line ROW_VERSION=N: the row's version, raised by every change.\n"
    "set gives the columns NAME the values VALUE (empty for none; dates yyyy-mm-dd or\n"
    "dd.mm.yyyy) and saves the certificate as the certificate window does: the save\n"
    "checks run, and their findings refuse the save (printed to standard error) unless\n"
    "--ignore-findings is given (the window's \"Игнорировать\"); with --if-version the\n"
    "save is made only when the row is still at version N. The new row version is\n"
    "printed as ROW_VERSION=N. ID, BATCHNO, ROW_VERSION and the dates the database keeps\n"
    "cannot be set. DB is the certificate database (a local path or server:path); by\n"
    "default DataBase/BDLPU.FDB of the program folder.\n"
    "Exit status: 0 shown or saved; 1 not found, refused by the checks, a value that\n"
    "does not fit its column, or the row held by another workstation past the lock\n"
    "timeout; 3 the row is not at version N or was changed or deleted by another\n"
    "workstation between reading and writing (nothing written); 2 a wrong command line.\n";

// asked is true for --help; the 2 passed on is the status for a wrong command line.
int usage(bool asked)
{
    return lx::cli::printUsage(kUsage, asked, 2);
}

// Only a whole string that std::from_chars reads as a decimal integer is accepted, with an
// optional leading minus. "12" gives 12, while "12x", " 12", "+12" and "" give nullopt, as does a
// value outside the int64 range.
std::optional<std::int64_t> number(const std::string &text)
{
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// Columns the editor never writes: the key, the register export's stamp and
// the dates the database keeps.
bool settable(lx::Col c)
{
    return c != lx::Col::ID && c != lx::Col::BATCHNO && c != lx::Col::CREATE_DATE &&
           c != lx::Col::MODIFY_DATE && c != lx::Col::CLOSE_DATE;
}

// The parsed command line of either verb. Fields that only set uses keep their defaults for show.
struct Options
{
    std::string verb;
    std::int64_t id = 0;
    // NAME=VALUE pairs in command-line order, so a column named twice reaches SetField twice, in
    // that order.
    std::vector<std::pair<lx::Col, std::string>> values;
    // Empty unless --if-version was given; set() then compares it with the version the editor
    // read.
    std::optional<std::int64_t> ifVersion;
    bool ignoreFindings = false;
    // Empty means the startup database, which open() connects instead.
    std::string database;
};

// Returns nullopt for any command line the usage text does not allow, and the caller turns that
// into status 2. An unknown or refused column is the only case that also prints its own message.
std::optional<Options> parse(const std::vector<std::string> &args)
{
    if (args.size() < 2 || (args[0] != "show" && args[0] != "set"))
        return std::nullopt;
    Options o;
    o.verb = args[0];
    const auto id = number(args[1]);
    if (!id)
        return std::nullopt;
    o.id = *id;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string &a = args[i];
        // --database and --if-version are taken once each; a repeat falls through to the last else
        // and makes the line wrong. --database is the only option show accepts.
        if (a == "--database" && i + 1 < args.size() && o.database.empty()) {
            o.database = args[++i];
        } else if (o.verb == "set" && a == "--if-version" && i + 1 < args.size() && !o.ifVersion) {
            o.ifVersion = number(args[++i]);
            if (!o.ifVersion)
                return std::nullopt;
        } else if (o.verb == "set" && a == "--ignore-findings") {
            o.ignoreFindings = true;
        } else if (o.verb == "set" && a.find('=') != std::string::npos && a[0] != '-') {
            // Only the first '=' splits: "A=b=c" gives the column A the value "b=c", and "A="
            // gives the empty value, which clears the column.
            const std::string name = a.substr(0, a.find('='));
            const auto col = lx::FindCertificateColumn(name);
            if (!col || !settable(*col)) {
                std::cerr << "lanerix-cli: the column " << name << " cannot be set\n";
                return std::nullopt;
            }
            o.values.emplace_back(*col, a.substr(a.find('=') + 1));
        } else {
            return std::nullopt;
        }
    }
    // set without any NAME=VALUE is a wrong command line.
    if (o.verb == "set" && o.values.empty())
        return std::nullopt;
    return o;
}

// The editor's host on the command line: findings go to standard error and
// are ignored only when asked to.
class CliHost : public lx::ICertificateEditorHost
{
public:
    CliHost(lx::TDM &dm, bool ignoreFindings) : m_dm(dm), m_ignore(ignoreFindings) {}
    void CommitRetaining() override { m_dm.TryCommit(false); }
    // The findings are always printed. The returned flag decides whether the editor may save
    // anyway, and set() reports a Post() that returned false as status 1.
    bool ConfirmFindings(const std::vector<std::string> &findings) override
    {
        std::cerr << "Ошибки заполнения ЛН:\n";
        for (const std::string &f : findings)
            std::cerr << f << '\n';
        return m_ignore;
    }
    // There is no report to choose on the command line, so the kind is dropped.
    void SetReportKind(int) override {}

private:
    lx::TDM &m_dm;
    bool m_ignore;
};

// Builds the data module without its startup routine, recording its messages in messages. Without
// a database the startup database is connected, and a failure throws the last recorded message, or
// a fixed text when none was recorded. With a database, Connect runs under Guard. The transaction
// started last is the one the repository and the editor work in.
std::unique_ptr<lx::TDM> open(lx::RecordingMessages &messages, const std::string &database)
{
    lx::TDM::Options options;
    options.messages = &messages;
    options.runStartup = false;
    auto dm = std::make_unique<lx::TDM>(std::move(options));
    if (database.empty()) {
        if (!dm->ConnectStartupDatabase()) {
            const auto texts = messages.texts();
            throw lx::Error(texts.empty() ? "Не установлено соединение с базой." : texts.back());
        }
    } else {
        dm->Guard([&] { dm->Connect(database); });
    }
    dm->Transact().start();
    return dm;
}

int show(lx::TDM &dm, std::int64_t id)
{
    lx::CertificateRepository repo(dm.Transact());
    std::int64_t version = 0;
    // Refresh fills version with the row version read together with the record. An empty result
    // means no row has that ID.
    const auto record = dm.Guard([&] { return repo.Refresh(id, version); });
    if (!record)
        return lx::cli::fail("ЛН с ID " + std::to_string(id) + " не найден");
    // Columns come in the order CertificateColumns lists them, each looked up again by its name.
    // ROW_VERSION follows last, as the usage text promises.
    for (const lx::ColumnInfo &c : lx::CertificateColumns())
        std::cout << c.name << '=' << record->text(*lx::FindCertificateColumn(c.name)) << '\n';
    std::cout << "ROW_VERSION=" << version << '\n';
    return 0;
}

int set(lx::TDM &dm, lx::RecordingMessages &messages, const Options &o)
{
    CliHost host(dm, o.ignoreFindings);
    lx::EditorUser user;
    user.userName = "lanerix-cli";
    // LpuId was read by ReadCurrentLpu in lxcli_cert before this runs.
    user.lpuId = dm.LpuId;
    lx::TCertificateEditor editor(dm.Transact(), host, messages, user);
    dm.Guard([&] { editor.Activate(); });
    if (!dm.Guard([&] { return editor.EditId(o.id); }))
        return lx::cli::fail("ЛН с ID " + std::to_string(o.id) + " не найден");
    // The version is compared before any field is set, so a mismatch writes nothing. For example,
    // --if-version 4 on a row read at version 5 prints both numbers and returns 3.
    if (o.ifVersion && *o.ifVersion != editor.ReadVersion()) {
        std::cerr << "lanerix-cli: ЛН изменён: версия записи " << editor.ReadVersion() << ", а не "
                  << *o.ifVersion << ". Ничего не записано.\n";
        return 3;
    }
    try {
        for (const auto &[col, text] : o.values) {
            // Each text is parsed through a scratch record, so the column's own text format
            // applies. A value that cannot be read or stored throws and ends in the std::exception
            // handler with status 1.
            lx::CertificateRecord value;
            value.setFromText(col, text);
            editor.SetField(col, value.value(col));
        }
        if (!dm.Guard([&] { return editor.Post(); }))
            return 1; // "Исправить": the findings are on standard error
    } catch (const lx::ECertificateConflict &e) {
        std::cerr << "lanerix-cli: " << e.what() << '\n';
        return 3;
    } catch (const std::exception &e) {
        std::cerr << "lanerix-cli: " << e.what() << '\n';
        return 1;
    }
    // After a successful Post, ReadVersion gives the version the save left the row at.
    std::cout << "ROW_VERSION=" << editor.ReadVersion() << '\n';
    return 0;
}

} // namespace

int lxcli_cert(const std::vector<std::string> &args)
{
    if (lx::cli::asksHelp(args))
        return usage(true);
    const auto o = parse(args);
    if (!o)
        return usage(false);
    // The same recorder is handed to open() and to the editor in set().
    lx::RecordingMessages messages(lx::RecordingMessages::Mode::Lenient);
    try {
        const auto dm = open(messages, o->database);
        // Runs before either verb; set() copies its LpuId into the editor's user.
        dm->ReadCurrentLpu();
        return o->verb == "show" ? show(*dm, o->id) : set(*dm, messages, *o);
    } catch (const std::exception &e) {
        // Failures while connecting or reading the LPU, and any exception the verbs let through,
        // end here with fail's status.
        return lx::cli::fail(e.what());
    }
}
