#pragma once
// The gateway's one HTTP client over libcurl: cookies kept between requests,
// redirects followed (http and https only), Accept "text/html, */*", a user
// agent, and a proxy with basic authentication. https peers are verified
// against the system's trust store. The proxy password is never logged.

#include "gateway/gateway_config.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lx::gateway {

struct HttpResult
{
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error; // why it failed, for messages
};

class HttpClient
{
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    void setUserAgent(const std::string &agent) { m_agent = agent; }
    // An empty host means no proxy at all (the environment's is not used behind
    // the user's back: discovery takes it from there explicitly).
    void setProxy(const ProxySettings &proxy) { m_proxy = proxy; }
    const ProxySettings &proxy() const { return m_proxy; }
    // Answers larger than this fail (a page or a receipt is far smaller).
    void setMaxAnswerSize(std::size_t bytes) { m_maxAnswer = bytes; }

    // Any failure (network, HTTP error status) gives ok == false.
    HttpResult get(const std::string &url);
    // The body, or an empty text after any failure.
    std::string HttpGetText(const std::string &url) { return get(url).body; }

    struct FormFile
    {
        std::string name;     // part name
        std::string path;     // the file sent
        std::string mimeType; // the part's content type
    };
    // multipart/form-data with the file part first, then the text fields.
    HttpResult postMultipart(const std::string &url, const FormFile &file,
                             const std::vector<std::pair<std::string, std::string>> &fields);

private:
    void *prepare(const std::string &url, std::string &body, char *errorBuffer);
    HttpResult perform(const std::string &url, std::string &body, char *errorBuffer);

    struct Handle;
    std::unique_ptr<Handle> m_handle;
    std::string m_agent = "Mozilla/3.0 (compatible; Vaskor ZOZ)";
    ProxySettings m_proxy;
    std::size_t m_maxAnswer = 64u << 20;
};

} // namespace lx::gateway
