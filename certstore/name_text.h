#pragma once
// Distinguished names as text, and the one way the program reads an attribute
// back out of such text.

#include <string>

typedef struct X509_name_st X509_NAME;

namespace lx::certs {

enum class NameForm {
    X500, // CN=…, O=… ; unknown attributes as OID.1.2.3=…
    Oid,  // 2.5.4.3=…, 2.5.4.10=…
};

// Relative names in their encoded order joined by ", " (several values of one
// relative name by " + "). A value is put in double quotes, inner quotes doubled,
// when it has a leading or trailing blank or one of , + = " < > # ; CR LF.
std::string nameText(const X509_NAME *name, NameForm form);

// The value of attribute key in a rendered name: what follows the first
// "key=" up to the next ", " (or to the end when there is none); when a ", " was
// found and the value holds double quotes, they are all removed. Empty when the
// key does not occur.
std::string nameAttribute(const std::string &rendered, const std::string &key);

} // namespace lx::certs
