/*
 * Finds database servers by probing candidate names with time-limited TCP connects. SearchServers
 * removes duplicate candidate names and puts them into a shared SearchState, then starts detached
 * threads that each run probeCandidates. The threads take names from the queue under the mutex,
 * resolve them, skip addresses outside the machine's networks (OwnNetworks, OnOwnNetwork) and
 * connect to numeric addresses only. The search waits until every thread has ended or the total
 * deadline passes, then sets open to false under the same mutex, so threads still running call no
 * callback afterwards. ProbeServer is a single-host probe that shares connectWithin with the
 * search.
 */
#include "dbadmin/server_search.h"

#include "app/ini_values.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <ifaddrs.h>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace lx::dbadmin {

namespace {

// A string of nothing but blanks gives an empty result.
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
    // NI_NUMERICHOST asks for the textual address without a reverse lookup; a failure gives an
    // empty string.
    if (getnameinfo(sa, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return {};
    return host;
}

// One non-blocking connect, waited for at most `left`.
bool connectWithin(const addrinfo *ai, std::chrono::milliseconds left)
{
    // A non-blocking socket makes connect return EINPROGRESS instead of waiting, so the wait can
    // be bounded by poll.
    const int fd =
        ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0)
        return false;
    bool ok = false;
    // An immediate success is possible, for example on loopback.
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int rc;
        do {
            // A poll interrupted by a signal is retried with the same timeout.
            rc = ::poll(&p, 1, static_cast<int>(left.count()));
        } while (rc < 0 && errno == EINTR);
        // A writable socket means the connect finished either way; SO_ERROR tells success from
        // refusal. A timeout (rc 0) leaves ok false.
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
    // A name that does not resolve returns false without calling attempt.
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &list) != 0 || !list)
        return false;
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(list, &::freeaddrinfo);
    // One deadline covers all of the name's addresses: with a 1500 ms timeout, if the first
    // address takes 1200 ms, the next gets about 300 ms.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (const addrinfo *ai = list; ai; ai = ai->ai_next) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        // The address passed may be empty when getnameinfo fails.
        if (attempt)
            attempt(numericAddress(ai->ai_addr, ai->ai_addrlen));
        if (connectWithin(ai, left))
            return true;
    }
    return false;
}

std::optional<NetworkBlock> ParseNetworkBlock(const std::string &text)
{
    const auto slash = text.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    const std::string address = text.substr(0, slash);
    const std::string bits = text.substr(slash + 1);
    // Only 1 to 3 digits are accepted, so stoi below cannot throw or overflow.
    if (bits.empty() || bits.size() > 3 ||
        bits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    NetworkBlock b;
    int width = 0;
    // An IPv4 address fills the first 4 bytes, and the other 12 stay zero.
    if (::inet_pton(AF_INET, address.c_str(), b.address.data()) == 1) {
        b.family = AF_INET;
        width = 32;
    } else if (::inet_pton(AF_INET6, address.c_str(), b.address.data()) == 1) {
        b.family = AF_INET6;
        width = 128;
    } else {
        return std::nullopt;
    }
    const int prefix = std::stoi(bits);
    if (prefix > width)
        return std::nullopt;
    // Bits are set from the most significant one: prefix 20 gives the bytes ff ff f0 00. The
    // address itself is not masked here; OnOwnNetwork masks both sides.
    for (int i = 0; i < prefix; ++i)
        b.mask[static_cast<std::size_t>(i / 8)] |= static_cast<unsigned char>(0x80 >> (i % 8));
    return b;
}

std::vector<NetworkBlock> OwnNetworks()
{
    std::vector<NetworkBlock> out;
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return out;
    std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> guard(list, &::freeifaddrs);
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
        // Interfaces that are down, or that lack an address or mask, are skipped.
        if (!i->ifa_addr || !i->ifa_netmask || !(i->ifa_flags & IFF_UP))
            continue;
        NetworkBlock b;
        // Families other than IPv4 and IPv6, such as link-layer entries, are dropped below.
        b.family = i->ifa_addr->sa_family;
        if (b.family == AF_INET) {
            const auto *a = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
            const auto *m = reinterpret_cast<const sockaddr_in *>(i->ifa_netmask);
            std::memcpy(b.address.data(), &a->sin_addr, 4);
            std::memcpy(b.mask.data(), &m->sin_addr, 4);
        } else if (b.family == AF_INET6) {
            const auto *a = reinterpret_cast<const sockaddr_in6 *>(i->ifa_addr);
            const auto *m = reinterpret_cast<const sockaddr_in6 *>(i->ifa_netmask);
            std::memcpy(b.address.data(), &a->sin6_addr, 16);
            std::memcpy(b.mask.data(), &m->sin6_addr, 16);
        } else {
            continue;
        }
        out.push_back(b);
    }
    return out;
}

bool OnOwnNetwork(const std::string &numericAddress, const std::vector<NetworkBlock> &networks)
{
    // A link-local address carries its interface after "%".
    const std::string text = numericAddress.substr(0, numericAddress.find('%'));
    std::array<unsigned char, 16> address{};
    int family = 0;
    if (::inet_pton(AF_INET, text.c_str(), address.data()) == 1) {
        family = AF_INET;
    } else if (::inet_pton(AF_INET6, text.c_str(), address.data()) == 1) {
        family = AF_INET6;
        // An IPv4 address mapped into IPv6 is that IPv4 address.
        static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::memcmp(address.data(), mapped, 12) == 0) {
            std::memmove(address.data(), address.data() + 12, 4);
            std::fill(address.begin() + 4, address.end(), 0);
            family = AF_INET;
        }
    } else {
        return false;
    }
    // Only the family's bytes are compared, and blocks of the other family are skipped.
    const std::size_t bytes = family == AF_INET ? 4 : 16;
    for (const NetworkBlock &n : networks) {
        if (n.family != family)
            continue;
        bool inside = true;
        for (std::size_t i = 0; i < bytes && inside; ++i)
            inside = (address[i] & n.mask[i]) == (n.address[i] & n.mask[i]);
        if (inside)
            return true;
    }
    return false;
}

std::size_t ProbeThreadCount(std::size_t candidates, std::size_t maxThreads)
{
    // For 3 names and a limit of 8, this gives 3. A limit of 0 still allows one thread, and no
    // names give none.
    return std::min(candidates, std::max<std::size_t>(maxThreads, 1));
}

std::vector<std::string> ResolveName(const std::string &host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    // An empty host returns nothing without asking the resolver.
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list)
        return {};
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(list, &::freeaddrinfo);
    std::vector<std::string> out;
    for (const addrinfo *ai = list; ai; ai = ai->ai_next) {
        std::string a = numericAddress(ai->ai_addr, ai->ai_addrlen);
        // An address that repeats across entries is kept once, in the order it first appears.
        if (!a.empty() && std::find(out.begin(), out.end(), a) == out.end())
            out.push_back(std::move(a));
    }
    return out;
}

namespace {

// What the probing threads share with the search. The threads may outlive
// the search (a resolution that does not end in time); once `open` is false
// they call nothing of the caller's.
struct SearchState
{
    // Guards open, running and the queue, and is held around every call to the caller's callbacks.
    std::mutex m;
    std::condition_variable done;
    // Set to false only when SearchServers returns; the fields below it are set before any thread
    // starts and are only read afterwards.
    bool open = true;
    // The number of threads that have not yet left probeCandidates; done is signalled each time it
    // drops.
    std::size_t running = 0;
    std::deque<ServerCandidate> queue;
    ServerSearchSink sink;
    ProbeAttempt attempt;
    NameResolver resolve;
    std::vector<NetworkBlock> networks;
    std::string port;
    std::chrono::milliseconds probeTimeout{};
    std::chrono::steady_clock::time_point deadline;
};

// Connects to a numeric address without asking any resolver.
bool connectNumeric(const std::string &address, const std::string &port,
                    std::chrono::milliseconds left)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICHOST keeps this from querying any resolver, since the address has already been
    // resolved.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *list = nullptr;
    if (::getaddrinfo(address.c_str(), port.c_str(), &hints, &list) != 0 || !list)
        return false;
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(list, &::freeaddrinfo);
    // Only the first result is used; a numeric address yields its one socket address.
    return connectWithin(list, left);
}

void probeCandidates(const std::shared_ptr<SearchState> &s)
{
    for (;;) {
        ServerCandidate c;
        {
            std::lock_guard lock(s->m);
            // A thread leaves when the search is closed or no names remain, and lowers running
            // under the lock so the waiter sees the change.
            if (!s->open || s->queue.empty()) {
                --s->running;
                s->done.notify_all();
                return;
            }
            c = std::move(s->queue.front());
            s->queue.pop_front();
        }
        // A candidate's address is used when it has one, otherwise its name.
        const std::string host = c.address.empty() ? c.name : c.address;
        // Resolution runs outside the lock and may outlast the deadline; the shared_ptr keeps the
        // state alive for this thread.
        const std::vector<std::string> addresses = s->resolve(host);
        for (const std::string &a : addresses) {
            if (!OnOwnNetwork(a, s->networks))
                continue;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                s->deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            {
                // attempt runs under the lock only while open, so it cannot run after
                // SearchServers has closed the search.
                std::lock_guard lock(s->m);
                if (!s->open)
                    break;
                if (s->attempt)
                    s->attempt(a);
            }
            // Each connect gets the smaller of the probe timeout and the time left in the search,
            // and runs without the lock.
            if (connectNumeric(a, s->port, std::min(left, s->probeTimeout))) {
                std::lock_guard lock(s->m);
                if (s->open && s->sink.found)
                    s->sink.found(c.name);
                // After one address answers, the name's other addresses are not tried, so found
                // fires at most once per name.
                break;
            }
        }
    }
}

} // namespace

void SearchServers(const std::vector<ServerCandidate> &candidates, const ServerSearchSink &sink,
                   const std::string &port, const SearchLimits &limits, const ProbeAttempt &attempt)
{
    // cleared runs on the caller's thread before any probing thread exists.
    if (sink.cleared)
        sink.cleared();
    auto s = std::make_shared<SearchState>();
    std::set<std::string> seen;
    // Candidates are unique by name; the first one with a given name is kept.
    for (const auto &c : candidates)
        if (seen.insert(c.name).second)
            s->queue.push_back(c);
    s->sink = sink;
    s->attempt = attempt;
    s->resolve = limits.resolve ? limits.resolve : NameResolver(&ResolveName);
    s->networks = limits.networks ? *limits.networks : OwnNetworks();
    s->port = port;
    s->probeTimeout = limits.probeTimeout;
    s->deadline = std::chrono::steady_clock::now() + limits.total;

    const std::size_t threads = ProbeThreadCount(s->queue.size(), limits.maxThreads);
    {
        std::lock_guard lock(s->m);
        // running is set before the threads start, so a thread that finishes quickly cannot push
        // the count below the number still running.
        s->running = threads;
    }
    for (std::size_t i = 0; i < threads; ++i) {
        try {
            // Detached: a resolution the system does not end in time must not
            // hold the search; the thread then ends on its own.
            std::thread([s] { probeCandidates(s); }).detach();
        } catch (const std::system_error &) {
            std::lock_guard lock(s->m);
            // A thread that could not be started is taken off the count, so the wait does not last
            // until the deadline for it.
            --s->running;
        }
    }
    std::unique_lock lock(s->m);
    // With no candidates, running is 0 and the wait returns at once; otherwise it returns at the
    // deadline even while threads still run.
    s->done.wait_until(lock, s->deadline, [&] { return s->running == 0; });
    // Set while still holding the lock from the wait, so no callback starts after this function
    // returns.
    s->open = false;
}

} // namespace lx::dbadmin
