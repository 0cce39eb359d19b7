#pragma once
// Everything the gateway window keeps between runs: the values under the
// gateway's main key and under the key of the active mode, the addresses of the
// fund's gateways and web site (settings with defaults, so that an installation
// or a test can point them elsewhere), and the data folder with its archive.

#include "gateway/certificate_reference.h"

#include <filesystem>
#include <string>

namespace lx::gateway {

// Defaults of the fund's addresses; each base address ends in "/".
inline constexpr const char *kDefaultWorkF4Base = "https://f4.vaskor-rf.example/";
inline constexpr const char *kDefaultTestF4Base = "https://f4-test.vaskor-rf.example/";
inline constexpr const char *kDefaultWorkDocBase = "https://docs.vaskor-rf.example/";
inline constexpr const char *kDefaultTestDocBase = "https://docs-test.vaskor-rf.example/";
inline constexpr const char *kDefaultSiteUrl = "https://vaskor-rf.example/";

struct GatewayAddresses
{
    std::string workF4Base = kDefaultWorkF4Base;
    std::string testF4Base = kDefaultTestF4Base;
    std::string workDocBase = kDefaultWorkDocBase;
    std::string testDocBase = kDefaultTestDocBase;
    std::string siteUrl = kDefaultSiteUrl;
};

struct ProxySettings
{
    std::string host;
    int port = 0;
    std::string user;
    // Never written to the registry (see proxy_secret.h).
    std::string password;
    bool empty() const { return host.empty(); }
};

// "host:port" sets both; a text without ":" is all host with port 80; an empty
// text changes nothing. A port that is not a number leaves the proxy unchanged.
void ParseHostPort(const std::string &text, ProxySettings &proxy);

struct GatewaySettings
{
    // Main key.
    std::string activeMode = "F4";
    std::string rootCertUrl;
    std::string provName;
    int provType = 0;
    int left = -1, top = -1, height = 0, width = 0; // 0 size: the designed placement
    ProxySettings proxy;
    GatewayAddresses addresses;
    // Mode key.
    std::string srcExt = "xml";
    std::string encExt = "ef4";
    std::string kvitExt = "p7e";
    std::string apCertUrl;
    std::string gateSendUrl, gateInfoUrl, gateLoadUrl;
    CertificateReference priv{0, {}, {}, {}, {}};
    CertificateReference pub{7, {}, {}, {}, {}};
};

// The current year on the user's clock.
int currentYear();

// The fund's certificate for a year: site + "uc/F4_Vaskor_RF_" + year + "_qualified.cer".
std::string fundCertificateUrl(const std::string &siteUrl, int year);

// Reads every value, a missing one taking its default. The certificate
// addresses are computed afresh for the current year and the three gateway
// addresses from the working Form 4 base, as the window does at every start.
GatewaySettings LoadSettings(int year);
// Writes every value back (the proxy password goes to the secret store).
void SaveSettings(const GatewaySettings &settings);

// XDG data home (XDG_DATA_HOME, else ~/.local/share) + "Vaskor/ZOZ/" + mode.
std::filesystem::path DataFolder(const std::string &activeMode);
inline std::filesystem::path ArchiveFolder(const std::filesystem::path &dataFolder)
{
    return dataFolder / "ARC";
}

} // namespace lx::gateway
