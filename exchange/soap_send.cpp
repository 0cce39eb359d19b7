/*
 * Composes, signs and posts a certificate's SOAP request with libcurl, then reads the service's
 * answer and applies it to the open record. SendCertificate runs the chain: ComposeRequest, the
 * signer, PostEnvelope, then ApplyAnswer on the body. ApplyAnswer classifies the answer with
 * ReadServiceAnswer, shows a message, updates and saves the target, always resumes its editing,
 * and only then rejects a body that is not XML or is a SOAP Fault. ReadServiceAnswer tries
 * FindRefusal first and falls back to a parser-free tag scan when that throws. SigningSettingsOf
 * reads the signing columns of an lpu row.
 */
#include "exchange/soap_send.h"

#include "common/errors.h"
#include "common/messages.h"
#include "common/transport_error.h"
#include "exchange/soap_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace lx::soap {

namespace {

// 16 << 20 is 16,777,216 bytes; collect refuses any chunk that would take the body past this.
constexpr std::size_t kMaxAnswer = 16u << 20;
const char *const kCaption = "Внимание";

// The write callback's buffer; tooLarge lets PostEnvelope report the size cap instead of curl's
// generic write error.
struct Sink
{
    std::string body;
    bool tooLarge = false;
};

// libcurl write callback. Returning 0 instead of n makes curl_easy_perform fail with a write
// error, which is how the size cap stops the transfer: with 10 bytes of room left, a 20-byte chunk
// is refused whole and tooLarge is set.
std::size_t collect(char *data, std::size_t size, std::size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const std::size_t n = size * count;
    if (sink->body.size() + n > kMaxAnswer) {
        sink->tooLarge = true;
        return 0;
    }
    sink->body.append(data, n);
    return n;
}

// The text between the first open tag and the first close tag after it.
std::string between(const std::string &text, const std::string &open, const std::string &close)
{
    // Empty when either tag is missing, so a missing value and an empty one look alike; the match
    // is literal, prefixes included.
    const auto from = text.find(open);
    if (from == std::string::npos)
        return {};
    const auto start = from + open.size();
    const auto to = text.find(close, start);
    return to == std::string::npos ? std::string() : text.substr(start, to - start);
}

bool contains(const std::string &text, const char *what)
{
    return text.find(what) != std::string::npos;
}

// XML's own references in a text read without a parser.
std::string decodeReferences(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A reference is short: its ";" is looked for a few characters on only.
        const std::size_t semi =
            text[i] == '&' ? std::string_view(text).substr(i, 12).find(';') : std::string::npos;
        // end is the absolute index of ';'. For "&amp;x" at i = 0 the window "&amp;x" gives semi
        // 4, end 4 and name "amp"; a ';' more than 11 characters on leaves the '&' as plain text.
        const std::size_t end = semi == std::string::npos ? semi : i + semi;
        if (end == std::string::npos) {
            out += text[i];
            continue;
        }
        const std::string name = text.substr(i + 1, end - i - 1);
        static const std::pair<const char *, const char *> named[] = {
            {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
        std::string replacement;
        for (const auto &[n, v] : named)
            if (name == n)
                replacement = v;
        // Numeric references: "#x41" is read as hex 41, code point 65, giving "A"; "#65" gives the
        // same in decimal.
        if (replacement.empty() && name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const char *from = name.data() + (hex ? 2 : 1);
            const char *to = name.data() + name.size();
            std::uint32_t cp = 0;
            const auto [p, ec] = std::from_chars(from, to, cp, hex ? 16 : 10);
            // Empty digits, trailing characters, zero, values past 0x10FFFF and surrogates are
            // refused, leaving the reference as literal text.
            if (ec == std::errc() && p == to && from != to && cp > 0 && cp <= 0x10FFFF &&
                (cp < 0xD800 || cp > 0xDFFF)) {
                // UTF-8 of the code point.
                if (cp < 0x80) {
                    replacement += static_cast<char>(cp);
                } else if (cp < 0x800) {
                    // Two bytes, for example: 0xE9 gives 0xC0|0x03 = 0xC3 and 0x80|0x29 = 0xA9.
                    replacement += static_cast<char>(0xC0 | (cp >> 6));
                    replacement += static_cast<char>(0x80 | (cp & 0x3F));
                } else if (cp < 0x10000) {
                    replacement += static_cast<char>(0xE0 | (cp >> 12));
                    replacement += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    replacement += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    replacement += static_cast<char>(0xF0 | (cp >> 18));
                    replacement += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                    replacement += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    replacement += static_cast<char>(0x80 | (cp & 0x3F));
                }
            }
        }
        // An unknown or refused reference copies only the '&'; the rest is scanned again as
        // ordinary characters.
        if (replacement.empty()) {
            out += text[i];
            continue;
        }
        out += replacement;
        // Jumps to the ';'; the loop's ++i then moves past it.
        i = end;
    }
    return out;
}

// Just past the next start tag at or after `from` whose name, without its
// prefix, is `local`; npos when there is none. The answer may be large and
// anything: a plain scan, no backtracking.
std::size_t afterStartTag(const std::string &t, std::string_view local, std::size_t from)
{
    const auto nameChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.' || c == ':';
    };
    for (std::size_t at = t.find('<', from); at != std::string::npos; at = t.find('<', at + 1)) {
        std::size_t end = at + 1;
        while (end < t.size() && nameChar(t[end]))
            ++end;
        // Skips '<' with no name after it, such as "</", "<?" or "<!", and a name that runs to the
        // end of the text.
        if (end == at + 1 || end >= t.size())
            continue;
        const char c = t[end];
        // The name must end in '>' or whitespace, so "<returnX" is not "return" and a self-closing
        // "<return/>" is never matched.
        if (c != '>' && c != ' ' && c != '\t' && c != '\r' && c != '\n')
            continue;
        std::string_view name(t.data() + at + 1, end - at - 1);
        // The last colon marks the prefix: "ns2:return" becomes "return".
        if (const auto colon = name.rfind(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        if (name != local)
            continue;
        // A matched tag that never closes ends the search with npos rather than going on to later
        // tags.
        const std::size_t close = t.find('>', end);
        return close == std::string::npos ? std::string::npos : close + 1;
    }
    return std::string::npos;
}

// The text from `from` up to the next tag, decoded.
std::string textAt(const std::string &t, std::size_t from)
{
    // min turns a missing '<' (npos) into the end of the text.
    const std::size_t to = std::min(t.find('<', from), t.size());
    return decodeReferences(t.substr(from, to - from));
}

// A refusal in an answer that is not well-formed XML (cut short, say): an
// errorCode inside an error element after the opening of "return", by the
// tags' text whatever their prefixes.
std::optional<Refusal> findRefusalInText(const std::string &text)
{
    // Each search starts inside the last, so an errorCode before "return" or outside an error
    // element that follows it is not taken.
    const std::size_t inReturn = afterStartTag(text, "return", 0);
    if (inReturn == std::string::npos)
        return std::nullopt;
    const std::size_t inError = afterStartTag(text, "error", inReturn);
    if (inError == std::string::npos)
        return std::nullopt;
    const std::size_t code = afterStartTag(text, "errorCode", inError);
    if (code == std::string::npos)
        return std::nullopt;
    Refusal r;
    r.errorCode = textAt(text, code);
    // The message is looked for from the error element, not after the code, and is left empty when
    // absent.
    if (const std::size_t m = afterStartTag(text, "errorMessage", inError); m != std::string::npos)
        r.errorMessage = textAt(text, m);
    return r;
}

} // namespace

HttpAnswer PostEnvelope(const std::string &endpoint, const std::string &envelope)
{
    static std::once_flag once;
    // curl_global_init runs once per process even with concurrent callers; the unique_ptrs release
    // the handle and header list on every path, throws included.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw Error("Не удалось подготовить соединение с сервисом ЛН");
    CURL *c = curl.get();
    Sink sink;
    // Filled by curl on failure and passed to TransportErrorText.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    struct curl_slist *headers =
        curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, "SOAPAction: \"\"");
    // An empty "Expect:" stops curl from sending "Expect: 100-continue" and waiting before a large
    // body.
    headers = curl_slist_append(headers, "Expect:");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers,
                                                                           curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_URL, endpoint.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // curl does not copy POSTFIELDS; envelope is a reference that stays alive through
    // curl_easy_perform.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, envelope.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(envelope.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty proxy turns proxies off, those named in the environment included.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // Together with the next option: a transfer slower than 1 byte per second for 120 seconds is
    // aborted.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 120L);
    // No signals from curl, so timeouts work in any thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(c);
    HttpAnswer answer;
    // Read before the result check; it stays 0 when no response arrived.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
    // The size cap is named first, since it is what caused the write error.
    if (code != CURLE_OK) {
        const std::string why = sink.tooLarge ? std::string("ответ слишком велик")
                                              : lx::TransportErrorText(code, errorBuffer);
        throw Error("Ошибка соединения с сервисом ЛН (" + endpoint + "): " + why);
    }
    // A fault travels with 500; every other error status is the transport's.
    if (answer.status != 200 && answer.status != 500)
        throw Error("Ошибка соединения с сервисом ЛН (" + endpoint + "): HTTP " +
                    std::to_string(answer.status));
    answer.body = std::move(sink.body);
    return answer;
}

// An empty text returns the reading as default-constructed; ApplyAnswer then throws kNoAnswer.
AnswerReading ReadServiceAnswer(const std::string &text)
{
    AnswerReading r;
    if (text.empty())
        return r;
    // A refusal wherever its error stands in the record: the response record
    // puts it after "message" and "messageEx", and a refusal that echoes the
    // request carries the request's LN_CODE, which must not be taken.
    std::optional<Refusal> refusal;
    // FindRefusal throws Error on text it cannot read as XML; the tag scan still finds a refusal
    // in a cut-off answer.
    try {
        refusal = FindRefusal(text);
    } catch (const Error &) {
        refusal = findRefusalInText(text);
    }
    // A refusal wins over any response element in the same text.
    if (refusal) {
        r.kind = AnswerKind::Refused;
        r.errorCode = std::move(refusal->errorCode);
        r.errorMessage = std::move(refusal->errorMessage);
    } else if (contains(text, "<ns2:createLnResponse")) {
        r.kind = AnswerKind::Created;
        // Only a Created answer carries a number, and only with the ns2 prefix; other prefixes
        // give an empty lnCode.
        r.lnCode = between(text, "<ns2:LN_CODE>", "</ns2:LN_CODE>");
    } else if (contains(text, "<ns2:updateLnResponse")) {
        r.kind = AnswerKind::Updated;
    } else if (contains(text, "<ns2:closeLnResponse")) {
        r.kind = AnswerKind::Closed;
    } else {
        r.kind = AnswerKind::Other;
    }
    return r;
}

std::string RefusalMessage(const AnswerReading &r)
{
    return "Удаленный сервис вернул ошибку заполнения ЛН.\r\nОшибка № " + r.errorCode + "\r\n" +
           r.errorMessage;
}

std::string NotStoredMessage(const AnswerReading &r)
{
    // Empty for Refused, Other and Empty, so ApplyAnswer warns only when the fund took something.
    const std::string fix = "\r\nИсправьте ошибки заполнения и сохраните ЛН.";
    switch (r.kind) {
    case AnswerKind::Created:
        if (!r.lnCode.empty())
            return "Фонд присвоил ЛН номер " + r.lnCode +
                   ", но он еще не сохранен в базе данных: номер остается в форме." + fix;
        return "Фонд принял новый ЛН, но его данные еще не сохранены в базе данных: они "
               "остаются в форме." +
               fix;
    case AnswerKind::Updated:
        return "Фонд принял данные ЛН, но они еще не сохранены в базе данных: они остаются в "
               "форме." +
               fix;
    case AnswerKind::Closed:
        return "Фонд принял закрытие ЛН, но отметка \"ЛН закрыт\" еще не сохранена в базе "
               "данных: она остается в форме." +
               fix;
    default:
        return {};
    }
}

AnswerKind ApplyAnswer(const std::string &answer, IAnswerTarget &target, IMessages &messages)
{
    AnswerKind kind = AnswerKind::Empty;
    {
        // The record goes back into editing however the answer ends.
        struct Resume
        {
            IAnswerTarget &t;
            // noexcept(false) lets a ResumeEditing failure escape when nothing else is in flight;
            // during unwinding it is swallowed, since a second exception would call
            // std::terminate.
            ~Resume() noexcept(false)
            {
                if (std::uncaught_exceptions() == 0)
                    t.ResumeEditing();
                else
                    try {
                        t.ResumeEditing();
                    } catch (...) {
                        // The first failure is the one to show.
                    }
            }
        } resume{target};

        const AnswerReading r = ReadServiceAnswer(answer);
        kind = r.kind;
        switch (r.kind) {
        case AnswerKind::Empty:
            // Resume still runs as this unwinds.
            throw Error(kNoAnswer);
        case AnswerKind::Refused:
            messages.show(RefusalMessage(r), kCaption, MsgIcon::Error);
            // A refusal returns before Save and before the XML and fault checks.
            return kind;
        case AnswerKind::Created:
            // An answer without a number does not wipe the one the record has.
            if (!r.lnCode.empty())
                target.SetLnCode(r.lnCode);
            messages.show("Новый ЛН создан!", kCaption, MsgIcon::Information);
            break;
        case AnswerKind::Updated:
            messages.show("Данные ЛН обновлены!", kCaption, MsgIcon::Information);
            break;
        case AnswerKind::Closed:
            target.SetClosed();
            messages.show("ЛН закрыт!", kCaption, MsgIcon::Information);
            break;
        case AnswerKind::Other:
            break;
        }
        // What the fund accepted is in the record; when the save does not
        // happen (the checks ended in "Исправить", or failed) the user must
        // know that it is not stored yet.
        const std::string notStored = NotStoredMessage(r);
        bool saved = false;
        try {
            // Save may return false or throw; either way the not-stored warning is shown when
            // there is one, and the exception is rethrown.
            saved = target.Save();
        } catch (...) {
            if (!notStored.empty())
                messages.show(notStored, kCaption, MsgIcon::Warning);
            throw;
        }
        if (!saved && !notStored.empty())
            messages.show(notStored, kCaption, MsgIcon::Warning);
    }
    // The client decodes the answer after it: a fault is an error.
    Answer decoded;
    try {
        // This decoding runs after the save and the resume, so a non-XML or Fault answer still
        // leaves the record saved and back in editing.
        decoded = ReadAnswer(answer);
    } catch (const Error &) {
        throw Error("Ответ удаленного сервиса не разобран: это не документ XML");
    }
    // Gives "faultString (faultCode)", with "SOAP Fault" when the string is absent.
    if (decoded.element == "Fault")
        throw Error(decoded.faultString.value_or("SOAP Fault") +
                    (decoded.faultCode ? " (" + *decoded.faultCode + ")" : std::string()));
    return kind;
}

SigningSettings SigningSettingsOf(const FieldRow &lpu)
{
    // "80" gives 80; an empty, partly numeric or overflowing value gives 0.
    const auto number = [&lpu](const char *column) {
        const std::string t = FieldText(lpu, column);
        int v = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        return ec == std::errc() && end == t.data() + t.size() ? v : 0;
    };
    SigningSettings s;
    s.csp = FieldText(lpu, "CSP");
    s.providerType = number("PROVIDERTYPE");
    s.digestType = number("DIGESTTYPE");
    s.ecpEmail = FieldText(lpu, "ECP_EMAIL");
    s.ecpId = FieldText(lpu, "ECP_ID");
    return s;
}

AnswerKind SendCertificate(const CertificateRecord &record, const std::string &op,
                           const SendContext &context, TRequestSigner &signer,
                           IAnswerTarget &target, IMessages &messages)
{
    const std::string endpoint = context.service.endpoint();
    std::string text =
        ComposeRequest(record, op, ComposeOptions{context.service.namespaceUri, context.debug});
    // The signed text replaces the composed one and is what is posted.
    text = signer.SignRequest(text, context.signing);
    // Filled before posting, so the caller keeps the sent text even when PostEnvelope throws.
    if (context.sentText)
        *context.sentText = text;
    const HttpAnswer answer = PostEnvelope(endpoint, text);
    return ApplyAnswer(answer.body, target, messages);
}

} // namespace lx::soap
