/*
 * Writes and reads the service's SOAP payloads. Each enumeration maps to XML text through a table
 * whose index equals the enumerator value. Writing builds element strings directly, driven by
 * LX_SOAP_MESSAGE_FIELDS so message fields go out in contract order, required ones always and
 * optional ones only when set. Reading parses with libxml2 into a document freed by DocPtr and
 * matches elements by local name whatever their prefix; unknown elements are skipped, and numbers
 * or literals that do not parse fall back to zero or the first literal. Service settings come from
 * the current user's registry, with built-in defaults.
 */
#include "exchange/soap_contract.h"

#include "app/ini_values.h"
#include "common/errors.h"
#include "exchange/register_xml.h"
#include "registry/registry.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstdio>
#include <memory>

namespace lx::soap {

// ---------------------------------------------------------------- enumerations

#define LX_SOAP_ENUM_TEXTS(E, ...)                                                                 \
    template <> const std::vector<std::string_view> &EnumTexts<E>()                                \
    {                                                                                              \
        static const std::vector<std::string_view> texts{"EE", __VA_ARGS__};                       \
        return texts;                                                                              \
    }

// Each table starts with "EE", so index 0 is the first enumerator of every type (EE, EE2, EE3
// ...); ToXml uses at(), which throws std::out_of_range for a value past the table.
LX_SOAP_ENUM_TEXTS(genderCode, "G01", "G02")
LX_SOAP_ENUM_TEXTS(reasonCode, "R01", "R02", "R03", "R04", "R05", "R06", "R07", "R08", "R09", "R10",
                   "R11", "R12", "R13", "R14", "R15")
LX_SOAP_ENUM_TEXTS(aReasonCode, "AR017", "AR018", "AR019", "AR020", "AR021")
LX_SOAP_ENUM_TEXTS(relCode, "REL38", "REL39", "REL40", "REL41", "REL42")
LX_SOAP_ENUM_TEXTS(breachCode, "BC23", "BC24", "BC25", "BC26", "BC27", "BC28")
LX_SOAP_ENUM_TEXTS(invalidGroupCode, "IG01", "IG02", "IG03")
LX_SOAP_ENUM_TEXTS(mseRes, "MSE31", "MSE32", "MSE33", "MSE34", "MSE35", "MSE36", "MSE37")
LX_SOAP_ENUM_TEXTS(issuerCode, "I01", "I02", "I03")
LX_SOAP_ENUM_TEXTS(lnStatus, "OPEN", "CLOSE")
#undef LX_SOAP_ENUM_TEXTS

std::string_view OperationName(Operation op)
{
    switch (op) {
    case Operation::updateLn:
        return "updateLn";
    case Operation::getLns:
        return "getLns";
    case Operation::createLn:
        return "createLn";
    case Operation::closeLn:
        return "closeLn";
    case Operation::getConstants:
        return "getConstants";
    }
    // Reached only for a value outside the enumeration, which then has an empty name.
    return {};
}

std::optional<Operation> SendableOperation(std::string_view name)
{
    // getLns and getConstants are never returned, so a name for either gives none.
    for (Operation op : {Operation::createLn, Operation::updateLn, Operation::closeLn})
        if (OperationName(op) == name)
            return op;
    return std::nullopt;
}

// ---------------------------------------------------------------- writing

std::string EscapeXml(std::string_view value)
{
    // The register file's escaping: the same three references, and no control
    // character that would leave the envelope (and its signature) unreadable.
    return EscapeRegisterText(value);
}

// Same format as the register file's dates.
std::string XmlDate(const Date &d)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

namespace {

// Strings are escaped, numbers written in decimal, dates as yyyy-mm-dd and enumerations as their
// literal.
std::string valueText(const std::string &v)
{
    return EscapeXml(v);
}
std::string valueText(std::int32_t v)
{
    return std::to_string(v);
}
std::string valueText(std::int64_t v)
{
    return std::to_string(v);
}
std::string valueText(const Date &d)
{
    return XmlDate(d);
}
template <class E>
requires std::is_enum_v<E> std::string valueText(E v)
{
    return std::string(ToXml(v));
}

void element(std::string &out, std::string_view prefix, std::string_view name,
             const std::string &text)
{
    // Prefix "jns0:" and name "LN_CODE" give <jns0:LN_CODE>text</jns0:LN_CODE>; no line breaks,
    // and text must already be escaped.
    out += '<';
    out += prefix;
    out += name;
    out += '>';
    out += text;
    out += "</";
    out += prefix;
    out += name;
    out += '>';
}

template <class T>
void field(std::string &out, std::string_view prefix, std::string_view name, const T &v)
{
    // A required field is always written, so an empty string still yields an empty element pair.
    element(out, prefix, name, valueText(v));
}
template <class T>
void field(std::string &out, std::string_view prefix, std::string_view name,
           const std::optional<T> &v)
{
    // A disengaged optional writes nothing.
    if (v)
        element(out, prefix, name, valueText(*v));
}

} // namespace

std::string WriteFields(const message_ &m, std::string_view prefix)
{
    std::string out;
// Expands to one field call per member in list order; Optional members choose the optional
// overload above.
#define LX_SOAP_WRITE(member, xml, type, presence) field(out, prefix, xml, m.member);
    LX_SOAP_MESSAGE_FIELDS(LX_SOAP_WRITE)
#undef LX_SOAP_WRITE
    return out;
}

std::string WriteFields(const error &e, std::string_view prefix)
{
    std::string out;
    field(out, prefix, "errorCode", e.errorCode);
    field(out, prefix, "errorMessage", e.errorMessage);
    return out;
}

std::string WriteFields(const signBlock &s, std::string_view prefix)
{
    std::string out;
    field(out, prefix, "base64cert", s.base64cert);
    field(out, prefix, "base64sign", s.base64sign);
    field(out, prefix, "codeType", s.codeType);
    return out;
}

std::string WriteFields(const request &r, std::string_view prefix)
{
    std::string out;
    // Each sign block becomes its own repeated "sblocks" element, with the prefix applied to its
    // children too.
    if (r.sblocks)
        for (const signBlock &s : *r.sblocks)
            element(out, prefix, "sblocks", WriteFields(s, prefix));
    field(out, prefix, "software", r.software);
    field(out, prefix, "version", r.version);
    // message_2 is written through the message_ overload, since it only derives from it.
    if (r.message)
        element(out, prefix, "message", WriteFields(*r.message, prefix));
    field(out, prefix, "messageEx", r.messageEx);
    return out;
}

std::string WriteCall(Operation op, const request &r, const std::string &namespaceUri)
{
    const std::string name = "jns0:" + std::string(OperationName(op));
    // For createLn: <jns0:createLn
    // xmlns:jns0="uri"><arg0><jns0:software>...</arg0></jns0:createLn>; arg0 itself carries no
    // prefix.
    return "<" + name + " xmlns:jns0=\"" + EscapeXml(namespaceUri) + "\"><arg0>" +
           WriteFields(r, "jns0:") + "</arg0></" + name + ">";
}

// ---------------------------------------------------------------- reading

namespace {

struct DocFree
{
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

DocPtr parse(std::string_view xml)
{
    // No network, no entities expanded, no DTD: the answer comes from outside.
    xmlDoc *doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "answer.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        throw Error("Ответ удаленного сервиса не является документом XML");
    return DocPtr(doc);
}

std::string_view localName(const xmlNode *n)
{
    // libxml2 keeps the prefix apart from the name, so comparisons here ignore prefixes.
    return reinterpret_cast<const char *>(n->name);
}

std::string textOf(const xmlNode *n)
{
    // The content is all descendant text joined, with references decoded; the returned buffer is
    // ours to free.
    xmlChar *t = xmlNodeGetContent(n);
    std::string s = t ? reinterpret_cast<const char *>(t) : "";
    xmlFree(t);
    return s;
}

const xmlNode *firstElement(const xmlNode *parent)
{
    // A null parent gives null, so lookups can be chained past a missing element.
    for (const xmlNode *c = parent ? parent->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return c;
    return nullptr;
}

const xmlNode *child(const xmlNode *parent, std::string_view name)
{
    // Only the first element of that name counts; later duplicates are ignored.
    for (const xmlNode *c = parent ? parent->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && localName(c) == name)
            return c;
    return nullptr;
}

template <class T> std::optional<T> parseNumber(const std::string &s)
{
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number: "12 ", "" and "+3" fail, as does a value too large for T;
    // "007" gives 7.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

void assign(std::string &to, const std::string &text)
{
    to = text;
}
void assign(std::int32_t &to, const std::string &text)
{
    // Text that is not a number gives 0.
    to = parseNumber<std::int32_t>(text).value_or(0);
}
void assign(std::int64_t &to, const std::string &text)
{
    to = parseNumber<std::int64_t>(text).value_or(0);
}
void assign(Date &to, const std::string &text)
{
    int y = 0;
    unsigned m = 0, d = 0;
    // Text not in the yyyy-mm-dd form leaves the target unchanged.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u", &y, &m, &d) == 3)
        to = Date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}
template <class E>
requires std::is_enum_v<E>
void assign(E &to, const std::string &text)
{
    // Unknown text gives E{}, the first ("EE") literal.
    to = FromXml<E>(text).value_or(E{});
}
template <class T> void assign(std::optional<T> &to, const std::string &text)
{
    T v{};
    assign(v, text);
    // A present element always engages the optional, with T{} when its text does not parse.
    to = v;
}

void readMessage(const xmlNode *n, message_ &m)
{
    for (const xmlNode *c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        const std::string_view name = localName(c);
// The continue moves to the next child as soon as a name matches; a name matching no field falls
// through and is skipped.
#define LX_SOAP_READ(member, xml, type, presence)                                                  \
    if (name == xml) {                                                                             \
        assign(m.member, textOf(c));                                                               \
        continue;                                                                                  \
    }
        LX_SOAP_MESSAGE_FIELDS(LX_SOAP_READ)
#undef LX_SOAP_READ
    }
}

error readError(const xmlNode *n)
{
    error e;
    // A missing or non-numeric errorCode leaves 0.
    if (const xmlNode *c = child(n, "errorCode"))
        assign(e.errorCode, textOf(c));
    if (const xmlNode *c = child(n, "errorMessage"))
        e.errorMessage = textOf(c);
    return e;
}

response readResponse(const xmlNode *n)
{
    response r;
    for (const xmlNode *c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        const std::string_view name = localName(c);
        if (name == "sblocks") {
            signBlock s;
            if (const xmlNode *v = child(c, "base64cert"))
                s.base64cert = textOf(v);
            if (const xmlNode *v = child(c, "base64sign"))
                s.base64sign = textOf(v);
            if (const xmlNode *v = child(c, "codeType"))
                assign(s.codeType, textOf(v));
            // Repeated sblocks elements are appended in document order; codeType stays 0 when
            // absent.
            if (!r.sblocks)
                r.sblocks.emplace();
            r.sblocks->push_back(s);
        } else if (name == "software") {
            r.software = textOf(c);
        } else if (name == "version") {
            r.version = textOf(c);
        } else if (name == "message") {
            message_2 m;
            readMessage(c, m);
            r.message = m;
        } else if (name == "messageEx") {
            r.messageEx = textOf(c);
        } else if (name == "error") {
            r.error = readError(c);
        }
    }
    return r;
}

} // namespace

Answer ReadAnswer(std::string_view xml)
{
    Answer a;
    DocPtr doc = parse(xml);
    const xmlNode *envelope = xmlDocGetRootElement(doc.get());
    const xmlNode *body = envelope ? child(envelope, "Body") : nullptr;
    // The root, its Body and the Body's first element child; any of them missing gives an Answer
    // with an empty element name.
    const xmlNode *first = firstElement(body);
    if (!first)
        return a;
    a.element = std::string(localName(first));
    if (a.element == "Fault") {
        if (const xmlNode *c = child(first, "faultcode"))
            a.faultCode = textOf(c);
        if (const xmlNode *c = child(first, "faultstring"))
            a.faultString = textOf(c);
    } else if (const xmlNode *ret = child(first, "return")) {
        a.result = readResponse(ret);
    }
    return a;
}

message_ ReadMessage(std::string_view xml)
{
    DocPtr doc = parse(xml);
    message_ m;
    // Fields are read from the root's children, so the root may be a "message" element or any
    // other holding them.
    if (const xmlNode *root = xmlDocGetRootElement(doc.get()))
        readMessage(root, m);
    return m;
}

namespace {

// The first "error" with an "errorCode" child at or below n, in document order.
const xmlNode *findError(const xmlNode *n)
{
    for (const xmlNode *c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (localName(c) == "error" && child(c, "errorCode"))
            return c;
        // Depth first, so the first match in document order wins.
        if (const xmlNode *e = findError(c))
            return e;
    }
    return nullptr;
}

// The first refusal inside a "return" element at or below n.
const xmlNode *findRefusal(const xmlNode *n)
{
    for (const xmlNode *c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        // Outside "return" the search only descends; an "error" that stands outside every "return"
        // is ignored.
        if (const xmlNode *e = localName(c) == "return" ? findError(c) : findRefusal(c))
            return e;
    }
    return nullptr;
}

} // namespace

std::optional<Refusal> FindRefusal(std::string_view xml)
{
    DocPtr doc = parse(xml);
    const xmlNode *root = xmlDocGetRootElement(doc.get());
    if (!root)
        return std::nullopt;
    // The root itself may be the "return" element.
    const xmlNode *error = localName(root) == "return" ? findError(root) : findRefusal(root);
    if (!error)
        return std::nullopt;
    Refusal r;
    // findError only returns elements that have this child.
    r.errorCode = textOf(child(error, "errorCode"));
    if (const xmlNode *m = child(error, "errorMessage"))
        r.errorMessage = textOf(m);
    return r;
}

// ---------------------------------------------------------------- settings

std::string ServiceSettings::endpoint() const
{
    if (host.rfind("http://", 0) != 0 && host.rfind("https://", 0) != 0)
        throw Error("Адрес сервиса ЛН должен начинаться с http:// или https://: \"" + host + "\"");
    std::string h = host;
    while (!h.empty() && h.back() == '/')
        h.pop_back();
    return h + kEndpointPath;
}

std::string ServiceSettings::description() const
{
    return endpoint() + "?wsdl";
}

ServiceSettings ReadServiceSettings()
{
    // Each value keeps its default when absent or empty, and both keep them when the key does not
    // open.
    ServiceSettings s{kDefaultHost, kDefaultNamespace};
    if (auto key = reg::Registry::currentUser()->openKey(kMainKey, false)) {
        if (auto v = key->readString(kHostValue); v && !v->empty())
            s.host = *v;
        if (auto v = key->readString(kNamespaceValue); v && !v->empty())
            s.namespaceUri = *v;
    }
    return s;
}

void WriteServiceSettings(const ServiceSettings &settings)
{
    // The host is stored as given; endpoint() checks its scheme when it is used.
    auto key = reg::Registry::currentUser()->openKey(kMainKey, true);
    key->writeString(kHostValue, settings.host);
    key->writeString(kNamespaceValue, settings.namespaceUri);
}

} // namespace lx::soap
