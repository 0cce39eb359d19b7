#include "exchange/soap_send.h"

#include "common/errors.h"
#include "common/messages.h"
#include "common/transport_error.h"
#include "exchange/soap_request.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>
#include <mutex>

namespace lx::soap {

namespace {

constexpr std::size_t kMaxAnswer = 16u << 20;
const char *const kCaption = "Внимание";

struct Sink
{
    std::string body;
    bool tooLarge = false;
};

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

} // namespace

HttpAnswer PostEnvelope(const std::string &endpoint, const std::string &envelope)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw Error("Не удалось подготовить соединение с сервисом ЛН");
    CURL *c = curl.get();
    Sink sink;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    struct curl_slist *headers =
        curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, "SOAPAction: \"\"");
    headers = curl_slist_append(headers, "Expect:");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers,
                                                                           curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_URL, endpoint.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, envelope.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(envelope.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 120L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(c);
    HttpAnswer answer;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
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

AnswerReading ReadServiceAnswer(const std::string &text)
{
    AnswerReading r;
    if (text.empty())
        return r;
    if (contains(text, "<ns2:return><ns2:error>")) {
        r.kind = AnswerKind::Refused;
        r.errorCode = between(text, "<ns2:errorCode>", "</ns2:errorCode>");
        r.errorMessage = between(text, "<ns2:errorMessage>", "</ns2:errorMessage>");
    } else if (contains(text, "<ns2:createLnResponse")) {
        r.kind = AnswerKind::Created;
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

void ApplyAnswer(const std::string &answer, IAnswerTarget &target, IMessages &messages)
{
    {
        // The record goes back into editing however the answer ends.
        struct Resume
        {
            IAnswerTarget &t;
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
        switch (r.kind) {
        case AnswerKind::Empty:
            throw Error(kNoAnswer);
        case AnswerKind::Refused:
            messages.show(RefusalMessage(r), kCaption, MsgIcon::Error);
            return;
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
        target.Save();
    }
    // The client decodes the answer after it: a fault is an error.
    Answer decoded;
    try {
        decoded = ReadAnswer(answer);
    } catch (const Error &) {
        throw Error("Ответ удаленного сервиса не разобран: это не документ XML");
    }
    if (decoded.element == "Fault")
        throw Error(decoded.faultString.value_or("SOAP Fault") +
                    (decoded.faultCode ? " (" + *decoded.faultCode + ")" : std::string()));
}

SigningSettings SigningSettingsOf(const FieldRow &lpu)
{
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

void SendCertificate(const CertificateRecord &record, const std::string &op,
                     const SendContext &context, TRequestSigner &signer, IAnswerTarget &target,
                     IMessages &messages)
{
    const std::string endpoint = context.service.endpoint();
    std::string text =
        ComposeRequest(record, op, ComposeOptions{context.service.namespaceUri, context.debug});
    text = signer.SignRequest(text, context.signing);
    if (context.sentText)
        *context.sentText = text;
    const HttpAnswer answer = PostEnvelope(endpoint, text);
    ApplyAnswer(answer.body, target, messages);
}

} // namespace lx::soap
