// Logging in with staff accounts on a real database.

#include "app/login.h"
#include "app/rights.h"
#include "tests/login/login_fixture.h"

namespace {

using lx::test::Account;
using lx::test::LoginFixture;

// Adds no members of its own, so the plain TEST_F cases below share the running shell and the
// account helpers of LoginFixture.
class Login : public LoginFixture
{
};

// The login "admin" with password "1" is accepted with no BD_EMPLOYEE row added, and the session
// gets user id -1, role 0 and register right 1, with no rehash reported.
TEST_F(Login, BuiltInAdministratorOfTheScripts)
{
    const auto out = lx::TryLogin(*dm, "admin", "1");
    EXPECT_TRUE(out.success);
    EXPECT_FALSE(out.rehashed);
    EXPECT_EQ(dm->UserId, -1);
    EXPECT_EQ(dm->UserRole, 0);
    EXPECT_EQ(dm->UserMayExport, 1);
}

TEST_F(Login, AccountValuesBecomeSessionValues)
{
    // The expiry is 30 days after the database's own day, so the account is still valid. Role 2,
    // register right 1 and the doctor number must reach dm unchanged, and UserId must equal the
    // generator value that AddAccount returned.
    const int id = AddAccount({"doctor1", lx::HashPassword("Пароль-1"), 2, 1,
                               lx::test::DatabaseDay(dm->BASE(), 30), "1234567890123"});
    const auto out = lx::TryLogin(*dm, "doctor1", "Пароль-1");
    ASSERT_TRUE(out.success);
    EXPECT_EQ(dm->UserId, id);
    EXPECT_EQ(dm->UserRole, 2);
    EXPECT_EQ(dm->UserMayExport, 1);
    EXPECT_EQ(dm->UserDoctor, "1234567890123");
}

// One refused attempt: name becomes the suffix of the generated test name, and user and password
// are what is typed.
struct RefusedCase
{
    const char *name;
    std::string user;
    std::string password;
};

class LoginRefused : public LoginFixture, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(LoginRefused, LeavesTheEarlierValues)
{
    // Every case has two accounts: one with a hashed password and one whose USER_PASSW is NULL, so
    // the nullStoredPassword case has a row to find.
    AddAccount({"operator1", lx::HashPassword("верный"), 1, 1, std::nullopt, "999"});
    AddAccount({"nopass", std::nullopt, 1, 1, std::nullopt, "999"});
    // A marker set before the attempt. After the refusal it must still read "before", while
    // UserId, UserRole and UserMayExport are expected at 0, -2 and 0.
    dm->UserDoctor = "before";
    const auto out = lx::TryLogin(*dm, GetParam().user, GetParam().password);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(dm->UserId, 0);
    EXPECT_EQ(dm->UserRole, -2);
    EXPECT_EQ(dm->UserMayExport, 0);
    EXPECT_EQ(dm->UserDoctor, "before");
}

// The cases are a wrong password, an unknown name, and a name differing only in letter case, which
// must be refused. They also cover an empty typed password and a NULL stored one. Three inputs
// carry quote or comment characters that must be matched as literal text, never as part of the
// query.
INSTANTIATE_TEST_SUITE_P(Cases, LoginRefused,
                         ::testing::Values(RefusedCase{"wrongPassword", "operator1", "неверный"},
                                           RefusedCase{"unknownUser", "nobody", "верный"},
                                           RefusedCase{"userNameCase", "OPERATOR1", "верный"},
                                           RefusedCase{"emptyPassword", "operator1", ""},
                                           RefusedCase{"nullStoredPassword", "nopass", ""},
                                           // Quote characters are data, not SQL.
                                           RefusedCase{"quoteInUser", "operator1' or '1'='1", "x"},
                                           RefusedCase{"quoteInPassword", "operator1",
                                                       "' or '1'='1"},
                                           RefusedCase{"commentInUser", "operator1'--", "верный"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A quote inside both the login and the password is stored and matched as ordinary text, so the
// account is found and its id reaches dm.
TEST_F(Login, UserNameWithAQuoteLogsIn)
{
    const int id = AddAccount({"o'brien", lx::HashPassword("p'w"), 1, 0, std::nullopt, ""});
    EXPECT_TRUE(lx::TryLogin(*dm, "o'brien", "p'w").success);
    EXPECT_EQ(dm->UserId, id);
}

struct ExpiryCase
{
    const char *name;
    // Added to the database's day through DatabaseDay, never to the workstation clock, so the
    // result does not depend on the two clocks agreeing.
    int shift; // days from today
    bool accepted;
};

class LoginExpiry : public LoginFixture, public ::testing::WithParamInterface<ExpiryCase>
{
};

// An expiry equal to today is refused like yesterday's. Only a date after the database's current
// day is accepted.
TEST_P(LoginExpiry, AccountIsValidWhileItsDateIsAfterToday)
{
    AddAccount({"temp", lx::HashPassword("pw"), 1, 0,
                lx::test::DatabaseDay(dm->BASE(), GetParam().shift), ""});
    EXPECT_EQ(lx::TryLogin(*dm, "temp", "pw").success, GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Days, LoginExpiry,
                         ::testing::Values(ExpiryCase{"yesterday", -1, false},
                                           ExpiryCase{"today", 0, false},
                                           ExpiryCase{"tomorrow", 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// An account without a role gets no rights and is told so: not the role of
// start-up (-2, nearly everything), nor the register right or doctor of the
// user logged in before.
TEST_F(Login, AccountWithoutARoleGetsNoRightsWhoeverWasBefore)
{
    // The role-less account has register right 0 and an empty doctor, while operator1 has role 1,
    // register right 1 and doctor "999". Any value carried over from operator1 would therefore
    // show up.
    AddAccount({"norole", lx::HashPassword("pw"), std::nullopt, 0, std::nullopt, ""});
    AddAccount({"operator1", lx::HashPassword("pw"), 1, 1, std::nullopt, "999"});
    const lx::Right rights[] = {
        lx::Right::EditCertificates,        lx::Right::ReopenClosedCertificate,
        lx::Right::EditReferenceBooks,      lx::Right::OfferOwnDoctorData,
        lx::Right::AdministerProgram,       lx::Right::EditReportTemplates,
        lx::Right::ExportRegisters,         lx::Right::UpdateOlderDatabase,
        lx::Right::NewStaffIsAdministrator,
    };
    // The first pass logs in norole from the fixture's start-up session, and the second right
    // after operator1, so both earlier states are checked.
    for (const char *before : {"", "operator1"}) {
        // The empty string skips the earlier login.
        if (*before) {
            ASSERT_TRUE(lx::TryLogin(*dm, before, "pw").success);
        }
        const auto out = lx::TryLogin(*dm, "norole", "pw");
        ASSERT_TRUE(out.success) << before;
        EXPECT_TRUE(out.noRole) << before;
        EXPECT_EQ(dm->UserRole, lx::kRoleNone) << before;
        EXPECT_EQ(dm->UserMayExport, 0) << before;
        EXPECT_EQ(dm->UserDoctor, "") << before;
        // Every listed right must be refused under kRoleNone, and the right's number is printed to
        // show which one failed.
        for (lx::Right r : rights)
            EXPECT_FALSE(lx::HasRight(*dm, r)) << before << " right " << static_cast<int>(r);
    }
    // An account with a role is not told anything.
    const auto out = lx::TryLogin(*dm, "operator1", "pw");
    // After the role-less checks, operator1 logs in again: it must not get the noRole flag, and
    // its role 1 must be restored.
    EXPECT_FALSE(out.noRole);
    EXPECT_EQ(dm->UserRole, 1);
}

TEST_F(Login, PlainTextPasswordLogsInOnceAndIsReplacedByItsHash)
{
    // USER_PASSW holds the clear text itself, so the first login sees a plain-text match.
    const int id = AddAccount({"legacy", std::string("старый"), 1, 0, std::nullopt, ""});
    const auto first = lx::TryLogin(*dm, "legacy", "старый");
    ASSERT_TRUE(first.success);
    // The successful plain-text login rewrites the stored value, which must then have the hash
    // shape and still verify against the same password.
    EXPECT_TRUE(first.rehashed);
    const auto stored = StoredPassword(id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(lx::IsPasswordHash(*stored)) << *stored;
    EXPECT_EQ(lx::VerifyPassword("старый", *stored), lx::PasswordMatch::Yes);

    // With the hash stored, the second login succeeds without another rewrite.
    const auto second = lx::TryLogin(*dm, "legacy", "старый");
    EXPECT_TRUE(second.success);
    EXPECT_FALSE(second.rehashed);
    EXPECT_FALSE(lx::TryLogin(*dm, "legacy", *stored).success); // the hash is no password
}

TEST_F(Login, WrongPlainTextPasswordIsNotRehashed)
{
    // A wrong guess against a clear-text password must leave USER_PASSW as it was, so the rewrite
    // follows only a match.
    const int id = AddAccount({"legacy", std::string("старый"), 1, 0, std::nullopt, ""});
    EXPECT_FALSE(lx::TryLogin(*dm, "legacy", "новый").success);
    EXPECT_EQ(StoredPassword(id), std::optional<std::string>("старый"));
}

TEST_F(Login, SameLoginTwiceTakesTheAccountWhosePasswordMatches)
{
    // Both rows share the login "twin". Typing the second password must select the second row and
    // its role 2.
    AddAccount({"twin", lx::HashPassword("first"), 1, 0, std::nullopt, ""});
    const int second = AddAccount({"twin", lx::HashPassword("second"), 2, 0, std::nullopt, ""});
    ASSERT_TRUE(lx::TryLogin(*dm, "twin", "second").success);
    EXPECT_EQ(dm->UserId, second);
    EXPECT_EQ(dm->UserRole, 2);
}

TEST_F(Login, DisconnectedSessionRefuses)
{
    // Without a connection even the built-in admin login is refused, and UserId stays 0.
    dm->Disconnect();
    EXPECT_FALSE(lx::TryLogin(*dm, "admin", "1").success);
    EXPECT_EQ(dm->UserId, 0);
}

} // namespace
