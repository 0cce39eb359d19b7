// A version-2 address database without the lookups' indexes gets them on
// connecting, and keeps its version, procedures and rows.
#include "tests/address/address_fixture.h"

#include "address/address_lookups.h"
#include "address/lookup_indexes.h"

#include <gtest/gtest.h>

using namespace addrtest;

namespace {

class LookupIndexes : public AddressTest
{
protected:
    std::vector<std::string> missing()
    {
        fb::Database db;
        db.attach(lx::test::dbParams({}, dbFile(), 1));
        fb::Transaction tr(db);
        auto result = lx::address::MissingLookupIndexes(tr);
        tr.rollback();
        db.detach();
        return result;
    }
};

TEST_F(LookupIndexes, NewDatabaseHasThemAll)
{
    EXPECT_TRUE(missing().empty());
}

TEST_F(LookupIndexes, ConnectingCreatesTheMissingOnesAndChangesNothingElse)
{
    execOn(dbFile(),
           {"drop index ADDR2_IDX_CODE", "drop index ADDR5_IDX_CODE", "drop index ADDR6_IDX_CODE",
            // An index under the usual name but on other columns.
            "create index ADDR5_IDX_CODE on ADDR5 (NAME)",
            // An inactive index does not count.
            "alter index ADDR3_IDX_CODE inactive"});
    EXPECT_EQ(missing(), (std::vector<std::string>{"ADDR2", "ADDR3", "ADDR5", "ADDR6"}));

    auto &a = binding();
    a.SetConnected(true);
    ASSERT_TRUE(a.IsConnected());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(a.AddressVersion(), 2);
    a.SetConnected(false);
    EXPECT_TRUE(missing().empty());

    // The lookups answer as before.
    a.SetConnected(true);
    lx::address::TAddressLookups lookups(a.DataModule().fibtMainRead());
    EXPECT_EQ(lookups.List(5, kLesnaya).size(), 3u);
    EXPECT_EQ(lookups.HouseIndex(kLesnaya, "3"), "142455");
}

TEST_F(LookupIndexes, RunningTheUpgradeTwiceIsHarmless)
{
    execOn(dbFile(), {"drop index ADDR4_IDX_CODE"});
    for (int i = 0; i < 2; ++i) {
        fb::Database db;
        db.attach(lx::test::dbParams({}, dbFile(), 1));
        lx::address::EnsureLookupIndexes(db);
        db.detach();
    }
    EXPECT_TRUE(missing().empty());
}

} // namespace
