// What a second connection sees after commit, rollback and their retaining
// forms; generators; detaching with work still open; statements that would
// end the transaction behind the object's back.

#include "fbdb/sql_script.h"
#include "fbdb_fixture.h"

#include <gmock/gmock.h>

namespace {

using fbtest::DbTest;

// Every test gets table T with an integer primary key, plus `other`, a second attachment made with
// the same params, whose fresh transactions see only what db's transactions have committed.
class Transactions : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped test stops here, so no table is created and `other` stays detached, which
        // TearDown allows for.
        if (IsSkipped())
            return;
        ddl("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)");
        other.attach(params());
    }

    void TearDown() override
    {
        // Only detaches when SetUp got as far as attaching, so a skipped test does not fail in its
        // teardown; `other` goes before the base fixture tears down.
        if (other.isAttached())
            other.detach();
        DbTest::TearDown();
    }

    // ID is T's primary key, so callers pass ids that no earlier row of the same test has used.
    void insert(fb::Transaction &t, int id)
    {
        fb::Statement ins(t, "INSERT INTO T (ID) VALUES (:ID)");
        ins.setInt("ID", id);
        ins.execute();
    }

    // Rows of T as a fresh transaction of the second connection sees them.
    int rowsSeenByOther()
    {
        // Each call opens its own transaction on `other`, and that transaction is destroyed on
        // return, so no count stays open between checks.
        fb::Transaction t(other);
        fb::Statement cnt(t, "SELECT COUNT(*) FROM T");
        cnt.execute();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that
        // return void and this one returns the count.
        EXPECT_TRUE(cnt.fetch());
        return cnt.int32(0);
    }

    fb::Database other;
};

TEST_P(Transactions, EndingsDecideWhatOthersSee)
{
    // Pairs a way of ending with whether the inserted row becomes visible to `other` and whether
    // the Transaction stays active afterwards.
    struct Case
    {
        const char *name;
        void (fb::Transaction::*end)();
        bool visible;
        bool stillActive;
    };
    const Case cases[] = {
        {"commit", &fb::Transaction::commit, true, false},
        {"commitRetaining", &fb::Transaction::commitRetaining, true, true},
        {"rollback", &fb::Transaction::rollback, false, false},
        {"rollbackRetaining", &fb::Transaction::rollbackRetaining, false, true},
    };
    // One counter across the cases keeps the primary keys distinct: the cases insert 1 to 4, and
    // the two retaining cases add rows 102 and 104.
    int id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new Transaction each pass; the one left active by a retaining case is committed inside
        // the if below.
        fb::Transaction t(db);
        const int before = rowsSeenByOther();
        insert(t, ++id);
        EXPECT_TRUE(t.isActive());
        EXPECT_EQ(rowsSeenByOther(), before); // not yet committed: not seen, and no waiting
        (t.*c.end)();
        EXPECT_EQ(t.isActive(), c.stillActive);
        EXPECT_EQ(rowsSeenByOther(), before + (c.visible ? 1 : 0));
        if (c.stillActive) {
            insert(t, 100 + id); // the retained transaction goes on working
            t.commit();
            // After rollbackRetaining the first row is gone but the later commit keeps row 104, so
            // `other` sees before + 0 + 1.
            EXPECT_EQ(rowsSeenByOther(), before + (c.visible ? 1 : 0) + 1);
        }
    }
}

TEST_P(Transactions, ReadCommittedSeesOthersCommits)
{
    fb::Transaction reader(other);
    fb::Statement cnt(reader, "SELECT COUNT(*) FROM T");
    cnt.execute();
    ASSERT_TRUE(cnt.fetch());
    EXPECT_EQ(cnt.int32(0), 0);
    // `tr` is the base fixture's transaction on db; its commit has to show up in the reader that
    // is already running, without a restart.
    insert(*tr, 1);
    tr->commit();
    cnt.execute(); // the same reader transaction, still running
    ASSERT_TRUE(cnt.fetch());
    EXPECT_EQ(cnt.int32(0), 1);
}

TEST_P(Transactions, DestructorRollsBack)
{
    {
        fb::Transaction t(db);
        insert(t, 1);
    }
    EXPECT_EQ(rowsSeenByOther(), 0);
}

TEST_P(Transactions, StatementStartsTheTransaction)
{
    fb::Transaction t(db);
    // Constructing a Transaction does not start it; the first statement run through it does, as
    // the insert below shows.
    EXPECT_FALSE(t.isActive());
    insert(t, 1);
    EXPECT_TRUE(t.isActive());
    t.commit();
    EXPECT_FALSE(t.isActive());
    insert(t, 2); // starts again after a hard commit
    EXPECT_TRUE(t.isActive());
    t.commit();
    EXPECT_EQ(rowsSeenByOther(), 2);
}

TEST_P(Transactions, EndingAnInactiveTransactionIsAnError)
{
    // Each of the four endings on a transaction that never started throws fb::Error with sqlCode 0
    // and "not active" in its message.
    fb::Transaction t(db);
    for (void (fb::Transaction::*end)() :
         {&fb::Transaction::commit, &fb::Transaction::commitRetaining, &fb::Transaction::rollback,
          &fb::Transaction::rollbackRetaining}) {
        try {
            (t.*end)();
            ADD_FAILURE() << "no error";
        } catch (const fb::Error &e) {
            EXPECT_EQ(e.sqlCode(), 0);
            EXPECT_NE(std::string(e.what()).find("not active"), std::string::npos) << e.what();
        }
    }
    t.start();
    // Starting an already active transaction is an error too.
    EXPECT_THROW(t.start(), fb::Error);
}

TEST_P(Transactions, DetachRollsBackOpenWork)
{
    // A third attachment, so detaching it leaves db and `other` in use by the fixture.
    fb::Database third;
    third.attach(params());
    fb::Transaction t(third);
    insert(t, 1);
    third.detach();
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(third.isAttached());
    EXPECT_EQ(rowsSeenByOther(), 0);
    // Once its attachment is gone the Transaction cannot start again.
    EXPECT_THROW(t.start(), fb::Error);
}

TEST_P(Transactions, GeneratorsStepAndRefuseOddNames)
{
    ddl("CREATE SEQUENCE GEN_T");
    // Worked sequence: 1, then 2 for the lower-case name, then a step of 10 gives 12, and a step
    // of 0 returns 12 without advancing; the rollback undoes none of it, so the next value is 13.
    EXPECT_EQ(fb::nextGeneratorValue(*tr, "GEN_T"), 1);
    EXPECT_EQ(fb::nextGeneratorValue(*tr, "gen_t"), 2);
    EXPECT_EQ(fb::nextGeneratorValue(*tr, "GEN_T", 10), 12);
    EXPECT_EQ(fb::nextGeneratorValue(*tr, "GEN_T", 0), 12);
    tr->rollback();
    // Generators stand outside transactions.
    EXPECT_EQ(fb::nextGeneratorValue(*tr, "GEN_T"), 13);
    // These malformed names are refused with sqlCode 0, while the well-formed unknown name below
    // comes back with a nonzero GDS code and the name in its message.
    for (const char *bad : {"GEN_T, 1) FROM RDB$DATABASE; --", "", "1GEN", "GEN T"}) {
        try {
            fb::nextGeneratorValue(*tr, bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const fb::Error &e) {
            EXPECT_EQ(e.sqlCode(), 0) << bad;
        }
    }
    try {
        fb::nextGeneratorValue(*tr, "NO_SUCH_GEN");
        ADD_FAILURE() << "unknown generator accepted";
    } catch (const fb::Error &e) {
        EXPECT_NE(e.gdsCode(), 0);
        EXPECT_NE(std::string(e.what()).find("NO_SUCH_GEN"), std::string::npos) << e.what();
    }
}

TEST_P(Transactions, ExecuteImmediateRunsDdlAndDml)
{
    fb::executeImmediate(*tr, "CREATE TABLE U (A VARCHAR(10))");
    // The commit ends the transaction that created U before the insert uses it; the insert then
    // starts the transaction again.
    tr->commit();
    fb::executeImmediate(*tr, "INSERT INTO U (A) VALUES ('Жук')");
    fb::Statement sel(*tr, "SELECT A, OCTET_LENGTH(A) FROM U");
    sel.execute();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.text(0), "Жук");
    // Three letters in three octets: the text went to the database one byte a letter.
    EXPECT_EQ(sel.int32(1), 3);
}

TEST_P(Transactions, TransactionStatementsAreRefusedBeforeTheyRun)
{
    // Run, they would free the handle the object still holds.
    for (const char *sql : {"COMMIT /* done */", "ROLLBACK -- x\n", "commit work retain",
                            "\n/* a */ COMMIT\n;", "SET TRANSACTION"}) {
        SCOPED_TRACE(sql);
        // A row goes in before each refusal and is rolled back after it, so a count of 0 proves
        // the refused statement committed nothing and left the transaction in place.
        insert(*tr, 1);
        try {
            fb::executeImmediate(*tr, sql);
            ADD_FAILURE() << "not refused";
        } catch (const fb::Error &e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("Команда управления транзакцией"));
        }
        ASSERT_TRUE(tr->isActive());
        tr->rollback();
        EXPECT_EQ(rowsSeenByOther(), 0);
    }
    for (const char *sql : {"COMMIT", "ROLLBACK", "SET TRANSACTION"}) {
        SCOPED_TRACE(sql);
        insert(*tr, 2);
        // Preparing such a statement through fb::Statement is refused as well, in its constructor.
        EXPECT_THROW(fb::Statement(*tr, sql), fb::Error);
        ASSERT_TRUE(tr->isActive());
        tr->rollback();
        EXPECT_EQ(rowsSeenByOther(), 0);
    }
    // Savepoints keep the transaction and stay allowed.
    insert(*tr, 3);
    fb::executeImmediate(*tr, "SAVEPOINT S1");
    insert(*tr, 4);
    // Row 3 is kept and row 4 is undone by rolling back to S1, so one row is visible after the
    // commit.
    fb::executeImmediate(*tr, "ROLLBACK /* part */ TO SAVEPOINT S1");
    tr->commit();
    EXPECT_EQ(rowsSeenByOther(), 1);
}

TEST_P(Transactions, ScriptCommitInCommentsEndsTheTransactionThroughTheRunner)
{
    // The runner commits what came before and starts again; what follows is
    // still the caller's to roll back.
    const auto statements = fb::splitScript("INSERT INTO T (ID) VALUES (1);\n"
                                            "COMMIT /* done */;\n"
                                            "INSERT INTO T (ID) VALUES (2);\n"
                                            "ROLLBACK -- undo 2\n;\n"
                                            "INSERT INTO T (ID) VALUES (3);\n");
    // Row 1 is committed by the script's COMMIT, row 2 is undone by its ROLLBACK, and row 3 is
    // left in the still active transaction, which the rollback below discards; `other` therefore
    // sees 1.
    fb::runScript(*tr, statements);
    ASSERT_TRUE(tr->isActive());
    tr->rollback();
    EXPECT_EQ(rowsSeenByOther(), 1);
}

FBDB_ON_BOTH_ENGINES(Transactions);

} // namespace
