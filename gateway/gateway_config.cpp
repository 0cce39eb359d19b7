#include "gateway/gateway_config.h"

#include "gateway/proxy_secret.h"
#include "registry/registry.h"

#include <charconv>
#include <cstdlib>
#include <ctime>

namespace fs = std::filesystem;

namespace lx::gateway {

namespace {

const std::string kMain = std::string("Software") + "\\Vaskor\\ZOZ";

std::string text(const reg::Key &key, const std::string &name, const std::string &def)
{
    return key.readString(name).value_or(def);
}

// Integers are kept as decimal text; text that spells no number takes the default.
int number(const reg::Key &key, const std::string &name, int def)
{
    const auto t = key.readString(name);
    if (!t || t->empty())
        return def;
    int value = 0;
    const auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), value);
    return ec == std::errc() && end == t->data() + t->size() ? value : def;
}

void writeNumber(reg::Key &key, const std::string &name, int value)
{
    key.writeString(name, std::to_string(value));
}

void readReference(const reg::Key &key, const std::string &prefix, CertificateReference &r)
{
    r.subject = text(key, prefix + "Subject", {});
    r.organisation = text(key, prefix + "Org", {});
    r.issuer = text(key, prefix + "Issuer", {});
    r.serial = text(key, prefix + "Sernum", {});
    r.store = number(key, prefix + "Store", r.store);
}

void writeReference(reg::Key &key, const std::string &prefix, const CertificateReference &r)
{
    key.writeString(prefix + "Subject", r.subject);
    key.writeString(prefix + "Org", r.organisation);
    key.writeString(prefix + "Issuer", r.issuer);
    key.writeString(prefix + "Sernum", r.serial);
    writeNumber(key, prefix + "Store", r.store);
}

// A base address always ends in "/" so that paths can be appended.
std::string base(const reg::Key &key, const std::string &name, const std::string &def)
{
    std::string b = text(key, name, def);
    if (b.empty())
        b = def;
    if (b.back() != '/')
        b += '/';
    return b;
}

} // namespace

void ParseHostPort(const std::string &hostPort, ProxySettings &proxy)
{
    if (hostPort.empty())
        return;
    const auto colon = hostPort.find(':');
    if (colon == std::string::npos) {
        proxy.host = hostPort;
        proxy.port = 80;
        return;
    }
    const std::string portText = hostPort.substr(colon + 1);
    int port = 0;
    const auto [end, ec] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 0 || port > 65535)
        return;
    proxy.host = hostPort.substr(0, colon);
    proxy.port = port;
}

int currentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm.tm_year + 1900;
}

std::string fundCertificateUrl(const std::string &siteUrl, int year)
{
    return siteUrl + "uc/F4_Vaskor_RF_" + std::to_string(year) + "_qualified.cer";
}

GatewaySettings LoadSettings(int year)
{
    GatewaySettings s;
    auto main = reg::Key::open(kMain, true);
    s.addresses.workF4Base = base(*main, "WorkF4Base", kDefaultWorkF4Base);
    s.addresses.testF4Base = base(*main, "TestF4Base", kDefaultTestF4Base);
    s.addresses.workDocBase = base(*main, "WorkDocBase", kDefaultWorkDocBase);
    s.addresses.testDocBase = base(*main, "TestDocBase", kDefaultTestDocBase);
    s.addresses.siteUrl = base(*main, "VaskorSiteUrl", kDefaultSiteUrl);

    s.activeMode = text(*main, "ActiveMode", "F4");
    if (s.activeMode.empty() || s.activeMode.find_first_of("\\/") != std::string::npos ||
        s.activeMode == "." || s.activeMode == "..")
        s.activeMode = "F4"; // the mode names a folder
    // Computed at every start, as the stored value is written before it is read.
    s.rootCertUrl = fundCertificateUrl(s.addresses.siteUrl, year);
    s.provName = text(*main, "ProvName", {});
    s.provType = number(*main, "ProvType", 0);
    s.left = number(*main, "Left", -1);
    s.top = number(*main, "Top", -1);
    s.height = number(*main, "Height", 0);
    s.width = number(*main, "Width", 0);
    ParseHostPort(text(*main, "proxy", {}), s.proxy);
    s.proxy.user = text(*main, "proxy_user", {});
    if (!s.proxy.host.empty())
        s.proxy.password = ProxySecretFile::read().value_or(std::string());

    auto mode = reg::Key::open(kMain + "\\" + s.activeMode, true);
    s.srcExt = text(*mode, "SrcExt", "xml");
    s.encExt = text(*mode, "EncExt", "ef4");
    s.kvitExt = text(*mode, "KvitExt", "p7e");
    s.apCertUrl = s.rootCertUrl;
    s.gateSendUrl = s.addresses.workF4Base + "upload";
    s.gateInfoUrl = text(*mode, "GateInfoURL", s.addresses.workF4Base + "status");
    s.gateLoadUrl = text(*mode, "GateLoadURL", s.addresses.workF4Base + "invoice?id=");
    readReference(*mode, "Priv", s.priv);
    readReference(*mode, "Pub", s.pub);
    return s;
}

void SaveSettings(const GatewaySettings &s)
{
    auto main = reg::Key::open(kMain, true);
    main->registry().transaction([&] {
        main->writeString("ActiveMode", s.activeMode);
        main->writeString("VaskorRootCertUrl", s.rootCertUrl);
        main->writeString("ProvName", s.provName);
        writeNumber(*main, "ProvType", s.provType);
        writeNumber(*main, "Left", s.left);
        writeNumber(*main, "Top", s.top);
        writeNumber(*main, "Height", s.height);
        writeNumber(*main, "Width", s.width);
        main->writeString("proxy", s.proxy.host.empty()
                                       ? std::string()
                                       : s.proxy.host + ":" + std::to_string(s.proxy.port));
        main->writeString("proxy_user", s.proxy.user);
        // An old plain-text password is not left behind.
        main->deleteValue("proxy_pass");

        auto mode = reg::Key::open(kMain + "\\" + s.activeMode, true);
        mode->writeString("SrcExt", s.srcExt);
        mode->writeString("EncExt", s.encExt);
        mode->writeString("KvitExt", s.kvitExt);
        mode->writeString("APCertURL", s.apCertUrl);
        mode->writeString("GateSendURL", s.gateSendUrl);
        mode->writeString("GateInfoURL", s.gateInfoUrl);
        mode->writeString("GateLoadURL", s.gateLoadUrl);
        writeReference(*mode, "Priv", s.priv);
        writeReference(*mode, "Pub", s.pub);
    });
    ProxySecretFile::write(s.proxy.password);
}

fs::path DataFolder(const std::string &activeMode)
{
    fs::path home;
    if (const char *x = std::getenv("XDG_DATA_HOME"); x && *x)
        home = x;
    else if (const char *h = std::getenv("HOME"); h && *h)
        home = fs::path(h) / ".local" / "share";
    else
        home = fs::temp_directory_path();
    return home / "Vaskor" / "ZOZ" / activeMode;
}

} // namespace lx::gateway
