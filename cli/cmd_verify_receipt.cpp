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
    if (args.size() != 1)
        return lx::cli::fail("usage: verify-receipt FILE");
    lx::cli::ConsoleMessages messages;
    std::string last;
    lx::gateway::TCryptoOperations ops(messages, [&](const std::string &t) { last = t; });
    const auto zip = ops.DecryptAndVerifyReceipt(args[0]);
    if (!zip)
        return lx::cli::fail(last);
    std::cout << zip->string() << '\n';
    return 0;
}
