// The registry file: its text form, damaged files, and replacement that never
// leaves a half-written file.

#include "registry/registry.h"
#include "tests/settings/settings_fixture.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sys/resource.h>
#include <variant>

using lx::reg::Key;
using lx::reg::Registry;
using lx::reg::RegistryError;
using ::testing::HasSubstr;

namespace {

class RegistryFile : public lx::test::RegistryFileTest
{
};

// Returns the 256 byte values 0 through 255 in order, so index 0 holds NUL.
std::string allBytes()
{
    std::string s;
    // The counter is an int because a char counter could never reach 256 and the loop would not
    // end.
    for (int i = 0; i < 256; ++i)
        s += static_cast<char>(i);
    return s;
}

// The values are written through Key::open and read back through a new Registry on file(), so they
// must pass through the file's text form and not just stay in memory.
TEST_F(RegistryFile, AnyBytesInNamesAndValuesSurviveTheFile)
{
    const std::vector<std::pair<std::string, std::string>> values = {
        {"every byte", allBytes()},
        {allBytes().substr(1), "name with every byte but NUL"},
        {"quotes \" and \\ backslash", "\"\\\"\\\\"},
        {"line\nbreaks\r\n", "a\nb\rc\td"},
        {"Кириллица", "Значение ё Ё"},
        {"broken utf-8 \xD0", "\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xE2\x82"},
        {"", "the default value"},
    };
    // The key names hold Cyrillic, quotes, brackets, a tab and byte 0x01, so the quoting of key
    // lines is tested as well as that of values; the single backslash splits the path into two
    // levels.
    const std::string keyPath = "Software\\Ключ \"с\" кавычками\\x]y[\t\x01";
    {
        auto key = Key::open(keyPath);
        for (const auto &[name, text] : values)
            key->writeString(name, text);
    }
    // Passing false opens without creating, so a key that did not reach the file gives nullptr,
    // which the next line checks.
    auto key = Registry::create(file())->openKey(keyPath, false);
    ASSERT_NE(key, nullptr);
    for (const auto &[name, text] : values)
        EXPECT_EQ(key->readString(name), text) << "value " << testing::PrintToString(name);
    std::vector<std::string> names;
    for (const auto &v : values)
        names.push_back(v.first);
    // Comparing with the vector in the order written checks that valueNames keeps writing order,
    // not just the set of names.
    EXPECT_EQ(key->valueNames(), names);
}

TEST_F(RegistryFile, IsReadableText)
{
    auto key = Key::open("Software\\VaskorRF\\LANERIX");
    key->writeString("BDAlias", "Основная");
    key->writeString("Control", std::string("a\x01\x7F", 3));
    key->writeInteger("LNLeft", -12);

    // Each byte must be a line feed or at least 0x20, so tabs, carriage returns and control bytes
    // must all appear as escapes.
    const std::string text = fileText();
    // The cast matters: the UTF-8 bytes of "Основная" are at least 0x80 and would be negative as a
    // signed char, failing the check.
    for (char c : text)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    EXPECT_EQ(text.find('\x7F'), std::string::npos);
    // Each level of the key path is a quoted string of its own on the key line, with no
    // backslashes between them.
    EXPECT_THAT(text, HasSubstr("key \"Software\" \"VaskorRF\" \"LANERIX\"\n"));
    EXPECT_THAT(text, HasSubstr("sz \"BDAlias\" = \"Основная\"\n"));
    EXPECT_THAT(text, HasSubstr("sz \"Control\" = \"a\\x01\\x7F\"\n"));
    EXPECT_THAT(text, HasSubstr("dword \"LNLeft\" = -12\n"));
}

// One hand-written file: its text, the key path and value name to read, and the expected result,
// whose type picks readString or readInteger.
struct ParseCase
{
    // Label for the case, also turned into the test's name by the name generator below.
    const char *what;
    std::string text;
    std::string key;
    std::string name;
    std::variant<std::string, std::int32_t> expected;
};

class RegistryFileParse : public RegistryFile, public ::testing::WithParamInterface<ParseCase>
{
};

TEST_P(RegistryFileParse, ReadsHandWrittenFiles)
{
    const ParseCase &c = GetParam();
    writeFileText(c.text);
    // Opening with false gives nullptr if the text did not produce the key.
    auto key = Registry::create(file())->openKey(c.key, false);
    ASSERT_NE(key, nullptr);
    if (auto *s = std::get_if<std::string>(&c.expected))
        EXPECT_EQ(key->readString(c.name), *s);
    else
        EXPECT_EQ(key->readInteger(c.name), std::get<std::int32_t>(c.expected));
}

// Among the cases, 4294967295 is the largest unsigned 32-bit number and reads as -1. "key \"a\""
// matches A regardless of case, so "b" is added to A. "n" and "N" are one name, so the later 2 is
// kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryFileParse,
    ::testing::Values(
        ParseCase{"comments and blank lines",
                  "# c\n\n   # indented comment\nkey \"A\"\n  sz \"v\" = \"x\"\n", "A", "v",
                  std::string("x")},
        ParseCase{"windows line ends", "key \"A\"\r\n  dword \"n\" = 7\r\n", "A", "n", 7},
        ParseCase{"unsigned dword", "key \"A\"\ndword \"n\" = 4294967295\n", "A", "n", -1},
        ParseCase{"escapes", "key \"A\"\nsz \"v\" = \"\\x41\\\\\\\"\\n\\t\"\n", "A", "v",
                  std::string("A\\\"\n\t")},
        ParseCase{"values before any key line belong to the root", "sz \"top\" = \"t\"\n", "",
                  "top", std::string("t")},
        ParseCase{"a key line repeated adds to the key",
                  "key \"A\"\ndword \"a\" = 1\nkey \"B\"\nkey \"a\"\ndword \"b\" = 2\n", "A", "b",
                  2},
        ParseCase{"the last of two equal names wins",
                  "key \"A\"\ndword \"n\" = 1\ndword \"N\" = 2\n", "A", "n", 2},
        ParseCase{"no final line break", "key \"A\" \"B\"\nsz \"v\" = \"end\"", "A\\B", "v",
                  std::string("end")}),
    [](const auto &info) {
        // Builds the test name from the label: each byte that is not a letter or digit becomes
        // '_', so "windows line ends" becomes windows_line_ends.
        std::string n;
        // Cast to unsigned char because std::isalnum takes a value in unsigned char range or EOF.
        for (char ch : std::string(info.param.what))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST_F(RegistryFile, DamagedFileIsReportedAndNeverOverwritten)
{
    // Each damaged text puts its fault on the second line, which is what the "строка 2" passed to
    // expectRefused refers to.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"unknown item", "key \"A\"\nbinary \"x\" = 00\n"},
        {"unterminated quote", "key \"A\"\nsz \"v\" = \"x\n"},
        {"missing equals sign", "key \"A\"\nsz \"v\" \"x\"\n"},
        {"number too large", "key \"A\"\ndword \"n\" = 4294967296\n"},
        {"number not a number", "key \"A\"\ndword \"n\" = twelve\n"},
        {"bad escape", "key \"A\"\nsz \"v\" = \"\\q\"\n"},
        {"bad hex escape", "key \"A\"\nsz \"v\" = \"\\xZ1\"\n"},
        {"empty key name", "key \"A\"\nkey \"A\" \"\"\n"},
        {"backslash in a key name", "key \"A\"\nkey \"A\\\\B\"\n"},
        {"text after the value", "key \"A\"\nsz \"v\" = \"x\" \"y\"\n"},
        {"string for a dword", "key \"A\"\ndword \"n\" = \"1\"\n"},
    };
    for (const auto &[what, text] : damaged) {
        SCOPED_TRACE(what);
        expectRefused(text, "строка 2");
    }
}

// Lowers the file size limit of the process so that writing the temporary
// file fails half-way, as on a full disk.
class FileSizeLimit
{
public:
    // Saves the current limit, then lowers only the soft limit to bytes. SIGXFSZ is ignored so
    // that a write past the limit returns an error instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Puts back the saved limit and then the saved SIGXFSZ handler. The soft limit can be raised
    // again because the hard limit was never lowered.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // Limits as they were before construction, restored by the destructor.
    rlimit m_old{};
    // Handler that std::signal returned for SIGXFSZ, put back by the destructor.
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(RegistryFile, FailedWriteKeepsTheOldFile)
{
    auto key = Key::open("Software\\VaskorRF\\LANERIX");
    key->writeString("BDPath", "server:/db/bdlpu.fdb");
    key->writeInteger("LNLeft", 3);
    const std::string before = fileText();
    ASSERT_FALSE(before.empty());

    {
        // This leaves room for the existing text plus 16 bytes, so a 100000-byte value cannot be
        // written, while the limit stays above the size of the old file.
        FileSizeLimit limit(before.size() + 16);
        EXPECT_THROW(key->writeString("Big", std::string(100000, 'x')), RegistryError);
        // Inside the transaction the LNLeft change would fit, but the Big value cannot, so the
        // whole transaction must fail and LNLeft must stay at 3.
        EXPECT_THROW(key->registry().transaction([&] {
            key->writeInteger("LNLeft", 99);
            key->writeString("Big", std::string(100000, 'y'));
        }),
                     RegistryError);
    }

    EXPECT_EQ(fileText(), before);
    // The temporary file beside the registry file must be gone after the failure, not left
    // half-written.
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
    // The failed changes are not visible through the object that made them.
    EXPECT_FALSE(key->valueExists("Big"));
    EXPECT_EQ(key->readInteger("LNLeft"), 3);

    // And writing works again once there is room.
    key->writeInteger("LNLeft", 4);
    // A fresh Registry reads the file, which shows that the write after the failures reached the
    // file.
    EXPECT_EQ(Registry::create(file())
                  ->openKey("Software\\VaskorRF\\LANERIX", false)
                  ->readInteger("LNLeft"),
              4);
}

TEST_F(RegistryFile, LeftoverTemporaryFileOfACrashedWriterIsHarmless)
{
    Key::open("A")->writeInteger("n", 1);
    {
        // Fakes a writer that stopped part-way: the .tmp file has a different number and ends
        // mid-line.
        std::ofstream tmp(file().string() + ".tmp", std::ios::binary);
        tmp << "key \"A\"\ndword \"n\" = 5\nhalf a li";
    }
    auto reg = Registry::create(file());
    // The leftover .tmp file is not read: the value is still 1, not 5.
    EXPECT_EQ(reg->openKey("A", false)->readInteger("n"), 1);
    reg->openKey("A", false)->writeInteger("n", 2);
    EXPECT_EQ(Registry::create(file())->openKey("A", false)->readInteger("n"), 2);
    // The next successful write also leaves no .tmp file behind.
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
}

TEST_F(RegistryFile, EmptyOrMissingFileIsAnEmptyRegistry)
{
    // No file exists yet, so this checks a missing file; the lines after check a file of zero
    // bytes.
    EXPECT_FALSE(Registry::create(file())->keyExists("Software"));
    writeFileText("");
    auto reg = Registry::create(file());
    EXPECT_FALSE(reg->keyExists("Software"));
    // The root opens even in an empty registry and has no subkeys.
    EXPECT_TRUE(reg->openKey("", false)->subkeyNames().empty());
}

} // namespace
