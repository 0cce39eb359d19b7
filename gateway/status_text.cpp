/*
 * Turns OpenSSL error codes and system messages into status-panel texts. takeOpenSslError reads
 * the newest queued error through openSslErrorText and then empties the thread's queue, so a later
 * failure is not reported with a stale one.
 */
#include "gateway/status_text.h"

#include <openssl/err.h>

#include <cstring>

namespace lx::gateway {

std::string statusText(const std::string &text, const std::string &systemText)
{
    if (systemText.empty())
        return text;
    return text + "(" + systemText + ").";
}

std::string openSslErrorText(unsigned long code)
{
    if (!code)
        return {};
    // A system-library error carries the errno value as its reason, so strerror gives the
    // operating system's wording.
    if (ERR_SYSTEM_ERROR(code))
        return std::strerror(static_cast<int>(ERR_GET_REASON(code)));
    if (const char *reason = ERR_reason_error_string(code))
        return reason;
    // Codes without a reason string fall back to OpenSSL's generic formatted text, cut to the
    // buffer's size.
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return buf;
}

std::string takeOpenSslError()
{
    const unsigned long code = ERR_peek_last_error();
    std::string text = openSslErrorText(code);
    ERR_clear_error();
    return text;
}

} // namespace lx::gateway
