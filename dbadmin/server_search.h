#pragma once
// The search for database servers of the local network: the hosts the
// platform names (DNS-SD/mDNS through the Avahi daemon, when it runs) and the
// names listed in the setting "DBServers", each probed with a time-limited
// TCP connection to the Firebird port. No address is ever scanned or guessed.
// Plain C++: the dialog runs it in a worker thread and hands the results to
// its own thread.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace lx {
class TIniValues;
}

namespace lx::dbadmin {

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

struct ServerSearchSink
{
    std::function<void()> cleared;                      // the list is to be emptied
    std::function<void(const std::string &name)> found; // a server answered
};

// Clears the list, then probes every candidate (each name once) in parallel;
// returns when all probes have ended. The sink is called from the probing
// threads: it must hand the changes on to the thread that owns the list.
void SearchServers(const std::vector<ServerCandidate> &candidates, const ServerSearchSink &sink,
                   const std::string &port = "3050",
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(1500),
                   const ProbeAttempt &attempt = {});

} // namespace lx::dbadmin
