// lanerix-cli check-version [--net]
// Runs "Проверка версии программы" as the program does and prints what its
// windows would show: the messages, then for a newer version the notice text
// and its link. --net names the setup file of the network variant.
#include "app/build_info.h"
#include "app/ini_values.h"
#include "app/web_check.h"
#include "cli/cli_common.h"
#include "platform/platform.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

int usage(std::ostream &out, int status)
{
    out << "usage: lanerix-cli [--home DIR] check-version [--net]\n"
           "Downloads the version history from the site named by the setting VersionCheckHost "
           "(through the environment's proxy or the program folder's ProxySet.ini) and compares "
           "it with this program's version; prints the messages and, for a newer version, the "
           "notice with the setup file's address (the network variant with --net). Exit status: "
           "0 up to date, 1 a newer version exists, 2 error (download failed, malformed history, "
           "usage).\n";
    return status;
}

// What the windows would show, one message a paragraph on standard output.
class PrintedMessages : public lx::IMessages
{
public:
    lx::MsgResult show(const std::string &text, const std::string &, lx::MsgIcon,
                       lx::MsgButtons buttons) override
    {
        std::string t = text;
        for (size_t at; (at = t.find("\n\r")) != std::string::npos;)
            t.replace(at, 2, "\n");
        std::cout << t << '\n';
        return buttons == lx::MsgButtons::YesNo ? lx::MsgResult::No : lx::MsgResult::Ok;
    }
    std::optional<std::string> askSecret(const std::string &, const std::string &) override
    {
        return std::nullopt;
    }
};

} // namespace

int lxcli_check_version(const std::vector<std::string> &args)
{
    bool net = false;
    for (const std::string &a : args) {
        if (a == "--help" || a == "-h")
            return usage(std::cout, 0);
        if (a != "--net")
            return usage(std::cerr, 2);
        net = true;
    }
    PrintedMessages messages;
    lx::web::TCheckContext ctx;
    ctx.endpoints = lx::web::TWebEndpoints::FromSettings(lx::TIniValues(lx::kMainKey));
    ctx.programFolder = lx::platform::programFolder();
    ctx.messages = &messages;
    const lx::web::TVersionResult r =
        lx::web::CheckProgramVersion(ctx, lx::build::kFileVersion, !net);
    if (r.notice)
        std::cout << r.notice->text << '\n' << r.notice->link << '\n' << std::flush;
    if (r.outcome == lx::web::VersionOutcome::Failed || r.malformedHistory)
        return 2;
    return r.outcome == lx::web::VersionOutcome::Newer ? 1 : 0;
}
