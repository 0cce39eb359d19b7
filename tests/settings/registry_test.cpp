// Keys and values of the registry emulation as one user of the file sees them.

#include "registry/registry.h"
#include "tests/settings/settings_fixture.h"

#include <gmock/gmock.h>

using lx::reg::Key;
using lx::reg::Registry;
using lx::reg::RegistryError;
using lx::reg::ValueType;
using ::testing::ElementsAre;

namespace {

// Uses the shared registry-file fixture; Key::open and Registry::currentUser here go to the same
// file as file().
class RegistryTest : public lx::test::RegistryFileTest
{
};

// Writes each kind of value in a scope of its own, then reads them back through a new object, so
// each value must come back from the file with the same type.
TEST_F(RegistryTest, ValuesKeepTheirTypeAndSurviveReopening)
{
    {
        auto key = Key::open("Software\\Test");
        key->writeString("Text", "строка");
        key->writeString("Empty", "");
        key->writeInteger("Number", -123456);
        key->writeInteger("Max", 2147483647);
        // Written as -2147483647 - 1 because 2147483648 does not fit an int, so the literal
        // -2147483648 would not have type int.
        key->writeInteger("Min", -2147483647 - 1);
    }
    // A fresh object reads the file, not a cache.
    auto reg = Registry::create(file());
    auto key = reg->openKey("Software\\Test", false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->readString("Text"), "строка");
    EXPECT_EQ(key->readString("Empty"), "");
    EXPECT_EQ(key->readInteger("Number"), -123456);
    EXPECT_EQ(key->readInteger("Max"), 2147483647);
    EXPECT_EQ(key->readInteger("Min"), -2147483647 - 1);
    EXPECT_EQ(key->valueType("Text"), ValueType::String);
    EXPECT_EQ(key->valueType("Number"), ValueType::Integer);
    EXPECT_EQ(key->readString("Missing"), std::nullopt);
    EXPECT_EQ(key->readInteger("Missing"), std::nullopt);
    EXPECT_FALSE(key->valueExists("Missing"));
}

// A value of the other type never fails the reader: it reads as the text of
// a number, or as the number a text spells, or as missing (the default).
TEST_F(RegistryTest, ReadingTheOtherTypeConvertsOrReadsAsMissing)
{
    // One text value and the number readInteger must give for it, or nullopt when the text is not
    // read as a number.
    struct Case
    {
        const char *what;
        const char *text;
        std::optional<std::int32_t> number;
    };
    // As these cases show, only text that is wholly a number converts. "12px" and " 12" do not,
    // and the limit is 32 bits: 4294967295 wraps to -1 while 4294967296 reads as missing.
    const Case cases[] = {
        {"a word", "wide", std::nullopt},
        {"empty text", "", std::nullopt},
        {"a number", "12", 12},
        {"a negative number", "-40", -40},
        {"an unsigned DWORD", "4294967295", -1},
        {"beyond a DWORD", "4294967296", std::nullopt},
        {"a number and more", "12px", std::nullopt},
        {"a blank before the number", " 12", std::nullopt},
    };
    auto key = Key::open("Software\\Test");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        key->writeString("S", c.text);
        EXPECT_EQ(key->readInteger("S"), c.number);
        // Reading as a string still gives back exactly the text that was written, whatever
        // readInteger made of it.
        EXPECT_EQ(key->readString("S"), c.text);
    }
    key->writeInteger("I", -12);
    // An integer read as a string gives its decimal text, sign included.
    EXPECT_EQ(key->readString("I"), "-12");

    // Writing the other type replaces the value and its type.
    key->writeInteger("S", 5);
    EXPECT_EQ(key->valueType("S"), lx::reg::ValueType::Integer);
    key->writeString("I", "x");
    EXPECT_EQ(key->valueType("I"), lx::reg::ValueType::String);
    EXPECT_EQ(key->readInteger("I"), std::nullopt);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheFirstWrittenCase)
{
    {
        auto key = Key::open("Software\\VaskorRF\\Настройки");
        key->writeString("BDAlias", "first");
    }
    // Path and names are matched without regard to case, Cyrillic included; false means the key
    // must already exist.
    auto other = Key::open("SOFTWARE\\vaskorrf\\НАСТРОЙКИ", false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->readString("bdalias"), "first");
    other->writeString("BDALIAS", "second");
    other->writeString("Ёлка", "1");

    auto key = Key::open("software\\VASKORRF\\настройки");
    EXPECT_EQ(key->readString("BdAlias"), "second");
    EXPECT_EQ(key->readString("ёЛКА"), "1");
    // The value keeps the case of its first write, "BDAlias", even though it was later written as
    // "BDALIAS".
    EXPECT_THAT(key->valueNames(), ElementsAre("BDAlias", "Ёлка"));
    EXPECT_THAT(Key::open("Software")->subkeyNames(), ElementsAre("VaskorRF"));
    EXPECT_THAT(Key::open("Software\\VaskorRF")->subkeyNames(), ElementsAre("Настройки"));
}

TEST_F(RegistryTest, PathsIgnoreExtraBackslashes)
{
    // Leading, trailing and doubled backslashes add no empty levels.
    Key::open("\\Software\\QUORVANT\\")->writeInteger("X", 1);
    auto key = Key::open("Software\\\\Quorvant", false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->readInteger("X"), 1);
    // path() gives the spelling passed to open with empty levels dropped, not the stored
    // "QUORVANT".
    EXPECT_EQ(key->path(), "Software\\Quorvant");
}

TEST_F(RegistryTest, OpeningWithoutCreateFindsOnlyExistingKeys)
{
    // currentUser points at file(), which does not exist at the start of the test.
    auto reg = Registry::currentUser();
    EXPECT_EQ(reg->openKey("Software\\Quorvant\\QVModules", false), nullptr);
    EXPECT_FALSE(reg->keyExists("Software\\Quorvant\\QVModules"));
    // Opening or checking a missing key must not create the file.
    EXPECT_FALSE(std::filesystem::exists(file())) << "a failed open must not write";

    auto created = reg->openKey("Software\\Quorvant\\QVModules", true);
    ASSERT_NE(created, nullptr);
    // Creating a deep key also creates each parent, and later lookups ignore case.
    EXPECT_TRUE(reg->keyExists("software\\quorvant\\qvmodules"));
    EXPECT_TRUE(reg->keyExists("Software"));
    EXPECT_NE(reg->openKey("Software\\Quorvant", false), nullptr);
}

TEST_F(RegistryTest, EnumeratesValuesInWritingOrderAndSubkeysAlphabetically)
{
    auto key = Key::open("Software\\QUORVANT\\RUDivuze");
    key->writeString("Database_ 1", "b");
    key->writeString("BaseIndex", "0");
    key->writeString("Database_ 0", "a");
    key->writeString("Database_ 1", "changed"); // keeps its place
    // Rewriting "Database_ 1" changed its value but left it first.
    EXPECT_THAT(key->valueNames(), ElementsAre("Database_ 1", "BaseIndex", "Database_ 0"));

    for (const char *name : {"zeta", "Alpha", "beta", "Gamma"})
        key->openSubkey(name, true);
    // Subkeys sort alphabetically regardless of case, so "beta" falls between "Alpha" and "Gamma".
    EXPECT_THAT(key->subkeyNames(), ElementsAre("Alpha", "beta", "Gamma", "zeta"));
}

TEST_F(RegistryTest, DeleteValue)
{
    auto key = Key::open("K");
    key->writeString("A", "1");
    key->writeInteger("B", 2);
    // Deleting matches the name regardless of case and returns true only when a value was removed;
    // the repeat returns false.
    EXPECT_TRUE(key->deleteValue("a"));
    EXPECT_FALSE(key->deleteValue("A"));
    EXPECT_FALSE(key->valueExists("A"));
    EXPECT_THAT(key->valueNames(), ElementsAre("B"));
    // The deletion also reached the file.
    EXPECT_EQ(Registry::create(file())->openKey("K", false)->valueNames(),
              std::vector<std::string>{"B"});
}

TEST_F(RegistryTest, DeleteKeyRemovesEverythingBelowIt)
{
    auto reg = Registry::currentUser();
    reg->openKey("A\\B\\C", true)->writeString("deep", "1");
    reg->openKey("A\\B", true)->writeInteger("mid", 2);
    reg->openKey("A\\D", true)->writeString("keep", "3");

    // Deletion is case-insensitive and removes B together with C below it, leaving sibling D.
    EXPECT_TRUE(reg->deleteKey("a\\b"));
    EXPECT_FALSE(reg->keyExists("A\\B"));
    EXPECT_FALSE(reg->keyExists("A\\B\\C"));
    EXPECT_EQ(reg->openKey("A\\D", false)->readString("keep"), "3");
    // Deleting a key that is absent, or whose parent is absent, returns false instead of throwing.
    EXPECT_FALSE(reg->deleteKey("A\\B"));
    EXPECT_FALSE(reg->deleteKey("Missing\\Key"));

    // Created again, the key starts empty.
    auto again = reg->openKey("A\\B", true);
    EXPECT_TRUE(again->valueNames().empty());
    EXPECT_TRUE(again->subkeyNames().empty());

    // The file agrees.
    auto fresh = Registry::create(file());
    EXPECT_FALSE(fresh->keyExists("A\\B\\C"));
    EXPECT_TRUE(fresh->keyExists("A\\D"));

    // Both paths name the root, which cannot be deleted and throws instead.
    EXPECT_THROW(reg->deleteKey(""), RegistryError);
    EXPECT_THROW(reg->deleteKey("\\"), RegistryError);
}

TEST_F(RegistryTest, DeleteSubkeyIsRelativeToTheKey)
{
    auto key = Key::open("Software\\Vaskor");
    key->openSubkey("ZOZ\\Inner", true)->writeInteger("x", 1);
    key->openSubkey("Other", true);
    // The name is taken relative to this key and matched without case; Inner goes with it.
    EXPECT_TRUE(key->deleteSubkey("zoz"));
    EXPECT_THAT(key->subkeyNames(), ElementsAre("Other"));
    EXPECT_THROW(key->deleteSubkey(""), RegistryError);
}

TEST_F(RegistryTest, KeyDeletedElsewhereReadsEmptyAndIsCreatedAgainOnWrite)
{
    auto key = Key::open("Software\\Gone");
    key->writeString("v", "1");
    Registry::create(file())->deleteKey("Software\\Gone");

    // The Key object outlives a deletion made by another Registry and then reads as empty, without
    // failing.
    EXPECT_FALSE(key->exists());
    EXPECT_EQ(key->readString("v"), std::nullopt);
    EXPECT_TRUE(key->valueNames().empty());
    // Writing through it creates the key again.
    key->writeString("w", "2");
    EXPECT_TRUE(key->exists());
    EXPECT_THAT(key->valueNames(), ElementsAre("w"));
}

TEST_F(RegistryTest, RootKeyHoldsValues)
{
    // The empty path opens the root, which can hold values like any other key.
    auto root = Registry::currentUser()->openKey("", true);
    root->writeString("top", "level");
    EXPECT_EQ(Registry::create(file())->openKey("", false)->readString("top"), "level");
}

TEST_F(RegistryTest, TransactionThatThrowsKeepsNothing)
{
    auto key = Key::open("T");
    key->writeInteger("kept", 1);
    // The exception from inside the transaction propagates unchanged, and both writes in it are
    // undone.
    EXPECT_THROW(key->registry().transaction([&] {
        key->writeInteger("kept", 2);
        key->writeInteger("lost", 3);
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(key->readInteger("kept"), 1);
    EXPECT_FALSE(key->valueExists("lost"));
    // The rollback holds in the file as well as in memory.
    EXPECT_EQ(Registry::create(file())->openKey("T", false)->readInteger("kept"), 1);
}

TEST_F(RegistryTest, CurrentUserFollowsTheEnvironment)
{
    Key::open("Here")->writeInteger("x", 1);
    const auto second = dir() / "second" / "registry.dat";
    ::setenv("LANERIX_REGISTRY", second.c_str(), 1);
    EXPECT_EQ(Registry::currentUserFile(), second);
    // Key::open now follows the new file, where Here does not exist.
    EXPECT_EQ(Key::open("Here", false), nullptr);
    Key::open("There")->writeInteger("y", 2); // creates the missing folder
    EXPECT_TRUE(std::filesystem::exists(second));
    // file() still names the first registry, which keeps Here and never got There.
    EXPECT_TRUE(Registry::create(file())->keyExists("Here"));
    EXPECT_FALSE(Registry::create(file())->keyExists("There"));
}

TEST_F(RegistryTest, RelativeFileNameStaysWhereItFirstPointed)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::create_directories(dir() / "elsewhere");
    // The relative name set next is resolved against this directory.
    std::filesystem::current_path(dir());
    ::setenv("LANERIX_REGISTRY", "relative-registry.dat", 1);
    Key::open("First")->writeInteger("x", 1);
    std::filesystem::current_path(dir() / "elsewhere");
    // The result is kept in seen so that the working directory is restored before any check runs.
    const bool seen = Key::open("First", false) != nullptr;
    std::filesystem::current_path(previous);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(std::filesystem::exists(dir() / "relative-registry.dat"));
    // The relative name kept pointing at the first directory after the change of working
    // directory.
    EXPECT_FALSE(std::filesystem::exists(dir() / "elsewhere" / "relative-registry.dat"));
}

} // namespace
