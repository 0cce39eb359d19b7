// The server probe and the search over the names of the setting.
#include "app/ini_values.h"
#include "dbadmin/server_search.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1 with a port the system chose.
struct Listener
{
    Listener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(fd, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
        port = std::to_string(ntohs(a.sin_port));
    }
    ~Listener() { close(); }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    int fd = -1;
    std::string port;
};

TEST(ServerProbe, AnswersOnlyWhereSomethingListens)
{
    Listener l;
    std::vector<std::string> attempts;
    EXPECT_TRUE(lx::dbadmin::ProbeServer("127.0.0.1", l.port, std::chrono::milliseconds(1000),
                                         [&](const std::string &a) { attempts.push_back(a); }));
    EXPECT_EQ(attempts, std::vector<std::string>{"127.0.0.1"});
    const std::string port = l.port;
    l.close();
    EXPECT_FALSE(lx::dbadmin::ProbeServer("127.0.0.1", port, std::chrono::milliseconds(1000)));
    EXPECT_FALSE(lx::dbadmin::ProbeServer("", port, std::chrono::milliseconds(1000)));
}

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
                               std::chrono::milliseconds(1500), [&](const std::string &a) {
                                   std::lock_guard lock(m);
                                   attempts.insert(a);
                               });
    EXPECT_EQ(events, (std::vector<std::string>{"clear", "127.0.0.1"}));
    EXPECT_EQ(attempts, (std::multiset<std::string>{"127.0.0.1", "127.0.0.2"}));
}

} // namespace
