#include "dbadmin/server_search.h"

#include "app/ini_values.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace lx::dbadmin {

namespace {

std::string trimmed(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string numericAddress(const sockaddr *sa, socklen_t len)
{
    char host[NI_MAXHOST] = {};
    if (getnameinfo(sa, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return {};
    return host;
}

// One non-blocking connect, waited for at most `left`.
bool connectWithin(const addrinfo *ai, std::chrono::milliseconds left)
{
    const int fd =
        ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0)
        return false;
    bool ok = false;
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int rc;
        do {
            rc = ::poll(&p, 1, static_cast<int>(left.count()));
        } while (rc < 0 && errno == EINTR);
        if (rc == 1) {
            int err = 0;
            socklen_t len = sizeof err;
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

std::vector<ServerCandidate> ConfiguredServers(const TIniValues &settings)
{
    std::vector<std::string> names;
    settings.ReadList(kServerNamesSetting, names);
    std::vector<ServerCandidate> out;
    for (const auto &n : names) {
        std::string name = trimmed(n);
        if (!name.empty())
            out.push_back({name, {}});
    }
    return out;
}

bool ProbeServer(const std::string &host, const std::string &port,
                 std::chrono::milliseconds timeout, const ProbeAttempt &attempt)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &list) != 0 || !list)
        return false;
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(list, &::freeaddrinfo);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (const addrinfo *ai = list; ai; ai = ai->ai_next) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        if (attempt)
            attempt(numericAddress(ai->ai_addr, ai->ai_addrlen));
        if (connectWithin(ai, left))
            return true;
    }
    return false;
}

void SearchServers(const std::vector<ServerCandidate> &candidates, const ServerSearchSink &sink,
                   const std::string &port, std::chrono::milliseconds timeout,
                   const ProbeAttempt &attempt)
{
    if (sink.cleared)
        sink.cleared();
    std::set<std::string> seen;
    std::vector<std::thread> probes;
    for (const auto &c : candidates) {
        if (!seen.insert(c.name).second)
            continue;
        probes.emplace_back([&sink, &port, &attempt, timeout, c] {
            if (ProbeServer(c.address.empty() ? c.name : c.address, port, timeout, attempt) &&
                sink.found)
                sink.found(c.name);
        });
    }
    for (auto &t : probes)
        t.join();
}

} // namespace lx::dbadmin
