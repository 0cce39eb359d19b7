/*
 * Certificate owns an OpenSSL X509 and frees it with X509_free. fromFile reads the bytes and hands
 * them to fromBytes, which tries PEM first and DER after. The accessors read fields straight from
 * the X509: names are rendered by nameText in X.500 or OID form, times are converted to UtcTime,
 * the serial is given as its encoded content octets, and the thumbprint as uppercase SHA-1 hex.
 */
#include "certstore/certificate.h"

#include "certstore/gost_engine.h"
#include "certstore/name_text.h"
#include "common/errors.h"
#include "common/hex.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace lx::certs {

namespace {

UtcTime toUtc(const ASN1_TIME *t)
{
    UtcTime u;
    struct tm tm
    {
    };
    // When t is null or the conversion fails, u keeps its default fields; tm_year counts from 1900
    // and tm_mon from 0, so tm_mon 0 becomes month 1.
    if (t && ASN1_TIME_to_tm(t, &tm)) {
        u.year = tm.tm_year + 1900;
        u.month = tm.tm_mon + 1;
        u.day = tm.tm_mday;
        u.hour = tm.tm_hour;
        u.minute = tm.tm_min;
        u.second = tm.tm_sec;
    }
    return u;
}

bool nameHas(const X509_NAME *name, const std::string &oid)
{
    // The argument 1 accepts only a dotted numeric OID, so a short name such as "CN" gives false.
    ASN1_OBJECT *obj = OBJ_txt2obj(oid.c_str(), 1);
    if (!obj)
        return false;
    const bool found = X509_NAME_get_index_by_OBJ(name, obj, -1) >= 0;
    ASN1_OBJECT_free(obj);
    return found;
}

} // namespace

Certificate::Certificate(X509 *owned) : m_x509(owned, X509_free) {}

Certificate Certificate::fromBytes(std::string_view bytes)
{
    // GOST public keys are decoded by the engine, so it must be there first.
    crypto::gostEngine();
    // The memory BIO reads the caller's bytes in place, and the PEM attempt runs first; when it
    // finds nothing, the same bytes are parsed as DER.
    BIO *bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
    X509 *x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!x) {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
        x = d2i_X509(nullptr, &p, static_cast<long>(bytes.size()));
    }
    if (!x)
        throw Error("Файл не содержит сертификата.");
    return Certificate(x);
}

Certificate Certificate::fromFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error("Ошибка открытия \"" + file.string() + "\".");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromBytes(bytes);
}

std::string Certificate::der() const
{
    unsigned char *buf = nullptr;
    // Given a null buffer, i2d_X509 allocates one, which is released with OPENSSL_free.
    const int n = i2d_X509(m_x509.get(), &buf);
    if (n <= 0)
        return {};
    std::string s(reinterpret_cast<char *>(buf), n);
    OPENSSL_free(buf);
    return s;
}

std::string Certificate::subjectX500() const
{
    return nameText(X509_get_subject_name(m_x509.get()), NameForm::X500);
}

std::string Certificate::issuerX500() const
{
    return nameText(X509_get_issuer_name(m_x509.get()), NameForm::X500);
}

std::string Certificate::subjectOidForm() const
{
    return nameText(X509_get_subject_name(m_x509.get()), NameForm::Oid);
}

std::string Certificate::issuerOidForm() const
{
    return nameText(X509_get_issuer_name(m_x509.get()), NameForm::Oid);
}

std::vector<unsigned char> Certificate::serialBytes() const
{
    // The content octets of the encoded INTEGER, exactly as the certificate has them.
    const ASN1_INTEGER *serial = X509_get0_serialNumber(m_x509.get());
    unsigned char *buf = nullptr;
    const int n = i2d_ASN1_INTEGER(serial, &buf);
    std::vector<unsigned char> out;
    // A DER INTEGER needs at least a tag, a length and one content octet, hence n > 2.
    // ASN1_get_object sets bit 0x80 on error; otherwise p points past the header and len counts
    // the content octets. A serial of 0x80 encodes as 02 02 00 80, so it keeps its leading zero
    // and serialHex gives "0080".
    if (n > 2) {
        const unsigned char *p = buf;
        long len = 0;
        int tag = 0, cls = 0;
        if (!(ASN1_get_object(&p, &len, &tag, &cls, n) & 0x80))
            out.assign(p, p + len);
    }
    OPENSSL_free(buf);
    return out;
}

std::string Certificate::serialHex() const
{
    const auto b = serialBytes();
    return toHex(b.data(), b.size(), HexCase::Upper);
}

UtcTime Certificate::notBefore() const
{
    return toUtc(X509_get0_notBefore(m_x509.get()));
}
UtcTime Certificate::notAfter() const
{
    return toUtc(X509_get0_notAfter(m_x509.get()));
}

std::string Certificate::signatureAlgorithmOid() const
{
    const X509_ALGOR *alg = nullptr;
    X509_get0_signature(nullptr, &alg, m_x509.get());
    if (!alg)
        return {};
    const ASN1_OBJECT *obj = nullptr;
    X509_ALGOR_get0(&obj, nullptr, nullptr, alg);
    char buf[128];
    // The argument 1 yields the dotted numeric OID rather than a name.
    const int n = OBJ_obj2txt(buf, sizeof buf, obj, 1);
    return n > 0 ? std::string(buf) : std::string();
}

std::string Certificate::email() const
{
    const X509_NAME *subject = X509_get_subject_name(m_x509.get());
    // The subject's emailAddress is tried first, converted to UTF-8; failing that, the first
    // rfc822Name in the subject alternative names is used, and the result is empty when neither is
    // present.
    const int at = X509_NAME_get_index_by_NID(subject, NID_pkcs9_emailAddress, -1);
    if (at >= 0) {
        unsigned char *utf8 = nullptr;
        const int n =
            ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, at)));
        if (n > 0) {
            std::string s(reinterpret_cast<char *>(utf8), n);
            OPENSSL_free(utf8);
            return s;
        }
        // A failed conversion still frees the buffer before falling through to the alternative
        // names.
        OPENSSL_free(utf8);
    }
    auto *names = static_cast<GENERAL_NAMES *>(
        X509_get_ext_d2i(m_x509.get(), NID_subject_alt_name, nullptr, nullptr));
    std::string found;
    for (int i = 0; names && i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME *g = sk_GENERAL_NAME_value(names, i);
        if (g->type == GEN_EMAIL) {
            const ASN1_IA5STRING *s = g->d.rfc822Name;
            found.assign(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)),
                         ASN1_STRING_length(s));
            break;
        }
    }
    GENERAL_NAMES_free(names);
    return found;
}

std::string Certificate::thumbprint() const
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // The SHA-1 runs over the DER encoding, giving 20 bytes and so 40 hex digits; the result is
    // empty when the digest fails. CertStore uses it to name files and to spot duplicates.
    if (!X509_digest(m_x509.get(), EVP_sha1(), md, &n))
        return {};
    return toHex(md, n, HexCase::Upper);
}

bool Certificate::subjectHas(const std::string &oid) const
{
    return nameHas(X509_get_subject_name(m_x509.get()), oid);
}

bool Certificate::issuerHas(const std::string &oid) const
{
    return nameHas(X509_get_issuer_name(m_x509.get()), oid);
}

std::string formatUtc(const UtcTime &t)
{
    char buf[32];
    // Each field is zero-padded, with the day first, so day 5 of month 3 starts "05.03.".
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute, t.second);
    return buf;
}

} // namespace lx::certs
