#pragma once
// What the gateway window remembers about its cryptography: the provider (name
// and type) under its main key, and the two certificate references under the
// key of the active mode.

#include "gateway/certificate_reference.h"

#include <string>

namespace lx::gateway {

// The gateway's main key below the current user: "Software" + "\Vaskor\ZOZ".
inline const std::string kGatewayKey = std::string("Software") + "\\Vaskor\\ZOZ";

struct GatewayCryptoSettings
{
    std::string provName;
    int provType = 0;
    CertificateReference priv{0, {}, {}, {}, {}};
    CertificateReference pub{7, {}, {}, {}, {}};
};

// The remembered values; a missing value takes its default.
GatewayCryptoSettings readGatewayCryptoSettings();

} // namespace lx::gateway
