#pragma once
// A throw-away GOST R 34.10-2001 public key infrastructure made at run time: an
// authority, certificates with keys, a temporary certificate store folder
// (lx::test::TempDir), and the `openssl cms` command with the GOST engine as an
// independent party.

#include "certstore/certificate.h"
#include "certstore/private_key.h"
#include "tests/support/temp_dir.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lx::testing {

struct Party
{
    certs::Certificate cert;
    certs::KeyPtr key;
};

struct CertSpec
{
    std::vector<std::pair<std::string, std::string>> subject; // (short name or OID, UTF-8 value)
    std::vector<unsigned char> serial{0x01}; // content bytes, most significant first
    long notBeforeOffsetDays = -1;           // relative to now
    long notAfterOffsetDays = 365;
    std::time_t notBefore = 0; // absolute, when non-zero
    std::time_t notAfter = 0;
    std::string email; // subject alternative name
    std::string paramset = "A";
    bool ca = false;
};

certs::KeyPtr makeGostKey(const std::string &paramset = "A");
// issuer == nullptr makes a self-signed certificate.
Party makeParty(const CertSpec &spec, const Party *issuer);

std::string pem(const certs::Certificate &cert);
std::string pemKey(EVP_PKEY *key, const std::string &passphrase = {});

using TempDir = lx::test::TempDir;

void writeFile(const std::filesystem::path &file, const std::string &bytes);
std::string readFile(const std::filesystem::path &file);
std::string randomBytes(std::size_t n);

// Runs `openssl ARGS` with an OPENSSL_CONF that loads the GOST engine; returns
// the exit status. Standard error goes to *errors, standard output to *output
// when given.
int runOpenssl(const std::string &args, const std::filesystem::path &workDir,
               std::string *errors = nullptr, std::string *output = nullptr);

// DER of a signed-data message over content by signer (GOST R 34.11-94), made
// here rather than by `openssl cms` so that the signing time can be chosen:
// signed attributes with that signing time, or no signed attributes at all.
std::string signedMessage(const std::string &content, const Party &signer,
                          std::optional<std::time_t> signingTime);

} // namespace lx::testing
