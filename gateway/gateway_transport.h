#pragma once
// The exchange with the fund's document gateway: the upload with its spacing
// and its archive copies, the state query with its polls, the receipt
// download, the connection check with proxy discovery, and the installation of
// the fund's certificate. Outcomes go to the status panel (StatusFn) and, for
// questions and hard errors, to the message interface; waits go through WaitFn
// so that a window can stay responsive while it waits.

#include "gateway/certificate_reference.h"
#include "gateway/gateway_config.h"
#include "gateway/http_client.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lx {
class IMessages;
}

namespace lx::gateway {

struct TransportTiming
{
    std::chrono::milliseconds spacing{10000};     // between two uploads
    std::chrono::milliseconds pollInterval{1000}; // between two state polls
    int polls = 61;
};
// The defaults; LANERIX_GATEWAY_SPACING_MS and LANERIX_GATEWAY_POLL_MS in the
// environment shorten them (a test hook, for the command-line tool's tests).
TransportTiming defaultTiming();

// Whether the whole text is one match of "\d{4}-\d{4}-\d{4,5}-\d{2}-\d{10}": an
// identifier names a folder of the archive, so a match somewhere inside is not enough.
bool isWholeIdentifier(const std::string &text);
inline constexpr const char *kBadIdentifier = "Идентификатор файла не соответствует шаблону!";

struct UploadAnswer
{
    enum Kind { Identifier, Error, Unknown } kind = Unknown;
    std::string text; // the identifier or the error message
};
// Reads the gateway's answer page to an upload.
UploadAnswer ParseUploadAnswer(const std::string &page);

class TGatewayTransport
{
public:
    using StatusFn = std::function<void(const std::string &)>;
    using WaitFn = std::function<void(std::chrono::milliseconds)>;
    using Clock = std::chrono::steady_clock;

    TGatewayTransport(HttpClient &http, IMessages &messages, StatusFn status, WaitFn wait = {},
                      TransportTiming timing = defaultTiming());

    GatewayAddresses addresses;
    std::filesystem::path archiveFolder;
    std::string kvitExt = "p7e";
    // Set by each upload from its direction; used by the state addresses.
    bool testFlag = false;
    // The last upload (the window sets its creation time); none: no wait before
    // the first upload.
    std::optional<Clock::time_point> lastUpload;

    // ---- upload
    std::string chooseBase(bool testDirection, const std::string &encExt) const;
    struct UploadRequest
    {
        std::string fileIn;
        std::string fileOut;
        std::string encExt;
        bool testDirection = false;
        std::string privCertText; // what ePrivCert shows, for the ".inf"
    };
    struct UploadResult
    {
        bool ok = false;
        std::string identifier;
        std::string message; // what the status panel shows at the end
    };
    UploadResult Upload(const UploadRequest &request);

    // ---- state and receipt
    std::string BuildStatusUrl(bool form4, const std::string &id, bool receipt,
                               bool testDirection = false) const;
    enum class StateOutcome {
        Refused,       // the identifier does not match; a message box said so
        StoredReceipt, // already processed: check the stored receipt
        KnownErrors,   // errors reported before: open the state page
        Errors,        // ".err" written: open the state page
        InWork,        // still processed
        Receipt,       // receipt downloaded: check it
        TryLater,      // no result after every poll (a message box said so)
        Failed,        // a page or the receipt could not be loaded
    };
    struct StateResult
    {
        StateOutcome outcome = StateOutcome::Failed;
        std::string state;                 // the row's new state, empty when unchanged
        std::string url;                   // the state page
        std::filesystem::path receiptFile; // StoredReceipt and Receipt
    };
    StateResult QueryState(const std::string &id, const std::string &type, const std::string &state,
                           bool testDirection = false);

    // ---- connection
    bool CheckConnection(bool testMode);
    bool lastConnected() const { return m_connected; }
    // editProxy shows the proxy dialog with the values in and out; false on Cancel.
    using EditProxyFn = std::function<bool(ProxySettings &)>;
    bool DiscoverProxy(bool testMode, const EditProxyFn &editProxy);
    // Before an upload; false when no connection was found (the window then hides
    // its network commands).
    bool EnsureConnection(bool testMode, const EditProxyFn &editProxy);

    // ---- the fund's certificate
    // The address of this year's certificate file, else last year's (at most two
    // fetches); none after a warning.
    std::optional<std::string> FindFundCertificateUrl(int year);
    // Downloads a certificate and adds it to the store; a certificate already
    // there counts as added. Adding to "Root" asks first, showing the subject and
    // thumbprint. With reference, the certificate's identity is written there.
    bool InstallCertificate(const std::string &url, int store, CertificateReference *reference);
    // The command: finds the address (recorded in both settings addresses),
    // installs into "Root" and "AddressBook" and updates the authority reference.
    bool LoadCertificates(int year, GatewaySettings &settings);

private:
    void pumpWait(std::chrono::milliseconds d);
    std::optional<std::string> download(const std::string &url);

    HttpClient &m_http;
    IMessages &m_messages;
    StatusFn m_status;
    WaitFn m_wait;
    TransportTiming m_timing;
    bool m_connected = false;
};

} // namespace lx::gateway
