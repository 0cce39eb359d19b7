/*
 * Builds and reads the gateway's signed-then-enveloped CMS messages in one streaming pass each.
 * signAndEncrypt lays out the signed message with a zero signature of the right size and derives
 * every DER header from the known input size. It writes the envelope header straight to the file,
 * then sends the signed prefix, the input bytes and the finished signer trailer through the
 * encryption filter. decryptAndVerify parses the envelope header from the file and rebuilds it
 * without content so OpenSSL can pick a key. It feeds the encrypted bytes through a custom source
 * BIO into the decryption filter and parses the signed message from that plaintext, its content
 * passing digest filters into the output file. Every failure leaves as StreamFailure tagged with a
 * stage.
 */
#include "gateway/cms_stream.h"

#include "certstore/gost_engine.h"
#include "gateway/der_stream.h"
#include "gateway/status_text.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace lx::gateway {

namespace {

using der::DerError;
using der::Header;
using der::Reader;

const std::string kOidData("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x01", 11);
const std::string kOidSigned("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02", 11);
const std::string kOidEnveloped("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x03", 11);

struct CmsFree
{
    void operator()(CMS_ContentInfo *c) const { CMS_ContentInfo_free(c); }
};
using CmsPtr = std::unique_ptr<CMS_ContentInfo, CmsFree>;

// The text comes from takeOpenSslError when it has any; fallback is used only when that text is
// empty.
[[noreturn]] void fail(StreamStage stage, const std::string &fallback)
{
    std::string text = takeOpenSslError();
    throw StreamFailure(stage, text.empty() ? fallback : text);
}

// i2d with a null buffer pointer allocates the output, so it is copied into a string and released
// with OPENSSL_free.
std::string encode(CMS_ContentInfo *cms, StreamStage stage)
{
    unsigned char *p = nullptr;
    const int n = i2d_CMS_ContentInfo(cms, &p);
    if (n <= 0)
        fail(stage, "encoding failed");
    std::string s(reinterpret_cast<char *>(p), n);
    OPENSSL_free(p);
    return s;
}

// Fails with the given stage when the DER does not parse as a ContentInfo.
CmsPtr decode(const std::string &der, StreamStage stage)
{
    const auto *p = reinterpret_cast<const unsigned char *>(der.data());
    CMS_ContentInfo *cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size()));
    if (!cms)
        fail(stage, "malformed message");
    return CmsPtr(cms);
}

// Concatenates parts[from, to). For example, join(p, 3, p.size()) on a signed message gives
// everything after its content info, which is the trailer.
std::string join(const std::vector<std::string> &parts, std::size_t from, std::size_t to)
{
    std::string s;
    for (std::size_t i = from; i < to; ++i)
        s += parts[i];
    return s;
}

// The members of a ContentInfo: its type and the members of its inner SEQUENCE.
struct Unpacked
{
    std::string type;
    std::vector<std::string> parts;
};

// A ContentInfo is SEQUENCE { type, [0] { inner SEQUENCE } }. outer[1] is the [0] wrapper, its
// only child is the inner SEQUENCE, and that SEQUENCE's children become parts.
Unpacked unpack(const std::string &der)
{
    const auto outer = der::children(der);
    if (outer.size() != 2)
        throw DerError("unexpected message layout");
    const auto explicitContent = der::children(outer[1]);
    if (explicitContent.size() != 1)
        throw DerError("unexpected message layout");
    return {outer[0], der::children(explicitContent[0])};
}

// Frees what a pass has chained, whatever way it ends.
struct Bios
{
    // Frees in the reverse order of keep, and each pointer is freed on its own, so whatever is
    // chained on top of a kept BIO must already be popped.
    std::vector<BIO *> owned;
    ~Bios()
    {
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            if (*it)
                BIO_free(*it);
    }
    // Returns its argument so creation and registration fit in one expression.
    BIO *keep(BIO *b)
    {
        owned.push_back(b);
        return b;
    }
};

// Unlinks the filters from the top of a chain down to (not including) stop and frees them.
void popAndFree(BIO *top, BIO *stop)
{
    // BIO_pop detaches top and returns the next BIO below it, so the loop walks down. stop and
    // everything beneath it stay linked and alive.
    while (top && top != stop) {
        BIO *next = BIO_pop(top);
        BIO_free(top);
        top = next;
    }
}

// Writes everything through a chain whose last member writes into file; a failure
// is the file's when the file reports an error, the chain's otherwise.
void writeAll(BIO *chain, const void *data, std::size_t size, std::FILE *file,
              StreamStage otherwise)
{
    const auto *p = static_cast<const char *>(data);
    while (size) {
        // BIO_write takes an int count, so each call is capped at 1 MiB. Partial writes only
        // advance p and the loop carries on.
        const int chunk = static_cast<int>(std::min<std::size_t>(size, 1 << 20));
        const int n = BIO_write(chain, p, chunk);
        if (n <= 0) {
            // An error flag on the file means the disk write failed (WriteOutput); any other
            // failure is charged to the filter's stage.
            if (file && std::ferror(file))
                throw StreamFailure(StreamStage::WriteOutput, std::strerror(errno));
            fail(otherwise, "write failed");
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The GOST algorithms are looked up by name, so the engine has to be loaded before any of them.
void needEngine(StreamStage stage)
{
    std::string error;
    if (!crypto::gostEngine(&error))
        throw StreamFailure(stage, error);
}

// The header of the enveloped message up to its encrypted content of length
// contentLength: [type, [0] { SEQ { members…, SEQ { type, algorithm, [0] … } } }].
std::string envelopeHeader(const Unpacked &env, std::uint64_t contentLength)
{
    if (env.parts.empty())
        throw DerError("unexpected message layout");
    const auto eci = der::children(env.parts.back());
    if (eci.size() != 2)
        throw DerError("unexpected message layout");
    // A primitive [0] header for encrypted bytes that are not in the string. They follow on the
    // wire, exactly contentLength of them.
    const std::string contentHead = der::header(0x80, contentLength);
    // The lengths count content bytes that are not yet present. For example, member sizes 10 and
    // 20, a 4-byte content header and 1000 content bytes give eciLen 1034.
    const std::uint64_t eciLen = eci[0].size() + eci[1].size() + contentHead.size() + contentLength;
    const std::string eciHead = der::header(0x30, eciLen) + eci[0] + eci[1] + contentHead;
    // Every member of the envelope except the last, which is the encrypted content info rebuilt
    // above.
    const std::string before = join(env.parts, 0, env.parts.size() - 1);
    const std::uint64_t envLen = before.size() + eciHead.size() + contentLength;
    const std::string envHead = der::header(0x30, envLen);
    const std::uint64_t explicitLen = envHead.size() + envLen;
    const std::string explicitHead = der::header(0xA0, explicitLen);
    const std::uint64_t ciLen = env.type.size() + explicitHead.size() + explicitLen;
    // The returned text stops just where the encrypted content begins.
    return der::header(0x30, ciLen) + env.type + explicitHead + envHead + before + eciHead;
}

} // namespace

void signAndEncrypt(const SignEncryptJob &job)
{
    needEngine(StreamStage::Encrypt);
    ERR_clear_error();
    const EVP_MD *md = EVP_get_digestbyname("md_gost94");
    const EVP_CIPHER *cipher = EVP_get_cipherbyname("gost89");
    if (!md || !cipher)
        fail(StreamStage::Encrypt, "GOST algorithms are not available");

    // The signed message, its content detached while it is laid out.
    CmsPtr sd(CMS_sign(nullptr, nullptr, nullptr, nullptr, CMS_PARTIAL | CMS_BINARY));
    if (!sd)
        fail(StreamStage::Encrypt, "signed message");
    // With CMS_NOATTR there are no signed attributes, so the signature covers the content digest
    // alone.
    CMS_SignerInfo *si =
        CMS_add1_signer(sd.get(), job.signer, job.key, md, CMS_NOATTR | CMS_BINARY | CMS_PARTIAL);
    if (!si || !CMS_set_detached(sd.get(), 1))
        fail(StreamStage::Encrypt, "signer");
    // A GOST R 34.10-2001 signature has a fixed size, so the message's layout is
    // known before signing; a place holder of that size stands in for it.
    const int sigLen = EVP_PKEY_get_size(job.key);
    if (sigLen <= 0)
        fail(StreamStage::Encrypt, "signature size");
    // Zero bytes of the final signature length make the encoded trailer the same size now as after
    // real signing.
    const std::string zeros(static_cast<std::size_t>(sigLen), '\0');
    ASN1_STRING_set(CMS_SignerInfo_get0_signature(si), zeros.data(), sigLen);

    std::string plainPrefix;
    std::uint64_t plainLength = 0;
    std::size_t trailerLength = 0;
    try {
        // p[2] is the detached content info, which is replaced below by one that carries the
        // input.
        const Unpacked signedParts = unpack(encode(sd.get(), StreamStage::Encrypt));
        const auto &p = signedParts.parts; // version, digests, content info, certificates, signers
        if (p.size() < 4)
            throw DerError("unexpected signed message layout");
        // The certificates and signer infos measured with the placeholder; the real trailer must
        // come out this long.
        trailerLength = join(p, 3, p.size()).size();
        const std::uint64_t n = job.inputSize;
        // Only the headers are built here; the n input bytes themselves are streamed later.
        const std::string octets = der::header(0x04, n);
        const std::string explicitHead = der::header(0xA0, octets.size() + n);
        const std::string contentInfo =
            der::header(0x30, kOidData.size() + explicitHead.size() + octets.size() + n) +
            kOidData + explicitHead + octets;
        // sdLen includes the n content bytes and the trailer, neither of which is in plainPrefix.
        const std::uint64_t sdLen =
            p[0].size() + p[1].size() + contentInfo.size() + n + trailerLength;
        const std::string sdHead = der::header(0x30, sdLen);
        const std::uint64_t explicitLen = sdHead.size() + sdLen;
        const std::string outerExplicit = der::header(0xA0, explicitLen);
        const std::uint64_t ciLen = kOidSigned.size() + outerExplicit.size() + explicitLen;
        // The wire form is plainPrefix, then the n input bytes, then trailerLength trailer bytes.
        plainPrefix = der::header(0x30, ciLen) + kOidSigned + outerExplicit + sdHead + p[0] + p[1] +
                      contentInfo;
        // The complete signed message length, outer header included. This is the plaintext length
        // the envelope must announce.
        plainLength = der::headerSize(ciLen) + ciLen;
    } catch (const DerError &e) {
        throw StreamFailure(StreamStage::Encrypt, e.what());
    }

    // The envelope: its recipient information and content key exist once the
    // encryption filter is set up, before any content passes.
    CmsPtr env(CMS_EnvelopedData_create(cipher));
    if (!env)
        fail(StreamStage::Encrypt, "envelope");
    // The GOST key transport needs its context at once and must know the content
    // cipher to choose its key wrapping.
    CMS_RecipientInfo *ri = CMS_add1_recipient_cert(env.get(), job.recipient, CMS_KEY_PARAM);
    EVP_PKEY_CTX *riCtx = ri ? CMS_RecipientInfo_get0_pkey_ctx(ri) : nullptr;
    if (!riCtx)
        fail(StreamStage::Encrypt, "recipient");
    // Passes the cipher's NID to the key transport. A result of -2 (control not supported) is
    // tolerated; other results of zero or below fail.
    const int cipherSet =
        EVP_PKEY_CTX_ctrl(riCtx, -1, -1, EVP_PKEY_CTRL_CIPHER, EVP_CIPHER_get_nid(cipher), nullptr);
    // A detached envelope encodes without its encrypted content, which lets envelopeHeader supply
    // the header for the streamed bytes.
    if ((cipherSet <= 0 && cipherSet != -2) || !CMS_set_detached(env.get(), 1))
        fail(StreamStage::Encrypt, "recipient");
    ERR_clear_error();
    Bios bios;
    // CMS_dataInit needs a BIO to chain onto. The memory BIO only serves that call and is popped
    // and freed, leaving the bare cipher filter for the file BIO to go under later.
    BIO *holder = BIO_new(BIO_s_mem());
    BIO *cipherBio = CMS_dataInit(env.get(), holder);
    if (!cipherBio) {
        BIO_free(holder);
        fail(StreamStage::Encrypt, "content encryption");
    }
    BIO_pop(cipherBio);
    BIO_free(holder);
    bios.keep(cipherBio);

    std::string outHeader;
    try {
        // Built after dataInit so the recipient information holds the transported key. The
        // encrypted length is taken as plainLength, which the byte count at the end confirms.
        outHeader = envelopeHeader(unpack(encode(env.get(), StreamStage::Encrypt)), plainLength);
    } catch (const DerError &e) {
        throw StreamFailure(StreamStage::Encrypt, e.what());
    }

    // The output is opened only once everything that can fail without output has succeeded.
    std::FILE *out = job.openOutput ? job.openOutput() : nullptr;
    if (!out)
        throw StreamFailure(StreamStage::OpenOutput, std::strerror(errno));
    // BIO_NOCLOSE leaves closing the file to the caller.
    BIO *fileBio = bios.keep(BIO_new_fp(out, BIO_NOCLOSE));
    // The envelope header goes to the file unencrypted. Only after it is written is the file BIO
    // put under the cipher filter.
    writeAll(fileBio, outHeader.data(), outHeader.size(), out, StreamStage::WriteOutput);
    BIO_push(cipherBio, fileBio);
    // The prefix is encrypted but not digested, because the signature covers only the content.
    writeAll(cipherBio, plainPrefix.data(), plainPrefix.size(), out, StreamStage::Encrypt);

    // Adds digest filters above cipherBio: bytes written to sdChain are digested, then encrypted,
    // then written to the file.
    BIO *sdChain = CMS_dataInit(sd.get(), cipherBio);
    if (!sdChain)
        fail(StreamStage::Encrypt, "digest");
    // Holds sdChain by reference, so once sdChain is set to cipherBio, top equals stop and the
    // destructor frees nothing more.
    struct Unchain
    {
        BIO *&top;
        BIO *stop;
        ~Unchain() { popAndFree(top, stop); }
    } unchain{sdChain, cipherBio};

    std::vector<unsigned char> buf(1 << 20);
    std::uint64_t total = 0;
    for (;;) {
        const std::size_t n = std::fread(buf.data(), 1, buf.size(), job.input);
        if (n == 0) {
            if (std::ferror(job.input))
                throw StreamFailure(StreamStage::ReadInput, std::strerror(errno));
            break;
        }
        total += n;
        // More bytes than promised: the headers already written fix the length, so reading stops
        // and the size check reports it.
        if (total > job.inputSize)
            break;
        writeAll(sdChain, buf.data(), n, out, StreamStage::Encrypt);
    }
    // Both a shrunk and a grown file end here, because every length already written rests on
    // inputSize.
    if (total != job.inputSize)
        throw StreamFailure(StreamStage::ReadInput, "the file changed while it was read");

    // Finishes the digest and signs, replacing the zero placeholder with the real signature.
    if (!CMS_dataFinal(sd.get(), sdChain))
        fail(StreamStage::Encrypt, "signature");
    // Removes the digest filters so that the trailer is only encrypted.
    popAndFree(sdChain, cipherBio);
    sdChain = cipherBio;

    std::string trailer;
    try {
        const Unpacked signedParts = unpack(encode(sd.get(), StreamStage::Encrypt));
        trailer = join(signedParts.parts, 3, signedParts.parts.size());
    } catch (const DerError &e) {
        throw StreamFailure(StreamStage::Encrypt, e.what());
    }
    // A different size would break the lengths already written to the file.
    if (trailer.size() != trailerLength)
        throw StreamFailure(StreamStage::Encrypt, "unexpected signature size");
    writeAll(cipherBio, trailer.data(), trailer.size(), out, StreamStage::Encrypt);
    // Pushes the cipher's buffered tail to the file before the envelope is finalised.
    if (BIO_flush(cipherBio) <= 0) {
        if (std::ferror(out))
            throw StreamFailure(StreamStage::WriteOutput, std::strerror(errno));
        fail(StreamStage::Encrypt, "content encryption");
    }
    if (!CMS_dataFinal(env.get(), cipherBio))
        fail(StreamStage::Encrypt, "content encryption");
    try {
        // What was written first must still describe the finished envelope.
        if (envelopeHeader(unpack(encode(env.get(), StreamStage::Encrypt)), plainLength) !=
            outHeader)
            throw StreamFailure(StreamStage::Encrypt, "envelope changed after encryption");
    } catch (const DerError &e) {
        throw StreamFailure(StreamStage::Encrypt, e.what());
    }
    // Counts the bytes that reached the file through fileBio, header included.
    if (BIO_number_written(fileBio) != outHeader.size() + plainLength)
        throw StreamFailure(StreamStage::Encrypt, "unexpected encrypted length");
    if (std::fflush(out) != 0)
        throw StreamFailure(StreamStage::WriteOutput, std::strerror(errno));
}

namespace {

// The encrypted content of an envelope as a BIO the decryption filter reads from:
// one primitive string, or segments of a constructed one.
struct ContentCursor
{
    // The same Reader the envelope header was parsed from, so content bytes follow straight on.
    Reader *reader = nullptr;
    // True for a primitive [0] content; false for a constructed one made of segments.
    bool primitive = true;
    // Bytes left in the current primitive segment.
    std::uint64_t remaining = 0;
    // Open constructed segments, innermost last.
    std::vector<Reader::Frame> frames;
    // An exception raised inside the BIO callback is kept here, since it cannot pass through
    // OpenSSL's C code.
    std::exception_ptr error;

    // Returns up to max bytes of the current segment and 0 at the end. For example, with segments
    // of 3 and 5 bytes and max 4, calls return 3, 4, 1, then 0 once the finished frame is popped.
    std::size_t read(unsigned char *dst, std::size_t max)
    {
        for (;;) {
            if (remaining > 0) {
                const std::size_t want =
                    static_cast<std::size_t>(std::min<std::uint64_t>(max, remaining));
                const std::size_t got = reader->readSome(dst, want);
                // A short read means the file ended inside a segment.
                if (got != want)
                    throw DerError("unexpected end of data");
                remaining -= got;
                return got;
            }
            if (primitive)
                return 0;
            while (!frames.empty() && !reader->more(frames.back()))
                frames.pop_back();
            if (frames.empty())
                return 0;
            const Header h = reader->readHeader();
            // Masking the constructed bit accepts both primitive and constructed OCTET STRING
            // segments.
            if ((h.tag & ~0x20) != 0x04)
                throw DerError("segment is not an octet string");
            if (h.constructed()) {
                if (frames.size() >= der::kMaxDepth)
                    throw DerError("elements nested too deeply");
                frames.push_back(reader->begin(h));
            } else {
                remaining = h.length;
            }
        }
    }
};

// Clears retry flags so the filter treats 0 as the end of data. An exception becomes -1 with the
// cause kept in the cursor.
int cursorRead(BIO *b, char *dst, int size)
{
    auto *c = static_cast<ContentCursor *>(BIO_get_data(b));
    BIO_clear_retry_flags(b);
    try {
        return static_cast<int>(
            c->read(reinterpret_cast<unsigned char *>(dst), static_cast<std::size_t>(size)));
    } catch (...) {
        c->error = std::current_exception();
        return -1;
    }
}

// Flush reports success; every other control is unsupported.
long cursorCtrl(BIO *, int cmd, long, void *)
{
    return cmd == BIO_CTRL_FLUSH ? 1 : 0;
}

// Marks the BIO initialised, without which BIO_read refuses to run.
int cursorCreate(BIO *b)
{
    BIO_set_init(b, 1);
    return 1;
}

// Created once on first use and shared by every call; it is never freed.
BIO_METHOD *cursorMethod()
{
    static BIO_METHOD *method = [] {
        BIO_METHOD *m =
            BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "encrypted content");
        BIO_meth_set_read(m, cursorRead);
        BIO_meth_set_ctrl(m, cursorCtrl);
        BIO_meth_set_create(m, cursorCreate);
        return m;
    }();
    return method;
}

void expectTag(const Header &h, unsigned char tag)
{
    if (h.tag != tag)
        throw DerError("unexpected element");
}

// Appends an element to what is kept of a message, within the bound of one element.
void keep(std::string &kept, const std::string &element)
{
    if (kept.size() + element.size() > der::kMaxElement)
        throw DerError("message too long");
    kept += element;
}

const std::string kOidGost89("\x06\x06\x2A\x85\x03\x02\x02\x15", 8);

// The GOST 28147-89 parameter sets a message may name: the test set, CryptoPro
// A to D (1.2.643.2.2.31.0-4) and TC26-Z (1.2.643.7.1.2.5.1.1).
bool knownParamSet(const std::string &oid)
{
    static const std::string prefix("\x06\x07\x2A\x85\x03\x02\x02\x1F", 8);
    static const std::string tc26z("\x06\x09\x2A\x85\x03\x07\x01\x02\x05\x01\x01", 11);
    if (oid == tc26z)
        return true;
    // Accepts the prefix followed by exactly one final byte of 0 to 4.
    return oid.size() == prefix.size() + 1 && oid.compare(0, prefix.size(), prefix) == 0 &&
           static_cast<unsigned char>(oid.back()) <= 4;
}

// The content encryption algorithm must be GOST 28147-89 with well-formed
// parameters, SEQUENCE { iv OCTET STRING (8), paramSet OBJECT IDENTIFIER }: the
// engine reads them without checking and falls over on a malformed block.
void checkContentAlgorithm(const std::string &algorithm)
{
    const auto parts = der::children(algorithm);
    if (parts.size() != 2 || parts[0] != kOidGost89)
        throw DerError("the content is not encrypted with GOST 28147-89");
    if (static_cast<unsigned char>(parts[1][0]) != 0x30)
        throw DerError("malformed GOST 28147-89 parameters");
    const auto params = der::children(parts[1]);
    // The IV element must be exactly 10 bytes: a 0x04 tag, length 8 and eight IV bytes.
    if (params.size() != 2 || params[0].size() != 10 || params[0][0] != 0x04 ||
        params[0][1] != 0x08 || !knownParamSet(params[1]))
        throw DerError("malformed GOST 28147-89 parameters");
}

} // namespace

void decryptAndVerify(const ReceiptJob &job)
{
    needEngine(StreamStage::Decrypt);
    ERR_clear_error();
    // A read error becomes ReadInput; a read of 0 without an error is the end of the file.
    Reader in(
        [&](unsigned char *dst, std::size_t max) {
            const std::size_t n = std::fread(dst, 1, max, job.input);
            if (n == 0 && std::ferror(job.input))
                throw StreamFailure(StreamStage::ReadInput, std::strerror(errno));
            return n;
        },
        1 << 20);

    // The envelope up to its encrypted content.
    ContentCursor cursor;
    cursor.reader = &in;
    CmsPtr env;
    try {
        expectTag(in.readHeader(), 0x30);
        if (in.readElement() != kOidEnveloped)
            throw DerError("not an enveloped message");
        expectTag(in.readHeader(), 0xA0);
        const Header envHeader = in.readHeader();
        expectTag(envHeader, 0x30);
        const Reader::Frame envFrame = in.begin(envHeader);
        std::string before;
        Header eci;
        bool found = false;
        // Members before the first SEQUENCE are kept whole. That SEQUENCE is taken as the
        // encrypted content info.
        while (in.more(envFrame)) {
            const Header h = in.readHeader();
            if (h.tag == 0x30) {
                eci = h;
                found = true;
                break;
            }
            keep(before, in.readRest(h));
        }
        if (!found)
            throw DerError("no encrypted content");
        const Reader::Frame eciFrame = in.begin(eci);
        const std::string type = in.readElement();
        const std::string algorithm = in.readElement();
        // Checked before OpenSSL ever sees the parameters.
        checkContentAlgorithm(algorithm);
        if (!in.more(eciFrame))
            throw DerError("no encrypted content");
        const Header content = in.readHeader();
        if (content.tag == 0x80) {
            cursor.primitive = true;
            cursor.remaining = content.length;
        } else if (content.tag == 0xA0) {
            cursor.primitive = false;
            cursor.frames.push_back(in.begin(content));
        } else {
            throw DerError("no encrypted content");
        }
        // Rebuilds the envelope without its encrypted content, so OpenSSL can choose a key and set
        // up decryption while the content comes through the cursor.
        env = decode(
            der::tlv(0x30,
                     kOidEnveloped +
                         der::tlv(0xA0, der::tlv(0x30, before + der::tlv(0x30, type + algorithm)))),
            StreamStage::Decrypt);
    } catch (const DerError &e) {
        throw StreamFailure(StreamStage::Decrypt, e.what());
    }
    if (!job.unlock || !job.unlock(env.get()))
        fail(StreamStage::Decrypt, "no private key for any recipient of the message");

    Bios bios;
    // The BIO points at the stack cursor. bios is declared after cursor, so the BIO is freed
    // first.
    BIO *source = BIO_new(cursorMethod());
    BIO_set_data(source, &cursor);
    BIO *chain = CMS_dataInit(env.get(), source);
    // source is not in bios yet, so it is freed here by hand.
    if (!chain) {
        BIO_free(source);
        fail(StreamStage::Decrypt, "content decryption");
    }
    bios.keep(source);
    BIO *cipherBio = chain;
    // Declared after bios, so the cipher filters are unlinked and freed before bios frees source.
    struct UnchainCipher
    {
        BIO *cipher, *source;
        ~UnchainCipher() { popAndFree(cipher, source); }
    } unchainCipher{cipherBio, source};

    // After a clean end the filter is not read again.
    bool plainEnded = false;
    Reader plain([&](unsigned char *dst, std::size_t max) -> std::size_t {
        if (plainEnded)
            return 0;
        const int n =
            BIO_read(cipherBio, dst, static_cast<int>(std::min<std::size_t>(max, 1 << 20)));
        if (n > 0)
            return static_cast<std::size_t>(n);
        // A cursor error is rethrown first so the real cause, such as a read error, is what gets
        // reported.
        if (cursor.error)
            std::rethrow_exception(cursor.error);
        if (n < 0)
            fail(StreamStage::Decrypt, "content decryption");
        plainEnded = true;
        return 0;
    });

    // The signed message inside, its content streamed to the output.
    std::string signedHead;
    std::string rest;
    CmsPtr sdHead;
    std::FILE *out = nullptr;
    BIO *mdChain = nullptr;
    BIO *fileBio = nullptr;
    // Refers to mdChain and fileBio by reference, so it sees them once they are set. While both
    // are null it does nothing, and it runs before bios frees fileBio.
    struct UnchainDigests
    {
        BIO *&top;
        BIO *&stop;
        ~UnchainDigests() { popAndFree(top, stop); }
    } unchainDigests{mdChain, fileBio};
    try {
        try {
            expectTag(plain.readHeader(), 0x30);
            if (plain.readElement() != kOidSigned)
                throw DerError("not a signed message");
            expectTag(plain.readHeader(), 0xA0);
            const Header sdHeader = plain.readHeader();
            expectTag(sdHeader, 0x30);
            const Reader::Frame sdFrame = plain.begin(sdHeader);
            const std::string version = plain.readElement();
            const std::string digests = plain.readElement();
            const Header ciHeader = plain.readHeader();
            expectTag(ciHeader, 0x30);
            const Reader::Frame ciFrame = plain.begin(ciHeader);
            const std::string type = plain.readElement();
            if (!plain.more(ciFrame))
                throw DerError("the signed message carries no content");
            const Header explicitHeader = plain.readHeader();
            expectTag(explicitHeader, 0xA0);
            const Reader::Frame explicitFrame = plain.begin(explicitHeader);
            const Header octets = plain.readHeader();

            // version, digests and a content info with only its type and no content.
            signedHead = version + digests + der::tlv(0x30, type);
            // A signed message with no signers, used only to get digest filters for the message's
            // digest algorithms.
            sdHead = decode(
                der::tlv(0x30, kOidSigned +
                                   der::tlv(0xA0, der::tlv(0x30, signedHead +
                                                                     std::string("\x31\x00", 2)))),
                StreamStage::FindSigner);
            out = job.openOutput ? job.openOutput() : nullptr;
            if (!out)
                throw StreamFailure(StreamStage::OpenOutput, std::strerror(errno));
            fileBio = bios.keep(BIO_new_fp(out, BIO_NOCLOSE));
            // Content written to mdChain is digested, then written to the file.
            mdChain = CMS_dataInit(sdHead.get(), fileBio);
            if (!mdChain)
                fail(StreamStage::Verify, "digest");
            der::streamOctets(plain, octets, [&](const unsigned char *p, std::size_t n) {
                writeAll(mdChain, p, n, out, StreamStage::Verify);
            });
            // The remainder of the content wrappers is skipped; what follows them in the signed
            // message (certificates and signers) is kept.
            while (plain.more(explicitFrame))
                plain.readElement();
            while (plain.more(ciFrame))
                plain.readElement();
            while (plain.more(sdFrame))
                keep(rest, plain.readElement());
        } catch (const DerError &e) {
            // A DerError stored by the cursor came from the encrypted layer, so it is reported as
            // Decrypt.
            throw StreamFailure(cursor.error ? StreamStage::Decrypt : StreamStage::FindSigner,
                                e.what());
        }
    } catch (const StreamFailure &) {
        throw;
    }

    CmsPtr sdFull;
    try {
        // The signed message with its certificates and signers but no content, decoded for its
        // signer infos.
        sdFull =
            decode(der::tlv(0x30, kOidSigned + der::tlv(0xA0, der::tlv(0x30, signedHead + rest))),
                   StreamStage::FindSigner);
    } catch (const DerError &e) {
        throw StreamFailure(StreamStage::FindSigner, e.what());
    }
    STACK_OF(CMS_SignerInfo) *signers = CMS_get0_SignerInfos(sdFull.get());
    if (!signers || sk_CMS_SignerInfo_num(signers) < 1)
        fail(StreamStage::FindSigner, "the message has no signer");
    // Only the first signer is looked up and checked.
    CMS_SignerInfo *si = sk_CMS_SignerInfo_value(signers, 0);
    X509 *signer = job.findSigner ? job.findSigner(si) : nullptr;
    if (!signer)
        fail(StreamStage::FindSigner, "the signer's certificate is not installed");
    if (job.trust) {
        const std::string why = job.trust(signer, si);
        if (!why.empty())
            throw StreamFailure(StreamStage::Verify, why);
    }
    CMS_SignerInfo_set1_signer_cert(si, signer);
    // A count of -1 means no signed attributes. When there are some, their signature is checked
    // before the content digest.
    if (CMS_signed_get_attr_count(si) >= 0 && CMS_SignerInfo_verify(si) <= 0)
        fail(StreamStage::Verify, "signature");
    // Compares against the digest the filters in mdChain computed while the content streamed out.
    if (CMS_SignerInfo_verify_content(si, mdChain) <= 0)
        fail(StreamStage::Verify, "signature");
    if (BIO_flush(mdChain) <= 0 || std::fflush(out) != 0)
        throw StreamFailure(StreamStage::WriteOutput, std::strerror(errno));
}

} // namespace lx::gateway
