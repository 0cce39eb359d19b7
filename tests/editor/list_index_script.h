#pragma once
// Runs sql/certdb/v12_list_index.sql (the index of the certificate list's
// order) on a database, as the update step does; for the tests and the
// editor benchmark until new databases are created with it.

#include "fbdb/fbdb.h"
#include "fbdb/sql_script.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace lx::test {

inline std::string ListIndexScriptPath()
{
    return std::string(LANERIX_SOURCE_DIR) + "/sql/certdb/v12_list_index.sql";
}

inline void ApplyListIndexScript(const fb::ConnectParams &params)
{
    std::ifstream in(ListIndexScriptPath(), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + ListIndexScriptPath());
    std::ostringstream text;
    text << in.rdbuf();
    fb::Database db;
    db.attach(params);
    fb::Transaction tr(db);
    tr.start();
    fb::runScript(tr, fb::splitScript(text.str(), {}, "v12_list_index.sql"));
    if (tr.isActive())
        tr.commit();
}

} // namespace lx::test
