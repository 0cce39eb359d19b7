#pragma once
// Finding a remembered certificate again: by a text contained in its issuer's
// X.500 name and by its serial number compared as an integer.

#include "certstore/cert_store.h"
#include "gateway/certificate_reference.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lx::gateway {

// A set of opened stores searched together, in the order they were added.
class StoreCollection
{
public:
    // False when a store of that index is already a member (it is not added twice).
    bool add(const certs::CertStore &store);
    const std::vector<certs::CertStore> &stores() const { return m_stores; }
    std::vector<certs::StoredCertificate> certificates() const;

private:
    std::vector<certs::CertStore> m_stores;
};

// Whether a serial number written in hexadecimal (two digits a byte) equals the
// certificate's serial as an integer; leading zero bytes do not count. Text that
// is not hexadecimal matches nothing.
bool serialMatches(const std::string &serialText, const certs::Certificate &cert);

// The first certificate, in store order, whose rendered issuer contains issuer
// and whose serial matches serial. An empty issuer text matches nothing.
std::optional<certs::StoredCertificate> FindCertificate(const certs::CertStore &store,
                                                        const std::string &issuer,
                                                        const std::string &serial);
std::optional<certs::StoredCertificate> FindCertificate(const StoreCollection &stores,
                                                        const std::string &issuer,
                                                        const std::string &serial);

// Subject, organisation, issuer and serial texts of a certificate (the store is
// left at its default).
CertificateReference ReadCertificateIdentity(const certs::Certificate &cert);

// The issuer text remembered for a certificate: the issuer's CN, else OU, else O,
// as the lists show it; when quotes were removed from it so that it no longer
// occurs in the issuer's rendered name, the value as it stands there.
std::string issuerMatchText(const certs::Certificate &cert);

// The eight stores of SystemStoreNames opened together. The slots remember each
// opened store so that CloseAllStores can close them.
class AllStores
{
public:
    using StatusFn = std::function<void(const std::string &)>;
    // The collection of all eight stores, or none after showing
    // "Не удалось открыть хранилище." through status.
    std::optional<StoreCollection> OpenAllStores(const StatusFn &status);
    void CloseAllStores();
    bool isOpen(int index) const { return m_slots.at(index).has_value(); }

private:
    std::array<std::optional<certs::CertStore>, 8> m_slots;
};

} // namespace lx::gateway
