/*
 * Wraps IMessages::show with the library's application title. QuestionBox maps kind to an icon and
 * reports whether the answer was Yes.
 */
#include "updater/library_messages.h"

#include "updater/update_engine.h"

namespace lx::upd {

void ErrorBox(IMessages &messages, const std::string &text)
{
    messages.show(text, kApplicationTitle, MsgIcon::Error);
}

void WarningBox(IMessages &messages, const std::string &text)
{
    messages.show(text, kApplicationTitle, MsgIcon::Warning);
}

bool QuestionBox(IMessages &messages, const std::string &text, int kind)
{
    static const MsgIcon kIcons[] = {MsgIcon::Question, MsgIcon::Warning, MsgIcon::Information,
                                     MsgIcon::Error};
    // A kind outside 0..3 falls back to Question. For example, kind 1 gives Warning and kind 7
    // gives Question.
    const MsgIcon icon = kind >= 0 && kind < 4 ? kIcons[kind] : MsgIcon::Question;
    return messages.show(text, kApplicationTitle, icon, MsgButtons::YesNo) == MsgResult::Yes;
}

} // namespace lx::upd
