// The registry file against crafted input, in the process: line ends, the
// limits on depth, names, keys and size when reading and when writing, the
// relative key lines that keep deep paths linear, and many values in one key.

#include "registry/registry.h"
#include "registry/registry_tree.h"
#include "tests/settings/settings_fixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using lx::reg::Key;
using lx::reg::kMaxFileBytes;
using lx::reg::kMaxKeyDepth;
using lx::reg::kMaxKeys;
using lx::reg::kMaxNameBytes;
using lx::reg::Registry;
using lx::reg::RegistryError;
using ::testing::HasSubstr;

class RegistryLimits : public lx::test::RegistryFileTest
{
};

// "key" followed by depth quoted names "k".
std::string deepKeyLine(std::size_t depth)
{
    std::string line = "key";
    for (std::size_t i = 0; i < depth; ++i)
        line += " \"k\"";
    return line + "\n";
}

std::string repeatedPath(std::size_t depth, const std::string &name = "k")
{
    std::string path;
    for (std::size_t i = 0; i < depth; ++i)
        path += name + "\\";
    return path;
}

// Every key below path with its values, one line each, in the order read.
void dump(Registry &reg, const std::string &path, std::vector<std::string> &out)
{
    auto key = reg.openKey(path, false);
    ASSERT_NE(key, nullptr) << path;
    for (const auto &name : key->valueNames())
        out.push_back(path + " : " + name + " = " + key->readString(name).value_or("?"));
    for (const auto &sub : key->subkeyNames()) {
        out.push_back(path + "\\" + sub);
        dump(reg, path.empty() ? sub : path + "\\" + sub, out);
    }
}

TEST_F(RegistryLimits, EveryKindOfLineEndIsUnderstood)
{
    const std::string lines[] = {"# settings",
                                 "key \"Software\" \"VaskorRF\" \"LANERIX\"",
                                 "  sz \"BDAlias\" = \"Main\"",
                                 "",
                                 "  dword \"LNLeft\" = 7",
                                 "key \"Software\" \"Other\"",
                                 "  sz \"x\" = \"y\""};
    const std::pair<const char *, std::function<std::string(std::size_t)>> endings[] = {
        {"LF", [](std::size_t) { return "\n"; }},
        {"CR LF", [](std::size_t) { return "\r\n"; }},
        {"CR", [](std::size_t) { return "\r"; }},
        {"mixed", [](std::size_t i) { return i % 3 == 0   ? "\r"
                                             : i % 3 == 1 ? "\r\n"
                                                          : "\n"; }},
        {"no end after the last line", [](std::size_t i) { return i == 6 ? "" : "\r"; }},
    };
    for (const auto &[what, ending] : endings) {
        SCOPED_TRACE(what);
        std::string text;
        for (std::size_t i = 0; i < std::size(lines); ++i)
            text += lines[i] + ending(i);
        writeFileText(text);

        auto reg = Registry::create(file());
        auto key = reg->openKey("Software\\VaskorRF\\LANERIX", false);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->readString("BDAlias"), "Main");
        EXPECT_EQ(key->readInteger("LNLeft"), 7);
        EXPECT_EQ(reg->openKey("Software\\Other", false)->readString("x"), "y");

        // Understood, so a change is written, and nothing is lost by it.
        key->writeInteger("LNTop", 1);
        auto again = Registry::create(file())->openKey("Software\\VaskorRF\\LANERIX", false);
        EXPECT_EQ(again->readString("BDAlias"), "Main");
        EXPECT_EQ(again->readInteger("LNTop"), 1);
        EXPECT_TRUE(Registry::create(file())->keyExists("Software\\Other"));
    }
}

// Files beyond the limits are not understood: reading fails with the file's
// name, and no change is ever written over them.
TEST_F(RegistryLimits, FileBeyondTheLimitsIsRefusedAndLeftAlone)
{
    const std::string longName(kMaxNameBytes + 1, 'n');
    struct Case
    {
        const char *what;
        std::string text;
    };
    std::vector<Case> cases = {
        {"a key too deep on one line", deepKeyLine(kMaxKeyDepth + 1)},
        {"a key too deep through relative lines", deepKeyLine(kMaxKeyDepth) + "key 0 \"deeper\"\n"},
        {"a key name too long", "key \"" + longName + "\"\n"},
        {"a value name too long", "key \"A\"\n  sz \"" + longName + "\" = \"x\"\n"},
        {"a relative line above the root", "key \"A\" \"B\"\nkey 3 \"C\"\n"},
        {"a relative line from the root", "key 1 \"C\"\n"},
        {"a huge level count", "key \"A\"\nkey 4294967295 \"C\"\n"},
    };
    {
        std::string many;
        for (std::size_t i = 0; i <= kMaxKeys; ++i)
            many += "key \"" + std::to_string(i) + "\"\n";
        cases.push_back({"too many keys", many});
    }
    {
        std::string big = "key \"A\"\n";
        const std::string line = "  sz \"v\" = \"" + std::string(1000, 'x') + "\"\n";
        while (big.size() <= kMaxFileBytes)
            big += line;
        cases.push_back({"too big a file", big});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(c.text);
    }
}

TEST_F(RegistryLimits, KeysAndNamesBeyondTheLimitsAreNotWritten)
{
    auto root = Key::open("Software");
    root->writeInteger("kept", 1);
    const std::string before = fileText();

    // A setting whose text is full of backslashes must not become a path
    // thousands of levels deep.
    EXPECT_THROW(Key::open("Software\\" + repeatedPath(50000, "a")), RegistryError);
    EXPECT_THROW(root->openSubkey(repeatedPath(kMaxKeyDepth), true), RegistryError);
    EXPECT_THROW(root->openSubkey(std::string(kMaxNameBytes + 1, 'n'), true), RegistryError);
    EXPECT_THROW(root->writeString(std::string(kMaxNameBytes + 1, 'n'), "x"), RegistryError);
    EXPECT_THROW(root->writeInteger(std::string(kMaxNameBytes + 1, 'n'), 1), RegistryError);
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(root->subkeyNames().size(), 0u);

    // Up to the limits everything is written and read back.
    auto deepest = root->openSubkey(repeatedPath(kMaxKeyDepth - 1), true);
    deepest->writeString(std::string(kMaxNameBytes, 'n'), "at the bottom");
    root->openSubkey(std::string(kMaxNameBytes, 'k'), true);
    auto reread = Registry::create(file());
    EXPECT_EQ(reread->openKey("Software\\" + repeatedPath(kMaxKeyDepth - 1), false)
                  ->readString(std::string(kMaxNameBytes, 'n')),
              "at the bottom");
    EXPECT_TRUE(reread->keyExists("Software\\" + std::string(kMaxNameBytes, 'k')));
    // A missing key deeper than the limit is simply missing.
    EXPECT_EQ(reread->openKey(repeatedPath(100000), false), nullptr);
}

// Deep keys are written relative to the key before, so the file grows with
// the number of keys, not with the square of their depth, and reads back the
// same tree.
TEST_F(RegistryLimits, DeepTreesAreWrittenInLinearSpaceAndReadBackTheSame)
{
    const std::string name(200, 'd');
    auto reg = Registry::create(file());
    reg->transaction([&] {
        // A chain to the limit, with branches and values along the way, and
        // a second chain that parts from the first half-way down.
        std::string path = "Top";
        for (std::size_t depth = 1; depth < kMaxKeyDepth; ++depth) {
            path += "\\" + name + std::to_string(depth);
            auto key = reg->openKey(path, true);
            key->writeInteger("depth", static_cast<std::int32_t>(depth));
            if (depth % 9 == 0 && depth + 2 <= kMaxKeyDepth)
                reg->openKey(path + "\\branch", true)->writeString("at", std::to_string(depth));
            if (depth == kMaxKeyDepth / 2) {
                std::string other = path;
                for (int i = 0; i < 20; ++i)
                    other += "\\other" + std::to_string(i);
                reg->openKey(other, true)->writeString("end", "yes");
            }
        }
        reg->openKey("Top\\Sibling", true)->writeString("last", "z");
    });

    // Full paths would take about depth²/2 × 200 bytes (over 400 KB).
    EXPECT_LT(fileText().size(), 64u * 1024) << "deep paths repeated on every line";

    std::vector<std::string> written, read;
    dump(*reg, "Top", written);
    dump(*Registry::create(file()), "Top", read);
    EXPECT_GT(written.size(), 2 * kMaxKeyDepth);
    EXPECT_EQ(read, written);
}

// Trees in memory are not bound by the file's limits: a deep one is freed
// without running out of stack.
TEST(RegistryTree, DeepTreeIsFreedWithoutRecursion)
{
    auto tree = std::make_unique<lx::reg::Tree>();
    lx::reg::Node *node = &tree->root;
    for (int i = 0; i < 200000; ++i)
        node = &node->subkey("k");
    node->setValue("bottom").text = "reached";
    EXPECT_EQ(node->findValue("BOTTOM")->text, "reached");
    tree.reset();
}

TEST_F(RegistryLimits, ShallowKeysKeepTheirFullPathsInTheFile)
{
    Key::open("Software\\VaskorRF\\LANERIX\\FORMS\\TfrmMainLPU")->writeInteger("_Width", 800);
    EXPECT_THAT(fileText(),
                HasSubstr("key \"Software\" \"VaskorRF\" \"LANERIX\" \"FORMS\" \"TfrmMainLPU\"\n"
                          "  dword \"_Width\" = 800\n"));
}

// A hundred thousand values in one key are read, found, written and removed
// in time proportional to their number.
TEST_F(RegistryLimits, ManyValuesInOneKey)
{
    constexpr int kValues = 100000;
    std::string text = "key \"Software\" \"Many\"\n";
    for (int i = 0; i < kValues; ++i)
        text += "  sz \"Item_" + std::to_string(i) + "\" = \"v" + std::to_string(i) + "\"\n";
    writeFileText(text);

    auto key = Registry::create(file())->openKey("Software\\Many", false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->readString("ITEM_99999"), "v99999");
    EXPECT_EQ(key->valueNames().size(), static_cast<std::size_t>(kValues));

    key->registry().transaction([&] {
        for (int i = 0; i < kValues; ++i)
            key->writeString("Item_" + std::to_string(i), "w" + std::to_string(i));
        for (int i = 0; i < kValues; i += 2)
            ASSERT_TRUE(key->deleteValue("item_" + std::to_string(i)));
    });
    auto again = Registry::create(file())->openKey("Software\\Many", false);
    const auto names = again->valueNames();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kValues / 2));
    EXPECT_EQ(names.front(), "Item_1");
    EXPECT_EQ(names.back(), "Item_99999");
    EXPECT_EQ(again->readString("Item_77777"), "w77777");
    EXPECT_EQ(again->readString("Item_77776"), std::nullopt);
}

} // namespace
