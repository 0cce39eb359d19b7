// The settings store: values with defaults, the fallback key and lists.

#include "app/ini_values.h"
#include "registry/registry.h"
#include "tests/settings/settings_fixture.h"

#include <gmock/gmock.h>

using lx::TIniValues;
using lx::reg::Key;
using lx::reg::Registry;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// The fixture supplies file(), the registry file behind every TIniValues used here.
class IniValues : public lx::test::RegistryFileTest
{
};

TEST_F(IniValues, EmptyRegistryGivesTheDefaults)
{
    TIniValues ini(lx::kMainKey);
    // Missing values give back the caller's default. ReadList clears the list it is given.
    EXPECT_EQ(ini.ReadInteger("LNLeft", 0), 0);
    EXPECT_EQ(ini.ReadInteger("LNTop", 17), 17);
    EXPECT_EQ(ini.ReadString("BDAlias", ""), "");
    EXPECT_EQ(ini.ReadString("BDPath", "fallback"), "fallback");
    std::vector<std::string> list{"stale"};
    ini.ReadList("LPU_ALIAS", list);
    EXPECT_TRUE(list.empty());
    // Opening creates the key.
    EXPECT_TRUE(Registry::create(file())->keyExists("Software\\VaskorRF\\LANERIX"));
}

TEST_F(IniValues, WrittenValuesAreReadBack)
{
    {
        TIniValues ini(lx::kMainKey);
        ini.WriteString("BDAlias", "Основная");
        ini.WriteInteger("LNLeft", -4);
        ini.WriteInteger("LNTop", 0);
        // The lookup ignores case: "bdalias" finds "BDAlias".
        EXPECT_TRUE(ini.ValueExists("bdalias"));
    }
    // A second instance reads what the first one wrote, so the values outlive the object.
    TIniValues ini(lx::kMainKey);
    EXPECT_EQ(ini.ReadString("BDAlias", "x"), "Основная");
    EXPECT_EQ(ini.ReadInteger("LNLeft", 9), -4);
    EXPECT_EQ(ini.ReadInteger("LNTop", 9), 0);
    ini.DeleteValue("BDAlias");
    EXPECT_EQ(ini.ReadString("BDAlias", "gone"), "gone");
}

TEST_F(IniValues, WrongTypeGivesTheDefaultUnlessItSpellsTheValue)
{
    TIniValues ini(lx::kMainKey);
    // Traced: "wide" is not a number, so 7 is returned. "10" reads as 10. The integer 1 reads back
    // as the string "1".
    ini.WriteString("LNLeft", "wide");
    ini.WriteString("LNTop", "10");
    ini.WriteInteger("BDPath", 1);
    EXPECT_EQ(ini.ReadInteger("LNLeft", 7), 7);
    EXPECT_EQ(ini.ReadInteger("LNTop", 7), 10);
    EXPECT_EQ(ini.ReadString("BDPath", ""), "1");
}

TEST_F(IniValues, EmptyPathSelectsTheFallbackKey)
{
    {
        // An empty path opens \Software\QUORVANT. Afterwards the root holds only "Software".
        TIniValues ini("");
        EXPECT_EQ(ini.KeyPath(), "\\Software\\QUORVANT");
        ini.WriteString("Probe", "here");
    }
    auto key = Registry::create(file())->openKey("Software\\QUORVANT", false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->readString("Probe"), "here");
    EXPECT_THAT(Key::open("")->subkeyNames(), ElementsAre("Software"));
}

TEST_F(IniValues, ShrinkingListDeletesTheStaleItems)
{
    TIniValues ini(lx::kMainKey);
    // A list is stored as NAME_COUNT plus NAME_0, NAME_1 and so on. Shrinking from 5 items to 2
    // removes LPU_ALIAS_2 to LPU_ALIAS_4.
    ini.WriteList("LPU_ALIAS", {"a", "b", "c", "d", "e"});
    ini.WriteList("LPU_ALIAS", {"x", "y"});

    EXPECT_EQ(ini.ReadInteger("LPU_ALIAS_COUNT", -1), 2);
    EXPECT_THAT(ini.RegistryKey().valueNames(),
                UnorderedElementsAre("LPU_ALIAS_COUNT", "LPU_ALIAS_0", "LPU_ALIAS_1"));
    std::vector<std::string> list;
    ini.ReadList("LPU_ALIAS", list);
    EXPECT_THAT(list, ElementsAre("x", "y"));

    // Down to nothing, and up again.
    ini.WriteList("LPU_ALIAS", {});
    EXPECT_EQ(ini.ReadInteger("LPU_ALIAS_COUNT", -1), 0);
    EXPECT_THAT(ini.RegistryKey().valueNames(), ElementsAre("LPU_ALIAS_COUNT"));
    ini.WriteList("LPU_ALIAS", {"1", "", "3"});
    ini.ReadList("LPU_ALIAS", list);
    EXPECT_THAT(list, ElementsAre("1", "", "3"));
}

TEST_F(IniValues, ListItemsFollowTheNamingConvention)
{
    TIniValues ini("Software\\Lists");
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i)
        items.push_back("item " + std::to_string(i));
    // Indices are plain decimal without zero padding, and nothing is written past the count.
    ini.WriteList("L", items);
    EXPECT_EQ(ini.ReadInteger("L_COUNT", 0), 12);
    EXPECT_EQ(ini.ReadString("L_0", ""), "item 0");
    EXPECT_EQ(ini.ReadString("L_10", ""), "item 10");
    EXPECT_FALSE(ini.ValueExists("L_010"));
    EXPECT_FALSE(ini.ValueExists("L_12"));
}

TEST_F(IniValues, ListReadingFillsMissingItemsWithEmptyText)
{
    TIniValues ini("Software\\Lists");
    // With a count of 4, indices 0 to 3 are read. The missing 1 and 3 become empty text, L_7 is
    // ignored, and the old contents are replaced. A negative count gives an empty list.
    ini.WriteInteger("L_COUNT", 4);
    ini.WriteString("L_0", "a");
    ini.WriteString("L_2", "c");
    ini.WriteString("L_7", "beyond the count");
    std::vector<std::string> list{"old", "content"};
    ini.ReadList("L", list);
    EXPECT_THAT(list, ElementsAre("a", "", "c", ""));

    ini.WriteInteger("L_COUNT", -3);
    ini.ReadList("L", list);
    EXPECT_TRUE(list.empty());
}

TEST_F(IniValues, ListOfTheOtherTypesReadsAsFarAsItCan)
{
    TIniValues ini("Software\\Lists");
    // A count stored as the string "2" still counts, and an integer item reads as its text. A
    // count of "many" gives an empty list.
    ini.WriteString("L_COUNT", "2");
    ini.WriteInteger("L_0", 5);
    ini.WriteString("L_1", "b");
    std::vector<std::string> list;
    ini.ReadList("L", list);
    EXPECT_EQ(list, (std::vector<std::string>{"5", "b"}));

    ini.WriteString("L_COUNT", "many");
    ini.ReadList("L", list);
    EXPECT_TRUE(list.empty());
}

} // namespace
