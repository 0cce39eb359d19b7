#pragma once
// Where the proxy password is kept: never in the registry file and never shown
// or logged. The window uses the desktop keyring when one answers; this file
// store (one owner-only file in the user's configuration folder) is the fallback
// and what the command-line tool uses.

#include <optional>
#include <string>

namespace lx::gateway {

class ProxySecretFile
{
public:
    // nullopt when nothing is stored.
    static std::optional<std::string> read();
    // Written with mode 0600 through a temporary file; an empty password removes
    // the file. Throws lx::Error when it cannot be written.
    static void write(const std::string &password);
};

} // namespace lx::gateway
