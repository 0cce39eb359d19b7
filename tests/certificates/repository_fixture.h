#pragma once
// A fresh certificate database (made by the program's scripts) in its own
// temporary folder for each test, through the embedded engine and, when
// LANERIX_TEST_SERVER is set, through the server. Running the scripts takes
// seconds, so their result is kept in the build folder (named after the
// scripts' contents) and each test gets a copy of that file.

#include "certificates/certificate_repository.h"
#include "dbadmin/database_create.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace lxtest {

// A certificate database of the program's version made by the current scripts. The file
// is named after the scripts and after this build of the test (the script
// runner is linked into it), so a changed runner makes a new one.
inline std::filesystem::path templateDatabase()
{
    namespace fs = std::filesystem;
    std::string key;
    for (std::string_view script :
         lx::dbadmin::certificateScripts(lx::dbadmin::currentDatabaseVersion()))
        key += lx::dbadmin::embeddedSqlScript(script);
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    key += self.string() + ":" + std::to_string(fs::file_size(self, ec)) + ":" +
           std::to_string(fs::last_write_time(self, ec).time_since_epoch().count());
    const std::string name =
        "certdb-current-" + std::to_string(std::hash<std::string>{}(key)) + ".fdb";
    const fs::path file = fs::path(LX_TEST_CACHE_DIR) / name;
    if (!fs::exists(file)) {
        // Templates of earlier builds are of no more use.
        for (const auto &e : fs::directory_iterator(LX_TEST_CACHE_DIR, ec))
            if (e.path().filename().string().rfind("certdb-current-", 0) == 0 &&
                e.path().extension() == ".fdb" && e.path().filename() != name)
                fs::remove(e.path(), ec);
        lx::test::TempDir work;
        lx::test::makeCertificateDb(lx::test::DbTarget{}, work / "BDLPU.FDB");
        // Another test process may be doing the same; the rename keeps it whole.
        const fs::path part = file.string() + "." + work.path().filename().string();
        fs::copy_file(work / "BDLPU.FDB", part);
        fs::rename(part, file);
    }
    return file;
}

// A program folder's certificate database (DataBase/BDLPU.FDB under home), a copy
// of the template.
inline std::filesystem::path programFolderDatabase(const std::filesystem::path &home)
{
    std::filesystem::create_directories(home / "DataBase");
    const auto file = home / "DataBase" / "BDLPU.FDB";
    std::filesystem::copy_file(templateDatabase(), file);
    return file;
}

enum class Engine { Embedded, Server };

inline void PrintTo(Engine e, std::ostream *os)
{
    *os << (e == Engine::Embedded ? "embedded" : "server");
}

class RepositoryTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        lx::test::DbTarget target;
        if (GetParam() == Engine::Server) {
            target.server = lx::test::testServer();
            if (target.server.empty())
                GTEST_SKIP() << "no test server (LANERIX_TEST_SERVER)";
        }
        std::filesystem::copy_file(templateDatabase(), dir / "BDLPU.FDB");
        params = lx::test::dbParams(target, dir / "BDLPU.FDB");
        db.attach(params);
        tr = std::make_unique<fb::Transaction>(db);
        tr->start();
        repo = std::make_unique<lx::CertificateRepository>(*tr);
    }

    void TearDown() override
    {
        repo.reset();
        tr.reset();
        if (db.isAttached())
            db.detach();
    }

    // Runs one statement without parameters in the test's transaction.
    void exec(const std::string &sql) { fb::executeImmediate(*tr, sql); }

    // The first column of the first row as text; "<no row>" when there is none.
    std::string scalar(const std::string &sql)
    {
        fb::Statement st(*tr, sql);
        st.execute();
        return st.fetch() ? st.text(0) : std::string("<no row>");
    }

    lx::test::TempDir dir;
    fb::ConnectParams params;
    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
    std::unique_ptr<lx::CertificateRepository> repo;
};

inline std::string engineName(const testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::Embedded ? "embedded" : "server";
}

} // namespace lxtest

#define LX_ON_BOTH_ENGINES(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(, Suite,                                                              \
                             testing::Values(lxtest::Engine::Embedded, lxtest::Engine::Server),    \
                             lxtest::engineName)
