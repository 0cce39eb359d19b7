#pragma once
// Mailing the update log to the maker's support mailbox after a failed update:
// through a configured SMTP server, or, without one, by handing the file to the
// desktop's mail program.

#include <filesystem>
#include <string>

namespace lx::upd {

struct LogMail
{
    std::string smtpUrl; // "smtp://host:port"; empty: the desktop's mail program
    std::string from;
    std::string to;      // the support mailbox
    std::string subject; // UTF-8
    std::filesystem::path attachment;
};

// Sends the message with the file as its only attachment and no text.
// False (with the reason in error) when it could not be sent.
bool SendLogMail(const LogMail &mail, std::string *error = nullptr);

} // namespace lx::upd
