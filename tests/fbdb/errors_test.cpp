// Server errors arrive as fb::Error with the SQL code, the first error code
// and the server's text in UTF-8.

#include "fbdb_fixture.h"

#include <ibase.h>

namespace {

using fbtest::DbTest;

class Errors : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A GTEST_SKIP in the base SetUp only returns from that function, so this SetUp must check
        // IsSkipped before running DDL on a database that was never created.
        if (IsSkipped())
            return;
        ddl("CREATE TABLE PARENT (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10))");
        ddl("CREATE UNIQUE INDEX PARENT_CODE ON PARENT (CODE)");
        ddl("CREATE TABLE CHILD (ID INTEGER NOT NULL PRIMARY KEY,"
            " PARENT_ID INTEGER REFERENCES PARENT (ID), NAME VARCHAR(20) NOT NULL)");
        // The Cyrillic key lets the unique-index case check that the server's message arrives in
        // UTF-8 with the key value intact.
        ddl("INSERT INTO PARENT (ID, CODE) VALUES (1, 'Ёлка')");
    }
};

// One expected failure: the SQL code and first error code the exception must carry, and text
// fragments that must all appear in its message.
struct ErrorCase
{
    const char *what;
    const char *sql;
    int sqlCode;
    std::intptr_t gdsCode;
    std::vector<const char *> textParts;
};

TEST_P(Errors, CarryCodesAndText)
{
    const std::vector<ErrorCase> cases = {
        {"primary key",
         "INSERT INTO PARENT (ID, CODE) VALUES (1, 'x')",
         -803,
         isc_unique_key_violation,
         {"violation of PRIMARY or UNIQUE KEY", "PARENT"}},
        {"unique index, Cyrillic key",
         "INSERT INTO PARENT (ID, CODE) VALUES (2, 'Ёлка')",
         -803,
         isc_no_dup,
         {"duplicate value", "PARENT_CODE", "Ёлка"}},
        {"foreign key",
         "INSERT INTO CHILD (ID, PARENT_ID, NAME) VALUES (1, 99, 'a')",
         -530,
         isc_foreign_key,
         {"FOREIGN KEY", "CHILD"}},
        {"not null",
         "INSERT INTO CHILD (ID, PARENT_ID, NAME) VALUES (1, 1, NULL)",
         -625,
         isc_not_valid,
         {"validation error", "NAME"}},
        {"bad SQL", "SELEC * FROM PARENT", -104, isc_dsql_error, {"Token unknown", "SELEC"}},
        {"unknown table", "SELECT * FROM NO_SUCH_TABLE", -204, isc_dsql_error, {"NO_SUCH_TABLE"}},
    };
    // Every case uses the same transaction, and the rollback after each one discards whatever the
    // failed statement left, so the cases stay independent.
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            fb::Statement st(*tr, c.sql);
            st.execute();
            ADD_FAILURE() << "no error";
        } catch (const fb::Error &e) {
            EXPECT_EQ(e.sqlCode(), c.sqlCode) << e.what();
            EXPECT_EQ(e.gdsCode(), c.gdsCode) << e.what();
            // The message must equal the server's own text, with nothing added around it.
            EXPECT_EQ(e.serverText(), e.what());
            for (const char *part : c.textParts)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
                    << part << " in " << e.what();
        }
        tr->rollback();
    }
}

TEST_P(Errors, FailedStatementLeavesTheTransactionUsable)
{
    fb::Statement ins(*tr, "INSERT INTO PARENT (ID, CODE) VALUES (:ID, :CODE)");
    ins.setInt("ID", 1);
    ins.setText("CODE", "dup");
    // ID 1 already exists from SetUp, so this execute fails with a key violation.
    EXPECT_THROW(ins.execute(), fb::Error);
    ins.setInt("ID", 2);
    // After the failure the same statement and transaction still work, and the count of 2 below
    // shows that both the SetUp row and this row were committed.
    ins.execute(); // same statement, same transaction
    tr->commit();
    fb::Statement cnt(*tr, "SELECT COUNT(*) FROM PARENT");
    cnt.execute();
    ASSERT_TRUE(cnt.fetch());
    EXPECT_EQ(cnt.int32(0), 2);
}

TEST_P(Errors, AttachingToAMissingDatabaseFails)
{
    fb::Database missing;
    try {
        missing.attach(params("missing.fdb"));
        ADD_FAILURE() << "attached";
    } catch (const fb::Error &e) {
        // Any nonzero error code is accepted, but the message must name the file that could not be
        // opened.
        EXPECT_NE(e.gdsCode(), 0);
        EXPECT_NE(std::string(e.what()).find("missing.fdb"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(missing.isAttached());
}

TEST_P(Errors, WrongPasswordIsRefusedByTheServer)
{
    // Only the server run checks the password, so the embedded run is skipped.
    if (GetParam() != fbtest::Where::Server)
        GTEST_SKIP() << "the embedded engine trusts the local user";
    fb::Database d;
    fb::ConnectParams p = params();
    p.password = "not-the-password";
    EXPECT_THROW(d.attach(p), fb::Error);
    EXPECT_FALSE(d.isAttached());
}

FBDB_ON_BOTH_ENGINES(Errors);

} // namespace
