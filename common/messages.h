#pragma once
// The one way the core talks to the user: message boxes, questions and
// passphrase prompts. The program implements it with Qt dialogs; tests
// implement it with scripted answers (RecordingMessages).

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace lx {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

class IMessages
{
public:
    virtual ~IMessages() = default;

    // Shows a message box; returns the button pressed.
    virtual MsgResult show(const std::string &text, const std::string &caption, MsgIcon icon,
                           MsgButtons buttons = MsgButtons::Ok) = 0;

    // Asks for a secret (a key passphrase). nullopt when the user cancels.
    virtual std::optional<std::string> askSecret(const std::string &prompt,
                                                 const std::string &caption) = 0;
};

// Remembers every message and answers questions from a queue; an empty queue
// answers Yes to Yes/No questions, Ok otherwise. Used by tests and by the
// command-line tool, which has nobody to ask.
class RecordingMessages : public IMessages
{
public:
    struct Shown
    {
        std::string text;
        std::string caption;
        MsgIcon icon;
        MsgButtons buttons;
    };

    MsgResult show(const std::string &text, const std::string &caption, MsgIcon icon,
                   MsgButtons buttons = MsgButtons::Ok) override;
    std::optional<std::string> askSecret(const std::string &prompt,
                                         const std::string &caption) override;

    std::vector<Shown> shown;
    std::deque<MsgResult> answers;
    std::deque<std::optional<std::string>> secrets;
    std::vector<std::string> prompts;

    // Texts of all messages shown so far, in order.
    std::vector<std::string> texts() const;
};

} // namespace lx
