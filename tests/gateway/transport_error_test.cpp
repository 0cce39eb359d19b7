// The network library's failures reach the user as Russian sentences with the
// library's own text kept after them.

#include "common/transport_error.h"
#include "gateway/http_client.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TransportErrorText, SaysInRussianWhatWentWrongAndKeepsTheTechnicalText)
{
    // One row per failure: a label, the curl code, the text curl would leave in its error buffer,
    // and the full sentence expected.
    struct Case
    {
        const char *name;
        CURLcode code;
        std::string technical;
        std::string expected;
    };
    // Each known code has its own Russian sentence, with the technical text in brackets after it.
    // CURLE_FTP_WEIRD_PASV_REPLY has no sentence of its own and gets the general exchange-error
    // sentence. An empty technical text is replaced by curl's own description of the code.
    const std::vector<Case> cases = {
        {"could not resolve host", CURLE_COULDNT_RESOLVE_HOST,
         "Could not resolve host: fss.example",
         "Не удалось найти сервер: проверьте адрес сервера и подключение к сети "
         "(Could not resolve host: fss.example)"},
        {"could not resolve proxy", CURLE_COULDNT_RESOLVE_PROXY, "Could not resolve proxy: px",
         "Не удалось найти прокси-сервер: проверьте настройки прокси-сервера "
         "(Could not resolve proxy: px)"},
        {"refused", CURLE_COULDNT_CONNECT, "Failed to connect to 127.0.0.1 port 1",
         "Нет соединения с сервером: сервер недоступен или соединение запрещено сетевым "
         "экраном (Failed to connect to 127.0.0.1 port 1)"},
        {"timeout", CURLE_OPERATION_TIMEDOUT, "Operation timed out after 30000 milliseconds",
         "Сервер не отвечает: время ожидания ответа истекло "
         "(Operation timed out after 30000 milliseconds)"},
        {"tls handshake", CURLE_SSL_CONNECT_ERROR, "SSL connect error",
         "Не удалось установить защищённое соединение (TLS) с сервером (SSL connect error)"},
        {"peer certificate", CURLE_PEER_FAILED_VERIFICATION, "SSL certificate problem",
         "Сертификат сервера не прошёл проверку: защищённое соединение (TLS) не установлено "
         "(SSL certificate problem)"},
        {"empty reply", CURLE_GOT_NOTHING, "Empty reply from server",
         "Сервер не прислал ответа (Empty reply from server)"},
        {"unknown code keeps a general sentence", CURLE_FTP_WEIRD_PASV_REPLY, "odd",
         "Ошибка обмена с сервером (odd)"},
        // Without an error buffer the library's description of the code is used.
        {"no technical text", CURLE_COULDNT_RESOLVE_HOST, "",
         "Не удалось найти сервер: проверьте адрес сервера и подключение к сети (" +
             std::string(curl_easy_strerror(CURLE_COULDNT_RESOLVE_HOST)) + ")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lx::TransportErrorText(c.code, c.technical), c.expected);
    }
}

TEST(TransportErrorText, TheGatewayClientReportsARefusedConnectionInRussian)
{
    // A real client against loopback port 1, where nothing is expected to listen, so the refusal
    // goes through the same translation as in the table above.
    lx::gateway::HttpClient client;
    const lx::gateway::HttpResult r = client.get("http://127.0.0.1:1/");
    ASSERT_FALSE(r.ok);
    // The error must start with the "no connection" sentence and still contain the address taken
    // from curl's own text.
    EXPECT_EQ(r.error.rfind("Нет соединения с сервером", 0), 0u) << r.error;
    EXPECT_NE(r.error.find("127.0.0.1"), std::string::npos) << r.error;
}

} // namespace
