/*
 * Builds one certificate database per suite in a temporary folder and applies the staff script to
 * it once. Each test then gets its own attached connection and an open transaction, after the
 * tables the book tests write to are emptied. The helpers run a statement, or read one value, in a
 * transaction of their own and commit it. SetUpTestSuite must run before SetUp, which attaches
 * with the shared parameters. TearDown rolls back whatever the test left uncommitted.
 */
#include "books_fixture.h"

#include "fbdb/sql_script.h"

#include <QCoreApplication>

#include <fstream>
#include <sstream>

namespace lx::test {

// Shared by every test of the suite and filled once by SetUpTestSuite.
fb::ConnectParams BookDb::s_params;
std::unique_ptr<TempDir> BookDb::s_dir;

void ApplyStaffScript(fb::Database &db)
{
    std::ifstream in(std::string(LANERIX_SQL_DIR) + "/certdb/v12_staff.sql");
    ASSERT_TRUE(in) << "v12_staff.sql not found";
    std::stringstream text;
    text << in.rdbuf();
    fb::Transaction tr(db);
    tr.start();
    fb::runScript(tr, fb::splitScript(text.str(), {}, "v12_staff.sql"));
    // The script may leave the transaction already ended, so it is committed only while still
    // active.
    if (tr.isActive())
        tr.commit();
}

std::int64_t AddPost(fb::Database &db, const std::string &code, const std::string &shortName,
                     const std::string &fullName)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(tr, "insert into KL_CODETITLE_DOCTOR (CODE, SHORT_NAME, FULL_NAME) "
                         "values (:C, :S, :F) returning ID");
    st.setText("C", code);
    st.setText("S", shortName);
    st.setText("F", fullName);
    st.execute();
    const std::int64_t id = st.int64(0);
    st.close();
    tr.commit();
    return id;
}

void ExecOn(fb::Database &db, const std::string &sql)
{
    fb::Transaction tr(db);
    tr.start();
    fb::executeImmediate(tr, sql);
    tr.commit();
}

std::string ScalarOn(fb::Database &db, const std::string &sql)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(tr, sql);
    st.execute();
    std::string text = st.fetch() ? st.text(0) : std::string();
    st.close();
    tr.commit();
    return text;
}

void FlushDeletes()
{
    // Deferred deletions are delivered first, so objects queued with deleteLater are destroyed
    // before the remaining events run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BookDb::SetUpTestSuite()
{
    s_dir = std::make_unique<TempDir>();
    s_params = makeCertificateDb({}, s_dir->path() / "books.fdb");
    fb::Database db;
    db.attach(s_params);
    ApplyStaffScript(db);
    db.detach();
}

void BookDb::TearDownTestSuite()
{
    s_dir.reset();
}

void BookDb::SetUp()
{
    db.attach(s_params);
    // Rows with negative IDs are kept, and only posts whose code starts with T are removed; posts
    // with other codes survive between tests.
    Exec("delete from BD_EMPLOYEE where ID >= 0");
    Exec("delete from KL_CODETITLE_DOCTOR where CODE starting with 'T'");
    Exec("delete from BD_INSUREDS");
    Exec("delete from KL_RELATIVE_LINK");
    Exec("delete from KL_CAUSE_DISABILITY");
    // Started after the cleanup has committed, so the test's transaction sees the emptied tables.
    tr = std::make_unique<fb::Transaction>(db);
    tr->start();
}

void BookDb::TearDown()
{
    // A test may already have committed or rolled back, so only a still active transaction is
    // rolled back.
    if (tr && tr->isActive())
        tr->rollback();
    tr.reset();
    db.detach();
}

} // namespace lx::test
