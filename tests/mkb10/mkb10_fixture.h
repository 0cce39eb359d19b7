#pragma once
// Databases for the classifier tests, made by the program's scripts: the
// current version (which carries the shipped classifier) and version 11 (which
// has the starter rows only). Running the scripts takes seconds, so each is
// made once and every test works on a copy.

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

// A database of the program's version: new databases carry the classifier.
inline std::filesystem::path classifierDatabase()
{
    return templateDatabase();
}

// A version-11 database (the starter rows of the classifier only), made once per run.
inline std::filesystem::path version11Database()
{
    static lx::test::TempDir dir;
    const auto file = dir / "BDLPU.FDB";
    if (!std::filesystem::exists(file))
        lx::test::makeCertificateDb(lx::test::DbTarget{}, file, 11);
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
