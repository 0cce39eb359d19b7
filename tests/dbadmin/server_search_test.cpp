// The server probe and the search over the names of the setting.
#include "app/ini_values.h"
#include "dbadmin/server_search.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1 with a port the system chose.
struct Listener
{
    // Binds with a zeroed port so the system picks a free one, then reads that port back with
    // getsockname, because the tests need a real port on which something listens and no fixed one.
    Listener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Value-initialising the address leaves sin_port at 0, which is what makes bind choose the
        // port; the same struct then receives getsockname's answer.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(fd, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
        // The port is kept as decimal text because ProbeServer and SearchServers take it as a
        // string; ntohs turns the network byte order into the number.
        port = std::to_string(ntohs(a.sin_port));
    }
    ~Listener() { close(); }
    // Setting fd to -1 after closing makes close safe to call twice, so the destructor after an
    // explicit close does not close a descriptor number a second time.
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    int fd = -1;
    std::string port;
};

// With the listener open, the probe must succeed and report exactly one attempt, on the address it
// was given; once the socket is closed, the same port must refuse, and an empty host must be
// rejected.
TEST(ServerProbe, AnswersOnlyWhereSomethingListens)
{
    Listener l;
    std::vector<std::string> attempts;
    EXPECT_TRUE(lx::dbadmin::ProbeServer("127.0.0.1", l.port, std::chrono::milliseconds(1000),
                                         [&](const std::string &a) { attempts.push_back(a); }));
    EXPECT_EQ(attempts, std::vector<std::string>{"127.0.0.1"});
    const std::string port = l.port;
    // After the close nothing listens on the port any more, so a connect there is expected to be
    // refused well within the one-second limit.
    l.close();
    EXPECT_FALSE(lx::dbadmin::ProbeServer("127.0.0.1", port, std::chrono::milliseconds(1000)));
    EXPECT_FALSE(lx::dbadmin::ProbeServer("", port, std::chrono::milliseconds(1000)));
}

// The list " srv1 ", "", "   ", "srv2" must come back as srv1 and srv2 in their order: spaces are
// cut from both ends, and a name that is empty after trimming is left out.
TEST(ServerSearch, ConfiguredNamesAreTrimmedAndEmptyOnesDropped)
{
    lx::test::PrivateRegistry registry;
    lx::TIniValues settings(lx::kMainKey);
    settings.WriteList(lx::dbadmin::kServerNamesSetting, {" srv1 ", "", "   ", "srv2"});
    std::vector<std::string> names;
    for (const auto &c : lx::dbadmin::ConfiguredServers(settings))
        names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"srv1", "srv2"}));
}

// The names of the setting are probed on the Firebird port; only the one a
// server answers on is found, and no other address is touched.
TEST(ServerSearch, FindsOnlyTheNameAServerAnswersOn)
{
    if (lx::test::testServer().empty())
        GTEST_SKIP() << "LANERIX_TEST_SERVER is not set";
    lx::test::PrivateRegistry registry;
    lx::TIniValues settings(lx::kMainKey);
    settings.WriteList(lx::dbadmin::kServerNamesSetting, {"127.0.0.1", "127.0.0.2", "127.0.0.1"});
    // The sink and the attempt callback may be called from the probing threads, so every shared
    // container is changed only under this one mutex.
    std::mutex m;
    std::vector<std::string> events;
    std::multiset<std::string> attempts;
    lx::dbadmin::ServerSearchSink sink;
    sink.cleared = [&] {
        std::lock_guard lock(m);
        events.push_back("clear");
    };
    sink.found = [&](const std::string &name) {
        std::lock_guard lock(m);
        events.push_back(name);
    };
    lx::dbadmin::SearchServers(lx::dbadmin::ConfiguredServers(settings), sink, "3050",
                               lx::dbadmin::SearchLimits{}, [&](const std::string &a) {
                                   std::lock_guard lock(m);
                                   attempts.insert(a);
                               });
    // "clear" must come first: the sink is cleared once before any name is reported.
    EXPECT_EQ(events, (std::vector<std::string>{"clear", "127.0.0.1"}));
    EXPECT_EQ(attempts, (std::multiset<std::string>{"127.0.0.1", "127.0.0.2"}));
}

// ------------------------------------------------ which addresses, how many, how long
// The search's choices as plain functions and with a resolver of the test's
// own: nothing here sends anything beyond 127.0.0.1.

using lx::dbadmin::NetworkBlock;

// Parses each block text and records a test failure for any that does not parse, but keeps the
// others, so one bad entry in a case table shows up as a failure instead of quietly narrowing the
// networks.
std::vector<NetworkBlock> Blocks(const std::vector<std::string> &texts)
{
    std::vector<NetworkBlock> out;
    for (const auto &t : texts) {
        const auto b = lx::dbadmin::ParseNetworkBlock(t);
        EXPECT_TRUE(b.has_value()) << t;
        if (b)
            out.push_back(*b);
    }
    return out;
}

TEST(OwnNetworks, OnlyAddressesInsideTheNetworksAreProbed)
{
    const auto nets =
        Blocks({"192.168.1.10/24", "10.1.2.3/8", "127.0.0.1/8", "fe80::1/64", "::1/128"});
    struct
    {
        const char *address;
        bool inside;
    } cases[] = {
        {"192.168.1.77", true},
        {"192.168.1.255", true},
        {"192.168.2.1", false},
        {"10.200.3.4", true},
        {"11.0.0.1", false},
        {"127.0.0.1", true},
        {"127.0.0.2", true},
        {"8.8.8.8", false},
        {"203.0.113.5", false},
        {"fe80::abcd%eth0", true},
        {"fe80::abcd", true},
        {"fe81::1", false},
        {"::1", true},
        {"::2", false},
        {"2001:db8::1", false},
        {"::ffff:192.168.1.5", true},
        {"::ffff:8.8.8.8", false},
        {"", false},
        {"server1", false},
        {"192.168.1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lx::dbadmin::OnOwnNetwork(c.address, nets), c.inside) << c.address;
    // No networks, no address.
    EXPECT_FALSE(lx::dbadmin::OnOwnNetwork("127.0.0.1", {}));
}

TEST(OwnNetworks, BlocksAreAddressAndPrefix)
{
    // Each text is rejected: no prefix, a prefix wider than the family (33 for IPv4, 129 for
    // IPv6), an empty or signed or trailing-letter prefix, a name instead of an address, or no
    // address at all.
    for (const char *bad : {"192.168.1.10", "192.168.1.10/33", "192.168.1.10/", "x/8", "::1/129",
                            "1.2.3.4/-1", "1.2.3.4/8a", "/8"})
        EXPECT_FALSE(lx::dbadmin::ParseNetworkBlock(bad).has_value()) << bad;
    // A prefix of 0 takes every address of its family.
    const auto all = Blocks({"0.0.0.0/0"});
    EXPECT_TRUE(lx::dbadmin::OnOwnNetwork("8.8.8.8", all));
    EXPECT_FALSE(lx::dbadmin::OnOwnNetwork("2001:db8::1", all));
}

TEST(OwnNetworks, TheMachinesOwnIncludeItsLoopback)
{
    const auto own = lx::dbadmin::OwnNetworks();
    // OwnNetworks must at least cover loopback, and must not cover the ranges reserved for
    // documentation, which no real interface uses.
    EXPECT_TRUE(lx::dbadmin::OnOwnNetwork("127.0.0.1", own));
    // Documentation addresses belong to nobody's network.
    EXPECT_FALSE(lx::dbadmin::OnOwnNetwork("203.0.113.5", own));
    EXPECT_FALSE(lx::dbadmin::OnOwnNetwork("2001:db8::1", own));
}

// Expected count is the number of candidates capped at cap, with 0 for no candidates; a cap of 0
// still gives one thread when there is work, as {5, 0, 1} shows.
TEST(SearchLimits, ThreadsAreCapped)
{
    struct
    {
        std::size_t candidates, cap, threads;
    } cases[] = {{0, 8, 0}, {1, 8, 1}, {3, 8, 3}, {8, 8, 8}, {100, 8, 8}, {5, 0, 1}, {5, 2, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(lx::dbadmin::ProbeThreadCount(c.candidates, c.cap), c.threads)
            << c.candidates << " names, cap " << c.cap;
}

// Names that resolve off the machine's networks are never connected to; the
// one on them is.
TEST(SearchLimits, AddressesOffTheOwnNetworksAreNotTouched)
{
    Listener l;
    lx::dbadmin::SearchLimits limits;
    limits.networks = Blocks({"127.0.0.1/8"});
    limits.resolve = [](const std::string &host) -> std::vector<std::string> {
        if (host == "near")
            return {"203.0.113.7", "127.0.0.1"};
        if (host == "far")
            return {"203.0.113.5", "2001:db8::5"};
        return {};
    };
    std::mutex m;
    std::vector<std::string> found;
    std::multiset<std::string> attempts;
    lx::dbadmin::ServerSearchSink sink;
    sink.found = [&](const std::string &name) {
        std::lock_guard lock(m);
        found.push_back(name);
    };
    lx::dbadmin::SearchServers({{"far", {}}, {"near", {}}}, sink, l.port, limits,
                               [&](const std::string &a) {
                                   std::lock_guard lock(m);
                                   attempts.insert(a);
                               });
    EXPECT_EQ(found, std::vector<std::string>{"near"});
    EXPECT_EQ(attempts, std::multiset<std::string>{"127.0.0.1"});
}

// However many names there are, no more than the cap are worked on at once.
TEST(SearchLimits, NoMoreNamesAtOnceThanTheCap)
{
    // Held by a shared_ptr and captured by value in the resolver, so the counters live as long as
    // any copy of the resolver does.
    struct Counter
    {
        std::mutex m;
        int now = 0, most = 0, calls = 0;
    };
    auto counter = std::make_shared<Counter>();
    lx::dbadmin::SearchLimits limits;
    limits.maxThreads = 3;
    limits.total = std::chrono::seconds(60);
    limits.networks = Blocks({"127.0.0.1/8"});
    // now counts resolutions running at the same moment and most keeps its peak; the 20 ms sleep
    // makes overlaps likely, so a search running more than 3 at once would show most above 3.
    limits.resolve = [counter](const std::string &) -> std::vector<std::string> {
        {
            std::lock_guard lock(counter->m);
            ++counter->calls;
            counter->most = std::max(counter->most, ++counter->now);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard lock(counter->m);
        --counter->now;
        return {};
    };
    std::vector<lx::dbadmin::ServerCandidate> names;
    for (int i = 0; i < 24; ++i)
        names.push_back({"srv" + std::to_string(i), {}});
    // No sink callbacks and no attempt callback are given; the resolver returns no addresses, so
    // nothing is probed and only the concurrency is measured. 24 names at 20 ms on 3 threads take
    // about 160 ms, far below the 60 s limit.
    lx::dbadmin::SearchServers(names, {}, "3050", limits);
    std::lock_guard lock(counter->m);
    EXPECT_EQ(counter->calls, 24);
    EXPECT_GE(counter->most, 1);
    EXPECT_LE(counter->most, 3);
}

// A name whose resolution does not end holds the search no longer than its
// time limit, and what it resolves to afterwards is not reported.
TEST(SearchLimits, TimeLimitCoversNameResolution)
{
    // The resolver blocks on the gate until the test opens it, so SearchServers can return only by
    // giving up after its 300 ms limit.
    Listener l;
    struct Gate
    {
        std::mutex m;
        std::condition_variable cv;
        bool released = false;
    };
    // Gate and counter are shared_ptrs captured by value, so the blocked resolver can still reach
    // them after SearchServers has returned and this scope moves on.
    auto gate = std::make_shared<Gate>();
    lx::dbadmin::SearchLimits limits;
    limits.total = std::chrono::milliseconds(300);
    limits.networks = Blocks({"127.0.0.1/8"});
    limits.resolve = [gate](const std::string &) -> std::vector<std::string> {
        std::unique_lock lock(gate->m);
        gate->cv.wait(lock, [&] { return gate->released; });
        return {"127.0.0.1"};
    };
    auto found = std::make_shared<std::atomic<int>>(0);
    lx::dbadmin::ServerSearchSink sink;
    sink.found = [found](const std::string &) { ++*found; };
    // Returns although the resolution hangs until the search is over (a
    // search without a time limit on it never returns here).
    lx::dbadmin::SearchServers({{"slow", {}}}, sink, l.port, limits);
    {
        // released is set under the mutex before notifying, so the waiting resolver cannot miss
        // the change between its check and its wait.
        std::lock_guard lock(gate->m);
        gate->released = true;
    }
    gate->cv.notify_all();
    EXPECT_EQ(found->load(), 0);
}

} // namespace
