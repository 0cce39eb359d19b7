#pragma once
// Test helpers: a temporary folder removed afterwards, a private registry file,
// fresh databases made by the program's own scripts, and the optional server.

#include "dbadmin/database_create.h"
#include "fbdb/fbdb.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <string>

namespace lx::test {

// Points the registry emulation at a file of its own for the life of the object.
class PrivateRegistry
{
public:
    PrivateRegistry();
    ~PrivateRegistry();

private:
    TempDir m_dir;
    std::string m_old;
    bool m_hadOld = false;
};

// "127.0.0.1" when the environment names a test server (LANERIX_TEST_SERVER), else "".
std::string testServer();

// Where a test database lives: embedded (server empty) or on the test server.
struct DbTarget
{
    std::string server; // "" = embedded
    std::string name() const { return server.empty() ? "embedded" : "server"; }
};

// Connection parameters for a database file in dir, through the target.
fb::ConnectParams dbParams(const DbTarget &target, const std::filesystem::path &file,
                           int dialect = 3);

// Creates a certificate database of the given version from the program's scripts.
// Version 0 means the program's own version.
fb::ConnectParams makeCertificateDb(const DbTarget &target, const std::filesystem::path &file,
                                    int version = 0);

// A program folder with DataBase/BDLPU.FDB (version; 0: the program's own)
// and the address database.
void makeProgramFolder(const std::filesystem::path &folder, int version = 0);

} // namespace lx::test
