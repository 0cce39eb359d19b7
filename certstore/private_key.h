#pragma once
// Private keys linked to certificates of the "My" store: PKCS#8 (PEM or DER,
// plain or encrypted) or PKCS#12. An encrypted key asks its passphrase through
// the message interface.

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

} // namespace lx::certs
