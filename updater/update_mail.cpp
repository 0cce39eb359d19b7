/*
 * Sends the update log as a mail attachment. SendLogMail first requires the attachment to be a
 * regular file, then picks one of two paths: with an SMTP URL it builds the message through
 * libcurl, checking addresses with PlainAddress and encoding a non-ASCII subject with HeaderText,
 * and without one it starts xdg-email so the desktop's mail program sends it. Both paths return
 * false on failure and, when error is given, put a reason text there.
 */
#include "updater/update_mail.h"

#include "common/transport_error.h"
#include "updater/update_log.h"

#include <curl/curl.h>

#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace lx::upd {

namespace {

// Each full group of three bytes becomes four characters; a tail of one or two bytes is padded
// with '=' to four. Example: the single byte 0x4D gives n = 0x4D0000, indices 19 and 16, so the
// output is TQ==.
std::string Base64(const std::string &data)
{
    static const char *abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        const unsigned n = (static_cast<unsigned char>(data[i]) << 16) |
                           (static_cast<unsigned char>(data[i + 1]) << 8) |
                           static_cast<unsigned char>(data[i + 2]);
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += abc[(n >> 6) & 63];
        out += abc[n & 63];
    }
    if (i < data.size()) {
        unsigned n = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size())
            n |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < data.size() ? abc[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Header text outside ASCII is written as an encoded word.
std::string HeaderText(const std::string &utf8)
{
    // One byte at or above 0x80 or below 0x20 turns the whole subject into a single encoded word;
    // printable ASCII passes unchanged.
    for (unsigned char c : utf8)
        if (c >= 0x80 || c < 0x20)
            return "=?UTF-8?B?" + Base64(utf8) + "?=";
    return utf8;
}

// Angle brackets and line breaks in an address would change the protocol
// dialogue; such addresses are refused.
bool PlainAddress(const std::string &a)
{
    if (a.empty())
        return false;
    for (char c : a)
        if (c == '<' || c == '>' || c == '\r' || c == '\n' || c == ' ')
            return false;
    return true;
}

bool SendSmtp(const LogMail &m, std::string *error)
{
    // Without a configured sender a fixed local address is used; both addresses are checked before
    // any connection is opened.
    const std::string from = m.from.empty() ? std::string("qvupdate@localhost") : m.from;
    if (!PlainAddress(m.to) || !PlainAddress(from)) {
        if (error)
            *error = "не задан адрес получателя или отправителя";
        return false;
    }
    CURL *curl = curl_easy_init();
    if (!curl) {
        if (error)
            *error = "curl_easy_init";
        return false;
    }
    // From here on the guards release the easy handle, recipient list, header list and MIME body
    // on every return.
    std::unique_ptr<CURL, void (*)(CURL *)> guard(curl, curl_easy_cleanup);
    curl_easy_setopt(curl, CURLOPT_URL, m.smtpUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
    curl_slist *rcpt = curl_slist_append(nullptr, ("<" + m.to + ">").c_str());
    std::unique_ptr<curl_slist, void (*)(curl_slist *)> rcptGuard(rcpt, curl_slist_free_all);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);

    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, ("Subject: " + HeaderText(m.subject)).c_str());
    headers = curl_slist_append(headers, ("From: <" + from + ">").c_str());
    headers = curl_slist_append(headers, ("To: <" + m.to + ">").c_str());
    std::unique_ptr<curl_slist, void (*)(curl_slist *)> headerGuard(headers, curl_slist_free_all);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    curl_mime *mime = curl_mime_init(curl);
    std::unique_ptr<curl_mime, void (*)(curl_mime *)> mimeGuard(mime, curl_mime_free);
    curl_mimepart *part = curl_mime_addpart(mime);
    // The body is the attachment file alone, read by libcurl while sending, Base64-encoded and
    // labelled with the log file's charset.
    curl_mime_filedata(part, m.attachment.c_str());
    curl_mime_encoder(part, "base64");
    curl_mime_type(part, (std::string("text/plain; charset=") + kLogCharset).c_str());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    // NOSIGNAL keeps libcurl from using signals for timeouts; only connecting is bounded, to 30
    // seconds.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);

    const CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) {
        if (error)
            *error = lx::TransportErrorText(rc, {});
        return false;
    }
    return true;
}

// The desktop's mail program through xdg-email; arguments go straight to the
// program, no shell is involved.
bool HandToDesktop(const LogMail &m, std::string *error)
{
    std::vector<std::string> args = {"xdg-email", "--subject", m.subject, "--attach",
                                     m.attachment.string()};
    if (!m.to.empty())
        args.push_back(m.to);
    // The argv pointers point into args, which must stay unchanged until posix_spawnp returns; the
    // trailing nullptr ends the list.
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-email", nullptr, nullptr, argv.data(), environ) != 0) {
        if (error)
            *error = "xdg-email не найден";
        return false;
    }
    int status = 0;
    // posix_spawnp searches PATH and passes on this process's environment; only a normal exit with
    // status 0 counts as sent.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (error)
            *error = "xdg-email завершился с ошибкой";
        return false;
    }
    return true;
}

} // namespace

bool SendLogMail(const LogMail &mail, std::string *error)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(mail.attachment, ec)) {
        if (error)
            *error = "нет файла " + mail.attachment.string();
        return false;
    }
    return mail.smtpUrl.empty() ? HandToDesktop(mail, error) : SendSmtp(mail, error);
}

} // namespace lx::upd
