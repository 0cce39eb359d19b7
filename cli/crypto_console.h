#pragma once
// The command-line tool's side of the message interface for the cryptographic
// commands: messages and questions go to standard error (a question about going
// on is answered "stop", as nobody is there to weigh it), and a key passphrase is
// read from standard input, without echo at a terminal.

#include "common/messages.h"

#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace lx::cli {

class ConsoleMessages : public IMessages
{
public:
    MsgResult show(const std::string &text, const std::string &, MsgIcon,
                   MsgButtons buttons = MsgButtons::Ok) override
    {
        std::cerr << text << '\n';
        lastText = text;
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::Yes
                                                                                  : MsgResult::Ok;
    }

    std::optional<std::string> askSecret(const std::string &prompt, const std::string &) override
    {
        std::cerr << prompt << ' ' << std::flush;
        const bool tty = isatty(STDIN_FILENO);
        termios old{};
        if (tty && tcgetattr(STDIN_FILENO, &old) == 0) {
            termios quiet = old;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
        std::string line;
        const bool got = static_cast<bool>(std::getline(std::cin, line));
        if (tty) {
            tcsetattr(STDIN_FILENO, TCSANOW, &old);
            std::cerr << '\n';
        }
        if (!got)
            return std::nullopt;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }

    std::string lastText;
};

} // namespace lx::cli
