// lanerix-cli rules [--register] ID...
// Runs the consistency rules over stored certificates of the program folder's
// database. For each ID one line per finding: the ID, a TAB, the finding
// (editor variant: the numbered list; --register: the one text), or "OK".
// A closing check that stops a save or a register build is printed the same
// way; editor warnings go to standard error. Exit status 0 when every
// certificate passed, 1 otherwise.
#include "app/session.h"
#include "certificates/certificate_repository.h"
#include "certificates/certificate_rules.h"
#include "cli/cli_common.h"
#include "common/messages.h"
#include "fbdb/fbdb.h"
#include "platform/platform.h"

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool parseId(const std::string &s, std::int64_t &id)
{
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

int usage(bool asked = false)
{
    return lx::cli::printUsage(
        "usage: lanerix-cli [--home DIR] rules [--register] ID...\n"
        "Runs the consistency rules over the stored certificates ID of the program folder's\n"
        "database. For each ID one line per finding: the ID, a TAB, the finding (the\n"
        "editor's numbered list; with --register the register's one text), or \"OK\";\n"
        "editor warnings go to standard error. Exit status 0 when every certificate passed,\n"
        "1 otherwise or when the database cannot be opened, 2 for a wrong command line.\n",
        asked);
}

} // namespace

int lxcli_rules(const std::vector<std::string> &args)
{
    if (lx::cli::asksHelp(args))
        return usage(true);
    bool registerVariant = false;
    std::vector<std::pair<std::string, std::int64_t>> ids;
    for (const std::string &a : args) {
        std::int64_t id = 0;
        if (a == "--register")
            registerVariant = true;
        else if (parseId(a, id))
            ids.emplace_back(a, id);
        else
            return usage();
    }
    if (ids.empty())
        return usage();

    fb::ConnectParams params;
    params.database =
        lx::platform::findCaseInsensitive(lx::platform::programFolder(), "DataBase\\BDLPU.FDB")
            .string();
    params.user = "SYSDBA";
    params.password = lx::AdminPassword();
    params.charset = "WIN1251";
    params.dialect = 3;

    fb::Database db;
    try {
        db.attach(params);
    } catch (const fb::Error &e) {
        return lx::cli::fail(params.database + ": " + e.what());
    }
    fb::Transaction tr(db);
    tr.start();
    lx::CertificateRepository repo(tr);
    const lx::RuleContext context{repo, [&tr] { tr.commitRetaining(); }};

    bool allPassed = true;
    for (const auto &[text, id] : ids) {
        std::vector<std::string> findings;
        const auto record = repo.Refresh(id);
        if (!record) {
            findings.push_back("ЛН с ID " + text + " не найден");
        } else {
            try {
                if (registerVariant) {
                    const std::string finding = lx::FirstCertificateError(*record, context);
                    if (!finding.empty())
                        findings.push_back(finding);
                } else {
                    // The boxes as the editor sets them from the stored flag.
                    const bool stated = !record->isNull(lx::Col::PREGN12W_FLAG);
                    const std::int64_t flag = record->integer(lx::Col::PREGN12W_FLAG);
                    const lx::PregnancyBoxes boxes{stated && flag == 1, stated && flag == 0};
                    lx::RecordingMessages warnings(lx::RecordingMessages::Mode::Lenient);
                    findings =
                        lx::CollectCertificateErrors(*record, boxes, true, context, warnings);
                    for (const std::string &w : warnings.texts())
                        std::cerr << text << '\t' << w << '\n';
                }
            } catch (const lx::ECertificateCheck &e) {
                findings.push_back(e.what());
            }
        }
        if (findings.empty())
            std::cout << text << "\tOK\n";
        for (const std::string &f : findings)
            std::cout << text << '\t' << f << '\n';
        allPassed = allPassed && findings.empty();
    }
    std::cout << std::flush;
    return allPassed ? 0 : 1;
}
