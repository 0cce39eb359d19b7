// Crafted registry files met by the built command-line tool, as a support
// engineer or an attacker might leave them: the tool reads the settings file
// and, when the program's main key is missing, writes it back with that key
// (reading the administrator password does both). It must end with its own
// message, no signal, within bounded memory, and leave a file it did not
// understand exactly as it was.

#include "registry/registry.h"
#include "registry/registry_tree.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/command.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using lx::reg::Registry;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kCli = std::string(LANERIX_PROGRAM_DIR) + "/lanerix-cli";
constexpr const char *kMainKey = "Software\\VaskorRF\\LANERIX";

struct CraftedCase
{
    const char *name;
    std::function<std::string()> text;
    bool understood; // else refused as damaged
    // For an understood file: checks on the file written back.
    std::function<void(Registry &)> check;
};

void PrintTo(const CraftedCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string keyChain(std::size_t depth)
{
    std::string line = "key";
    for (std::size_t i = 0; i < depth; ++i)
        line += " \"k\"";
    return line + "\n";
}

std::string relativeChain(std::size_t depth)
{
    std::string text = "key \"k\"\n";
    for (std::size_t i = 1; i < depth; ++i)
        text += "key 0 \"k\"\n";
    return text;
}

std::string manyValues(int count)
{
    std::string text = "key \"Software\" \"Many\"\n";
    for (int i = 0; i < count; ++i)
        text += "  sz \"Item_" + std::to_string(i) + "\" = \"value " + std::to_string(i) + "\"\n";
    return text;
}

std::string manyKeys(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "key \"Software\" \"K" + std::to_string(i) + "\"\n";
    return text;
}

// Values with names at the length limit, up to just below the size limit.
std::string longNames()
{
    std::string text = "key \"Software\" \"Long\"\n";
    for (int i = 0; text.size() + 2 * lx::reg::kMaxNameBytes < lx::reg::kMaxFileBytes - 4096; ++i) {
        const std::string number = std::to_string(i);
        text += "  dword \"" + number + std::string(lx::reg::kMaxNameBytes - number.size(), 'n') +
                "\" = " + number + "\n";
    }
    return text;
}

std::string tooBig()
{
    std::string text = "key \"Software\" \"Big\"\n";
    const std::string line = "  sz \"v\" = \"" + std::string(4000, 'x') + "\"\n";
    while (text.size() <= lx::reg::kMaxFileBytes)
        text += line;
    return text;
}

std::string crOnly()
{
    return "# written on an old Mac\rkey \"Software\" \"Vaskor\" \"ZOZ\"\r"
           "  sz \"ActiveMode\" = \"F4\"\r  dword \"ProvType\" = 80\r";
}

const CraftedCase kCases[] = {
    {"keyOf300000LevelsOnOneLine", [] { return keyChain(300000); }, false, nullptr},
    {"keyOf12000Levels", [] { return keyChain(12000); }, false, nullptr},
    {"keyOf300000LevelsOnRelativeLines", [] { return relativeChain(300000); }, false, nullptr},
    {"keyAtTheDepthLimit", [] { return keyChain(lx::reg::kMaxKeyDepth); }, true,
     [](Registry &reg) {
         std::string path = "k";
         for (std::size_t i = 1; i < lx::reg::kMaxKeyDepth; ++i)
             path += "\\k";
         EXPECT_TRUE(reg.keyExists(path));
     }},
    {"valuesInOneKey100000", [] { return manyValues(100000); }, true,
     [](Registry &reg) {
         auto key = reg.openKey("Software\\Many", false);
         ASSERT_NE(key, nullptr);
         EXPECT_EQ(key->valueNames().size(), 100000u);
         EXPECT_EQ(key->readString("Item_99999"), "value 99999");
     }},
    {"keys50000", [] { return manyKeys(50000); }, true,
     [](Registry &reg) { EXPECT_TRUE(reg.keyExists("Software\\K49999")); }},
    {"keysBeyondTheLimit", [] { return manyKeys(lx::reg::kMaxKeys + 1); }, false, nullptr},
    {"longNamesUpToTheSizeLimit", longNames, true,
     [](Registry &reg) {
         EXPECT_GT(reg.openKey("Software\\Long", false)->valueNames().size(), 10000u);
     }},
    {"fileBeyondTheSizeLimit", tooBig, false, nullptr},
    {"crOnlyLineEnds", crOnly, true,
     [](Registry &reg) {
         auto key = reg.openKey("Software\\Vaskor\\ZOZ", false);
         ASSERT_NE(key, nullptr);
         EXPECT_EQ(key->readString("ActiveMode"), "F4");
         EXPECT_EQ(key->readInteger("ProvType"), 80);
     }},
};

class RegistryCrafted : public lx::test::RegistryFileTest,
                        public ::testing::WithParamInterface<CraftedCase>
{
};

TEST_P(RegistryCrafted, ToolEndsWithItsMessageInBoundedMemory)
{
    const CraftedCase &c = GetParam();
    const std::string text = c.text();
    writeFileText(text);
    const auto home = dir() / "home";
    std::filesystem::create_directories(home);

    lx::test::CommandOptions options;
    options.env = {{"LANERIX_REGISTRY", file().string()}};
    options.addressSpaceLimit = 300ul << 20;
    const auto run = lx::test::runCommand({kCli, "--home", home.string(), "rules", "1"}, options);
    const std::string output = run.out + run.err;

    ASSERT_FALSE(run.timedOut) << output;
    ASSERT_EQ(run.signal, 0) << "ended by signal " << run.signal << "\n" << output;
    // No database in the program folder: the tool ends with status 1 either way.
    EXPECT_EQ(run.status, 1) << output;
    EXPECT_THAT(output, HasSubstr("lanerix-cli: "));
    EXPECT_THAT(output, Not(HasSubstr("bad_alloc")));

    if (!c.understood) {
        EXPECT_THAT(output, HasSubstr("повреждён"));
        EXPECT_THAT(output, HasSubstr(file().string()));
        EXPECT_TRUE(fileText() == text) << "a file not understood must stay as it was";
        return;
    }
    EXPECT_THAT(output, Not(HasSubstr("реестр")));
    EXPECT_TRUE(fileText() != text) << "the main key should have been written";
    auto reg = Registry::create(file());
    EXPECT_TRUE(reg->keyExists(kMainKey));
    if (c.check)
        c.check(*reg);
}

INSTANTIATE_TEST_SUITE_P(Files, RegistryCrafted, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
