#include "gateway/gateway_send.h"

#include "gateway/crypto_operations.h"
#include "gateway/crypto_providers.h"
#include "gateway/document_kind.h"
#include "registry/registry.h"

namespace lx::gateway {

void fillDefaultProvider(GatewaySettings &settings)
{
    if (!settings.provName.empty())
        return;
    const auto gost = gostProviders();
    if (!gost.empty()) {
        settings.provName = gost.front().name;
        settings.provType = gost.front().type;
    }
}

SendOutcome SendFile(const std::string &path, bool test, IMessages &messages,
                     const SendOptions &options)
{
    SendOutcome out;
    auto status = [&](const std::string &text) {
        if (!text.empty())
            out.message = text;
        if (options.status)
            options.status(text);
    };
    GatewaySettings settings = LoadSettings(currentYear());
    fillDefaultProvider(settings);

    const Recognition rec = RecognizeDocument(path, {});
    if (!rec.kind) {
        out.message = rec.error;
        return out;
    }
    // The last recognised kind is remembered, as the window does.
    reg::Key::open(std::string("Software") + "\\Vaskor\\ZOZ\\" + settings.activeMode)
        ->writeString("EncExt", rec.kind->ext);

    TCryptoOperations crypto(messages, status);
    SignEncryptRequest req{path,          rec.fileOut, settings.provName, settings.provType,
                           settings.priv, settings.pub};
    out.message.clear();
    if (!crypto.SignAndEncryptFile(req)) {
        if (out.message.empty())
            out.message = "Операция прервана.";
        return out;
    }

    HttpClient http;
    http.setProxy(settings.proxy);
    TGatewayTransport transport(http, messages, status, options.wait);
    transport.addresses = settings.addresses;
    transport.archiveFolder = ArchiveFolder(DataFolder(settings.activeMode));
    transport.kvitExt = settings.kvitExt;
    const auto sent =
        transport.Upload({path, rec.fileOut, rec.kind->ext, test, settings.priv.displayText()});
    out.ok = sent.ok;
    out.identifier = sent.identifier;
    out.message = sent.message;
    return out;
}

} // namespace lx::gateway
