#include "common/messages.h"

namespace lx {

MsgResult RecordingMessages::show(const std::string &text, const std::string &caption,
                                  MsgIcon icon, MsgButtons buttons)
{
    shown.push_back({text, caption, icon, buttons});
    if (!answers.empty()) {
        MsgResult r = answers.front();
        answers.pop_front();
        return r;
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
    prompts.push_back(prompt);
    if (secrets.empty())
        return std::nullopt;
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
