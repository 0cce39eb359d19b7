// Crafted update packages against a real version-10 database, upgraded the
// way the program starts ("lanerix-cli upgrade") in a child process with an
// address-space limit: no signal, no hang, a message for every failure in
// readable Russian, the database either exactly as before or fully at version
// 11, and no unpacked package folder left behind.

#include "dbadmin/database_create.h"
#include "encoding/encoding.h"
#include "fbdb/fbdb.h"
#include "registry/registry.h"
#include "temp_folder.h"
#include "tests/support/command.h"
#include "tests/support/test_support.h"
#include "zip_maker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <regex>

namespace fs = std::filesystem;
using lx::test::ReadFile;
using lx::test::WriteCp1251;
using ::testing::HasSubstr;

namespace {

constexpr rlim_t kAddressSpace = rlim_t(300) << 20;
// Far beyond what any of these runs needs; only a hang reaches it.
constexpr int kHangSeconds = 90;

// Runs the tool with the address-space limit and a watchdog.
lx::test::CommandResult RunTool(const std::vector<std::string> &args)
{
    std::vector<std::string> argv = {LX_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    lx::test::CommandOptions options;
    options.addressSpaceLimit = kAddressSpace;
    options.timeLimit = std::chrono::seconds(kHangSeconds);
    return lx::test::runCommand(argv, options);
}

// What a failed run must leave untouched: the user objects (the updater's own
// SYS$ objects are made at connect) and the version.
std::string Fingerprint(const fs::path &database)
{
    fb::Database db;
    fb::ConnectParams p = lx::test::dbParams({lx::test::testServer()}, database);
    db.attach(p);
    fb::Transaction tr(db);
    std::string out;
    for (const char *sql :
         {"SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
          "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$RELATION_NAME NOT STARTING WITH 'SYS$' "
          "ORDER BY RDB$RELATION_NAME, RDB$FIELD_NAME",
          "SELECT TRIM(RDB$PROCEDURE_NAME) || ':' || CHAR_LENGTH(RDB$PROCEDURE_SOURCE) "
          "FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0 AND RDB$PROCEDURE_NAME NOT STARTING "
          "WITH 'SYS$' ORDER BY RDB$PROCEDURE_NAME",
          "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0 AND "
          "RDB$RELATION_NAME NOT STARTING WITH 'SYS$' ORDER BY RDB$INDEX_NAME",
          "SELECT 'version ' || VER FROM LANERIX_GET_VER"}) {
        fb::Statement st(tr, sql);
        st.execute();
        while (st.fetch())
            out += st.text(0) + "\n";
    }
    tr.commit();
    return out;
}

// Well-formed UTF-8 with Russian in it: nothing shown in Windows-1251.
bool ReadableRussian(const std::string &s)
{
    bool cyrillic = false;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80           ? 1
                         : (c >> 5) == 0x6  ? 2
                         : (c >> 4) == 0xE  ? 3
                         : (c >> 3) == 0x1E ? 4
                                            : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        cyrillic = cyrillic || c == 0xD0 || c == 0xD1;
        i += n;
    }
    return cyrillic;
}

// The real 10 -> 11 step, as shipped, in UTF-8.
std::string ShippedScript()
{
    return lx::enc::cp1251ToUtf8(ReadFile(fs::path(UPDATE_PACKAGES_DIR) / "v10_to_v11.sql"));
}
std::string ShippedPackage()
{
    return lx::enc::cp1251ToUtf8(ReadFile(fs::path(UPDATE_PACKAGES_DIR) / "lanerix_10_11.upd"));
}

std::string Replace(std::string text, const std::string &what, const std::string &with)
{
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// What the log says of a database brought to the program's version.
const std::string kUpgradedText =
    "Версия базы данных: " + std::to_string(lx::dbadmin::currentDatabaseVersion());

struct CraftedCase
{
    const char *name;
    // Fills the update folder.
    std::function<void(const fs::path &update)> craft;
    bool upgrades;       // true: the program's version afterwards; false: exactly as before
    std::string message; // a text the run must show or log (UTF-8)
};

void PrintTo(const CraftedCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string caseName(const ::testing::TestParamInfo<CraftedCase> &info)
{
    return info.param.name;
}

void ShippedWithScript(const fs::path &update, const std::string &script)
{
    WriteCp1251(update / "lanerix_10_11.upd", ShippedPackage());
    WriteCp1251(update / "v10_to_v11.sql", script);
}

const CraftedCase kCases[] = {
    {"CommitAndRollbackInComments",
     [](const fs::path &u) {
         std::string s = "ROLLBACK -- nothing yet\n;\n" + ShippedScript();
         s = Replace(s, "SET TERM ^ ;", "COMMIT /* done */;\nSET TERM ^ ;");
         ShippedWithScript(u, s);
     },
     true, kUpgradedText},
    {"SetTermWithoutItsEnd",
     [](const fs::path &u) { ShippedWithScript(u, Replace(ShippedScript(), "SET TERM ; ^", "")); },
     true, kUpgradedText},
    {"CommitRetainIsRefused",
     [](const fs::path &u) {
         ShippedWithScript(
             u, Replace(ShippedScript(), "SET TERM ^ ;", "COMMIT RETAIN;\nSET TERM ^ ;"));
     },
     false, "База данных не обновлена до версии"},
    {"InputFanOutIsCut",
     [](const fs::path &u) {
         // fanN.sql includes fan(N+1).sql ten times, down to fan12.sql.
         for (int n = 1; n <= 12; ++n) {
             std::string text;
             for (int i = 0; i < 10 && n < 12; ++i)
                 text += "INPUT fan" + std::to_string(n + 1) + ".sql;\n";
             WriteCp1251(u / ("fan" + std::to_string(n) + ".sql"), text);
         }
         ShippedWithScript(u, "INPUT fan1.sql;\n" + ShippedScript());
     },
     false, "Слишком много команд INPUT"},
    {"ZipBombIsRefused",
     [](const fs::path &u) {
         lx::test::MakeZip(u / "bomb.zip",
                           {{"lanerix_10_11.upd", lx::enc::utf8ToCp1251(ShippedPackage())},
                            {"v10_to_v11.sql", std::string(std::size_t(200) << 20, ' ')}},
                           "tremok");
     },
     false, "Ошибка распаковки zip-архива \"bomb.zip\": файл \"v10_to_v11.sql\" больше 16 МБ"},
    {"ZippedPackageUpgrades",
     [](const fs::path &u) {
         // The archive carries the whole set: the loose steps beside it are
         // not read when an archive is there.
         lx::test::MakeZip(
             u / "pack.zip",
             {{"lanerix_10_11.upd", lx::enc::utf8ToCp1251(ShippedPackage())},
              {"v10_to_v11.sql", lx::enc::utf8ToCp1251(ShippedScript())},
              {"lanerix_11_12.upd", ReadFile(fs::path(UPDATE_PACKAGES_DIR) / "lanerix_11_12.upd")},
              {"v11_to_v12.sql", ReadFile(fs::path(UPDATE_PACKAGES_DIR) / "v11_to_v12.sql")}},
             "tremok");
     },
     true, kUpgradedText},
    {"DamagedArchiveIsToldInRussian",
     [](const fs::path &u) { WriteCp1251(u / "pack.zip", "не архив"); }, false,
     "Ошибка распаковки zip-архива \"pack.zip\": файл не является zip-архивом"},
    {"IndentedHeadersAreReadOnce",
     [](const fs::path &u) {
         std::string headers;
         for (int i = 0; i < 100000; ++i)
             headers += "  [HEADER\n";
         WriteCp1251(u / "lanerix_10_11.upd",
                     Replace(ShippedPackage(), "[EXECUTE", headers + "[EXECUTE"));
         WriteCp1251(u / "v10_to_v11.sql", ShippedScript());
     },
     true, kUpgradedText},
    {"OversizedScriptIsRefused",
     [](const fs::path &u) {
         WriteCp1251(u / "lanerix_10_11.upd", ShippedPackage());
         WriteCp1251(u / "v10_to_v11.sql", "INSERT INTO BD_HL (SNILS) VALUES ('" +
                                               std::string(std::size_t(17) << 20, '1') + "');\n");
     },
     false, "слишком велик (больше 16 МБ)"},
    {"RepeatedSectionFilesAreRefused",
     [](const fs::path &u) {
         std::string package = ShippedPackage();
         for (int i = 0; i < 40; ++i)
             package += "\n[OPERATION]\n[EXECUTE FILENAME=comments.sql]\n";
         WriteCp1251(u / "lanerix_10_11.upd", package);
         WriteCp1251(u / "comments.sql", std::string(std::size_t(1) << 20, '-') + "\n");
         WriteCp1251(u / "v10_to_v11.sql", ShippedScript());
     },
     false, "Пакет обновления слишком велик"},
};

class CraftedUpgrade : public ::testing::TestWithParam<CraftedCase>
{
protected:
    void SetUp() override
    {
        // The library's mail after a failure goes nowhere but here.
        auto key = lx::reg::Key::open("Software\\QUORVANT\\QVUpdate", true);
        key->writeString("SmtpUrl", "smtp://127.0.0.1:1");
        key->writeString("SupportMailbox", "support@localhost");
        program = dir / "prog";
        lx::test::makeProgramFolder(program, 10);
        fs::create_symlink(QVUPDATE_LIBRARY_FILE,
                           program / fs::path(QVUPDATE_LIBRARY_FILE).filename());
        fs::create_directories(program / "Update");
        // The shipped steps after the crafted one, so that a run the crafted
        // step lets through ends at the program's version.
        for (const auto &e : fs::directory_iterator(UPDATE_PACKAGES_DIR)) {
            const std::string name = e.path().filename().string();
            if (name != "lanerix_10_11.upd" && name != "v10_to_v11.sql")
                fs::copy_file(e.path(), program / "Update" / name);
        }
    }

    lx::test::PrivateRegistry registry;
    lx::test::TempFolder dir;
    fs::path program;
};

TEST_P(CraftedUpgrade, EndsCleanlyWithTheDatabaseWholeEitherWay)
{
    const CraftedCase &c = GetParam();
    c.craft(program / "Update");
    const fs::path database = program / "DataBase/BDLPU.FDB";
    const std::string before = Fingerprint(database);
    ASSERT_THAT(before, HasSubstr("version 10\n"));

    const auto run = RunTool({"--home", program.string(), "upgrade"});
    const std::string output = run.out + run.err;
    SCOPED_TRACE(output.substr(0, 4000));
    ASSERT_FALSE(run.timedOut);
    ASSERT_FALSE(run.signal != 0) << "signal " << run.signal;
    EXPECT_EQ(run.status, c.upgrades ? 0 : 1);
    const std::string log = ReadFile(program / "lanerix_log.txt");
    EXPECT_THAT(output + log, HasSubstr(c.message));
    // Every failure says so in words the user can read.
    EXPECT_TRUE(ReadableRussian(output));

    const std::string after = Fingerprint(database);
    if (c.upgrades)
        EXPECT_THAT(after, HasSubstr("version " +
                                     std::to_string(lx::dbadmin::currentDatabaseVersion()) + "\n"));
    else
        EXPECT_EQ(after, before);

    // No unpacked package folder (named after the date) stays behind.
    for (const auto &e : fs::directory_iterator(program))
        EXPECT_FALSE(std::regex_match(e.path().filename().string(),
                                      std::regex("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}")))
            << e.path();
}

INSTANTIATE_TEST_SUITE_P(, CraftedUpgrade, ::testing::ValuesIn(kCases), caseName);

TEST_F(CraftedUpgrade, OverlongNameIsLoggedWhole)
{
    std::string name;
    for (int i = 0; i < 500000; ++i)
        name += "Щ";
    WriteCp1251(program / "Update/lanerix_10_11.upd",
                Replace(ShippedPackage(), "NAME=", "NAME=" + name));
    WriteCp1251(program / "Update/v10_to_v11.sql", ShippedScript());

    const auto run = RunTool({"--home", program.string(), "upgrade"});
    ASSERT_FALSE(run.timedOut);
    ASSERT_FALSE(run.signal != 0) << "signal " << run.signal;
    EXPECT_EQ(run.status, 0) << (run.out + run.err).substr(0, 4000);
    const std::string log = ReadFile(program / "lanerix_log.txt");
    EXPECT_THAT(log, HasSubstr("Выполнение обновления: " + name));
}

// A program folder named by --home carries only its databases: the tool
// upgrades it with the updater library and the update packages of its own
// build, found beside its executable.
TEST(HomeFolder, IsUpgradedWithTheLibraryAndPackagesTheProgramShips)
{
    lx::test::PrivateRegistry registry;
    lx::test::TempFolder dir;
    const fs::path program = dir / "home";
    lx::test::makeProgramFolder(program, 10);
    ASSERT_FALSE(fs::exists(program / fs::path(QVUPDATE_LIBRARY_FILE).filename()));
    ASSERT_FALSE(fs::exists(program / "Update/lanerix_10_11.upd"));
    const fs::path database = program / "DataBase/BDLPU.FDB";
    ASSERT_THAT(Fingerprint(database), HasSubstr("version 10\n"));

    const auto run = RunTool({"--home", program.string(), "upgrade"});
    const std::string output = run.out + run.err;
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 0) << output;
    const std::string current = std::to_string(lx::dbadmin::currentDatabaseVersion());
    EXPECT_THAT(run.out, HasSubstr("Версия базы данных: " + current)) << output;
    EXPECT_THAT(Fingerprint(database), HasSubstr("version " + current + "\n"));
}

} // namespace
