/*
 * Implements the test helpers: a scoped override of LANERIX_REGISTRY that is restored or unset on
 * destruction, and the optional server name read from the environment. It also builds connection
 * parameters and creates databases and program folders through the dbadmin scripts.
 * makeCertificateDb starts from dbParams, so both use the same user, charset and server:file
 * naming.
 */
#include "tests/support/test_support.h"

#include "dbadmin/database_create.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace lx::test {

PrivateRegistry::PrivateRegistry()
{
    // Records whether the variable was set at all, because a variable that was set gets its old
    // value back while an absent one is removed.
    if (const char *old = std::getenv("LANERIX_REGISTRY")) {
        m_old = old;
        m_hadOld = true;
    }
    // m_dir is a member, so the folder already exists when the body runs.
    setenv("LANERIX_REGISTRY", (m_dir.path() / "registry.dat").c_str(), 1);
}

PrivateRegistry::~PrivateRegistry()
{
    if (m_hadOld)
        setenv("LANERIX_REGISTRY", m_old.c_str(), 1);
    else
        unsetenv("LANERIX_REGISTRY");
}

std::string testServer()
{
    const char *s = std::getenv("LANERIX_TEST_SERVER");
    return s ? s : "";
}

fb::ConnectParams dbParams(const DbTarget &target, const fs::path &file, int dialect)
{
    fb::ConnectParams p;
    // A server gives the server:path form, for example "host:/tmp/x/a.fdb". An empty server gives
    // the bare path for an embedded attach.
    p.database = target.server.empty() ? file.string() : target.server + ":" + file.string();
    p.user = "SYSDBA";
    p.password = "pondrelix";
    p.charset = "WIN1251";
    p.dialect = dialect;
    return p;
}

fb::ConnectParams makeCertificateDb(const DbTarget &target, const fs::path &file, int version)
{
    fb::ConnectParams p = dbParams(target, file);
    p.forcedWrites = false; // throw-away databases need no synchronous writes
    dbadmin::createCertificateDatabase(p, version ? version : dbadmin::currentDatabaseVersion());
    // Cleared again, so connections made later with the returned parameters do not carry the
    // forced-writes-off setting used for creation.
    p.forcedWrites.reset();
    return p;
}

void makeProgramFolder(const fs::path &folder, int version)
{
    dbadmin::initProgramFolder(folder, version ? version : dbadmin::currentDatabaseVersion(),
                               "pondrelix");
}

} // namespace lx::test
