// lanerix-cli verify-receipt FILE
// Decrypts and verifies a receipt from the fund and writes its content as the
// ".zip" beside it; prints that file's path.
#include "cli/cli_common.h"
#include "cli/crypto_console.h"
#include "gateway/crypto_operations.h"

#include <iostream>
#include <string>
#include <vector>

int lxcli_verify_receipt(const std::vector<std::string> &args)
{
    if (args.size() != 1 || lx::cli::asksHelp(args))
        return lx::cli::printUsage(
            "usage: lanerix-cli verify-receipt FILE\n"
            "Decrypts and verifies a receipt from the fund and writes its content as the\n"
            "\".zip\" beside it; prints that file's path. Exit status 0 when the receipt is\n"
            "verified and written, 1 when decryption or verification failed or the command\n"
            "line is wrong.\n",
            lx::cli::asksHelp(args), 1);
    lx::cli::ConsoleMessages messages;
    std::string last;
    lx::gateway::TCryptoOperations ops(messages, [&](const std::string &t) { last = t; });
    const auto zip = ops.DecryptAndVerifyReceipt(args[0]);
    if (!zip)
        return lx::cli::fail(last);
    std::cout << zip->string() << '\n';
    return 0;
}
