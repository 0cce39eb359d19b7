// Turning status vectors into fb::Error, and the status wrappers the
// Firebird interface calls report through.

#include "fbdb/internal.h"

#include <ibase.h>

namespace fb::detail {

Error errorFromStatus(const Firebird::IStatus *status, Charset cs)
{
    // The gds code is taken only when the vector opens with an isc_arg_gds entry; otherwise it
    // stays 0.
    const intptr_t *v = status->getErrors();
    std::intptr_t gds = 0;
    if (v && v[0] == isc_arg_gds)
        gds = v[1];
    int sqlCode = static_cast<int>(isc_sqlcode(v));

    // formatStatus wants a non-const status; it only reads it.
    char buf[4096];
    unsigned n = util()->formatStatus(buf, sizeof buf, const_cast<Firebird::IStatus *>(status));
    // Clamped so the view never runs past the buffer, even when the reported length reaches its
    // size.
    if (n >= sizeof buf)
        n = sizeof buf - 1;
    std::string_view raw(buf, n);
    // Trailing line breaks and spaces are stripped, so the message ends at its last word.
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r' || raw.back() == ' '))
        raw.remove_suffix(1);
    return Error(fromConnection(cs, raw), sqlCode, gds);
}

} // namespace fb::detail

namespace fb {

bool Error::isLockConflictCode(std::intptr_t gdsCode)
{
    switch (gdsCode) {
    case isc_lock_conflict:
    case isc_lock_timeout:
    case isc_update_conflict:
    case isc_deadlock:
        return true;
    default:
        return false;
    }
}

bool Error::isLockTimeout() const
{
    // Narrower than isLockConflict: only the timed-out wait, which isLockConflict also counts.
    return m_gdsCode == isc_lock_timeout;
}

} // namespace fb

namespace fb::detail {

void usageError(std::string text)
{
    // Both codes are 0, so isLockConflict is false for a usage error.
    throw Error(std::move(text), 0, 0);
}

void conversionError(std::string_view what)
{
    std::string text = "conversion error from string \"";
    text += what;
    text += "\"";
    throw Error(std::move(text), -413, isc_convert_error);
}

void overflowError(std::string_view what)
{
    std::string text = "arithmetic exception, numeric overflow, or string truncation\n-";
    text += what;
    throw Error(std::move(text), -802, isc_arith_except);
}

// Keeps the connection charset so that an error's text is converted to UTF-8 when thrown.
Status::Status(Charset cs) : BaseStatusWrapper(master()->getStatus()), charset(cs) {}

Status::~Status()
{
    status->dispose();
}

void Status::checkException(Status *s)
{
    // Throws only when the wrapper was written to and holds errors; a status with only warnings
    // passes.
    if (s->dirty && (s->getState() & Firebird::IStatus::STATE_ERRORS))
        throw errorFromStatus(s->status, s->charset);
}

QuietStatus::QuietStatus() : BaseStatusWrapper(master()->getStatus()) {}

QuietStatus::~QuietStatus()
{
    status->dispose();
}

} // namespace fb::detail
