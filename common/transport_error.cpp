/*
 * Turns a libcurl result code into a message for the user. A linear search over a fixed table of
 * code and sentence pairs picks the Russian sentence, and codes not in the table get a generic
 * one. The caller's technical text is appended in parentheses; when the caller has none,
 * curl_easy_strerror supplies libcurl's own description of the code.
 */
#include "common/transport_error.h"

#include <curl/curl.h>

namespace lx {

namespace {

// One table row: a libcurl code and its sentence. Rows point at string literals, so the table owns
// nothing and can be constexpr.
struct Sentence
{
    CURLcode code;
    const char *text;
};

// Grouped by what the user can do about it: check the address, the network,
// the proxy, the certificates, or simply try again later.
constexpr Sentence kSentences[] = {
    {CURLE_COULDNT_RESOLVE_HOST,
     "Не удалось найти сервер: проверьте адрес сервера и подключение к сети"},
    {CURLE_COULDNT_RESOLVE_PROXY,
     "Не удалось найти прокси-сервер: проверьте настройки прокси-сервера"},
    {CURLE_COULDNT_CONNECT,
     "Нет соединения с сервером: сервер недоступен или соединение запрещено сетевым экраном"},
    {CURLE_OPERATION_TIMEDOUT, "Сервер не отвечает: время ожидания ответа истекло"},
    {CURLE_SEND_ERROR, "Нет соединения с сервером: соединение прервано при отправке данных"},
    {CURLE_RECV_ERROR, "Нет соединения с сервером: соединение прервано при получении ответа"},
    {CURLE_GOT_NOTHING, "Сервер не прислал ответа"},
    {CURLE_PARTIAL_FILE, "Ответ сервера получен не полностью"},
    {CURLE_SSL_CONNECT_ERROR, "Не удалось установить защищённое соединение (TLS) с сервером"},
    {CURLE_PEER_FAILED_VERIFICATION,
     "Сертификат сервера не прошёл проверку: защищённое соединение (TLS) не установлено"},
    {CURLE_SSL_CERTPROBLEM, "Ошибка в сертификате клиента для защищённого соединения (TLS)"},
    {CURLE_SSL_CIPHER, "Сервер и программа не договорились о шифровании соединения (TLS)"},
    {CURLE_SSL_CACERT_BADFILE,
     "Не удалось прочитать сертификаты удостоверяющих центров для защищённого соединения (TLS)"},
    {CURLE_SSL_ENGINE_NOTFOUND,
     "Не найден криптографический модуль для защищённого соединения (TLS)"},
    {CURLE_SSL_ENGINE_INITFAILED,
     "Не удалось запустить криптографический модуль для защищённого соединения (TLS)"},
    {CURLE_UNSUPPORTED_PROTOCOL, "Адрес сервера указан неверно: протокол не поддерживается"},
    {CURLE_URL_MALFORMAT, "Адрес сервера указан неверно"},
    {CURLE_LOGIN_DENIED, "Сервер отклонил имя пользователя или пароль"},
    {CURLE_TOO_MANY_REDIRECTS, "Сервер перенаправляет запрос слишком много раз"},
    {CURLE_WRITE_ERROR, "Не удалось сохранить ответ сервера"},
    {CURLE_READ_ERROR, "Не удалось прочитать отправляемый файл"},
    {CURLE_FILE_COULDNT_READ_FILE, "Не удалось прочитать отправляемый файл"},
    {CURLE_OUT_OF_MEMORY, "Недостаточно памяти для обмена с сервером"},
    {CURLE_ABORTED_BY_CALLBACK, "Обмен с сервером прерван"},
};

} // namespace

// The search stops at the first matching row. CURLE_READ_ERROR and CURLE_FILE_COULDNT_READ_FILE
// both give the same sentence. Example: CURLE_COULDNT_CONNECT with technical "Failed to connect"
// gives that code's sentence + " (Failed to connect)".
std::string TransportErrorText(int code, const std::string &technical)
{
    std::string sentence = "Ошибка обмена с сервером";
    for (const Sentence &s : kSentences)
        if (static_cast<int>(s.code) == code) {
            sentence = s.text;
            break;
        }
    // The library's own words stay for the administrator; our sentence leads.
    std::string tech = technical;
    // Only an empty technical text is replaced. Any non-empty text, even a blank one, is kept as
    // given.
    if (tech.empty())
        tech = curl_easy_strerror(static_cast<CURLcode>(code));
    return sentence + " (" + tech + ")";
}

} // namespace lx
