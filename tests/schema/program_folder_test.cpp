// Setting up a program folder: missing databases are created, existing ones
// (in any letter case) are left byte for byte as they were.
#include "common/errors.h"
#include "dbadmin/database_create.h"
#include "tests/schema/schema_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace schematest;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes, so existing databases can be compared byte for byte after the
// call.
std::string readFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path &p, const std::string &bytes)
{
    // Creates missing parent folders first, so a case can put a file into a nested folder such as
    // DataBase/QVADDRESS that does not exist yet in the fresh temporary folder.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Attaches the certificate database with the default dialect 3 and reads the version its schema
// reports; because scalar gives "<no row>" on an empty result, a missing row fails visibly instead
// of matching.
std::string versionOf(const fs::path &file)
{
    fb::Database db;
    db.attach(localParams(file));
    fb::Transaction tr(db);
    return scalar(tr, "select VER from LANERIX_GET_VER");
}

// The address database is attached in dialect 1, and its version comes from executing a procedure
// rather than a select; the tests expect "2" whatever certificate version was requested.
std::string addressVersionOf(const fs::path &file)
{
    fb::Database db;
    db.attach(localParams(file, 1));
    fb::Transaction tr(db);
    return scalar(tr, "EXECUTE PROCEDURE GET_ADDRESS_VER");
}

// Every file below the folder, relative, sorted.
std::vector<std::string> filesBelow(const fs::path &root)
{
    std::vector<std::string> out;
    // Directories are listed as entries too, so the expected lists hold "DataBase" and
    // "DataBase/QVADDRESS" beside the two files.
    for (const auto &e : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(e.path(), root).string());
    // Sorting makes the comparison independent of the order in which the directory iterator
    // returns entries.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(ProgramFolder, CreatesBothDatabasesInAnEmptyFolder)
{
    // Every supported version from 10 up to the current one is created from scratch in its own
    // temporary folder, so the trace names any version that fails.
    for (int version = 10; version <= lx::dbadmin::currentDatabaseVersion(); ++version) {
        SCOPED_TRACE(version);
        TempFolder home;
        const auto result = lx::dbadmin::initProgramFolder(home.path(), version, "pondrelix");
        // The results come in a fixed order, certificate database first and address database
        // second, and every later check indexes them by that order.
        ASSERT_EQ(result.size(), 2u);
        EXPECT_EQ(result[0].file, home / "DataBase/BDLPU.FDB");
        EXPECT_TRUE(result[0].created);
        EXPECT_EQ(result[1].file, home / "DataBase/QVADDRESS/ADDRESS.FDB");
        EXPECT_TRUE(result[1].created);
        // The exact tree shows that nothing but the two databases and their folders was left
        // behind.
        EXPECT_EQ(filesBelow(home.path()),
                  (std::vector<std::string>{"DataBase", "DataBase/BDLPU.FDB", "DataBase/QVADDRESS",
                                            "DataBase/QVADDRESS/ADDRESS.FDB"}));
        EXPECT_EQ(versionOf(result[0].file), std::to_string(version));
        EXPECT_EQ(addressVersionOf(result[1].file), "2");
    }
}

TEST(ProgramFolder, LeavesExistingFilesAloneWhateverTheirLetterCase)
{
    // A case lists the files written before the call, whether each of the two results should
    // report creation, and the path each result should carry.
    struct Case
    {
        const char *name;
        std::vector<std::pair<std::string, std::string>> existing; // relative path, bytes
        std::vector<bool> created;
        std::vector<std::string> files; // the results' paths, relative
    };
    // Neither byte string is a real database, so any rewrite of an existing file shows up as
    // changed bytes or a changed write time.
    const std::string certBytes = "not really a database \x01\x02";
    const std::string addrBytes = "address bytes";
    // In the third case the results carry the spellings found on disk, such as
    // "database/QvAddress/Address.fdb". In the fourth case the new address database goes into the
    // existing "DATABASE" folder, with its own canonical spelling below it.
    const std::vector<Case> cases = {
        {"certificate database exists",
         {{"DataBase/BDLPU.FDB", certBytes}},
         {false, true},
         {"DataBase/BDLPU.FDB", "DataBase/QVADDRESS/ADDRESS.FDB"}},
        {"address database exists",
         {{"DataBase/QVADDRESS/ADDRESS.FDB", addrBytes}},
         {true, false},
         {"DataBase/BDLPU.FDB", "DataBase/QVADDRESS/ADDRESS.FDB"}},
        {"both exist in other letter cases",
         {{"database/bdlpu.fdb", certBytes}, {"database/QvAddress/Address.fdb", addrBytes}},
         {false, false},
         {"database/bdlpu.fdb", "database/QvAddress/Address.fdb"}},
        {"folder in another case, file missing",
         {{"DATABASE/BdLpu.Fdb", certBytes}},
         {false, true},
         {"DATABASE/BdLpu.Fdb", "DATABASE/QVADDRESS/ADDRESS.FDB"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        for (const auto &[rel, bytes] : c.existing)
            writeFile(home / rel, bytes);
        // Write times are taken after all files exist and before the call, so a file that was
        // touched fails even if its bytes came back the same.
        std::map<std::string, fs::file_time_type> times;
        for (const auto &[rel, bytes] : c.existing)
            times[rel] = fs::last_write_time(home / rel);

        const auto result = lx::dbadmin::initProgramFolder(
            home.path(), lx::dbadmin::currentDatabaseVersion(), "pondrelix");
        ASSERT_EQ(result.size(), 2u);
        // The index in each message tells which of the two results mismatched.
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(result[i].created, c.created[i]) << i;
            EXPECT_EQ(result[i].file, home / c.files[i]) << i;
        }
        for (const auto &[rel, bytes] : c.existing) {
            EXPECT_EQ(readFile(home / rel), bytes) << rel;
            EXPECT_EQ(fs::last_write_time(home / rel), times[rel]) << rel;
        }
        // One database folder only, and nothing left over from the creation.
        std::size_t dbFolders = 0;
        // Only top-level entries are counted; a second folder such as "DataBase" beside an
        // existing "database" would mean the case-insensitive lookup failed.
        for (const auto &e : fs::directory_iterator(home.path()))
            dbFolders += e.is_directory();
        EXPECT_EQ(dbFolders, 1u);
        for (const auto &f : filesBelow(home.path()))
            EXPECT_EQ(f.find(".creating"), std::string::npos) << f;
        // Versions are read only from databases made by the call, because the existing files hold
        // fake bytes and could not be attached.
        if (c.created[0]) {
            EXPECT_EQ(versionOf(result[0].file),
                      std::to_string(lx::dbadmin::currentDatabaseVersion()));
        }
        if (c.created[1]) {
            EXPECT_EQ(addressVersionOf(result[1].file), "2");
        }
    }
}

TEST(ProgramFolder, UnknownVersionCreatesNothing)
{
    TempFolder home;
    // 9 lies just below the lowest version the first test creates, and current plus one lies just
    // above the newest; both must throw lx::Error.
    for (int version : {9, lx::dbadmin::currentDatabaseVersion() + 1}) {
        EXPECT_THROW(lx::dbadmin::initProgramFolder(home.path(), version, "pondrelix"), lx::Error);
        // The same folder serves both values, so the check after the second call also shows that
        // the first call left nothing behind.
        EXPECT_TRUE(filesBelow(home.path()).empty());
    }
}

TEST(ProgramFolder, ScriptsAreBuiltIn)
{
    // The whole chain from v10 up to v12 and the address script must be compiled in, and each must
    // contain a dialect statement and no NUL byte.
    for (const char *name : {"certdb/v10.sql", "certdb/v10_to_v11.sql", "certdb/v11_to_v12.sql",
                             "address/address.sql"}) {
        SCOPED_TRACE(name);
        const std::string_view s = lx::dbadmin::embeddedSqlScript(name);
        EXPECT_NE(s.find("SET SQL DIALECT"), std::string_view::npos);
        EXPECT_EQ(s.find('\0'), std::string_view::npos);
    }
    // A script one step past the newest gives an empty view rather than an exception.
    EXPECT_TRUE(lx::dbadmin::embeddedSqlScript("certdb/v12_to_v13.sql").empty());
}
