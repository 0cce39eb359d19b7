#pragma once
// Why the wizard could not open a database, in the administrator's words: a
// file held by another program is not a wrong password.

#include "fbdb/fbdb.h"

#include <string>

namespace lx::upd {

inline constexpr const char *kDatabaseInUse =
    "База данных занята другой программой (открыта сервером Firebird или другой программой "
    "на этом компьютере).\rЗакройте программы, работающие с ней, или подключитесь к ней "
    "через сервер (укажите имя сервера в регистрационной информации).";
inline constexpr const char *kDatabaseShutDown =
    "База данных закрыта администратором (shutdown). Подключение невозможно.";
inline constexpr const char *kServerUnreachable =
    "Сервер базы данных недоступен: проверьте имя сервера и подключение к сети.";
inline constexpr const char *kDatabaseFileProblem =
    "Файл базы данных не открыт: проверьте путь к нему и права доступа.";

// The user's message for a failed attach: the wrong password keeps the
// wizard's old text (kConnectFailed); the rest say what happened, with the
// server's own text after them.
std::string ConnectFailureText(const fb::Error &e);

} // namespace lx::upd
