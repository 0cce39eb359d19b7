/*
 * Signs an online SOAP request with WS-Security and checks such a signature. SignRequest parses
 * the envelope, hashes the exclusive canonical form of the body marked with kBodyId using GOST R
 * 34.11-94, adds a header holding a security token with the certificate and a ds:Signature whose
 * SignedInfo carries that digest, and signs the canonical SignedInfo with the certificate's
 * private key. The document is then serialised with CR LF line ends and passed through
 * VerifySignedRequest before it is returned. VerifySignedRequest repeats both checks on the text
 * alone, taking the public key from the token.
 */
#include "exchange/soap_signature.h"

#include "certstore/gost_engine.h"
#include "certstore/private_key.h"
#include "common/errors.h"
#include "encoding/encoding.h"
#include "exchange/soap_request.h"
#include "gateway/crypto_providers.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace lx::soap {

namespace {

// ---------------------------------------------------------------- small helpers

struct DocFree
{
    // Lets DocPtr free a parsed document when it goes out of scope, so every early throw in
    // signing and verifying releases the tree.
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

DocPtr parse(const std::string &text)
{
    // XML_PARSE_NONET keeps the parser from fetching anything over the network, and the two
    // silencing flags keep libxml from printing its own diagnostics; a parse failure shows only as
    // the thrown Error.
    xmlDoc *doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "request.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        throw Error("Запрос к сервису ЛН не является документом XML");
    return DocPtr(doc);
}

const xmlChar *x(const char *s)
{
    return reinterpret_cast<const xmlChar *>(s);
}

bool is(const xmlNode *n, const char *ns, const char *name)
{
    // Matches by namespace URI and local name, so the prefix used in the text does not matter; an
    // element without a namespace never matches.
    return n && n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, x(ns)) &&
           xmlStrEqual(n->name, x(name));
}

// The first element below root (itself included) that satisfies pred.
template <class Pred> xmlNode *findElement(xmlNode *root, const Pred &pred)
{
    // Depth-first in document order: each element is tested before its children, and its children
    // are searched before its later siblings, so the first match in the text wins.
    for (xmlNode *n = root; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (pred(n))
            return n;
        if (xmlNode *found = findElement(n->children, pred))
            return found;
    }
    return nullptr;
}

xmlNode *findById(xmlDoc *doc, const char *id)
{
    return findElement(xmlDocGetRootElement(doc), [id](xmlNode *n) {
        // The Id must be in the wsu namespace, so an unqualified Id attribute does not count; the
        // copy xmlGetNsProp returns is freed before the answer is given.
        xmlChar *v = xmlGetNsProp(n, x("Id"), x(kWsuNs));
        const bool match = v && xmlStrEqual(v, x(id));
        xmlFree(v);
        return match;
    });
}

xmlNode *findNs(xmlDoc *doc, const char *ns, const char *name)
{
    return findElement(xmlDocGetRootElement(doc),
                       [ns, name](xmlNode *n) { return is(n, ns, name); });
}

xmlNode *child(xmlNode *parent, const char *ns, const char *name)
{
    // Only direct children are looked at, and a null parent yields null, which lets the verifier
    // chain lookups without checking each step.
    for (xmlNode *c = parent ? parent->children : nullptr; c; c = c->next)
        if (is(c, ns, name))
            return c;
    return nullptr;
}

std::string textOf(const xmlNode *n)
{
    // xmlNodeGetContent joins all text below the node; a null node or no content gives an empty
    // string.
    xmlChar *t = n ? xmlNodeGetContent(n) : nullptr;
    std::string s = t ? reinterpret_cast<const char *>(t) : "";
    xmlFree(t);
    return s;
}

// Whether a node of the canonicalised node set lies in the subtree of root.
int inSubtree(void *root, xmlNodePtr node, xmlNodePtr parent)
{
    // libxml hands namespace declarations over with their element as parent, so those are judged
    // by that element; any other node is kept when root is the node itself or one of its
    // ancestors, and 1 means keep.
    xmlNode *n = node->type == XML_NAMESPACE_DECL ? parent : node;
    for (; n; n = n->parent)
        if (n == root)
            return 1;
    return 0;
}

// Exclusive canonical form (without comments) of the element's subtree.
std::string canonical(xmlDoc *doc, xmlNode *element)
{
    xmlOutputBuffer *buf = xmlAllocOutputBuffer(nullptr);
    // Exclusive mode writes only the namespaces the subtree uses, so adding the header elsewhere
    // later leaves the body's canonical form unchanged; the buffer is closed before the throw so
    // it is not lost.
    const int rc = xmlC14NExecute(doc, inSubtree, element, XML_C14N_EXCLUSIVE_1_0, nullptr, 0, buf);
    std::string out;
    if (rc >= 0)
        out.assign(reinterpret_cast<const char *>(xmlOutputBufferGetContent(buf)),
                   xmlOutputBufferGetSize(buf));
    xmlOutputBufferClose(buf);
    if (rc < 0)
        throw Error("Не удалось привести XML к каноническому виду");
    return out;
}

std::string base64(const std::string &bytes)
{
    // EVP_EncodeBlock writes four characters per three bytes, padded, plus a closing NUL, hence
    // the extra byte: for 5 bytes 4*((5+2)/3)+1 = 9, and the returned 8 trims the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                  reinterpret_cast<const unsigned char *>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> unbase64(std::string text)
{
    // Whitespace goes first because signed XML may wrap base64 across lines; what remains must be
    // whole groups of four characters.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; });
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                  reinterpret_cast<const unsigned char *>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    std::size_t size = static_cast<std::size_t>(n);
    // EVP_DecodeBlock also counts the bytes decoded from padding, so one byte is dropped per
    // trailing '=': for "QQ==" it returns 3 and the size becomes 1.
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        --size;
    out.resize(size);
    return out;
}

const EVP_MD *gost3411()
{
    // Called before every digest, signature and check, so an unavailable GOST digest shows as an
    // Error at the first such step.
    crypto::requireGostEngine();
    const EVP_MD *md = EVP_get_digestbyname("md_gost94");
    if (!md)
        throw Error("Алгоритм ГОСТ Р 34.11-94 недоступен");
    return md;
}

std::string digest(const std::string &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!EVP_Digest(data.data(), data.size(), out, &n, gost3411(), nullptr))
        throw Error("Ошибка вычисления хэша: " + crypto::lastOpenSslError());
    // Raw hash bytes, not base64: SignRequest encodes them for DigestValue, the verifier compares
    // them with the decoded DigestValue.
    return std::string(reinterpret_cast<char *>(out), n);
}

using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The signature value as the engine gives it: s then r, each 32 bytes, most
// significant byte first.
std::string sign(EVP_PKEY *key, const std::string &data)
{
    MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::size_t size = 0;
    // The first EVP_DigestSign, with a null buffer, only reports the largest signature size; the
    // second signs into a buffer of that size, and the resize keeps the length actually written.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, gost3411(), nullptr, key) <= 0 ||
        EVP_DigestSign(ctx.get(), nullptr, &size,
                       reinterpret_cast<const unsigned char *>(data.data()), data.size()) <= 0)
        throw Error("Ошибка подписи: " + crypto::lastOpenSslError());
    std::string out(size, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &size,
                       reinterpret_cast<const unsigned char *>(data.data()), data.size()) <= 0)
        throw Error("Ошибка подписи: " + crypto::lastOpenSslError());
    out.resize(size);
    return out;
}

bool verify(EVP_PKEY *key, const std::string &data, const std::string &signature)
{
    MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Any failure along the way reads as a mismatch; only a result of exactly 1 counts as
    // verified.
    return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, gost3411(), nullptr, key) > 0 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char *>(data.data()),
                            data.size()) == 1;
}

xmlNode *add(xmlNode *parent, xmlNs *ns, const char *name, const std::string &text = {})
{
    // An empty text gives an element with no content rather than an empty text node;
    // xmlNewTextChild escapes special characters.
    return xmlNewTextChild(parent, ns, x(name), text.empty() ? nullptr : x(text.c_str()));
}

// The namespace bound to href in scope at node, declared there when missing.
xmlNs *namespaceAt(xmlDoc *doc, xmlNode *node, const char *href, const char *prefix)
{
    // Reuses whatever prefix is already bound to href at node, so the envelope keeps its own
    // prefix for the SOAP namespace; prefix is declared on node only when the namespace is not in
    // scope.
    if (xmlNs *ns = xmlSearchNsByHref(doc, node, x(href)))
        return ns;
    return xmlNewNs(node, x(href), x(prefix));
}

std::string dump(xmlDoc *doc)
{
    xmlChar *mem = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &mem, &size, "UTF-8");
    std::string text(reinterpret_cast<char *>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    // The text goes out in lines ended by CR LF.
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

bool sameText(const std::string &a, const std::string &b)
{
    return enc::upperUtf8(a) == enc::upperUtf8(b);
}

} // namespace

// ---------------------------------------------------------------- signing

TRequestSigner::TRequestSigner(IMessages &messages, bool debug)
    : m_messages(messages), m_debug(debug)
{}

std::optional<certs::StoredCertificate>
TRequestSigner::FindSigningCertificate(const SigningSettings &s)
{
    // Read once and kept for later signings; a store that comes back empty is read again on the
    // next call.
    if (m_store.empty())
        m_store = certs::CertStore::open(certs::kStoreMy).certificates();
    // A set e-mail decides alone: the first certificate with that address is used, and none found
    // throws even when ECP_ID is also set.
    if (!s.ecpEmail.empty()) {
        for (const auto &c : m_store)
            if (sameText(c.cert.email(), s.ecpEmail))
                return c;
        throw Error(kCertificateNotFound);
    }
    std::optional<certs::StoredCertificate> found;
    // Each match overwrites found, so with duplicate serials the last one in the store is used;
    // with neither setting given nothing is found and SignRequest throws kCertificateRequired.
    if (!s.ecpId.empty())
        for (const auto &c : m_store)
            if (c.cert.serialHex() == s.ecpId)
                found = c;
    return found;
}

std::string TRequestSigner::SignRequest(const std::string &text, const SigningSettings &s)
{
    // The provider settings are required even in debug mode, which otherwise returns the text
    // unsigned.
    if (s.csp.empty() || s.providerType <= 0 || s.digestType <= 0)
        throw Error(kNoProviderMessage);
    if (m_debug)
        return text;

    DocPtr doc = parse(text);
    // Any ds:Signature anywhere in the document stops signing, so a request is never signed twice.
    if (findNs(doc.get(), kDsigNs, "Signature"))
        throw Error(kAlreadySigned);
    xmlNode *body = findById(doc.get(), kBodyId);
    if (!body)
        throw Error(std::string("Element to sign not found: ") + kBodyId);
    xmlNode *envelope = xmlDocGetRootElement(doc.get());
    // The body must be a direct child of the Envelope root, since a new header is inserted as its
    // preceding sibling.
    if (!is(envelope, kSoapEnvelopeNs, "Envelope") || body->parent != envelope)
        throw Error("The message is not a SOAP envelope");

    // The provider named in the institution's record must offer the GOST
    // algorithms; the keys themselves live with the certificates.
    const auto provider = gateway::openProvider(s.csp, s.providerType);
    if (!provider)
        throw Error("Криптопровайдер \"" + s.csp + "\" (тип " + std::to_string(s.providerType) +
                    ") не установлен");
    // These checks come before the certificate search and the key load, so no passphrase is asked
    // for when the provider or hash setting already rules signing out.
    if (provider->gostAlgorithms < 3)
        throw Error("Криптопровайдер \"" + s.csp + "\" не поддерживает алгоритмы ГОСТ");
    if (s.digestType != kDigestGost3411)
        throw Error("Алгоритм хэширования " + std::to_string(s.digestType) + " не поддерживается");

    const auto certificate = FindSigningCertificate(s);
    if (!certificate)
        throw Error(kCertificateRequired);
    // Loading the key may prompt for its passphrase through m_messages.
    certs::KeyPtr key = certs::loadPrivateKey(*certificate, m_messages);

    const std::string bodyDigest = base64(digest(canonical(doc.get(), body)));

    // The header, before the body.
    xmlNs *soapNs = namespaceAt(doc.get(), envelope, kSoapEnvelopeNs, "soap-env");
    // An existing Header is reused and the Security block appended to it; otherwise a new Header
    // is placed just before the body.
    xmlNode *header = child(envelope, kSoapEnvelopeNs, "Header");
    if (!header) {
        header = xmlNewDocNode(doc.get(), soapNs, x("Header"), nullptr);
        xmlAddPrevSibling(body, header);
    }
    xmlNode *security = add(header, nullptr, "Security");
    // Security is created without a namespace and then given wsse declared on itself, so the
    // prefix is bound on the element that uses it.
    xmlNs *wsse = xmlNewNs(security, x(kWsseNs), x("wsse"));
    xmlSetNs(security, wsse);
    xmlNode *token = add(security, wsse, "BinarySecurityToken", base64(certificate->cert.der()));
    xmlNewProp(token, x("EncodingType"), x(kBase64Encoding));
    xmlNewProp(token, x("ValueType"), x(kX509TokenType));
    // This Id is what the KeyInfo reference and the verifier's lookup by kTokenId point at.
    xmlNewNsProp(token, namespaceAt(doc.get(), token, kWsuNs, "wsu"), x("Id"), x(kTokenId));

    xmlNode *signature = add(security, nullptr, "Signature");
    xmlNs *ds = xmlNewNs(signature, x(kDsigNs), x("ds"));
    xmlSetNs(signature, ds);
    xmlNode *signedInfo = add(signature, ds, "SignedInfo");
    xmlNewProp(add(signedInfo, ds, "CanonicalizationMethod"), x("Algorithm"), x(kExcC14n));
    xmlNewProp(add(signedInfo, ds, "SignatureMethod"), x("Algorithm"), x(kGostSignatureMethod));
    xmlNode *reference = add(signedInfo, ds, "Reference");
    xmlNewProp(reference, x("URI"), x((std::string("#") + kBodyId).c_str()));
    xmlNode *transforms = add(reference, ds, "Transforms");
    xmlNewProp(add(transforms, ds, "Transform"), x("Algorithm"), x(kExcC14n));
    xmlNewProp(add(reference, ds, "DigestMethod"), x("Algorithm"), x(kGostDigestMethod));
    add(reference, ds, "DigestValue", bodyDigest);

    // SignedInfo is canonicalised only once its DigestValue is in place, so the signature covers
    // the body's digest; SignatureValue and KeyInfo lie outside SignedInfo and may follow.
    const std::string value = base64(sign(key.get(), canonical(doc.get(), signedInfo)));
    add(signature, ds, "SignatureValue", value);
    xmlNode *keyInfo = add(signature, ds, "KeyInfo");
    xmlNode *tokenRef = add(keyInfo, wsse, "SecurityTokenReference");
    xmlNode *ref = add(tokenRef, wsse, "Reference");
    xmlNewProp(ref, x("URI"), x((std::string("#") + kTokenId).c_str()));
    xmlNewProp(ref, x("ValueType"), x(kX509TokenType));

    // XML parsing turns CR LF back into LF, so the verifier's canonical forms of the re-parsed
    // text match those that were signed.
    std::string signedText = dump(doc.get());
    // What leaves is checked as the service will check it.
    if (const std::string problem = VerifySignedRequest(signedText); !problem.empty())
        throw Error("Signature verification failed: " + problem);
    return signedText;
}

// ---------------------------------------------------------------- verifying

std::string VerifySignedRequest(const std::string &text)
{
    // Every exception, such as unparsable text, becomes the returned text, so callers read any
    // non-empty result as a failure.
    try {
        DocPtr doc = parse(text);
        xmlNode *signature = findNs(doc.get(), kDsigNs, "Signature");
        if (!signature)
            return "no signature";
        xmlNode *signedInfo = child(signature, kDsigNs, "SignedInfo");
        xmlNode *reference = child(signedInfo, kDsigNs, "Reference");
        if (!reference)
            return "no reference";
        xmlChar *uri = xmlGetProp(reference, x("URI"));
        const std::string target = uri ? reinterpret_cast<const char *>(uri) : "";
        xmlFree(uri);
        // Only same-document references are accepted: '#' followed by at least one character.
        if (target.size() < 2 || target[0] != '#')
            return "the reference is not to an element of the message";
        xmlNode *referenced = findById(doc.get(), target.c_str() + 1);
        if (!referenced)
            return "the referenced element is missing";
        const auto expected = unbase64(textOf(child(reference, kDsigNs, "DigestValue")));
        // The decoded bytes are compared with the raw digest, so base64 line wrapping in
        // DigestValue does not matter.
        if (!expected || *expected != digest(canonical(doc.get(), referenced)))
            return "the digest of the body does not match";

        // The token is found by the fixed kTokenId, not by following KeyInfo's reference.
        xmlNode *token = findById(doc.get(), kTokenId);
        const auto der = unbase64(textOf(token));
        if (!der)
            return "no security token";
        const auto *p = reinterpret_cast<const unsigned char *>(der->data());
        // d2i_X509 advances the pointer it is given, which is why a copy of the data pointer is
        // passed.
        std::unique_ptr<X509, decltype(&X509_free)> cert(
            d2i_X509(nullptr, &p, static_cast<long>(der->size())), X509_free);
        if (!cert)
            return "the security token holds no certificate";
        const auto value = unbase64(textOf(child(signature, kDsigNs, "SignatureValue")));
        if (!value ||
            !verify(X509_get0_pubkey(cert.get()), canonical(doc.get(), signedInfo), *value))
            return "the signature value does not match";
        return {};
    } catch (const std::exception &e) {
        return e.what();
    }
}

} // namespace lx::soap
