// lanerix-cli [--home DIR] upgrade
// Opens the certificate database of the program folder the way the program
// starts: an older database is upgraded through the updater library with the
// packages of the folder "Update". Messages go to standard error, questions
// are answered "yes" (nobody is there to ask). Prints the database version and
// exits 0 when the database is open at the version the program needs, else 1.
#include "app/session.h"
#include "cli/cli_common.h"
#include "cli/crypto_console.h"
#include "dbadmin/update_binding.h"

#include <iostream>
#include <string>
#include <vector>

int lxcli_upgrade(const std::vector<std::string> &args)
{
    if (!args.empty())
        return lx::cli::printUsage(
            "usage: lanerix-cli [--home DIR] upgrade\n"
            "Opens the certificate database of the program folder as the program starts: an\n"
            "older database is upgraded through the updater library with the packages of the\n"
            "folder Update (backup first, restore on failure). Messages go to standard error,\n"
            "questions are answered \"yes\". Prints the database version. Exit status 0 when\n"
            "the database is open at the version the program needs, 1 otherwise or for a wrong\n"
            "command line.\n",
            lx::cli::asksHelp(args), 1);
    lx::cli::ConsoleMessages messages;
    lx::TDM::Options options;
    options.messages = &messages;
    options.updateHook = &lx::UpdateDatabase;
    lx::TDM dm(std::move(options));
    if (!dm.Connected()) {
        // The session has said why; a silent failure is a fault of its own.
        if (messages.lastText.empty())
            return lx::cli::fail("База данных не открыта, причина не сообщена");
        return 1;
    }
    lx::TReadQuery q(dm, "select VER from LANERIX_GET_VER");
    const fb::Value ver = q.Field("VER");
    const auto *v = std::get_if<std::int64_t>(&ver);
    std::cout << "Версия базы данных: " << (v ? std::to_string(*v) : std::string("?")) << '\n';
    return v && *v == lx::RequiredDbVersion() ? 0 : 1;
}
