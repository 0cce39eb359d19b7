// The hosts of the local network that announce themselves through DNS-SD over
// mDNS, as the Avahi daemon sees them. Without the daemon there are none.
#include "dbadmin/server_search.h"

#ifdef LANERIX_HAVE_AVAHI

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/simple-watch.h>

#include <map>
#include <memory>

namespace lx::dbadmin {

namespace {

// Every workstation the daemon publishes, and hosts announcing the Firebird
// port by its service name.
constexpr const char *kServiceTypes[] = {"_workstation._tcp", "_gds_db._tcp"};

struct Browse
{
    AvahiSimplePoll *poll = nullptr;
    int browsersRunning = 0; // browsers that have not said "all for now"
    int resolversRunning = 0;
    std::map<std::string, std::string> hosts; // host name -> address
};

void resolved(AvahiServiceResolver *r, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
              const char *, const char *, const char *, const char *hostName,
              const AvahiAddress *address, uint16_t, AvahiStringList *, AvahiLookupResultFlags,
              void *userdata)
{
    auto *b = static_cast<Browse *>(userdata);
    if (event == AVAHI_RESOLVER_FOUND && hostName && address) {
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        avahi_address_snprint(text, sizeof text, address);
        b->hosts.emplace(hostName, text);
    }
    avahi_service_resolver_free(r);
    --b->resolversRunning;
}

void browsed(AvahiServiceBrowser *browser, AvahiIfIndex iface, AvahiProtocol protocol,
             AvahiBrowserEvent event, const char *name, const char *type, const char *domain,
             AvahiLookupResultFlags, void *userdata)
{
    auto *b = static_cast<Browse *>(userdata);
    AvahiClient *client = avahi_service_browser_get_client(browser);
    switch (event) {
    case AVAHI_BROWSER_NEW:
        if (avahi_service_resolver_new(client, iface, protocol, name, type, domain,
                                       AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), resolved, b))
            ++b->resolversRunning;
        break;
    case AVAHI_BROWSER_ALL_FOR_NOW:
    case AVAHI_BROWSER_FAILURE:
        --b->browsersRunning;
        break;
    default:
        break;
    }
}

} // namespace

std::vector<ServerCandidate> AnnouncedHosts(std::chrono::milliseconds limit)
{
    Browse b;
    std::unique_ptr<AvahiSimplePoll, decltype(&avahi_simple_poll_free)> poll(
        avahi_simple_poll_new(), &avahi_simple_poll_free);
    if (!poll)
        return {};
    b.poll = poll.get();
    int error = 0;
    // Without AVAHI_CLIENT_NO_FAIL a missing daemon fails here at once.
    std::unique_ptr<AvahiClient, decltype(&avahi_client_free)> client(
        avahi_client_new(avahi_simple_poll_get(poll.get()), AvahiClientFlags(0), nullptr, nullptr,
                         &error),
        &avahi_client_free);
    if (!client)
        return {};
    for (const char *type : kServiceTypes)
        if (avahi_service_browser_new(client.get(), AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type,
                                      nullptr, AvahiLookupFlags(0), browsed, &b))
            ++b.browsersRunning;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (b.browsersRunning > 0 || b.resolversRunning > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        if (avahi_simple_poll_iterate(poll.get(), static_cast<int>(left.count())) != 0)
            break;
    }
    std::vector<ServerCandidate> out;
    for (const auto &[name, address] : b.hosts)
        out.push_back({name, address});
    return out; // the client frees the browsers and the resolvers still running
}

} // namespace lx::dbadmin

#else

namespace lx::dbadmin {

std::vector<ServerCandidate> AnnouncedHosts(std::chrono::milliseconds)
{
    return {};
}

} // namespace lx::dbadmin

#endif
