/*
 * Serves HTTP on a free loopback port from one background thread. The constructor binds and starts
 * serve(). serve() polls the listening socket in 50 ms steps, reads one request up to the blank
 * line, records it, answers 200 or 404 from the path map, and closes the connection. The answers,
 * the recorded requests and the stop flag are shared with the test thread under one mutex. The
 * destructor sets the flag and joins before closing the listening socket, so the thread is no
 * longer polling it when it closes.
 */
#include "tests/address/fake_web_site.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace webtest {

namespace {

// Binding to port 0 lets the system choose a free port, which getsockname then reports through the
// out parameter.
int listenOnLoopback(int &port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        throw std::runtime_error("socket");
    const int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    // A backlog of 8 keeps further connections waiting while serve() handles one at a time.
    if (::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(s, 8) != 0) {
        ::close(s);
        throw std::runtime_error("bind/listen on 127.0.0.1");
    }
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &len);
    port = ntohs(addr.sin_port);
    return s;
}

} // namespace

FakeWebSite::FakeWebSite()
{
    m_listen = listenOnLoopback(m_port);
    m_thread = std::thread([this] { serve(); });
}

FakeWebSite::~FakeWebSite()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_thread.join();
    ::close(m_listen);
}

void FakeWebSite::answer(const std::string &path, const std::string &body)
{
    std::lock_guard lock(m_mutex);
    m_answers[path] = body;
}

std::vector<FakeWebSite::Request> FakeWebSite::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void FakeWebSite::serve()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
        }
        pollfd p{m_listen, POLLIN, 0};
        // The 50 ms timeout lets the loop notice m_stop soon after the destructor sets it.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0)
            continue;
        std::string request;
        char buf[4096];
        // Reads until the end of the headers or 64 KiB, whichever comes first. Any body after the
        // headers is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd cp{c, POLLIN, 0};
            // A client silent for two seconds ends the read with whatever has arrived.
            if (::poll(&cp, 1, 2000) <= 0)
                break;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            request.append(buf, static_cast<size_t>(n));
        }
        const auto eol = request.find("\r\n");
        // The headers are everything after the first line. With no CRLF at all, the whole text
        // becomes the line and the headers are empty.
        Request r{request.substr(0, eol), eol == std::string::npos ? "" : request.substr(eol + 2)};
        // "GET /path HTTP/1.1" or, through a proxy, "GET http://host:port/path HTTP/1.1".
        std::string target = r.line.substr(r.line.find(' ') + 1);
        target = target.substr(0, target.find(' '));
        if (const auto scheme = target.find("://"); scheme != std::string::npos)
            target = target.substr(target.find('/', scheme + 3));
        std::string response;
        {
            std::lock_guard lock(m_mutex);
            // The request is recorded before the reply is sent, so requests() already holds it
            // once the client has its answer.
            m_requests.push_back(r);
            const auto it = m_answers.find(target);
            const std::string body = it == m_answers.end() ? "not found" : it->second;
            // Content-Length and "Connection: close" tell the client where the reply ends.
            response =
                std::string(it == m_answers.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        }
        for (size_t sent = 0; sent < response.size();) {
            const ssize_t n =
                ::send(c, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        ::close(c);
    }
}

// Binds a free port and closes it at once, so connecting there is refused unless something else
// takes the port meanwhile.
int closedPort()
{
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

} // namespace webtest
