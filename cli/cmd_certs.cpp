// lanerix-cli certs import --store NAME CERTFILE [--key KEYFILE [--protect]
//                          [--passphrase-file FILE]]
//     --protect stores the key encrypted (PKCS#8, PBES2) under a passphrase that is
//     asked (twice) on the terminal; --passphrase-file reads it from the first line
//     of FILE instead and implies --protect.
// lanerix-cli certs list --store NAME
//     one line per certificate: the chooser's seven columns, TAB-separated.
#include "certstore/cert_store.h"
#include "certstore/private_key.h"
#include "cli/cli_common.h"
#include "cli/crypto_console.h"
#include "common/errors.h"
#include "exchange/cert_chooser_rows.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const char *const kUsage =
    "usage: lanerix-cli certs import --store NAME CERTFILE [--key KEYFILE [--protect]\n"
    "                                [--passphrase-file FILE]]\n"
    "       lanerix-cli certs list --store NAME\n"
    "import adds the certificate CERTFILE (and its private key KEYFILE) to the current\n"
    "user's certificate store NAME; --protect keeps the key encrypted under a passphrase\n"
    "asked twice on the terminal, or read from the first line of FILE with\n"
    "--passphrase-file. list prints one line per certificate of the store, the chooser's\n"
    "columns separated by TABs. Exit status 0 on success, 1 when the store, a file or the\n"
    "passphrase fails or the command line is wrong.\n";

int usage(bool asked = false)
{
    return lx::cli::printUsage(kUsage, asked, 1);
}

std::string readWhole(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw lx::Error("Ошибка открытия \"" + file + "\".");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Wipes the secret it holds however the command ends.
struct Secret
{
    std::string text;
    ~Secret() { lx::certs::wipeSecret(text); }
};

// The passphrase that protects the stored key: the first line of file, or asked
// twice through messages.
void newPassphrase(const std::optional<std::string> &file, lx::IMessages &messages, Secret &out)
{
    if (file) {
        Secret whole{readWhole(*file)};
        out.text.assign(whole.text, 0, whole.text.find_first_of("\r\n"));
        return;
    }
    auto first = messages.askSecret("Введите пароль для защиты закрытого ключа:", "Закрытый ключ");
    auto second = first ? messages.askSecret("Повторите пароль:", "Закрытый ключ") : std::nullopt;
    Secret a{first.value_or("")}, b{second.value_or("")};
    if (first)
        lx::certs::wipeSecret(*first);
    if (second)
        lx::certs::wipeSecret(*second);
    if (!second)
        throw lx::Error("Ввод пароля закрытого ключа отменён.");
    if (a.text != b.text)
        throw lx::Error("Пароли не совпадают.");
    out.text.swap(a.text);
}

} // namespace

int lxcli_certs(const std::vector<std::string> &args)
{
    if (lx::cli::asksHelp(args))
        return usage(true);
    if (args.empty())
        return usage();
    const std::string action = args[0];
    std::string storeName;
    std::string certFile;
    std::optional<std::string> keyFile;
    std::optional<std::string> passphraseFile;
    bool protect = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--store" && i + 1 < args.size())
            storeName = args[++i];
        else if (args[i] == "--key" && i + 1 < args.size())
            keyFile = args[++i];
        else if (args[i] == "--passphrase-file" && i + 1 < args.size())
            passphraseFile = args[++i];
        else if (args[i] == "--protect")
            protect = true;
        else if (certFile.empty() && args[i].rfind("--", 0) != 0)
            certFile = args[i];
        else
            return usage();
    }
    protect = protect || passphraseFile;
    const int store = lx::certs::storeIndex(storeName);
    if (store < 0)
        return lx::cli::fail("Не удалось открыть хранилище.");

    if (action == "import" && !certFile.empty() && (keyFile || !protect)) {
        auto opened = lx::certs::CertStore::open(store);
        const auto cert = lx::certs::Certificate::fromFile(certFile);
        if (!protect) {
            opened.add(cert,
                       keyFile ? std::optional<std::filesystem::path>(*keyFile) : std::nullopt);
            return 0;
        }
        lx::cli::ConsoleMessages messages;
        Secret bytes{readWhole(*keyFile)};
        // A key that is already encrypted asks its own passphrase first.
        const auto key = lx::certs::readPrivateKey(bytes.text, cert, &messages);
        Secret passphrase;
        newPassphrase(passphraseFile, messages, passphrase);
        Secret sealed{lx::certs::protectPrivateKey(key.get(), passphrase.text)};
        opened.addWithKey(cert, sealed.text);
        return 0;
    }
    if (action == "list" && certFile.empty() && !keyFile && !protect) {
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
