// A failed attach is reported for what it is: a database held by another
// program is not a wrong password.

#include "updater/connect_error.h"
#include "updater/update_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lx::upd;

TEST(ConnectFailureText, NamesTheCauseAndKeepsTheServersText)
{
    struct Case
    {
        const char *name;
        std::string server;
        std::intptr_t gds;
        std::string lead; // what the message begins with
    };
    const std::string locked = "I/O error during \"lock\" operation for file \"/data/bdlpu.fdb\"\n"
                               "-Database already opened with engine instance, incompatible with "
                               "current";
    // Code 335544344 appears twice, for the locked file and for the missing file, with different
    // leads, so the server's text and not the number alone decides the cause.
    const std::vector<Case> cases = {
        {"file locked by another engine", locked, 335544344, kDatabaseInUse},
        {"already opened first", "Database already opened with engine instance", 335545107,
         kDatabaseInUse},
        {"wrong password", "Your user name and password are not defined.", 335544472,
         kConnectFailed},
        {"shut down", "database /data/bdlpu.fdb shutdown", 335544528, kDatabaseShutDown},
        {"no server", "Unable to complete network request to host \"db\".", 335544721,
         kServerUnreachable},
        {"missing file",
         "I/O error during \"open\" operation for file \"/data/none.fdb\"\n"
         "-Error while trying to open file",
         335544344, kDatabaseFileProblem},
        {"anything else", "something odd", 335544001, "Ошибка подключения к базе данных."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case passes the same -902, so only the server text and the gds number can tell the
        // cases apart.
        const std::string text = ConnectFailureText(fb::Error(c.server, -902, c.gds));
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with the expected lead.
        EXPECT_EQ(text.rfind(c.lead, 0), 0u) << text;
        // For every cause except the generic connect failure, the message must also carry the
        // server's text verbatim and must not mention the password ("пароль"), so a locked or
        // shut-down database is never reported as bad credentials.
        if (c.lead != kConnectFailed) {
            EXPECT_NE(text.find(c.server), std::string::npos) << text;
            EXPECT_EQ(text.find("пароль"), std::string::npos) << text;
        }
    }
}

} // namespace
