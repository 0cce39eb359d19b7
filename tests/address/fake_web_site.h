#pragma once
// A tiny web site on 127.0.0.1 for the web checks: fixed answers by path, one
// request at a time, every request line remembered. A request through a proxy
// (an absolute address in the request line) is answered as well, so the site
// doubles as the proxy of the proxy tests.

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace webtest {

class FakeWebSite
{
public:
    FakeWebSite();
    ~FakeWebSite();
    FakeWebSite(const FakeWebSite &) = delete;
    FakeWebSite &operator=(const FakeWebSite &) = delete;

    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // The body answered for a path (status 200); other paths get 404.
    void answer(const std::string &path, const std::string &body);

    struct Request
    {
        std::string line;    // "GET /path HTTP/1.1" or "GET http://host/path HTTP/1.1"
        std::string headers; // the raw header lines
    };
    std::vector<Request> requests() const;

private:
    void serve();

    int m_listen = -1;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_answers;
    std::vector<Request> m_requests;
    bool m_stop = false;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
int closedPort();

} // namespace webtest
