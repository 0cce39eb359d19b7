#pragma once
// One X.509 certificate as the stores, the chooser and the gateway read it:
// names rendered as X.500 text, the serial number most significant byte first,
// e-mail, validity bounds in UTC and the signature algorithm.

#include <compare>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct x509_st X509;

namespace lx::certs {

// A moment in UTC, as a certificate's validity bound holds it.
struct UtcTime
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    auto operator<=>(const UtcTime &) const = default;
};

class Certificate
{
public:
    Certificate() = default;
    // Takes ownership of the reference passed in.
    explicit Certificate(X509 *owned);

    // PEM or DER; throws lx::Error when the bytes hold no certificate.
    static Certificate fromBytes(std::string_view bytes);
    static Certificate fromFile(const std::filesystem::path &file);

    bool isNull() const { return !m_x509; }
    X509 *x509() const { return m_x509.get(); }
    std::string der() const;

    // "CN=…, OU=…, O=…" with the usual short keys and "OID.n.n…" for others.
    std::string subjectX500() const;
    std::string issuerX500() const;
    // Every key as its dotted object identifier ("2.5.4.3=…, 1.2.643.3.131.1.1=…").
    std::string subjectOidForm() const;
    std::string issuerOidForm() const;

    // The serial number's encoded bytes, most significant first (a leading zero
    // byte that keeps a number positive is part of it).
    std::vector<unsigned char> serialBytes() const;
    // The same as upper-case hexadecimal, two digits a byte, no separators.
    std::string serialHex() const;

    UtcTime notBefore() const;
    UtcTime notAfter() const;

    std::string signatureAlgorithmOid() const;

    // The subject's e-mail attribute, else the first RFC 822 name of the subject
    // alternative name; empty when neither exists.
    std::string email() const;

    // SHA-1 of the encoded certificate, upper-case hexadecimal.
    std::string thumbprint() const;

    // Whether the subject / issuer name carries an attribute with this object identifier.
    bool subjectHas(const std::string &oid) const;
    bool issuerHas(const std::string &oid) const;

private:
    std::shared_ptr<X509> m_x509;
};

// "DD.MM.YYYY hh:mm:ss".
std::string formatUtc(const UtcTime &t);

} // namespace lx::certs
