/*
 * Wraps one libcurl easy handle that every request of the client reuses, so cookies carry over
 * between requests. Each request calls prepare, which resets the options a request may change and
 * points the write callback at the caller's local body string, and then perform, which adds
 * headers, runs the transfer and turns the outcome into an HttpResult. get and postMultipart are
 * the two entry points; the handle and its sink are shared state across all of them.
 */
#include "gateway/http_client.h"

#include "common/transport_error.h"

#include <curl/curl.h>

#include <mutex>

namespace lx::gateway {

namespace {

// Where collect appends the answer, and the size it may not exceed.
struct Sink
{
    std::string *body;
    std::size_t limit;
};

// libcurl's write callback, which receives size * count bytes per call. Example: with a limit of
// 64 MiB, a body 10 bytes short of it and a 100-byte chunk, it returns 0, libcurl aborts with a
// write error, and perform reports ok == false.
std::size_t collect(char *data, std::size_t size, std::size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const std::size_t n = size * count;
    if (sink->body->size() + n > sink->limit)
        return 0; // makes the transfer fail
    sink->body->append(data, n);
    return n;
}

// Runs curl_global_init once per process, however many clients are built, and before the first
// curl_easy_init.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// The sink is kept here so that the pointer passed as CURLOPT_WRITEDATA stays valid as long as the
// handle does.
struct HttpClient::Handle
{
    CURL *curl = nullptr;
    Sink sink{nullptr, 0};
    ~Handle()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

HttpClient::HttpClient() : m_handle(std::make_unique<Handle>())
{
    globalInit();
    m_handle->curl = curl_easy_init();
    // The cookie engine lives as long as the handle: cookies last the client's life.
    curl_easy_setopt(m_handle->curl, CURLOPT_COOKIEFILE, "");
}

HttpClient::~HttpClient() = default;

// Sets every per-request option again, so that the previous request's target, proxy or form does
// not carry over. It returns the handle as void * so the header need not include curl. body and
// errorBuffer belong to the caller and must outlive perform.
void *HttpClient::prepare(const std::string &url, std::string &body, char *errorBuffer)
{
    CURL *c = m_handle->curl;
    // Keeps the cookies, forgets the previous request's form and method. The
    // order matters: libcurl makes any request with CURLOPT_MIMEPOST set, null
    // included, a POST, so the method is set back to GET after the form is dropped.
    curl_easy_setopt(c, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 20L);
    // A status of 400 or above makes the transfer fail, so an error page's body is never returned.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // Aborts a transfer that stays below 1 byte per second for 120 seconds.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 120L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, m_agent.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    if (m_proxy.host.empty()) {
        // An empty string turns the proxy off, including any proxy taken from the environment.
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, m_proxy.host.c_str());
        curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(m_proxy.port));
        curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, m_proxy.user.c_str());
        curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, m_proxy.password.c_str());
    }
    // The sink is rebound on every request to this call's body and the current size limit.
    m_handle->sink = {&body, m_maxAnswer};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &m_handle->sink);
    return c;
}

HttpResult HttpClient::perform(const std::string &url, std::string &body, char *errorBuffer)
{
    (void)url;
    HttpResult r;
    // The header list lives only for this transfer. The option is cleared before the list is
    // freed, so the handle keeps no pointer to freed memory.
    struct curl_slist *headers = curl_slist_append(nullptr, "Accept: text/html, */*");
    // The whole form goes at once; no waiting for a "100 Continue".
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(m_handle->curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(m_handle->curl);
    curl_easy_setopt(m_handle->curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    // The status is read even after a failure, so a 404 gives ok == false with status 404.
    curl_easy_getinfo(m_handle->curl, CURLINFO_RESPONSE_CODE, &r.status);
    r.ok = code == CURLE_OK;
    if (r.ok)
        r.body = std::move(body);
    else
        r.error = lx::TransportErrorText(code, errorBuffer);
    return r;
}

HttpResult HttpClient::get(const std::string &url)
{
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    prepare(url, body, errorBuffer);
    return perform(url, body, errorBuffer);
}

HttpResult HttpClient::postMultipart(const std::string &url, const FormFile &file,
                                     const std::vector<std::pair<std::string, std::string>> &fields)
{
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL *c = static_cast<CURL *>(prepare(url, body, errorBuffer));
    curl_mime *mime = curl_mime_init(c);
    curl_mimepart *part = curl_mime_addpart(mime);
    curl_mime_name(part, file.name.c_str());
    HttpResult r;
    // When the file cannot be used, the form is freed and r stays not ok with status 0.
    if (curl_mime_filedata(part, file.path.c_str()) != CURLE_OK) {
        curl_mime_free(mime);
        r.error = "Не удалось открыть файл \"" + file.path + "\".";
        return r;
    }
    curl_mime_type(part, file.mimeType.c_str());
    for (const auto &[name, value] : fields) {
        curl_mimepart *p = curl_mime_addpart(mime);
        curl_mime_name(p, name.c_str());
        curl_mime_data(p, value.c_str(), CURL_ZERO_TERMINATED);
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
    r = perform(url, body, errorBuffer);
    // Cleared before curl_mime_free, so the handle never refers to a freed form.
    curl_easy_setopt(c, CURLOPT_MIMEPOST, nullptr);
    curl_mime_free(mime);
    return r;
}

} // namespace lx::gateway
