#pragma once
// The hourglass of the exchange commands, and message boxes that show the
// normal cursor while it is up.

#include "common/messages.h"

#include <QApplication>

namespace lx::ui {

// The hourglass for the life of the object.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// Message boxes shown with the normal cursor while the hourglass is up.
class TNormalCursorMessages : public IMessages
{
public:
    explicit TNormalCursorMessages(IMessages &inner) : m_inner(inner) {}
    MsgResult show(const std::string &text, const std::string &caption, MsgIcon icon,
                   MsgButtons buttons = MsgButtons::Ok) override
    {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        struct Restore
        {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        return m_inner.show(text, caption, icon, buttons);
    }
    std::optional<std::string> askSecret(const std::string &prompt,
                                         const std::string &caption) override
    {
        return m_inner.askSecret(prompt, caption);
    }

private:
    IMessages &m_inner;
};

} // namespace lx::ui
