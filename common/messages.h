#pragma once
// The one way the core talks to the user: message boxes, questions and
// passphrase prompts. The program implements it with Qt dialogs; tests
// implement it with scripted answers (RecordingMessages).

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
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

// Remembers every message and answers questions from a queue.
//
// Strict (the default, for tests): a box that offers a choice (anything but a
// lone Ok) with no scripted answer, or a passphrase prompt with no scripted
// secret, is a fault of the code under test: it is reported through the
// handler set with setUnexpectedMessageHandler (tests fail there with the
// text) and answered No / Cancel; without a handler it throws
// UnexpectedMessage. Lenient (the command-line tool, which has nobody to ask):
// an empty queue answers Yes to Yes/No questions, Ok otherwise, and a prompt
// is cancelled.
class RecordingMessages : public IMessages
{
public:
    enum class Mode { Strict, Lenient };

    explicit RecordingMessages(Mode mode = Mode::Strict) : mode(mode) {}
    // A strict stub whose scripted answers were not all asked for reports
    // that too: the question the test expected never came.
    ~RecordingMessages() override;
    RecordingMessages(const RecordingMessages &) = delete;
    RecordingMessages &operator=(const RecordingMessages &) = delete;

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
    Mode mode;
    // What a strict stub was asked without a script, in order.
    std::vector<std::string> unexpected;

    // Texts of all messages shown so far, in order.
    std::vector<std::string> texts() const;
};

// Thrown by a strict RecordingMessages when no handler is set.
struct UnexpectedMessage : std::logic_error
{
    using std::logic_error::logic_error;
};

// Where strict stubs report what nobody scripted (the tests fail the running
// test there). Returns the previous handler.
using UnexpectedMessageHandler = std::function<void(const std::string &what)>;
UnexpectedMessageHandler setUnexpectedMessageHandler(UnexpectedMessageHandler handler);

} // namespace lx
