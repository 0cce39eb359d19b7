#pragma once
// The search for database servers of the local network: the hosts the
// platform names (DNS-SD/mDNS through the Avahi daemon, when it runs) and the
// names listed in the setting "DBServers", each probed with a time-limited
// TCP connection to the Firebird port. No address is ever scanned or guessed,
// and only addresses of the machine's own networks are probed. A few threads
// do the work, and the whole search, name resolution included, ends in time.
// Plain C++: the dialog runs it in a worker thread and hands the results to
// its own thread.

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lx {
class TIniValues;
}

namespace lx::dbadmin {

// A list of the main key (DBServers_COUNT, DBServers_0, …): names or
// addresses of the institution's database servers the search probes.
inline constexpr const char *kServerNamesSetting = "DBServers";

struct ServerCandidate
{
    std::string name;    // what the list shows
    std::string address; // what the probe connects to; empty: the name
};

// The names of the setting, in order, blanks trimmed, empty ones dropped.
std::vector<ServerCandidate> ConfiguredServers(const TIniValues &settings);

// The hosts that announce themselves on the local network, gathered for at
// most `limit`; nothing when the Avahi daemon does not run (or the program
// was built without it).
std::vector<ServerCandidate> AnnouncedHosts(std::chrono::milliseconds limit);

// Called with each numeric address a probe connects to (from the probing
// threads during a search).
using ProbeAttempt = std::function<void(const std::string &address)>;

// True when a TCP connection to host:port opens within the timeout.
bool ProbeServer(const std::string &host, const std::string &port,
                 std::chrono::milliseconds timeout, const ProbeAttempt &attempt = {});

// An address block: the address of an interface and its network mask.
struct NetworkBlock
{
    int family = 0; // AF_INET or AF_INET6
    std::array<unsigned char, 16> address{};
    std::array<unsigned char, 16> mask{};
};

// "192.168.1.10/24", "fe80::1/64"; nullopt for anything else.
std::optional<NetworkBlock> ParseNetworkBlock(const std::string &text);

// The networks of the machine's interfaces that are up, loopback included.
std::vector<NetworkBlock> OwnNetworks();

// True when the numeric address ("192.168.1.7", "fe80::2%eth0", an IPv4
// address mapped into IPv6) lies in one of the networks.
bool OnOwnNetwork(const std::string &numericAddress, const std::vector<NetworkBlock> &networks);

// The threads a search of `candidates` names runs: one per name, at most
// `maxThreads` (and at least one while there is a name).
std::size_t ProbeThreadCount(std::size_t candidates, std::size_t maxThreads);

// The numeric addresses of a name (the system's resolver by default).
using NameResolver = std::function<std::vector<std::string>(const std::string &host)>;
std::vector<std::string> ResolveName(const std::string &host);

struct SearchLimits
{
    std::size_t maxThreads = 8;
    std::chrono::milliseconds probeTimeout{1500}; // one connection
    // The whole search, the names' resolution included: when it is over the
    // search returns, and a resolution still running reports nothing.
    std::chrono::milliseconds total{5000};
    NameResolver resolve;                              // empty: ResolveName
    std::optional<std::vector<NetworkBlock>> networks; // empty: OwnNetworks()
};

struct ServerSearchSink
{
    std::function<void()> cleared;                      // the list is to be emptied
    std::function<void(const std::string &name)> found; // a server answered
};

// Clears the list, then probes the candidates (each name once) with at most
// limits.maxThreads threads, each address only when it lies in one of the
// machine's networks; returns when all probes have ended or limits.total has
// passed, and calls nothing of the sink or `attempt` afterwards. The sink is
// called from the probing threads: it must hand the changes on to the thread
// that owns the list.
void SearchServers(const std::vector<ServerCandidate> &candidates, const ServerSearchSink &sink,
                   const std::string &port = "3050", const SearchLimits &limits = {},
                   const ProbeAttempt &attempt = {});

} // namespace lx::dbadmin
