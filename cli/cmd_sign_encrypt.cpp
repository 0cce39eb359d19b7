// lanerix-cli sign-encrypt --in FILE --out FILE [--priv SERIAL] [--pub SERIAL] [--provider NAME]
// Without options the gateway's remembered references and provider are used; a
// missing provider falls back to the first one that offers the three GOST
// algorithms. A serial (hexadecimal, as `openssl x509 -serial` prints it) picks
// the certificate with that serial from any of the eight stores.
#include "certstore/cert_store.h"
#include "cli/cli_common.h"
#include "cli/crypto_console.h"
#include "gateway/certificate_lookup.h"
#include "gateway/crypto_operations.h"
#include "gateway/crypto_providers.h"
#include "gateway/gateway_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Searches every store in index order and, within a store, in the order certificates() lists them,
// so when two stores hold the same serial the certificate in the lower-numbered store wins. On
// success it returns that certificate's identity with the store index filled in. It returns
// nullopt when no store holds a match.
std::optional<lx::gateway::CertificateReference> bySerial(const std::string &serial)
{
    // Store numbers are the positions in SystemStoreNames, and the number found is kept in
    // ref.store so the certificate is looked up in that same store later.
    for (int store = 0; store < static_cast<int>(lx::certs::SystemStoreNames.size()); ++store) {
        for (const auto &c : lx::certs::CertStore::open(store).certificates()) {
            if (lx::gateway::serialMatches(serial, c.cert)) {
                auto ref = lx::gateway::ReadCertificateIdentity(c.cert);
                ref.store = store;
                return ref;
            }
        }
    }
    return std::nullopt;
}

const char *const kUsage =
    "usage: lanerix-cli sign-encrypt --in FILE --out FILE [--priv SERIAL] [--pub SERIAL]\n"
    "                                [--provider NAME]\n"
    "Signs FILE with the sender's private key and encrypts it for the fund's certificate,\n"
    "writing the result to the --out FILE. Without options the gateway's remembered\n"
    "certificates and provider are used; a SERIAL (hexadecimal) picks the certificate\n"
    "with that serial from the certificate stores. Exit status 0 when the file is written,\n"
    "1 when signing or encryption failed or the command line is wrong.\n";

} // namespace

// Returns the process exit status: 0 when the signed, encrypted file was written, otherwise 1 from
// the usage text or from fail().
int lxcli_sign_encrypt(const std::vector<std::string> &args)
{
    if (lx::cli::asksHelp(args))
        return lx::cli::printUsage(kUsage, true);
    std::string in, out, priv, pub, provider;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Every option takes a value. An option given as the last word, an unknown word or a bare
        // argument prints the usage and ends with 1. A repeated option keeps its last value.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--in" && hasValue)
            in = args[++i];
        else if (args[i] == "--out" && hasValue)
            out = args[++i];
        else if (args[i] == "--priv" && hasValue)
            priv = args[++i];
        else if (args[i] == "--pub" && hasValue)
            pub = args[++i];
        else if (args[i] == "--provider" && hasValue)
            provider = args[++i];
        else
            return lx::cli::printUsage(kUsage, false, 1);
    }
    if (in.empty() || out.empty())
        return lx::cli::printUsage(kUsage, false, 1);

    // The remembered references and provider form the starting request, and each option given on
    // the command line replaces its part of it.
    const auto remembered = lx::gateway::readGatewayCryptoSettings();
    lx::gateway::SignEncryptRequest req;
    req.fileIn = in;
    req.fileOut = out;
    req.priv = remembered.priv;
    req.pub = remembered.pub;
    req.provName = remembered.provName;
    req.provType = remembered.provType;
    // An explicit provider name is passed on even when enumerateProviders() lists no provider with
    // exactly that name; in that case its type stays 0.
    if (!provider.empty()) {
        req.provName = provider;
        req.provType = 0;
        for (const auto &p : lx::gateway::enumerateProviders())
            if (p.name == provider) {
                req.provType = p.type;
                break;
            }
    } else if (req.provName.empty()) {
        const auto gost = lx::gateway::gostProviders();
        if (!gost.empty()) {
            req.provName = gost.front().name;
            req.provType = gost.front().type;
        }
    }
    // Each pair links an option's text to the request field it replaces, so one loop handles both
    // certificates. The sender's certificate is resolved first, and a serial that no store holds
    // ends the command before any cryptographic work starts.
    for (auto [serial, ref] : {std::pair{&priv, &req.priv}, std::pair{&pub, &req.pub}}) {
        if (serial->empty())
            continue;
        const auto found = bySerial(*serial);
        if (!found)
            return lx::cli::fail("Не удалось открыть сертификат.");
        *ref = *found;
    }

    lx::cli::ConsoleMessages messages;
    std::string last;
    // The callback keeps only the most recent text that the operations report, so that text is
    // what the exit paths below print.
    lx::gateway::TCryptoOperations ops(messages, [&](const std::string &t) { last = t; });
    // On success the last reported text goes to standard error, which gives an empty line if
    // nothing was reported.
    if (ops.SignAndEncryptFile(req)) {
        std::cerr << last << '\n';
        return 0;
    }
    // Refused by a validity question: its text is already on standard error.
    return last.empty() ? 1 : lx::cli::fail(last);
}
