#pragma once
// The upgrade of a version-2 address database that lacks the indexes of the
// dialog's lookups (sql/address/v2_lookup_indexes.sql): creates the missing
// ones and leaves everything else, the version included, as it is.

#include "fbdb/fbdb.h"

#include <string>
#include <vector>

namespace lx::address {

// The lookup indexes the database has not got (tables "ADDR1" … "ADDR6").
std::vector<std::string> MissingLookupIndexes(fb::Transaction &tr);

// Creates the missing indexes in a transaction of its own and commits it.
void EnsureLookupIndexes(fb::Database &db);

} // namespace lx::address
