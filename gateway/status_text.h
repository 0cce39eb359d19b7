#pragma once
// Texts of the gateway's status panel.

#include <string>

namespace lx::gateway {

// With an empty system text the message is shown unchanged; otherwise the
// message, "(", the system's text and ")." follow each other, so a message that
// ends in a blank, such as "Ошибка при шифровании ", reads
// "Ошибка при шифровании (…).".
std::string statusText(const std::string &text, const std::string &systemText);

// The system's text for an OpenSSL error code (an operating-system error inside
// it reads as the system describes it). Empty for code 0.
std::string openSslErrorText(unsigned long code);

// The text of the newest error in this thread's OpenSSL queue, and clears the queue.
std::string takeOpenSslError();

} // namespace lx::gateway
