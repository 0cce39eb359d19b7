#pragma once
// Private keys linked to certificates of the "My" store: PKCS#8 (PEM or DER,
// plain or encrypted) or PKCS#12. An encrypted key asks its passphrase through
// the message interface. A key file others can read is refused, and passphrases
// are wiped once used.

#include "certstore/cert_store.h"

#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace lx {
class IMessages;
}

namespace lx::certs {

using KeyPtr = std::shared_ptr<EVP_PKEY>;

// Checks that bytes hold a private key in one of the accepted forms and, when the
// key can be read without a passphrase, that it belongs to cert. Returns the file
// extension to store it under (".key" or ".p12"). Throws lx::Error otherwise.
std::string checkKeyForCertificate(const std::string &bytes, const Certificate &cert);

// Reads the key linked to a stored certificate; asks the passphrase when the key
// is encrypted. Throws lx::Error when there is no key, the user cancels, the
// passphrase is wrong or the key does not belong to the certificate.
KeyPtr loadPrivateKey(const StoredCertificate &stored, IMessages &messages);

// The same from key file bytes (used when importing and by tests).
KeyPtr readPrivateKey(const std::string &bytes, const Certificate &cert, IMessages *messages);

// Rounds of PBKDF2 for a key encrypted here.
inline constexpr int kKeyProtectionIterations = 100000;

// The key as encrypted PKCS#8 (PBES2: PBKDF2 with HMAC-SHA-256, AES-256-CBC) in
// PEM under passphrase, which must not be empty. Throws lx::Error.
std::string protectPrivateKey(EVP_PKEY *key, const std::string &passphrase);

// Overwrites a secret's bytes before it is let go.
void wipeSecret(std::string &secret);

} // namespace lx::certs
