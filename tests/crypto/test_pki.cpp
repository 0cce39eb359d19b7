/*
 * Builds a throw-away GOST R 34.10-2001 PKI for tests and drives the `openssl` command line as a
 * second, independent implementation. makeGostKey produces keys that makeParty puts into X.509 v3
 * certificates, which are either self-signed or signed by an issuer Party's key with GOST R
 * 34.11-94. pem and pemKey turn those into PEM text, and writeFile, readFile and randomBytes
 * handle fixtures on disk. signedMessage builds CMS signed-data in process so that the
 * signing-time attribute can be set or left out. runOpenssl runs the external tool from a work
 * directory holding a config file that loads the GOST engine.
 */
#include "test_pki.h"

#include "certstore/gost_engine.h"

#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace lx::testing {

certs::KeyPtr makeGostKey(const std::string &paramset)
{
    // The GOST 2001 key type has no built-in OpenSSL implementation, so the engine requirement is
    // checked before the context is created.
    crypto::requireGostEngine();
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(NID_id_GostR3410_2001, nullptr);
    EVP_PKEY *key = nullptr;
    // The steps short-circuit, so the first one that fails throws and later ones never run. The
    // paramset string, "A" by default, picks the curve parameters.
    if (!ctx || EVP_PKEY_keygen_init(ctx) <= 0 ||
        EVP_PKEY_CTX_ctrl_str(ctx, "paramset", paramset.c_str()) <= 0 ||
        EVP_PKEY_keygen(ctx, &key) <= 0)
        throw std::runtime_error("GOST key generation failed");
    EVP_PKEY_CTX_free(ctx);
    // The caller owns the key from here, and EVP_PKEY_free releases it when the pointer dies.
    return certs::KeyPtr(key, EVP_PKEY_free);
}

Party makeParty(const CertSpec &spec, const Party *issuer)
{
    Party p;
    p.key = makeGostKey(spec.paramset);
    X509 *x = X509_new();
    // The value is zero-based, so 2 means X.509 v3, which extensions such as basic constraints and
    // subject alternative name require.
    X509_set_version(x, 2);
    // Serial bytes are big-endian: {0x01, 0x00} gives serial 256, and an empty vector gives 0.
    BIGNUM *bn = BN_bin2bn(spec.serial.data(), static_cast<int>(spec.serial.size()), nullptr);
    ASN1_INTEGER *serial = BN_to_ASN1_INTEGER(bn, nullptr);
    X509_set_serialNumber(x, serial);
    ASN1_INTEGER_free(serial);
    BN_free(bn);
    const std::time_t now = std::time(nullptr);
    // A non-zero absolute time wins over the offset. With the defaults, -1 and 365 days, the
    // certificate is valid from now minus 86400 s to now plus 31,536,000 s.
    const std::time_t nb = spec.notBefore ? spec.notBefore : now + spec.notBeforeOffsetDays * 86400;
    const std::time_t na = spec.notAfter ? spec.notAfter : now + spec.notAfterOffsetDays * 86400;
    ASN1_TIME_set(X509_getm_notBefore(x), nb);
    ASN1_TIME_set(X509_getm_notAfter(x), na);
    X509_NAME *name = X509_NAME_new();
    // Entries become RDNs in the order given. OBJ_txt2obj with flag 0 accepts short names, long
    // names or dotted OIDs.
    for (const auto &[key, value] : spec.subject) {
        ASN1_OBJECT *obj = OBJ_txt2obj(key.c_str(), 0);
        X509_NAME_add_entry_by_OBJ(name, obj, MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char *>(value.c_str()), -1, -1,
                                   0);
        ASN1_OBJECT_free(obj);
    }
    X509_set_subject_name(x, name);
    // With no issuer, the issuer name is the certificate's own subject, which makes it
    // self-signed.
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer->cert.x509()) : name);
    X509_NAME_free(name);
    X509_set_pubkey(x, p.key.get());
    X509V3_CTX v3;
    // The issuer's certificate supplies the extension context. For a self-signed certificate, the
    // certificate itself fills that role.
    X509V3_set_ctx(&v3, issuer ? issuer->cert.x509() : x, x, nullptr, nullptr, 0);
    // An extension string that OpenSSL cannot parse yields no extension, and the certificate is
    // built without it.
    auto addExt = [&](int nid, const std::string &value) {
        X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value.c_str());
        if (ext) {
            X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
    };
    if (spec.ca)
        addExt(NID_basic_constraints, "critical,CA:TRUE");
    if (!spec.email.empty())
        addExt(NID_subject_alt_name, "email:" + spec.email);
    // The issuer's private key signs when there is one. Otherwise the new key signs its own
    // certificate.
    EVP_PKEY *signKey = issuer ? issuer->key.get() : p.key.get();
    if (!X509_sign(x, signKey, EVP_get_digestbyname("md_gost94")))
        throw std::runtime_error("certificate signing failed");
    p.cert = certs::Certificate(x);
    return p;
}

std::string pem(const certs::Certificate &cert)
{
    // The memory BIO owns the buffer that BIO_get_mem_data exposes, so the bytes are copied into
    // the string before the BIO is freed.
    BIO *b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, cert.x509());
    char *data = nullptr;
    const long n = BIO_get_mem_data(b, &data);
    std::string s(data, n);
    BIO_free(b);
    return s;
}

std::string pemKey(EVP_PKEY *key, const std::string &passphrase)
{
    BIO *b = BIO_new(BIO_s_mem());
    // An empty passphrase writes an unencrypted key. Otherwise the key is written as PKCS#8
    // encrypted with AES-256-CBC.
    if (passphrase.empty())
        PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr);
    else
        PEM_write_bio_PKCS8PrivateKey(b, key, EVP_aes_256_cbc(), passphrase.c_str(),
                                      static_cast<int>(passphrase.size()), nullptr, nullptr);
    char *data = nullptr;
    const long n = BIO_get_mem_data(b, &data);
    std::string s(data, n);
    BIO_free(b);
    return s;
}

void writeFile(const fs::path &file, const std::string &bytes)
{
    // Any existing content is truncated. The stream state is checked only after the write, which
    // covers both a failed open and a failed write.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const fs::path &file)
{
    // A missing or unreadable file yields an empty string instead of an error.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string randomBytes(std::size_t n)
{
    std::string s(n, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(s.data()), static_cast<int>(n));
    return s;
}

std::string signedMessage(const std::string &content, const Party &signer,
                          std::optional<std::time_t> signingTime)
{
    // CMS_PARTIAL defers signing so that the signing time can be added first. CMS_NOATTR leaves
    // out signed attributes entirely when no time is given. CMS_BINARY keeps the content bytes
    // untranslated.
    const unsigned flags = CMS_BINARY | CMS_PARTIAL | (signingTime ? 0 : CMS_NOATTR);
    // With no certificate or key, this makes only an empty signed-data structure that signers are
    // added to.
    CMS_ContentInfo *cms = CMS_sign(nullptr, nullptr, nullptr, nullptr, flags);
    CMS_SignerInfo *si = cms ? CMS_add1_signer(cms, signer.cert.x509(), signer.key.get(),
                                               EVP_get_digestbyname("md_gost94"), flags)
                             : nullptr;
    if (!si)
        throw std::runtime_error("signed message");
    if (signingTime) {
        // Present before signing, so signing keeps it instead of adding the time now.
        ASN1_TIME *t = ASN1_TIME_set(nullptr, *signingTime);
        CMS_signed_add1_attr_by_NID(si, NID_pkcs9_signingTime, t->type, t, -1);
        ASN1_TIME_free(t);
    }
    BIO *in = BIO_new_mem_buf(content.data(), static_cast<int>(content.size()));
    // CMS_final reads the content, digests it and signs. Without CMS_DETACHED, the content is
    // embedded in the message.
    const bool done = CMS_final(cms, in, nullptr, CMS_BINARY) == 1;
    BIO_free(in);
    unsigned char *der = nullptr;
    // A null output pointer makes i2d allocate the DER buffer, which is released with OPENSSL_free
    // once copied.
    const int n = done ? i2d_CMS_ContentInfo(cms, &der) : 0;
    CMS_ContentInfo_free(cms);
    if (n <= 0)
        throw std::runtime_error("signing failed");
    std::string out(reinterpret_cast<char *>(der), static_cast<std::size_t>(n));
    OPENSSL_free(der);
    return out;
}

int runOpenssl(const std::string &args, const fs::path &workDir, std::string *errors,
               std::string *output)
{
    // The config is written only if it is absent, so later calls with the same work directory
    // reuse the existing file.
    const fs::path conf = workDir / "openssl-gost.cnf";
    if (!fs::exists(conf))
        writeFile(conf, "openssl_conf = openssl_init\n"
                        "[openssl_init]\nengines = engine_section\n"
                        "[engine_section]\ngost = gost_section\n"
                        "[gost_section]\nengine_id = gost\ndefault_algorithms = ALL\n");
    const fs::path err = workDir / "openssl-stderr.txt";
    const fs::path out = workDir / "openssl-stdout.txt";
    // args is spliced into the shell line unquoted, so callers quote their own arguments. The cd
    // makes relative file names in args resolve inside workDir. Standard error always goes to a
    // file, and standard output is discarded unless requested.
    const std::string cmd = "cd '" + workDir.string() + "' && OPENSSL_CONF='" + conf.string() +
                            "' openssl " + args + " 2>'" + err.string() + "' >'" +
                            (output ? out.string() : std::string("/dev/null")) + "'";
    const int status = std::system(cmd.c_str());
    if (errors)
        *errors = readFile(err);
    if (output)
        *output = readFile(out);
    // A child ended by a signal returns -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace lx::testing
