#pragma once
// How the gateway remembers a certificate between runs: the store (index into
// SystemStoreNames), the subject's common name, the organisation, a text that
// occurs in the issuer's name and the serial number in hexadecimal, most
// significant byte first.

#include <string>

namespace lx::gateway {

struct CertificateReference
{
    int store = 0;
    std::string subject;
    std::string organisation;
    std::string issuer;
    std::string serial;

    // What the window's field shows: the organisation, or the subject when there is none.
    std::string displayText() const { return organisation.empty() ? subject : organisation; }
};

} // namespace lx::gateway
