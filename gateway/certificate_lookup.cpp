/*
 * Finds certificates across certificate stores by issuer text and hexadecimal serial number, and
 * derives that pair from a certificate so that it can be found again. StoreCollection holds stores
 * with distinct indexes and concatenates their certificates. FindCertificate runs firstMatch over
 * one store or over a collection. ReadCertificateIdentity fills a reference from the subject name,
 * the issuer name and the serial. AllStores opens its slots in index order into a collection, and
 * on any failure resets every slot and returns none.
 */
#include "gateway/certificate_lookup.h"

#include "certstore/name_text.h"
#include "common/errors.h"

#include <openssl/x509.h>

namespace lx::gateway {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Leading zero bytes are dropped so that serials compare by value: {0x00, 0x2A} equals {0x2A}, and
// an all-zero serial becomes empty.
std::vector<unsigned char> withoutLeadingZeros(std::vector<unsigned char> v)
{
    std::size_t i = 0;
    while (i < v.size() && v[i] == 0)
        ++i;
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i));
    return v;
}

// The raw value of key in a rendered name, quotes kept, up to the next ", ".
std::string rawAttribute(const std::string &rendered, const std::string &key)
{
    // Takes the first "key=" anywhere in the text. The value runs to the next ", " or to the end,
    // so for "CN=Fund, O=X" and "CN" it is "Fund".
    const auto at = rendered.find(key + "=");
    if (at == std::string::npos)
        return {};
    const auto start = at + key.size() + 1;
    const auto end = rendered.find(", ", start);
    return rendered.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

bool StoreCollection::add(const certs::CertStore &store)
{
    // Stores are told apart only by index(); a second store with the same index is refused with
    // false.
    for (const auto &s : m_stores)
        if (s.index() == store.index())
            return false;
    m_stores.push_back(store);
    return true;
}

std::vector<certs::StoredCertificate> StoreCollection::certificates() const
{
    std::vector<certs::StoredCertificate> all;
    for (const auto &s : m_stores) {
        auto part = s.certificates();
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

bool serialMatches(const std::string &serialText, const certs::Certificate &cert)
{
    std::vector<unsigned char> wanted;
    wanted.reserve(serialText.size() / 2);
    // Two hex digits make one byte, and an odd last digit is ignored: "02A" gives {0x02}. Any pair
    // that is not hex fails the match outright.
    for (std::size_t i = 0; i + 1 < serialText.size(); i += 2) {
        const int hi = hexDigit(serialText[i]);
        const int lo = hexDigit(serialText[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        wanted.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return withoutLeadingZeros(wanted) == withoutLeadingZeros(cert.serialBytes());
}

static std::optional<certs::StoredCertificate>
firstMatch(const std::vector<certs::StoredCertificate> &list, const std::string &issuer,
           const std::string &serial)
{
    // Without this check an empty issuer would be found in every rendered name.
    if (issuer.empty())
        return std::nullopt;
    for (const auto &c : list) {
        const std::string rendered = c.cert.issuerX500();
        // The issuer text only has to occur somewhere in the rendered issuer name. The first
        // certificate in list order whose serial also matches wins.
        if (rendered.find(issuer) == std::string::npos)
            continue;
        if (serialMatches(serial, c.cert))
            return c;
    }
    return std::nullopt;
}

std::optional<certs::StoredCertificate>
FindCertificate(const certs::CertStore &store, const std::string &issuer, const std::string &serial)
{
    return firstMatch(store.certificates(), issuer, serial);
}

std::optional<certs::StoredCertificate>
FindCertificate(const StoreCollection &stores, const std::string &issuer, const std::string &serial)
{
    return firstMatch(stores.certificates(), issuer, serial);
}

std::string issuerMatchText(const certs::Certificate &cert)
{
    const std::string rendered = cert.issuerX500();
    // Keys are tried in the order CN, OU, O, and the first one with a non-empty value decides the
    // result.
    for (const char *key : {"CN", "OU", "O"}) {
        const std::string value = certs::nameAttribute(rendered, key);
        if (value.empty())
            continue;
        // The parsed value is returned only if it occurs verbatim in the rendered name, which
        // firstMatch's substring search needs. Otherwise the raw text after "key=" is returned,
        // quotes kept, since that is cut from the rendered name itself.
        if (rendered.find(value) != std::string::npos)
            return value;
        return rawAttribute(rendered, key);
    }
    return {};
}

CertificateReference ReadCertificateIdentity(const certs::Certificate &cert)
{
    CertificateReference r;
    const std::string subject = cert.subjectX500();
    // A subject of at most one character leaves subject and organisation empty. OU is preferred,
    // with O as the fallback.
    if (subject.size() > 1) {
        r.subject = certs::nameAttribute(subject, "CN");
        r.organisation = certs::nameAttribute(subject, "OU");
        if (r.organisation.empty())
            r.organisation = certs::nameAttribute(subject, "O");
    }
    r.issuer = issuerMatchText(cert);
    r.serial = cert.serialHex();
    return r;
}

std::optional<StoreCollection> AllStores::OpenAllStores(const StatusFn &status)
{
    StoreCollection collection;
    // Slot i receives the store opened with number i.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        try {
            m_slots[i] = certs::CertStore::open(static_cast<int>(i));
        } catch (const Error &) {
            // A failed open, like a refused duplicate below, closes every slot, including those
            // already opened, and returns none. The status callback is optional.
            if (status)
                status("Не удалось открыть хранилище.");
            CloseAllStores();
            return std::nullopt;
        }
        if (!collection.add(*m_slots[i])) {
            if (status)
                status("Не удалось добавить хранилище в коллекцию.");
            CloseAllStores();
            return std::nullopt;
        }
    }
    return collection;
}

void AllStores::CloseAllStores()
{
    for (auto &slot : m_slots)
        slot.reset();
}

} // namespace lx::gateway
