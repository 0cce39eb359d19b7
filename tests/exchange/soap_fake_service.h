#pragma once
// A stand-in for the fund's certificate web service on 127.0.0.1, for tests.
// It answers every POST to the endpoint path as the scenario says (success
// with LN_CODE, a refusal with "error" alone under "return", a refusal that
// echoes the request in the response record's order, "error" last, a SOAP
// fault, an empty answer, an HTTP error), refuses with a fault a request whose
// enumerated fields hold values outside the contract's literals, and has
// every signed request checked by soap_verify.py, an implementation
// independent of the program's.
//
//     FakeLnService service;                   // listening on a free port
//     settings.host = service.host();
//     service.setMode(FakeLnService::Mode::Refuse);
//     ... service.requests() ...

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lx::test {

class FakeLnService
{
public:
    // Huge: an answer larger than any the program accepts.
    // RefuseEchoing: the refusal carries the request's message back (with the
    // number set by setLnCode) and messageEx before its error.
    enum class Mode { Success, Refuse, RefuseEchoing, Fault, Empty, HttpError, Huge };

    // workDir: where the verifier writes its files.
    explicit FakeLnService(std::string workDir);
    ~FakeLnService();
    FakeLnService(const FakeLnService &) = delete;
    FakeLnService &operator=(const FakeLnService &) = delete;

    // "http://127.0.0.1:PORT".
    std::string host() const;
    static std::string ns() { return "http://ln.test.example/"; }

    void setMode(Mode mode);
    // The number a createLn answer carries (and a refusal's echo).
    void setLnCode(const std::string &code);

    struct Request
    {
        std::string path;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
        std::string operation; // the body's first element without prefix
        bool signedRequest = false;
        std::string verdict; // the verifier's output for a signed request
    };
    std::vector<Request> requests() const;

    // The verifier run alone (exit status 0 and "OK" when the signature holds).
    static std::string Verify(const std::string &text, const std::string &workDir, int *status);

    // The answers the service gives, for tests of the answer alone.
    static std::string SuccessAnswer(const std::string &operation, const std::string &lnCode);
    // Error 1042, "Неверный СНИЛС &amp; дата"; with a number, after the echo.
    static std::string RefusalAnswer(const std::string &operation, const std::string &echoedLnCode);
    static std::string FaultAnswer(const std::string &text);

private:
    void serve();
    void handle(int fd);

    std::string m_work;
    int m_listen = -1;
    int m_port = 0;
    bool m_stop = false;
    mutable std::mutex m_mutex;
    Mode m_mode = Mode::Success;
    std::string m_lnCode = "123456789012";
    std::vector<Request> m_requests;
    std::thread m_thread;
};

} // namespace lx::test
