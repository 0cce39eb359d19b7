#pragma once
// A stand-in for the fund's document gateway and web site on 127.0.0.1, for
// tests: it takes uploads (answering an identifier page or a chosen page),
// serves state pages in turn per identifier, receipts and certificate files,
// and records every request and upload with the time it arrived.
//
//     FakeFundGateway fund;                    // listening on a free port
//     settings.addresses = fund.addresses();   // the four bases and the site
//     fund.setStatePages(id, {FakeFundGateway::inWorkPage(),
//     FakeFundGateway::receiptLinkPage(id)}); fund.setFile(fund.certificatePath(2025),
//     certificateBytes);
//     ... fund.uploads() ...
//
// It is as strict as a real web server: the upload answers only a POST of
// multipart/form-data (405 and 415 otherwise), the state, receipt and other
// pages only a GET (405).

#include "gateway/gateway_config.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lx::test {

class FakeFundGateway
{
public:
    using Clock = std::chrono::steady_clock;

    FakeFundGateway();
    ~FakeFundGateway();
    FakeFundGateway(const FakeFundGateway &) = delete;
    FakeFundGateway &operator=(const FakeFundGateway &) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT/" + path.
    std::string url(const std::string &path = {}) const;
    // Bases "work-f4/", "test-f4/", "work-doc/", "test-doc/" and the site "site/".
    gateway::GatewayAddresses addresses() const;
    // The site's path of the fund's certificate for a year ("site/uc/…").
    static std::string certificatePath(int year);

    // ---- scenario
    // Every upload is answered with this page; until set, each upload gets an
    // identifier page with a fresh identifier (nextIdentifier()).
    void answerUploadsWith(const std::string &page);
    std::string nextIdentifier() const;
    static std::string identifierPage(const std::string &id);
    static std::string errorPage(const std::string &text);
    // The state pages of an identifier, served in turn; the last one repeats.
    void setStatePages(const std::string &id, std::vector<std::string> pages);
    static std::string inWorkPage();
    static std::string errorStatePage();
    static std::string receiptLinkPage(const std::string &id);
    // The receipt served at "invoice?id=" + id.
    void setReceipt(const std::string &id, std::string bytes);
    // Any other file of the site or the gateways; everything else is 404.
    void setFile(const std::string &path, std::string bytes);

    // ---- what arrived
    struct Upload
    {
        std::string path;     // e.g. "/work-f4/uploadfile"
        std::string fileName; // of the "file" part
        std::string fileType; // its content type
        std::string fileBytes;
        std::vector<std::string> partOrder;        // part names in order
        std::map<std::string, std::string> fields; // the text parts
        Clock::time_point at;
    };
    std::vector<Upload> uploads() const;
    // "GET /path?query" in arrival order.
    std::vector<std::string> requests() const;
    // How many requests contained target.
    int countRequests(const std::string &target) const;
    // The Proxy-Authorization header of each request asked as a proxy (the
    // server also serves as a proxy to itself), empty when there was none.
    std::vector<std::string> proxyAuthorizations() const;

private:
    struct Response
    {
        Response(int s = 200, std::string b = {}, std::string a = {})
            : status(s), body(std::move(b)), allow(std::move(a))
        {}
        int status;
        std::string body;
        std::string allow; // the Allow header of a 405
    };
    void serve();
    void handle(int fd);
    Response route(const std::string &method, const std::string &target,
                   const std::map<std::string, std::string> &headers, const std::string &body);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::string m_uploadPage;
    int m_counter = 0;
    std::map<std::string, std::vector<std::string>> m_statePages;
    std::map<std::string, std::size_t> m_stateServed;
    std::map<std::string, std::string> m_receipts;
    std::map<std::string, std::string> m_files;
    std::vector<Upload> m_uploads;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_proxyAuthorizations;
};

} // namespace lx::test
