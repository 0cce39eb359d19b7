#include "updater/connect_error.h"

#include "updater/update_engine.h"

#include <algorithm>
#include <cctype>

namespace lx::upd {

namespace {

// Firebird's status codes (iberror.h), by their numbers: the client header is
// not needed for this.
constexpr std::intptr_t kIscBadDbFormat = 335544323;
constexpr std::intptr_t kIscIoError = 335544344;
constexpr std::intptr_t kIscLockConflict = 335544345;
constexpr std::intptr_t kIscLogin = 335544472;
constexpr std::intptr_t kIscShutInProgress = 335544506;
constexpr std::intptr_t kIscShutdown = 335544528;
constexpr std::intptr_t kIscNetworkError = 335544721;
constexpr std::intptr_t kIscAlreadyOpened = 335545107;

bool Has(const std::string &text, const char *part)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(part) != std::string::npos;
}

} // namespace

std::string ConnectFailureText(const fb::Error &e)
{
    const std::string server = e.what();
    const std::intptr_t code = e.gdsCode();
    const char *text = nullptr;
    // Another engine holding the file: the "lock" I/O error comes first, the
    // "already opened" reason after it.
    if (code == kIscAlreadyOpened || code == kIscLockConflict || Has(server, "already opened") ||
        (code == kIscIoError && Has(server, "\"lock\"")))
        text = kDatabaseInUse;
    else if (code == kIscLogin)
        return kConnectFailed;
    else if (code == kIscShutdown || code == kIscShutInProgress)
        text = kDatabaseShutDown;
    else if (code == kIscNetworkError)
        text = kServerUnreachable;
    else if (code == kIscIoError || code == kIscBadDbFormat)
        text = kDatabaseFileProblem;
    if (!text)
        return std::string("Ошибка подключения к базе данных.\r") + server;
    return std::string(text) + "\r" + server;
}

} // namespace lx::upd
