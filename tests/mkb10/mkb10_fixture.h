#pragma once
// Databases for the classifier tests: a version-11 certificate database made
// by the program's scripts with the shipped classifier file run on it. Running
// the scripts takes seconds, so the result is kept in the build folder (named
// after the scripts) and every test works on a copy.

#include "fbdb/sql_script.h"
#include "repository_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lxtest {

inline std::string shippedClassifierScript()
{
    std::ifstream in(LX_MKB10_SQL, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the shipped classifier file in tr (committed at its end).
inline void runClassifierScript(fb::Transaction &tr)
{
    fb::runScript(tr, fb::splitScript(shippedClassifierScript(), {}, "v12_mkb10.sql"));
}

// The template with the classifier loaded.
inline std::filesystem::path classifierDatabase()
{
    namespace fs = std::filesystem;
    const fs::path base = templateDatabase();
    const std::string key = base.filename().string() + shippedClassifierScript();
    const std::string name = "mkb10-" + std::to_string(std::hash<std::string>{}(key)) + ".fdb";
    const fs::path file = fs::path(LX_TEST_CACHE_DIR) / name;
    std::error_code ec;
    if (!fs::exists(file)) {
        for (const auto &e : fs::directory_iterator(LX_TEST_CACHE_DIR, ec))
            if (e.path().filename().string().rfind("mkb10-", 0) == 0 && e.path() != file)
                fs::remove(e.path(), ec);
        lx::test::TempDir work;
        fs::copy_file(base, work / "BDLPU.FDB");
        {
            fb::Database db;
            db.attach(lx::test::dbParams({}, work / "BDLPU.FDB"));
            fb::Transaction tr(db);
            runClassifierScript(tr);
            if (tr.isActive())
                tr.commit();
        }
        const fs::path part = file.string() + "." + work.path().filename().string();
        fs::copy_file(work / "BDLPU.FDB", part);
        fs::rename(part, file);
    }
    return file;
}

// A test on its own copy of a database, with a transaction of the test.
class Mkb10Db : public testing::Test
{
protected:
    // The database to copy: the classifier one unless a test wants the bare template.
    virtual std::filesystem::path source() const { return classifierDatabase(); }

    void SetUp() override
    {
        std::filesystem::copy_file(source(), file());
        db.attach(lx::test::dbParams({}, file()));
        tr = std::make_unique<fb::Transaction>(db);
        tr->start();
    }

    void TearDown() override
    {
        tr.reset();
        if (db.isAttached())
            db.detach();
    }

    // Where the copy lives.
    virtual std::filesystem::path file() const { return dir / "BDLPU.FDB"; }
    void exec(const std::string &sql) { fb::executeImmediate(*tr, sql); }

    // Every row of the query, its columns joined by "|".
    std::vector<std::string> rows(const std::string &sql)
    {
        fb::Statement st(*tr, sql);
        st.execute();
        std::vector<std::string> out;
        while (st.fetch()) {
            std::string line;
            for (int i = 0; i < st.columnCount(); ++i)
                line += (i ? "|" : "") + st.text(i);
            out.push_back(line);
        }
        return out;
    }

    std::string scalar(const std::string &sql)
    {
        const auto r = rows(sql);
        return r.empty() ? std::string("<no row>") : r.front();
    }

    // Whole table, in key order: what "unchanged" is compared with.
    std::vector<std::string> table()
    {
        return rows("select ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE from KL_MKB10 order by ID");
    }

    // A certificate that refers to the classifier row of that code; returns its ID.
    std::string certificateFor(const std::string &code)
    {
        static int number = 0;
        const std::string id = std::to_string(100 + ++number);
        exec("insert into BD_HL (ID, LN_CODE, ID_MKB10) values (" + id + ", '9000000000" +
             std::to_string(10 + number) + "', (select min(ID) from KL_MKB10 where CODE = '" +
             code + "'))");
        return id;
    }

    lx::test::TempDir dir;
    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
};

} // namespace lxtest
