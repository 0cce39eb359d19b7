#pragma once
// The current user's certificate stores: eight folders under the user's data
// folder (or under LANERIX_CERTSTORE_DIR when that is set), one per store of
// SystemStoreNames. A store folder holds certificate files (".cer", ".crt",
// ".der", ".pem"); a certificate is linked to its private key by a file of the
// same stem with the extension ".key" (PKCS#8, PEM or DER) or ".p12" (PKCS#12).
// Folders and key files are readable by the user alone.

#include "certstore/certificate.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lx::certs {

inline constexpr std::array<const char *, 8> SystemStoreNames = {
    "My", "Root", "Trust", "CA", "AuthRoot", "TrustedPublisher", "TrustedPeople", "AddressBook"};

inline constexpr int kStoreMy = 0;
inline constexpr int kStoreRoot = 1;
inline constexpr int kStoreTrust = 2;
inline constexpr int kStoreCA = 3;
inline constexpr int kStoreAddressBook = 7;

// The folder that holds the eight store folders.
std::filesystem::path storesRoot();

// Empty when path (a key file or a store folder) belongs to the user and is
// open to nobody else; otherwise the reason, to follow a message's first words.
// A path that does not exist gives nothing.
std::string accessProblem(const std::filesystem::path &path);

// Index of a store name in SystemStoreNames (letter case ignored), -1 when unknown.
int storeIndex(const std::string &name);

struct StoredCertificate
{
    Certificate cert;
    std::filesystem::path file;
    std::filesystem::path keyFile; // empty when no private key is linked
    bool hasPrivateKey() const { return !keyFile.empty(); }
};

class CertStore
{
public:
    // Opens the store, creating its folder when missing; the stores' root and the
    // store's folder are made the user's alone (0700). Throws lx::Error when the
    // folder cannot be created or read, or is open to others all the same.
    static CertStore open(int index);

    int index() const { return m_index; }
    const char *name() const { return SystemStoreNames[m_index]; }
    const std::filesystem::path &folder() const { return m_folder; }

    // The certificates in store order (by file name), read afresh at each call.
    // Files that hold no certificate are passed over.
    std::vector<StoredCertificate> certificates() const;

    // Adds a certificate (and links a private key file, copied as it is). A
    // certificate already present (same thumbprint) is replaced in place, and its
    // key link updated when a key is given. Throws lx::Error on failure.
    StoredCertificate add(const Certificate &cert,
                          const std::optional<std::filesystem::path> &keyFile = std::nullopt);
    // The same with the key file's bytes at hand (a key encrypted on import).
    StoredCertificate addWithKey(const Certificate &cert, const std::string &keyBytes);

private:
    StoredCertificate store(const Certificate &cert, const std::string *keyBytes);
    CertStore(int index, std::filesystem::path folder);
    int m_index = 0;
    std::filesystem::path m_folder;
};

} // namespace lx::certs
