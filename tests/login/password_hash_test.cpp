// Stored password values: the hash format, checking against hashes and
// against clear text left by older databases.

#include "app/password_hash.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using lx::PasswordMatch;

// A fixed password, salt and iteration count give one exact result. The stored form is algorithm
// name, iteration count, hex salt and hex digest, joined by '$'.
TEST(PasswordHash, KnownPbkdf2Vector)
{
    // PBKDF2-HMAC-SHA256, password "passwd", salt "salt", one iteration: the
    // first 32 bytes of the published 64-byte test vector.
    EXPECT_EQ(lx::HashPasswordWithSalt("passwd", "salt", 1),
              "pbkdf2-sha256$1$73616c74$"
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
}

TEST(PasswordHash, NewHashHasTheStoredShapeAndAFreshSalt)
{
    // Two hashes of one password must differ, so each call draws its own salt. The regex fixes
    // 100000 iterations, a 16-byte salt (32 hex digits) and a 32-byte digest (64 hex digits).
    const std::string a = lx::HashPassword("секрет");
    const std::string b = lx::HashPassword("секрет");
    const std::regex shape("pbkdf2-sha256\\$100000\\$[0-9a-f]{32}\\$[0-9a-f]{64}");
    EXPECT_TRUE(std::regex_match(a, shape)) << a;
    EXPECT_NE(a, b);
    EXPECT_TRUE(lx::IsPasswordHash(a));
    // The shape adds up to 13 + 1 + 6 + 1 + 32 + 1 + 64 = 118 characters, within the column.
    EXPECT_LE(a.size(), 200u); // BD_EMPLOYEE.USER_PASSW is VARCHAR(200)
}

struct VerifyCase
{
    const char *name;
    std::string password;
    std::string stored;
    PasswordMatch expected;
};

class PasswordVerify : public ::testing::TestWithParam<VerifyCase>
{
};

TEST_P(PasswordVerify, Matches)
{
    EXPECT_EQ(lx::VerifyPassword(GetParam().password, GetParam().stored), GetParam().expected);
}

// Both reference hashes use 1000 iterations rather than the 100000 of HashPassword. The first uses
// a salt of 16 copies of one byte, the second a Cyrillic salt.
const std::string kHashOfOne = lx::HashPasswordWithSalt("1", std::string(16, '\x5a'), 1000);
const std::string kHashOfCyrillic = lx::HashPasswordWithSalt("Пароль", "соль", 1000);

// Values that pass the hash shape are checked by hashing the typed text, and anything else is
// compared as text, giving YesPlainText only on an exact match. Letter case matters both ways. A
// hash-shaped value with 999999999 iterations yields No, and typing the stored hash is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordVerify,
    ::testing::Values(VerifyCase{"hashRight", "1", kHashOfOne, PasswordMatch::Yes},
                      VerifyCase{"hashWrong", "2", kHashOfOne, PasswordMatch::No},
                      VerifyCase{"hashEmptyTyped", "", kHashOfOne, PasswordMatch::No},
                      VerifyCase{"hashCyrillic", "Пароль", kHashOfCyrillic, PasswordMatch::Yes},
                      VerifyCase{"hashCaseMatters", "пароль", kHashOfCyrillic, PasswordMatch::No},
                      VerifyCase{"plainRight", "qwerty", "qwerty", PasswordMatch::YesPlainText},
                      VerifyCase{"plainWrong", "qwert", "qwerty", PasswordMatch::No},
                      VerifyCase{"plainLonger", "qwerty1", "qwerty", PasswordMatch::No},
                      // A value that only looks like a hash is compared as text.
                      VerifyCase{"brokenHashIsText", "pbkdf2-sha256$x$00$00",
                                 "pbkdf2-sha256$x$00$00", PasswordMatch::YesPlainText},
                      VerifyCase{"hugeIterationCountIsText", "1",
                                 "pbkdf2-sha256$999999999$00112233$00112233", PasswordMatch::No},
                      // Typing the stored hash itself is not the password.
                      VerifyCase{"typedHash", kHashOfOne, kHashOfOne, PasswordMatch::No}),
    [](const auto &info) { return std::string(info.param.name); });

// A hash needs the pbkdf2-sha256 prefix, a nonzero iteration count and hex fields of even length.
// The values "zz", "0", "001" and "scrypt" each break one of these.
TEST(PasswordHash, ShapeCheck)
{
    EXPECT_TRUE(lx::IsPasswordHash(kHashOfOne));
    EXPECT_FALSE(lx::IsPasswordHash("1"));
    EXPECT_FALSE(lx::IsPasswordHash("pbkdf2-sha256$100000$zz$00"));
    EXPECT_FALSE(lx::IsPasswordHash("pbkdf2-sha256$0$00$00"));
    EXPECT_FALSE(lx::IsPasswordHash("pbkdf2-sha256$100000$001$00"));
    EXPECT_FALSE(lx::IsPasswordHash("scrypt$100000$00$00"));
}

} // namespace
