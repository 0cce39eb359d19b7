#pragma once
// A fresh database in its own temporary folder for every test, reached either
// through the embedded engine or through the server on 127.0.0.1.

#include "fbdb/fbdb.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fbtest {

enum class Where { Embedded, Server };

// The server's address from LANERIX_TEST_SERVER, empty when server tests are off.
std::string testServer();
std::string adminPassword();

// "host:" + path for the server, the path itself for the embedded engine.
std::string databaseName(Where where, const std::string &path);

class DbTest : public ::testing::TestWithParam<Where>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Connection parameters for a database file in this test's folder.
    fb::ConnectParams params(const std::string &file = "x.fdb", int dialect = 3,
                             const std::string &charset = "WIN1251") const;
    std::string filePath(const std::string &file) const { return dir + "/" + file; }
    // Runs DDL and commits it, so that the next statements see it.
    void ddl(const std::string &sql);
    // Gives the test a fresh folder (dir), removed at TearDown.
    void makeFolder();

    std::string dir;
    std::unique_ptr<lx::test::TempDir> folder;
    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
};

std::string whereName(const ::testing::TestParamInfo<Where> &info);

} // namespace fbtest

#define FBDB_ON_BOTH_ENGINES(Suite)                                                                \
    INSTANTIATE_TEST_SUITE_P(, Suite,                                                              \
                             ::testing::Values(fbtest::Where::Embedded, fbtest::Where::Server),    \
                             fbtest::whereName)
