// The gateway's provider box names a provider as a person recognises it; the
// technical name stays in the tooltip.

#include "gateway/crypto_providers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lx::gateway::ProviderInfo;

TEST(ProviderNames, ReadableNameInTheListTechnicalOneInTheTooltip)
{
    // Each case pairs a provider with the text expected in the combo box and in its tooltip; the
    // tooltip shows "тип 1" for an engine and "тип 2" for a module, never the 3 given as the third
    // field.
    struct Case
    {
        ProviderInfo provider;
        std::string shown;
        std::string tooltip;
    };
    // Both "gost" and "GOST-engine" get the same GOST engine label while each tooltip keeps its
    // own raw name; a module name with no readable label, "acme", is shown as it stands with the
    // module suffix.
    const std::vector<Case> cases = {
        {{"gost", lx::gateway::kProviderEngine, 3},
         "ГОСТ (OpenSSL)",
         "Провайдер \"gost\", тип 1 (движок OpenSSL)"},
        {{"gostprov", lx::gateway::kProviderModule, 3},
         "ГОСТ (OpenSSL, модуль)",
         "Провайдер \"gostprov\", тип 2 (модуль провайдера OpenSSL)"},
        {{"GOST-engine", lx::gateway::kProviderEngine, 3},
         "ГОСТ (OpenSSL)",
         "Провайдер \"GOST-engine\", тип 1 (движок OpenSSL)"},
        {{"acme", lx::gateway::kProviderModule, 3},
         "acme (OpenSSL, модуль)",
         "Провайдер \"acme\", тип 2 (модуль провайдера OpenSSL)"},
    };
    for (const Case &c : cases) {
        // Labels any failure with the provider's name, since all cases run inside one test.
        SCOPED_TRACE(c.provider.name);
        EXPECT_EQ(lx::gateway::ProviderDisplayName(c.provider), c.shown);
        EXPECT_EQ(lx::gateway::ProviderTechnicalText(c.provider), c.tooltip);
    }
}

} // namespace
