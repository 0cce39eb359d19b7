#include "gateway/gateway_settings.h"

namespace lx::gateway {

// Built without the settings store: nothing is remembered.
GatewayCryptoSettings readGatewayCryptoSettings()
{
    return {};
}

} // namespace lx::gateway
