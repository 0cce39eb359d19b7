/*
 * Recognises a private key's container by trying PEM text, then DER PKCS#8, encrypted PKCS#8 and
 * PKCS#12 in turn. It reads the key with OpenSSL once the GOST engine is loaded and checks it
 * against a certificate's public key. Passphrase holds the prompt state of one read: pemCallback,
 * the encrypted PKCS#8 branch and the PKCS#12 MAC check all go through its get(), so the user is
 * asked at most once and the answer is wiped when the object is destroyed. checkKeyForCertificate
 * validates a key at import without prompting. readPrivateKey and loadPrivateKey read a key for
 * use and report a failure as a cancel, a wrong passphrase or an unreadable key. protectPrivateKey
 * writes a key back as passphrase-protected PKCS#8 PEM.
 */
#include "certstore/private_key.h"

#include "certstore/gost_engine.h"
#include "certstore/name_text.h"
#include "common/errors.h"
#include "common/messages.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace lx::certs {

using crypto::lastOpenSslError;

namespace {

// Asks the passphrase at most once per read.
struct Passphrase
{
    IMessages *messages = nullptr;
    std::string prompt;
    std::optional<std::string> answer;
    bool asked = false;
    bool cancelled = false;

    ~Passphrase()
    {
        if (answer)
            wipeSecret(*answer);
    }

    // Only the first call can prompt. When that call yields no answer, including when messages is
    // null, cancelled becomes true and every later call returns null.
    const std::string *get()
    {
        if (!asked) {
            asked = true;
            if (messages)
                answer = messages->askSecret(prompt, "Закрытый ключ");
            cancelled = !answer;
        }
        return answer ? &*answer : nullptr;
    }
};

// Follows OpenSSL's password callback contract: it copies the passphrase and returns its length.
// Returning -1 aborts the decryption when there is no answer or the answer does not fit in size
// bytes.
int pemCallback(char *buf, int size, int, void *u)
{
    const std::string *p = static_cast<Passphrase *>(u)->get();
    if (!p || static_cast<int>(p->size()) > size)
        return -1;
    std::memcpy(buf, p->data(), p->size());
    return static_cast<int>(p->size());
}

KeyPtr own(EVP_PKEY *k)
{
    return KeyPtr(k, EVP_PKEY_free);
}

enum class Form { Pem, Pkcs8, EncryptedPkcs8, Pkcs12, Unknown };

Form detect(const std::string &bytes)
{
    if (bytes.find("-----BEGIN") != std::string::npos)
        return Form::Pem;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const long n = static_cast<long>(bytes.size());
    const unsigned char *q = p;
    // Each attempt starts from a fresh copy of the start pointer because a d2i call advances the
    // pointer it is given. Plain PKCS#8 is tried first, then encrypted PKCS#8, then PKCS#12.
    if (PKCS8_PRIV_KEY_INFO *inf = d2i_PKCS8_PRIV_KEY_INFO(nullptr, &q, n)) {
        PKCS8_PRIV_KEY_INFO_free(inf);
        return Form::Pkcs8;
    }
    q = p;
    if (X509_SIG *sig = d2i_X509_SIG(nullptr, &q, n)) {
        X509_SIG_free(sig);
        return Form::EncryptedPkcs8;
    }
    q = p;
    if (PKCS12 *p12 = d2i_PKCS12(nullptr, &q, n)) {
        PKCS12_free(p12);
        return Form::Pkcs12;
    }
    // Each of the three failed decodes leaves errors on the queue; they are dropped here.
    ERR_clear_error();
    return Form::Unknown;
}

KeyPtr fromPkcs8(PKCS8_PRIV_KEY_INFO *inf)
{
    KeyPtr k = inf ? own(EVP_PKCS82PKEY(inf)) : nullptr;
    PKCS8_PRIV_KEY_INFO_free(inf);
    return k;
}

KeyPtr parsePkcs12(const std::string &bytes, Passphrase *pass)
{
    const auto *q = reinterpret_cast<const unsigned char *>(bytes.data());
    PKCS12 *p12 = d2i_PKCS12(nullptr, &q, static_cast<long>(bytes.size()));
    if (!p12)
        return nullptr;
    std::string secret;
    // PKCS#12 MAC checks treat an empty passphrase and no passphrase as different, so both are
    // tried before the user is asked. When either one verifies, secret stays empty for the parse.
    bool known = PKCS12_verify_mac(p12, "", 0) || PKCS12_verify_mac(p12, nullptr, 0);
    if (!known && pass) {
        const std::string *p = pass->get();
        if (p && PKCS12_verify_mac(p12, p->c_str(), static_cast<int>(p->size()))) {
            secret = *p;
            known = true;
        }
    }
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *ca = nullptr;
    // When no passphrase verifies the MAC, no parse is attempted and key stays null. The
    // certificate and chain bundled in the file are freed; only the key is kept.
    if (known)
        PKCS12_parse(p12, secret.c_str(), &key, &cert, &ca);
    wipeSecret(secret);
    X509_free(cert);
    sk_X509_pop_free(ca, X509_free);
    PKCS12_free(p12);
    return key ? own(key) : nullptr;
}

KeyPtr parse(const std::string &bytes, Passphrase *pass)
{
    // Throws when the engine cannot be loaded, before any key is decoded.
    crypto::requireGostEngine();
    switch (detect(bytes)) {
    case Form::Pem: {
        BIO *bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
        // The first private key block in the PEM text is read, and the callback is asked only if
        // that block is encrypted.
        EVP_PKEY *k = PEM_read_bio_PrivateKey(bio, nullptr, pass ? pemCallback : nullptr, pass);
        BIO_free(bio);
        return k ? own(k) : nullptr;
    }
    case Form::Pkcs8: {
        const auto *q = reinterpret_cast<const unsigned char *>(bytes.data());
        return fromPkcs8(d2i_PKCS8_PRIV_KEY_INFO(nullptr, &q, static_cast<long>(bytes.size())));
    }
    case Form::EncryptedPkcs8: {
        // Encrypted PKCS#8 always needs a passphrase; without one no decryption is attempted.
        const std::string *p = pass ? pass->get() : nullptr;
        if (!p)
            return nullptr;
        const auto *q = reinterpret_cast<const unsigned char *>(bytes.data());
        X509_SIG *sig = d2i_X509_SIG(nullptr, &q, static_cast<long>(bytes.size()));
        PKCS8_PRIV_KEY_INFO *inf = PKCS8_decrypt(sig, p->c_str(), static_cast<int>(p->size()));
        X509_SIG_free(sig);
        return fromPkcs8(inf);
    }
    case Form::Pkcs12:
        return parsePkcs12(bytes, pass);
    case Form::Unknown:
        break;
    }
    return nullptr;
}

std::string readAll(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error("Ошибка открытия \"" + file.string() + "\".");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isEncrypted(const std::string &bytes, Form form)
{
    if (form == Form::EncryptedPkcs8)
        return true;
    if (form == Form::Pem)
        return bytes.find("ENCRYPTED") != std::string::npos;
    return false;
}

} // namespace

std::string checkKeyForCertificate(const std::string &bytes, const Certificate &cert)
{
    crypto::requireGostEngine();
    const Form form = detect(bytes);
    if (form == Form::Unknown)
        throw Error("Файл не содержит закрытого ключа.");
    // An encrypted key is stored as it is; it is opened with its passphrase when used.
    if (!isEncrypted(bytes, form)) {
        Passphrase none;
        none.asked = true; // never ask while importing
        KeyPtr key = parse(bytes, &none);
        // PKCS#12 passes even when it cannot be read without a passphrase, because parsePkcs12
        // gives no key when its MAC needs one. Every other unencrypted form must yield a key.
        if (!key && form != Form::Pkcs12)
            throw Error("Файл не содержит закрытого ключа.");
        if (key && X509_check_private_key(cert.x509(), key.get()) != 1) {
            ERR_clear_error();
            throw Error("Закрытый ключ не соответствует сертификату.");
        }
    }
    ERR_clear_error();
    // The extension depends on the container alone: PEM, DER PKCS#8 and encrypted PKCS#8 all
    // become ".key".
    return form == Form::Pkcs12 ? ".p12" : ".key";
}

KeyPtr readPrivateKey(const std::string &bytes, const Certificate &cert, IMessages *messages)
{
    Passphrase pass;
    pass.messages = messages;
    // The prompt names the certificate by the CN read back from its X.500 subject text.
    pass.prompt = "Введите пароль закрытого ключа сертификата \"" +
                  nameAttribute(cert.subjectX500(), "CN") + "\":";
    KeyPtr key = parse(bytes, &pass);
    if (!key) {
        ERR_clear_error();
        // Cancelled implies asked, so the cancel test has to come first. A key that failed without
        // any prompt is reported as unreadable.
        if (pass.cancelled)
            throw Error("Ввод пароля закрытого ключа отменён.");
        if (pass.asked)
            throw Error("Неверный пароль закрытого ключа.");
        throw Error("Не удалось прочитать закрытый ключ.");
    }
    if (X509_check_private_key(cert.x509(), key.get()) != 1) {
        ERR_clear_error();
        throw Error("Закрытый ключ не соответствует сертификату.");
    }
    return key;
}

KeyPtr loadPrivateKey(const StoredCertificate &stored, IMessages &messages)
{
    if (!stored.hasPrivateKey())
        throw Error("Нет закрытого ключа.");
    // A key others can read (or replace) is no longer the user's secret.
    for (const auto &path : {stored.keyFile.parent_path(), stored.keyFile}) {
        // The folder is checked before the file, and any non-empty problem text stops the load
        // before the file is read.
        const std::string problem = accessProblem(path);
        if (!problem.empty())
            throw Error("Закрытый ключ не используется: " + problem);
    }
    std::string bytes = readAll(stored.keyFile);
    KeyPtr key = readPrivateKey(bytes, stored.cert, &messages);
    // The file bytes can hold an unencrypted key, so they are overwritten once parsed.
    wipeSecret(bytes);
    return key;
}

void wipeSecret(std::string &secret)
{
    // clear() alone would leave the old bytes in the buffer; OPENSSL_cleanse overwrites them in
    // place first.
    if (!secret.empty())
        OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

std::string protectPrivateKey(EVP_PKEY *key, const std::string &passphrase)
{
    if (passphrase.empty())
        throw Error("Пароль закрытого ключа не может быть пустым.");
    PKCS8_PRIV_KEY_INFO *plain = EVP_PKEY2PKCS8(key);
    // PBES2: PBKDF2 (HMAC-SHA-256) and AES-256-CBC.
    X509_SIG *sealed = plain ? PKCS8_encrypt(-1, EVP_aes_256_cbc(), passphrase.data(),
                                             static_cast<int>(passphrase.size()), nullptr, 0,
                                             kKeyProtectionIterations, plain)
                             : nullptr;
    PKCS8_PRIV_KEY_INFO_free(plain);
    BIO *out = sealed ? BIO_new(BIO_s_mem()) : nullptr;
    std::string pem;
    if (out && PEM_write_bio_PKCS8(out, sealed) == 1) {
        char *data = nullptr;
        const long n = BIO_get_mem_data(out, &data);
        pem.assign(data, static_cast<std::size_t>(n));
    }
    BIO_free(out);
    X509_SIG_free(sealed);
    // An empty PEM means that some step failed: PKCS#8 conversion, encryption, the memory BIO or
    // PEM writing. Each step is skipped once an earlier one has failed, and the frees above accept
    // null.
    if (pem.empty()) {
        const std::string why = lastOpenSslError();
        ERR_clear_error();
        throw Error("Не удалось зашифровать закрытый ключ: " + why);
    }
    return pem;
}

} // namespace lx::certs
