#pragma once
// The cryptographic providers installed here: OpenSSL's engines (type 1) and
// provider modules (type 2). "Opening a provider" means loading it; a provider
// that does not load is not installed as far as the program is concerned.

#include <optional>
#include <string>
#include <vector>

namespace lx::gateway {

inline constexpr int kProviderEngine = 1;
inline constexpr int kProviderModule = 2;

struct ProviderInfo
{
    std::string name;
    int type = 0;
    // How many of GOST R 34.11-94 hash, GOST R 34.10-2001 signature and
    // GOST 28147-89 cipher it offers (0 to 3).
    int gostAlgorithms = 0;
};

// Every provider that opens, engines first, each group by name.
std::vector<ProviderInfo> enumerateProviders();

// Those that offer all three GOST algorithms: the gateway's provider list and the
// institution's pick list both show these.
std::vector<ProviderInfo> gostProviders();

// Opens the provider of that name and type and tells what it offers; none when it
// is not installed or does not load.
std::optional<ProviderInfo> openProvider(const std::string &name, int type);

// The items of the gateway's provider box and the one to select: the index of
// the remembered name, -1 when it is not among them.
struct ProviderList
{
    std::vector<ProviderInfo> items;
    int selected = -1;
};
ProviderList ListProviders(const std::string &rememberedName);

// The provider as a person recognises it in a list ("ГОСТ (OpenSSL)"); the
// technical name goes to the tooltip (ProviderTechnicalText).
std::string ProviderDisplayName(const ProviderInfo &provider);
std::string ProviderTechnicalText(const ProviderInfo &provider);

} // namespace lx::gateway
