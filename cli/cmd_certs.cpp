// lanerix-cli certs import --store NAME CERTFILE [--key KEYFILE]
// lanerix-cli certs list --store NAME
//     one line per certificate: the chooser's seven columns, TAB-separated.
#include "certstore/cert_store.h"
#include "cli/cli_common.h"
#include "common/errors.h"
#include "exchange/cert_chooser_rows.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

int usage()
{
    return lx::cli::fail("usage: certs import --store NAME CERTFILE [--key KEYFILE] | "
                         "certs list --store NAME");
}

} // namespace

int lxcli_certs(const std::vector<std::string> &args)
{
    if (args.empty())
        return usage();
    const std::string action = args[0];
    std::string storeName;
    std::string certFile;
    std::optional<std::string> keyFile;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--store" && i + 1 < args.size())
            storeName = args[++i];
        else if (args[i] == "--key" && i + 1 < args.size())
            keyFile = args[++i];
        else if (certFile.empty() && args[i].rfind("--", 0) != 0)
            certFile = args[i];
        else
            return usage();
    }
    const int store = lx::certs::storeIndex(storeName);
    if (store < 0)
        return lx::cli::fail("Не удалось открыть хранилище.");

    if (action == "import" && !certFile.empty()) {
        auto opened = lx::certs::CertStore::open(store);
        const auto cert = lx::certs::Certificate::fromFile(certFile);
        opened.add(cert, keyFile ? std::optional<std::filesystem::path>(*keyFile) : std::nullopt);
        return 0;
    }
    if (action == "list" && certFile.empty() && !keyFile) {
        lx::certs::CertStore::open(store); // a store that cannot be opened is an error here
        lx::exchange::ChooserFilter all;
        all.gostOnly = false;
        for (const auto &row : lx::exchange::chooserRows(store, all)) {
            for (int c = 0; c < lx::exchange::kVisibleColumns; ++c)
                std::cout << (c ? "\t" : "") << row.cells[c];
            std::cout << '\n';
        }
        return 0;
    }
    return usage();
}
