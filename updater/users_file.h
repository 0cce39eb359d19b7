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

// Missing file: empty list. Lines without "=" are skipped. A file that the
// group or other users may read or write is refused (lx::Error with the
// reason): the passwords in it are only encoded.
UserList ReadUsersFile(const std::filesystem::path &file);
// Writes a new file readable by its owner only and renames it over the old
// one, so that a failure leaves the old file whole.
void WriteUsersFile(const std::filesystem::path &file, const UserList &users);

} // namespace lx::upd
