// Connection strings of the address database dialog and of the alias list,
// and the parts of an alias entry.
#include "dbadmin/alias_list.h"
#include "dbadmin/connection_string.h"

#include <gtest/gtest.h>

namespace {

using lx::dbadmin::DbLocation;

// One split case: name is used as the gtest case name, text is the input, and server and path are
// the expected parts.
struct SplitCase
{
    const char *name;
    const char *text;
    const char *server;
    const char *path;
};

// Lets each instantiated case be reported under its own name instead of an index.
std::string caseName(const testing::TestParamInfo<SplitCase> &info)
{
    return info.param.name;
}

class AddressSplit : public testing::TestWithParam<SplitCase>
{
};

TEST_P(AddressSplit, SplitsAndComposesBack)
{
    const SplitCase &c = GetParam();
    const DbLocation l = lx::dbadmin::SplitConnection(c.text);
    EXPECT_EQ(l.server, c.server);
    EXPECT_EQ(l.path, c.path);
    // Composing the parts again must give back the exact input, so splitting loses nothing, not
    // even a colon.
    EXPECT_EQ(lx::dbadmin::ComposeConnection(l), c.text);
}

// A single-letter prefix is a drive and not a server. A colon after a "/" stays in the path.
// "srv1:" with nothing after it is kept whole as a path, which differs from the alias rules below.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressSplit,
    testing::Values(
        SplitCase{"DrivePath", "C:\\APP\\ADDRESS.FDB", "", "C:\\APP\\ADDRESS.FDB"},
        SplitCase{"UnixPath", "/srv/db/ADDRESS.FDB", "", "/srv/db/ADDRESS.FDB"},
        SplitCase{"UnixPathWithColon", "/srv/a:b/ADDRESS.FDB", "", "/srv/a:b/ADDRESS.FDB"},
        SplitCase{"ServerDrivePath", "srv1:C:\\DB\\ADDRESS.FDB", "srv1", "C:\\DB\\ADDRESS.FDB"},
        SplitCase{"ServerUnixPath", "127.0.0.1:/var/db/a.fdb", "127.0.0.1", "/var/db/a.fdb"},
        SplitCase{"ColonAtTheEnd", "srv1:", "", "srv1:"},
        SplitCase{"NoColon", "ADDRESS.FDB", "", "ADDRESS.FDB"}, SplitCase{"Empty", "", "", ""}),
    caseName);

class AliasSplit : public testing::TestWithParam<SplitCase>
{
};

TEST_P(AliasSplit, Splits)
{
    const SplitCase &c = GetParam();
    const DbLocation l = lx::dbadmin::SplitAliasLocation(c.text);
    EXPECT_EQ(l.server, c.server);
    EXPECT_EQ(l.path, c.path);
}

// Alias locations split the same way, except that "srv:" gives server "srv" and an empty path. No
// round trip is checked here.
INSTANTIATE_TEST_SUITE_P(
    Cases, AliasSplit,
    testing::Values(SplitCase{"DrivePath", "D:\\BASE\\BDLPU.FDB", "", "D:\\BASE\\BDLPU.FDB"},
                    SplitCase{"DriveWithSlash", "D:/BASE/BDLPU.FDB", "", "D:/BASE/BDLPU.FDB"},
                    SplitCase{"UnixPath", "/data/BDLPU.FDB", "", "/data/BDLPU.FDB"},
                    SplitCase{"ServerDrivePath", "main:C:\\DB\\BDLPU.FDB", "main",
                              "C:\\DB\\BDLPU.FDB"},
                    SplitCase{"ServerUnixPath", "srv:/db/BDLPU.FDB", "srv", "/db/BDLPU.FDB"},
                    SplitCase{"ColonAtTheEnd", "srv:", "srv", ""},
                    SplitCase{"NoColon", "BDLPU.FDB", "", "BDLPU.FDB"}),
    caseName);

// An entry reads "[name]=location". Text after ";" is not part of the location, the name ends at
// the first "]", and an entry without "[" has an empty name.
TEST(AliasEntry, NameAndLocation)
{
    struct
    {
        const char *entry, *name, *location;
    } cases[] = {
        {"[Главная]=C:\\DB\\BDLPU.FDB", "Главная", "C:\\DB\\BDLPU.FDB"},
        {"[Сервер]=srv:/db/BDLPU.FDB;старый путь", "Сервер", "srv:/db/BDLPU.FDB"},
        {"[a]b]=C:\\X.FDB", "a", "C:\\X.FDB"}, // a "]" typed into the name cuts it
        {"Без скобки=C:\\X.FDB", "", "C:\\X.FDB"},
        {"[]=C:\\X.FDB", "", "C:\\X.FDB"},
        {"[Без пути]", "Без пути", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lx::dbadmin::AliasName(c.entry), c.name) << c.entry;
        EXPECT_EQ(lx::dbadmin::AliasLocation(c.entry), c.location) << c.entry;
    }
    // MakeAliasEntry writes the same form that AliasName and AliasLocation read back.
    EXPECT_EQ(lx::dbadmin::MakeAliasEntry("Копия", "srv:/db/a.fdb"), "[Копия]=srv:/db/a.fdb");
}

TEST(AliasEntry, PathRules)
{
    // "[", "]", "=" and ";" are refused anywhere in the text, while a colon, parentheses, spaces
    // and Cyrillic letters are accepted.
    for (const char *bad : {"C:\\[1]\\A.FDB", "C:\\A=B.FDB", "C:\\A;B.FDB", "x]"})
        EXPECT_TRUE(lx::dbadmin::HasForbiddenAliasCharacters(bad)) << bad;
    EXPECT_FALSE(lx::dbadmin::HasForbiddenAliasCharacters("srv:/db/Копия (2).fdb"));
    // ".fdb" counts in any letter case, even when a further extension follows, as in "a.Fdb.old".
    // "fdb" without a dot, or after "_", does not count.
    for (const char *db : {"A.FDB", "/db/a.fdb", "/db/a.Fdb.old"})
        EXPECT_TRUE(lx::dbadmin::HasDatabaseExtension(db)) << db;
    for (const char *other : {"A.FBK", "/db/fdb", "/db/a_fdb"})
        EXPECT_FALSE(lx::dbadmin::HasDatabaseExtension(other)) << other;
}

} // namespace
