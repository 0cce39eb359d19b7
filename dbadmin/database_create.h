#pragma once
// Creating the two databases from nothing: the certificate database
// ("DataBase\BDLPU.FDB") and the address database
// ("DataBase\QVADDRESS\ADDRESS.FDB"), from the SQL scripts built into the
// program.

#include "fbdb/fbdb.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lx::dbadmin {

// A script built into the program, by its path below sql/ ("certdb/v10.sql",
// "certdb/v10_to_v11.sql", "certdb/v11_to_v12.sql", "address/address.sql");
// empty when unknown.
std::string_view embeddedSqlScript(std::string_view name);

// The certificate database version this program works with.
int currentDatabaseVersion();

// The scripts that make a certificate database of the given version, in
// order; lx::Error for a version the program cannot make.
std::vector<std::string_view> certificateScripts(int version);

// Creates the certificate database params.database (which must not exist yet)
// at a version from 10 to the current one, SQL dialect 3. On failure the new file is dropped and
// lx::Error tells what failed.
void createCertificateDatabase(const fb::ConnectParams &params, int version);

// Creates the address database params.database (which must not exist yet),
// SQL dialect 1, empty classifier tables.
void createAddressDatabase(const fb::ConnectParams &params);

struct ProgramFolderFile
{
    std::filesystem::path file;
    bool created = false; // false: it existed and was left alone
};

// Makes sure the program folder has both databases: each one that is missing
// (looked up without regard to letter case) is created; an existing file is
// never touched. A database is built under a temporary name and renamed when
// complete, so a failure leaves nothing half-made behind. Returns the
// certificate database first, then the address database.
std::vector<ProgramFolderFile> initProgramFolder(const std::filesystem::path &programFolder,
                                                 int version, std::string adminPassword);

} // namespace lx::dbadmin
