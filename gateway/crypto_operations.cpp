/*
 * Carries out the gateway's two file operations and reports each outcome as status text.
 * SignAndEncryptFile checks the input, opens the named stores and provider, finds both
 * certificates, asks about their validity, loads the private key and hands a SignEncryptJob to
 * signAndEncrypt. DecryptAndVerifyReceipt opens every store and gives decryptAndVerify callbacks
 * that pick a recipient key, find the signer and judge its chain. Both write through a PendingFile
 * that is committed only after the stream finishes, and turn failures and caught exceptions into a
 * message through show plus false or an empty result.
 */
#include "gateway/crypto_operations.h"

#include "certstore/private_key.h"
#include "common/errors.h"
#include "common/messages.h"
#include "gateway/cms_stream.h"
#include "gateway/crypto_providers.h"
#include "gateway/status_text.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace lx::gateway {

namespace {

// Deleter for FilePtr, so an opened input is closed on every return path of the operations below.
struct FileCloser
{
    void operator()(std::FILE *f) const
    {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string quotedPath(const std::string &path)
{
    return "\"" + path + "\"";
}

// A file written under a temporary name beside its final one and put in place
// only when complete, so a failed operation never leaves a partial file that
// looks like a result.
class PendingFile
{
public:
    // The temporary name is the target with ".lxpart" appended, e.g. out.p7m is first written as
    // out.p7m.lxpart.
    explicit PendingFile(fs::path target)
        : m_target(std::move(target)), m_temp(m_target.string() + ".lxpart")
    {}
    // Removes the temporary file unless commit succeeded, so an early return or an exception
    // leaves no partial output behind.
    ~PendingFile() { discard(); }

    // Called through the stream job's openOutput callback; a null return is left to the caller to
    // report.
    std::FILE *open()
    {
        m_file.reset(std::fopen(m_temp.c_str(), "wb"));
        return m_file.get();
    }
    // False when the file cannot be completed (closing or renaming fails).
    bool commit()
    {
        // Ownership is released first so the stream is closed exactly once here. A failed fclose
        // counts as failure because buffered data may not have reached the disk, and a commit
        // without a successful open returns false.
        std::FILE *f = m_file.release();
        if (!f || std::fclose(f) != 0)
            return false;
        std::error_code ec;
        // On a failed rename the temporary file stays until discard runs from the destructor.
        fs::rename(m_temp, m_target, ec);
        if (ec)
            return false;
        // Marks the temporary name as gone, so the destructor's discard leaves the renamed target
        // alone.
        m_done = true;
        return true;
    }
    void discard()
    {
        if (m_done)
            return;
        // The stream is closed before the file is removed; removal errors are ignored, as there is
        // nothing more to do.
        m_file.reset();
        std::error_code ec;
        fs::remove(m_temp, ec);
    }

private:
    fs::path m_target;
    fs::path m_temp;
    FilePtr m_file;
    bool m_done = false;
};

// Cuts a bound to midnight of its day, so refusedByValidity compares the current moment with the
// start of each bound's date rather than its exact time.
certs::UtcTime dateOnly(const certs::UtcTime &t)
{
    return {t.year, t.month, t.day, 0, 0, 0};
}

struct X509StoreFree
{
    void operator()(X509_STORE *s) const { X509_STORE_free(s); }
};
struct X509StoreCtxFree
{
    void operator()(X509_STORE_CTX *c) const { X509_STORE_CTX_free(c); }
};

// The signing time the signer information carries among its signed attributes:
// none when it carries none; throws when it carries one that cannot be read.
std::optional<std::time_t> signingTime(CMS_SignerInfo *si)
{
    // Passing -1 starts the search at the first signed attribute; a negative result means the
    // attribute is absent.
    const int at = CMS_signed_get_attr_by_NID(si, NID_pkcs9_signingTime, -1);
    if (at < 0)
        return std::nullopt;
    X509_ATTRIBUTE *attr = CMS_signed_get_attr(si, at);
    // Exactly one value is required; an attribute with none or with several is treated as
    // unreadable.
    ASN1_TYPE *value =
        attr && X509_ATTRIBUTE_count(attr) == 1 ? X509_ATTRIBUTE_get0_type(attr, 0) : nullptr;
    std::tm tm{};
    if (!value || (value->type != V_ASN1_UTCTIME && value->type != V_ASN1_GENERALIZEDTIME) ||
        ASN1_TIME_to_tm(value->value.utctime, &tm) != 1)
        throw std::runtime_error("invalid signing time");
    // timegm reads the broken-down time as UTC, which is how ASN1_TIME_to_tm fills it.
    return timegm(&tm);
}

// Empty when signer chains to a certificate of the "Root" store (through the
// "CA" store's certificates where needed) and the chain was valid when the
// receipt was signed. A stored receipt must stay verifiable after the fund's
// certificate expires, so validity is checked at the signing time the receipt
// carries, and not at all when it carries none.
std::string trustProblem(X509 *signer, CMS_SignerInfo *si, const StoreCollection &all)
{
    // An unreadable signing time becomes a trust problem rather than an exception, so the receipt
    // is refused with that text.
    std::optional<std::time_t> signedAt;
    try {
        signedAt = signingTime(si);
    } catch (const std::exception &) {
        return "неверное время подписи";
    }
    std::unique_ptr<X509_STORE, X509StoreFree> trusted(X509_STORE_new());
    STACK_OF(X509) *intermediates = sk_X509_new_null();
    std::vector<certs::StoredCertificate> keep;
    for (const auto &store : all.stores()) {
        // Certificates of every other store are ignored when building the chain.
        if (store.index() != certs::kStoreRoot && store.index() != certs::kStoreCA)
            continue;
        for (auto &c : store.certificates()) {
            keep.push_back(c);
            // Root certificates become trust anchors, while CA certificates only go on the
            // untrusted list, which OpenSSL uses to build a path but never ends a chain on.
            if (store.index() == certs::kStoreRoot)
                X509_STORE_add_cert(trusted.get(), c.cert.x509());
            else
                sk_X509_push(intermediates, c.cert.x509());
        }
    }
    std::unique_ptr<X509_STORE_CTX, X509StoreCtxFree> ctx(X509_STORE_CTX_new());
    std::string problem;
    // A failed context allocation or initialisation yields a fixed problem text rather than an
    // exception.
    if (!ctx || !X509_STORE_CTX_init(ctx.get(), trusted.get(), signer, intermediates)) {
        problem = "certificate chain";
    } else {
        // PARTIAL_CHAIN lets a certificate of the Root store end the chain even when it is not
        // self-signed.
        X509_STORE_CTX_set_flags(ctx.get(), X509_V_FLAG_PARTIAL_CHAIN);
        if (signedAt)
            X509_STORE_CTX_set_time(ctx.get(), 0, *signedAt);
        else
            X509_STORE_CTX_set_flags(ctx.get(), X509_V_FLAG_NO_CHECK_TIME);
        // The verifier's error code is turned into OpenSSL's text, which becomes the returned
        // problem.
        if (X509_verify_cert(ctx.get()) != 1)
            problem = X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get()));
    }
    // sk_X509_free frees only the stack, not the certificates pushed onto it.
    sk_X509_free(intermediates);
    // Empties OpenSSL's error queue so nothing left from chain building is read later as the cause
    // of an unrelated failure.
    ERR_clear_error();
    return problem;
}

} // namespace

LocalTime localNow()
{
    // localtime_r converts to the user's time zone; tm_year counts from 1900 and tm_mon from 0,
    // hence the adjustments.
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

TCryptoOperations::TCryptoOperations(IMessages &messages, StatusFn status,
                                     std::function<LocalTime()> now)
    : m_messages(messages), m_status(std::move(status)), m_now(std::move(now))
{}

void TCryptoOperations::show(const std::string &text, const std::string &systemText)
{
    // Without a status callback the message is dropped.
    if (m_status)
        m_status(statusText(text, systemText));
}

bool TCryptoOperations::refusedByValidity(const certs::Certificate &personal,
                                          const certs::Certificate &authority)
{
    // The clock is read once, so all four checks see the same moment.
    const LocalTime now = m_now();
    struct Check
    {
        bool failed;
        const char *text;
    };
    const Check checks[] = {
        {now < dateOnly(personal.notBefore()),
         "Личный сертификат не вступил в силу.\r\nФайл не пройдет форматный контроль. "
         "Прервать операцию ?"},
        {now > dateOnly(personal.notAfter()),
         "Личный сертификат просрочен.\r\nФайл не пройдет форматный контроль. Прервать операцию ?"},
        {now < dateOnly(authority.notBefore()),
         "Сертификат доверенного лица не вступил в силу.\r\nФайл не пройдет форматный контроль. "
         "Прервать операцию ?"},
        {now > dateOnly(authority.notAfter()),
         "Сертификат доверенного лица просрочен.\r\nФайл не пройдет форматный контроль. "
         "Прервать операцию ?"},
    };
    for (const auto &c : checks) {
        // Each failed check asks a Yes/No question in array order; Yes aborts at once and No moves
        // on, so answering No to every question lets signing continue. E.g. an expired personal
        // certificate and a not-yet-valid authority certificate give two questions unless the
        // first is answered Yes.
        if (c.failed && m_messages.show(c.text, "Внимание", MsgIcon::Information,
                                        MsgButtons::YesNo) == MsgResult::Yes)
            return true;
    }
    return false;
}

bool TCryptoOperations::SignAndEncryptFile(const SignEncryptRequest &req)
{
    const std::string &in = req.fileIn;
    std::error_code ec;
    // file_size fails on a missing path and is_regular_file then rejects directories and other
    // special files, both with the same opening message.
    const auto size = fs::file_size(in, ec);
    if (ec || !fs::is_regular_file(in, ec)) {
        show("Ошибка открытия " + quotedPath(in) + ".");
        return false;
    }
    // Inputs under 100 bytes are refused before any store is opened; a 99-byte file stops here.
    if (size < 100) {
        show("Файл " + quotedPath(in) + " имеет недопустимо малый размер.");
        return false;
    }
    FilePtr input(std::fopen(in.c_str(), "rb"));
    if (!input) {
        show("Ошибка открытия " + quotedPath(in) + ".");
        return false;
    }

    StoreCollection collection;
    try {
        collection.add(certs::CertStore::open(req.priv.store));
        // The public store is opened only when it differs, so the same store is never added twice
        // to the collection.
        if (req.pub.store != req.priv.store)
            collection.add(certs::CertStore::open(req.pub.store));
    } catch (const Error &) {
        show("Не удалось открыть хранилище.");
        return false;
    }

    const auto provider = openProvider(req.provName, req.provType);
    if (!provider) {
        show("Не удалось выбрать провайдера.");
        return false;
    }

    // Both lookups search the combined collection by issuer and serial, so either certificate may
    // come from either store.
    const auto personal = FindCertificate(collection, req.priv.issuer, req.priv.serial);
    const auto authority = FindCertificate(collection, req.pub.issuer, req.pub.serial);
    if (!personal || !authority) {
        show("Не удалось открыть сертификат.");
        return false;
    }

    // Asked before the private key is loaded, so a refusal ends the operation without touching the
    // key and without a status message.
    if (refusedByValidity(personal->cert, authority->cert))
        return false;

    // Messages are made through the GOST engine; a provider without the three
    // algorithms, or one that is not an engine, cannot make them.
    if (provider->type != kProviderEngine || provider->gostAlgorithms < 3) {
        show("Ошибка при шифровании ", "провайдер не поддерживает алгоритмы ГОСТ для сообщений");
        return false;
    }
    certs::KeyPtr key;
    try {
        // The loader receives m_messages; an Error it throws ends the operation with its text.
        key = certs::loadPrivateKey(*personal, m_messages);
    } catch (const Error &e) {
        show("Ошибка при шифровании ", e.what());
        return false;
    }

    // Declared before the job so the openOutput lambda, which captures it by reference, never
    // outlives it; on any failed return its destructor removes the partial file.
    PendingFile output(req.fileOut);
    SignEncryptJob job;
    job.input = input.get();
    job.inputSize = size;
    job.signer = personal->cert.x509();
    job.key = key.get();
    job.recipient = authority->cert.x509();
    job.openOutput = [&] { return output.open(); };
    try {
        signAndEncrypt(job);
    } catch (const StreamFailure &f) {
        // Stages tied to a file get a message naming that file; any other stage reports the
        // exception's own text.
        switch (f.stage) {
        case StreamStage::ReadInput:
            show("Ошибка чтения " + quotedPath(in) + ".");
            break;
        case StreamStage::OpenOutput:
            show("Ошибка создания " + quotedPath(req.fileOut) + ".");
            break;
        case StreamStage::WriteOutput:
            show("Ошибка записи в " + quotedPath(req.fileOut) + ".");
            break;
        default:
            show("Ошибка при шифровании ", f.what());
            break;
        }
        return false;
    } catch (const std::bad_alloc &) {
        show("Ошибка при шифровании ", "недостаточно памяти");
        return false;
    } catch (const std::exception &e) {
        show("Ошибка при шифровании ", e.what());
        return false;
    }
    // The result appears under its final name only here, after the stream completed; a failed
    // close or rename is reported as a write error.
    if (!output.commit()) {
        show("Ошибка записи в " + quotedPath(req.fileOut) + ".");
        return false;
    }
    show("Файл зашифрован и подписан.");
    return true;
}

std::optional<fs::path> TCryptoOperations::DecryptAndVerifyReceipt(const std::string &fileSigned)
{
    std::error_code ec;
    if (!fs::is_regular_file(fileSigned, ec)) {
        show("Ошибка открытия " + quotedPath(fileSigned) + ".");
        return std::nullopt;
    }
    FilePtr input(std::fopen(fileSigned.c_str(), "rb"));
    if (!input) {
        show("Ошибка открытия " + quotedPath(fileSigned) + ".");
        return std::nullopt;
    }

    // The callback lets OpenAllStores put its own messages on the status panel; a null result ends
    // the operation.
    auto collection = m_stores.OpenAllStores([this](const std::string &t) { show(t); });
    if (!collection) {
        show("Не удалось открыть хранилища.");
        return std::nullopt;
    }
    // The guard closes the stores on every exit after a successful open, exceptions included;
    // being declared before installed and output, it runs only after both are destroyed.
    struct Close
    {
        AllStores &stores;
        ~Close() { stores.CloseAllStores(); }
    } closeStores{m_stores};

    // One list of installed certificates serves both the recipient key search and the signer
    // search.
    const auto installed = collection->certificates();
    // The output sits beside the receipt with its extension replaced, e.g. receipt.p7m gives
    // receipt.zip, and a name with no extension gets ".zip" appended.
    fs::path zip = fs::path(fileSigned).replace_extension(".zip");
    PendingFile output(zip);

    ReceiptJob job;
    job.input = input.get();
    job.unlock = [&](CMS_ContentInfo *env) {
        // Stays the reported cause when no key-transport recipient matches an installed
        // certificate with a private key.
        std::string why = "нет закрытого ключа ни для одного получателя сообщения";
        STACK_OF(CMS_RecipientInfo) *ris = CMS_get0_RecipientInfos(env);
        for (int i = 0; ris && i < sk_CMS_RecipientInfo_num(ris); ++i) {
            CMS_RecipientInfo *ri = sk_CMS_RecipientInfo_value(ris, i);
            if (CMS_RecipientInfo_type(ri) != CMS_RECIPINFO_TRANS)
                continue;
            for (const auto &c : installed) {
                // CMS_RecipientInfo_ktri_cert_cmp returns 0 when the certificate matches the
                // recipient's identifier; certificates without a private key are never tried.
                if (!c.hasPrivateKey() || CMS_RecipientInfo_ktri_cert_cmp(ri, c.cert.x509()) != 0)
                    continue;
                certs::KeyPtr key;
                try {
                    key = certs::loadPrivateKey(c, m_messages);
                } catch (const Error &e) {
                    // A key that fails to load does not end the search; its error becomes the
                    // cause only if no later candidate succeeds.
                    why = e.what();
                    continue;
                }
                // The first key OpenSSL accepts for a recipient unlocks the envelope; otherwise
                // the OpenSSL error is kept and the search goes on.
                if (CMS_decrypt_set1_pkey_and_peer(env, key.get(), c.cert.x509(), nullptr) == 1)
                    return true;
                why = takeOpenSslError();
            }
        }
        ERR_clear_error();
        // The reason thrown is the last failure met, or the default text when no candidate was
        // found.
        throw StreamFailure(StreamStage::Decrypt, why);
    };
    job.findSigner = [&](CMS_SignerInfo *si) -> X509 * {
        // The first installed certificate matching the signer identifier is returned; this lambda
        // does not look at certificates carried in the receipt, so the signer must be installed.
        for (const auto &c : installed)
            if (CMS_SignerInfo_cert_cmp(si, c.cert.x509()) == 0)
                return c.cert.x509();
        throw StreamFailure(StreamStage::FindSigner, "сертификат подписавшего не установлен");
    };
    job.trust = [&](X509 *signer, CMS_SignerInfo *si) {
        // An empty string from trustProblem means the signer chains to the Root store.
        return trustProblem(signer, si, *collection);
    };
    job.openOutput = [&] { return output.open(); };

    try {
        decryptAndVerify(job);
    } catch (const StreamFailure &f) {
        switch (f.stage) {
        case StreamStage::ReadInput:
            show("Ошибка чтения " + quotedPath(fileSigned) + ".");
            break;
        case StreamStage::OpenOutput:
            show("Ошибка открытия " + quotedPath(zip.string()) + ".");
            break;
        case StreamStage::WriteOutput:
            show("Ошибка записи " + quotedPath(zip.string()) + ".");
            break;
        case StreamStage::Decrypt:
        // Encrypt shares the decryption message in this operation.
        case StreamStage::Encrypt:
            show("Ошибка при дешифровании ", f.what());
            break;
        case StreamStage::FindSigner:
            show("Ошибка при поиске подходящего сертификата ", f.what());
            break;
        case StreamStage::Verify:
            show("Ошибка при проверке подписи ", f.what());
            break;
        }
        return std::nullopt;
    } catch (const std::bad_alloc &) {
        show("Ошибка при дешифровании ", "недостаточно памяти");
        return std::nullopt;
    } catch (const std::exception &e) {
        // Whatever else a receipt from outside provokes ends the operation
        // with the decryption message, never the program.
        show("Ошибка при дешифровании ", e.what());
        return std::nullopt;
    }
    // The ".zip" becomes visible only after decryption and verification completed; a failed close
    // or rename reports a write error.
    if (!output.commit()) {
        show("Ошибка записи " + quotedPath(zip.string()) + ".");
        return std::nullopt;
    }
    return zip;
}

} // namespace lx::gateway
