#pragma once
// A certificate database shared by the tests of one suite, with the staff
// script of version 12 applied, and a transaction on it as the session's.

#include "common/messages.h"
#include "fbdb/fbdb.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lx::test {

// Runs sql/certdb/v12_staff.sql on the database.
void ApplyStaffScript(fb::Database &db);

// A post of KL_CODETITLE_DOCTOR: returns its ID.
std::int64_t AddPost(fb::Database &db, const std::string &code, const std::string &shortName,
                     const std::string &fullName);

// Runs SQL in a transaction of its own and commits.
void ExecOn(fb::Database &db, const std::string &sql);
// The first column of the first row as text ("" for null or no row), read in
// a transaction of its own (so it sees only what was committed).
std::string ScalarOn(fb::Database &db, const std::string &sql);

// Runs the deletions windows closed by a test left pending.
void FlushDeletes();

class BookDb : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    void Exec(const std::string &sql) { ExecOn(db, sql); }
    std::string Scalar(const std::string &sql) { return ScalarOn(db, sql); }

    static fb::ConnectParams s_params;
    static std::unique_ptr<TempDir> s_dir;

    fb::Database db;
    std::unique_ptr<fb::Transaction> tr;
    RecordingMessages messages;
    int commits = 0;
};

} // namespace lx::test
