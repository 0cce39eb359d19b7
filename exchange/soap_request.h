#pragma once
// The SOAP envelope of one online call, composed as text field by field from
// a certificate record: the head with the body's fixed identifier, the
// certificate's elements with the service's encodings, the tail.

#include "certificates/certificate_record.h"

#include <string>
#include <string_view>

namespace lx::soap {

// The body's wsu:Id; the signature refers to it, the same in every request.
inline constexpr const char *kBodyId = "lilbCp-8Z5Q60X1-EZNT-4KYV-AEAF-LFSMS4BYJL0E";

inline constexpr const char *kSoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char *kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char *kWsuNs =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";

struct ComposeOptions
{
    std::string namespaceUri; // the service namespace
    // Debug mode: a plain envelope that always calls createLn, without
    // LN_VERSION and LN_TEST, sent unsigned.
    bool debug = false;
};

// ComposeRequest: the whole envelope (UTF-8) for operation op ("createLn",
// "updateLn" or "closeLn"). Empty values are left out; every value is escaped
// for XML.
std::string ComposeRequest(const CertificateRecord &record, std::string_view op,
                           const ComposeOptions &options);

} // namespace lx::soap
