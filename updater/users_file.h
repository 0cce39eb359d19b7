#pragma once
// The users file "updusers.txt": lines user name + "=" + password, the
// password in Base32 (RFC 4648, "=" padding). Packages that switch to another
// database user take the password from here when no host gives it.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lx::upd {

std::string Base32Encode(const std::string &data);
// nullopt when the text is not valid Base32.
std::optional<std::string> Base32Decode(const std::string &text);

using UserList = std::vector<std::pair<std::string, std::string>>; // name, password (decoded)

// Missing file: empty list. Lines without "=" are skipped.
UserList ReadUsersFile(const std::filesystem::path &file);
void WriteUsersFile(const std::filesystem::path &file, const UserList &users);

} // namespace lx::upd
