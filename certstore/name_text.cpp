/*
 * Renders an X509_NAME entry by entry as text, with short key names from a fixed table or with
 * dotted object identifiers, and reads one attribute back out of such text. nameText walks the
 * entries in their encoded order and compares each entry's set index with the previous one to
 * choose the separator. It converts each value to UTF-8 and quotes it when needed. nameAttribute
 * works on the rendered string alone, so it sees values as nameText quoted them.
 */
#include "certstore/name_text.h"

#include "common/hex.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <cstring>
#include <string_view>

namespace lx::certs {

namespace {

struct Key
{
    const char *oid;
    const char *text;
};

// Keys are matched by their exact dotted text. In the X500 form, any identifier missing from this
// table is written as "OID." followed by its dotted form.
constexpr Key kKeys[] = {
    {"2.5.4.3", "CN"},
    {"2.5.4.7", "L"},
    {"2.5.4.10", "O"},
    {"2.5.4.11", "OU"},
    {"1.2.840.113549.1.9.1", "E"},
    {"2.5.4.6", "C"},
    {"2.5.4.8", "S"},
    {"2.5.4.9", "STREET"},
    {"2.5.4.12", "T"},
    {"2.5.4.42", "G"},
    {"2.5.4.43", "I"},
    {"2.5.4.4", "SN"},
    {"0.9.2342.19200300.100.1.25", "DC"},
    {"2.5.4.5", "SERIALNUMBER"},
    {"2.5.4.13", "Description"},
    {"2.5.4.17", "PostalCode"},
    {"2.5.4.18", "POBox"},
    {"2.5.4.20", "Phone"},
    {"2.5.4.46", "dnQualifier"},
};

std::string dotted(const ASN1_OBJECT *obj)
{
    char buf[128];
    // The final 1 asks for numeric form only. OBJ_obj2txt returns the full length even when it
    // truncated the text, so the copy is capped at the buffer size minus its terminator.
    const int n = OBJ_obj2txt(buf, sizeof buf, obj, 1);
    return n > 0 ? std::string(buf, std::min<std::size_t>(n, sizeof buf - 1)) : std::string();
}

std::string keyText(const ASN1_OBJECT *obj, NameForm form)
{
    const std::string oid = dotted(obj);
    if (form == NameForm::Oid)
        return oid;
    for (const auto &k : kKeys)
        if (oid == k.oid)
            return k.text;
    return "OID." + oid;
}

std::string valueText(const ASN1_STRING *value)
{
    unsigned char *utf8 = nullptr;
    // A negative result means the value could not be converted to UTF-8. On success OpenSSL
    // allocates the buffer, which is freed after it is copied.
    const int n = ASN1_STRING_to_UTF8(&utf8, value);
    if (n >= 0) {
        std::string s(reinterpret_cast<char *>(utf8), n);
        OPENSSL_free(utf8);
        return s;
    }
    // Not a string type: its bytes in hexadecimal after "#".
    return "#" + toHex(ASN1_STRING_get0_data(value),
                       static_cast<std::size_t>(ASN1_STRING_length(value)), HexCase::Upper);
}

bool needsQuotes(const std::string &v)
{
    if (v.empty())
        return false;
    if (v.front() == ' ' || v.back() == ' ')
        return true;
    return v.find_first_of(",+=\"<>#;\r\n") != std::string::npos;
}

std::string quoted(const std::string &v)
{
    if (!needsQuotes(v))
        return v;
    std::string s = "\"";
    for (char c : v) {
        if (c == '"')
            s += '"';
        s += c;
    }
    s += '"';
    return s;
}

} // namespace

std::string nameText(const X509_NAME *name, NameForm form)
{
    std::string out;
    if (!name)
        return out;
    const int count = X509_NAME_entry_count(name);
    int lastSet = -1;
    for (int i = 0; i < count; ++i) {
        const X509_NAME_ENTRY *e = X509_NAME_get_entry(name, i);
        // Entries of one multi-valued relative name share a set index, so an unchanged index joins
        // them with " + ". For example, set indexes 0, 1, 1 give "CN=a, O=b + OU=c".
        const int set = X509_NAME_ENTRY_set(e);
        if (i > 0)
            out += set == lastSet ? " + " : ", ";
        lastSet = set;
        out += keyText(X509_NAME_ENTRY_get_object(e), form);
        out += '=';
        out += quoted(valueText(X509_NAME_ENTRY_get_data(e)));
    }
    return out;
}

std::string nameAttribute(const std::string &rendered, const std::string &key)
{
    const std::string pattern = key + "=";
    // The search is a plain substring match, so key "N" would also match inside "CN=x"; only the
    // first match is used.
    const auto at = rendered.find(pattern);
    if (key.empty() || at == std::string::npos)
        return {};
    const auto start = at + pattern.size();
    // For rendered "CN=Ivanov, O=Org" and key "O", no ", " follows the value, so "Org" is returned
    // as it stands, without the quote removal below.
    const auto end = rendered.find(", ", start);
    if (end == std::string::npos)
        return rendered.substr(start);
    std::string value = rendered.substr(start, end - start);
    if (value.find('"') != std::string::npos)
        std::erase(value, '"');
    return value;
}

} // namespace lx::certs
