#pragma once
// The backup file proposed by "Резервное копирование": beside the database,
// "QV" + yymmdd + ".FBK".

#include <string>

namespace lx {

// databasePath is the session's database ("server:path" or a local path).
// The part in front of "BDLPU.FDB" (found in any letter case) is kept as it
// is written; a database of another name gives its own folder. A server's
// database gives a path on that server, where its backup service writes.
std::string DefaultBackupFileName(const std::string &databasePath, int year, int month, int day);

} // namespace lx
