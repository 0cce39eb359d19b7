#pragma once
// The WS-Security 1.0 signature of an online request: a binary security token
// with the institution's certificate and an XML signature over the SOAP body
// (GOST R 34.10-2001 over GOST R 34.11-94, exclusive canonicalisation), made
// with the key of the certificate found in the user's "My" store by the
// institution's e-mail or serial number, and verified before it leaves.

#include "certstore/cert_store.h"

#include <optional>
#include <string>
#include <vector>

namespace lx {
class IMessages;
}

namespace lx::soap {

inline constexpr const char *kTokenId = "YkjyXv-29en4598f00701162175855689007p8c";

inline constexpr const char *kExcC14n = "http://www.w3.org/2001/10/xml-exc-c14n#";
inline constexpr const char *kGostSignatureMethod =
    "http://www.w3.org/2001/04/xmldsig-more#gostr34102001-gostr3411";
inline constexpr const char *kGostDigestMethod = "http://www.w3.org/2001/04/xmldsig-more#gostr3411";
inline constexpr const char *kDsigNs = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char *kWsseNs =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
inline constexpr const char *kX509TokenType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3";
inline constexpr const char *kBase64Encoding =
    "http://docs.oasis-open.org/wss/2004/01/"
    "oasis-200401-wss-soap-message-security-1.0#Base64Binary";

// The hash algorithm identifier the institution's record holds for GOST R 34.11-94.
inline constexpr int kDigestGost3411 = 32798;

inline constexpr const char *kNoProviderMessage =
    "В режиме \"Сервис\" - \"Настройки\" - \"Данные ЛПУ\" не указан криптопровайдер. "
    "Обратитесь к администратору";
inline constexpr const char *kAlreadySigned = "The message is already signed";
inline constexpr const char *kCertificateNotFound = "The specified certificate not found";
inline constexpr const char *kCertificateRequired = "Certificate required to complete operation";

// The institution's signature settings (KL_LPU of the current institution).
struct SigningSettings
{
    std::string csp;      // provider name
    int providerType = 0; // null reads as 0
    int digestType = 0;
    std::string ecpEmail;
    std::string ecpId; // serial number, upper-case hexadecimal
};

class TRequestSigner
{
public:
    // messages answers a key's passphrase prompt.
    TRequestSigner(IMessages &messages, bool debug);

    // SignRequest: the envelope with the security header added, lines ended by
    // CR LF; in debug mode the text as it is. Throws lx::Error with the
    // failure's text; nothing is signed then.
    std::string SignRequest(const std::string &text, const SigningSettings &settings);

    // FindSigningCertificate: by e-mail (letter case ignored) when ECP_EMAIL is
    // set (none found throws kCertificateNotFound), else the last certificate
    // whose serial text equals ECP_ID exactly; none otherwise.
    std::optional<certs::StoredCertificate> FindSigningCertificate(const SigningSettings &settings);

private:
    IMessages &m_messages;
    bool m_debug;
    // The "My" store, read at the first signing and kept.
    std::vector<certs::StoredCertificate> m_store;
};

// Checks a signed envelope as a receiver would: the body's digest against the
// reference and the signature value against the token's certificate. Empty
// when it holds, else why not.
std::string VerifySignedRequest(const std::string &text);

} // namespace lx::soap
