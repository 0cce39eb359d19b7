/*
 * Turns an exception thrown by a command into one error box, and keeps one process-wide handler,
 * behind a mutex, for questions that a strict RecordingMessages was asked without a script. Each
 * RecordingMessages records every box and passphrase prompt, answers from its own queues, and
 * reports through that handler when its mode is Strict and nothing was queued. The destructor of a
 * strict stub reports scripted answers that were never used.
 */
#include "common/messages.h"
#include "common/show_errors.h"

#include <mutex>

namespace lx {

namespace {

std::mutex g_handlerMutex;

// A function-local static: the handler may be set from another file's static
// initialisation, before this file's globals would be.
UnexpectedMessageHandler &handlerSlot()
{
    static UnexpectedMessageHandler handler;
    return handler;
}

// The question is recorded first. The handler is copied under the lock but called outside it, so a
// handler that itself calls setUnexpectedMessageHandler does not deadlock. Without a handler an
// exception is thrown instead.
void reportUnexpected(RecordingMessages &m, const std::string &what)
{
    m.unexpected.push_back(what);
    UnexpectedMessageHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        handler = handlerSlot();
    }
    if (!handler)
        throw UnexpectedMessage(what);
    handler(what);
}

} // namespace

// Returns true only when the command completes. Any exception becomes an error box, and one that
// is not derived from std::exception gets a fixed text.
bool RunShowingErrors(IMessages &messages, const std::string &caption,
                      const std::function<void()> &command)
{
    std::string text;
    try {
        command();
        return true;
    } catch (const std::exception &e) {
        text = e.what();
    } catch (...) {
        text = "Неизвестная ошибка";
    }
    try {
        messages.show(text, caption, MsgIcon::Error);
    } catch (...) {
        // Nothing more can be told; the slot still returns normally.
    }
    return false;
}

UnexpectedMessageHandler setUnexpectedMessageHandler(UnexpectedMessageHandler handler)
{
    std::lock_guard lock(g_handlerMutex);
    // The new handler takes the slot, and the swap leaves the old one in the parameter, which is
    // returned.
    std::swap(handlerSlot(), handler);
    return handler;
}

// Only a strict stub with answers or secrets left over reports, and it does so through the handler
// while holding the lock.
RecordingMessages::~RecordingMessages()
{
    if (mode != Mode::Strict || (answers.empty() && secrets.empty()))
        return;
    std::lock_guard lock(g_handlerMutex);
    // No exception from a destructor: without a handler this goes unreported.
    if (handlerSlot())
        handlerSlot()(std::to_string(answers.size()) + " scripted answer(s) and " +
                      std::to_string(secrets.size()) + " secret(s) never asked for");
}

MsgResult RecordingMessages::show(const std::string &text, const std::string &caption, MsgIcon icon,
                                  MsgButtons buttons)
{
    shown.push_back({text, caption, icon, buttons});
    // Queued answers are used in order whatever the buttons are, so a queued Yes is returned even
    // for a lone Ok box.
    if (!answers.empty()) {
        MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    if (mode == Mode::Strict && buttons != MsgButtons::Ok) {
        reportUnexpected(*this, "unscripted question \"" + text + "\" (" + caption + ")");
        // With no queued answer a strict stub answers No to a Yes/No question and Cancel to
        // Ok/Cancel or Yes/No/Cancel.
        return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
    }
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgResult::Yes;
    default:
        return MsgResult::Ok;
    }
}

std::optional<std::string> RecordingMessages::askSecret(const std::string &prompt,
                                                        const std::string &)
{
    // Each prompt is recorded even when cancelled. A queued nullopt stands for a user who cancels.
    prompts.push_back(prompt);
    if (secrets.empty()) {
        if (mode == Mode::Strict)
            reportUnexpected(*this, "unscripted passphrase prompt \"" + prompt + "\"");
        return std::nullopt;
    }
    auto s = secrets.front();
    secrets.pop_front();
    return s;
}

std::vector<std::string> RecordingMessages::texts() const
{
    std::vector<std::string> out;
    out.reserve(shown.size());
    for (const auto &s : shown)
        out.push_back(s.text);
    return out;
}

} // namespace lx
