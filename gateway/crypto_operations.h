#pragma once
// The gateway's two cryptographic operations with every check, question and
// status message: signing and encrypting a file for the fund, and decrypting and
// verifying a receipt from it.

#include "certstore/certificate.h"
#include "gateway/certificate_lookup.h"
#include "gateway/certificate_reference.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lx {
class IMessages;
}

namespace lx::gateway {

// A calendar moment on the user's clock (the fields mean local time here).
using LocalTime = certs::UtcTime;
LocalTime localNow();

struct SignEncryptRequest
{
    std::string fileIn;
    std::string fileOut;
    std::string provName;
    int provType = 0;
    CertificateReference priv;
    CertificateReference pub;
};

class TCryptoOperations
{
public:
    // status receives what the window's status panel shows (ShowStatus).
    using StatusFn = std::function<void(const std::string &)>;
    TCryptoOperations(IMessages &messages, StatusFn status,
                      std::function<LocalTime()> now = localNow);

    // True when the output file was written.
    bool SignAndEncryptFile(const SignEncryptRequest &request);

    // The ".zip" written beside the receipt, or none after a failure.
    std::optional<std::filesystem::path> DecryptAndVerifyReceipt(const std::string &fileSigned);

private:
    void show(const std::string &text, const std::string &systemText = {});
    bool refusedByValidity(const certs::Certificate &personal, const certs::Certificate &authority);

    IMessages &m_messages;
    StatusFn m_status;
    std::function<LocalTime()> m_now;
    AllStores m_stores;
};

} // namespace lx::gateway
