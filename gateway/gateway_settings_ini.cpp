#include "gateway/gateway_settings.h"

#include "app/ini_values.h"

#include <exception>

namespace lx::gateway {

namespace {

// Integers are kept as decimal text; a value stored as a number is read as one.
int readNumber(const TIniValues &key, const std::string &name, int def)
{
    try {
        const std::string text = key.ReadString(name, std::to_string(def));
        return text.empty() ? def : std::stoi(text);
    } catch (const std::exception &) {
        try {
            return key.ReadInteger(name, def);
        } catch (const std::exception &) {
            return def;
        }
    }
}

std::string readText(const TIniValues &key, const std::string &name)
{
    try {
        return key.ReadString(name, "");
    } catch (const std::exception &) {
        return {};
    }
}

void readReference(const TIniValues &key, const std::string &prefix, CertificateReference &r)
{
    r.subject = readText(key, prefix + "Subject");
    r.organisation = readText(key, prefix + "Org");
    r.issuer = readText(key, prefix + "Issuer");
    r.serial = readText(key, prefix + "Sernum");
    r.store = readNumber(key, prefix + "Store", r.store);
}

} // namespace

GatewayCryptoSettings readGatewayCryptoSettings()
{
    GatewayCryptoSettings s;
    TIniValues main(kGatewayKey);
    s.provName = readText(main, "ProvName");
    s.provType = readNumber(main, "ProvType", 0);
    std::string mode = readText(main, "ActiveMode");
    if (mode.empty())
        mode = "F4";
    TIniValues modeKey(kGatewayKey + "\\" + mode);
    readReference(modeKey, "Priv", s.priv);
    readReference(modeKey, "Pub", s.pub);
    return s;
}

} // namespace lx::gateway
