#pragma once
// The proxy password in the desktop keyring; the owner-only file of
// ProxySecretFile when no keyring answers.

#include <optional>
#include <string>

namespace lx::gateway::ui {

std::optional<std::string> readProxyPassword();
void writeProxyPassword(const std::string &password);

} // namespace lx::gateway::ui
