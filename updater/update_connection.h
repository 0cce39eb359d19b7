#pragma once
// The engine's database connection (for the engine's own files).

#include "fbdb/fbdb.h"
#include "updater/update_engine.h"

namespace lx::upd {

struct UpdateEngine::Connection
{
    fb::Database db;
    fb::Transaction tr{db};
    fb::ConnectParams params;
};

} // namespace lx::upd
