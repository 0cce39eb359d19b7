#include "soap_fake_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace lx::test {

namespace {

// send may write only part of the buffer, so the loop resumes after the bytes sent; MSG_NOSIGNAL
// makes a closed peer yield an error instead of SIGPIPE, and a zero or negative result ends with
// false.
bool sendAll(int fd, const std::string &data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Lowercases ASCII letters only, so header names compare regardless of case; all other bytes,
// UTF-8 included, pass unchanged.
std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Wraps the body in a SOAP 1.1 envelope with the S prefix, after an XML declaration.
std::string envelope(const std::string &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>" +
           body + "</S:Body></S:Envelope>";
}

// The local name of the first element inside the SOAP body.
std::string operationOf(const std::string &request)
{
    // A plain text search: the first "Body", the '>' that ends that tag, then the next '<' opens
    // the operation; "<S:Body><ns2:createLn xmlns..." gives "ns2:createLn", stripped to
    // "createLn".
    auto at = request.find("Body");
    if (at == std::string::npos)
        return {};
    at = request.find('<', request.find('>', at));
    if (at == std::string::npos)
        return {};
    // The name ends at a space, '>' or '/', so attributes and a self-closed element are both
    // handled.
    const auto end = request.find_first_of(" >/", at + 1);
    std::string name = request.substr(at + 1, end - at - 1);
    const auto colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The service's schema: the enumerated fields of a certificate take only the
// literals of their enumeration ("EE" or a code). A value outside them fails
// the whole request, as the real service's unmarshalling does.
std::string enumerationError(const std::string &request)
{
    // Each entry pairs an element name with the codes allowed for it; "EE" is accepted for every
    // field by the check below.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> fields = {
        {"GENDER", {"G01", "G02"}},
        {"REASON1",
         {"R01", "R02", "R03", "R04", "R05", "R06", "R07", "R08", "R09", "R10", "R11", "R12", "R13",
          "R14", "R15"}},
        {"REASON2", {"AR017", "AR018", "AR019", "AR020", "AR021"}},
        {"REASON3",
         {"R01", "R02", "R03", "R04", "R05", "R06", "R07", "R08", "R09", "R10", "R11", "R12", "R13",
          "R14", "R15"}},
        {"SERV1_RELATION_CODE", {"REL38", "REL39", "REL40", "REL41", "REL42"}},
        {"SERV2_RELATION_CODE", {"REL38", "REL39", "REL40", "REL41", "REL42"}},
        {"HOSPITAL_BREACH_CODE", {"BC23", "BC24", "BC25", "BC26", "BC27", "BC28"}},
        {"MSE_INVALID_GROUP", {"IG01", "IG02", "IG03"}},
        {"MSE_RESULT", {"MSE31", "MSE32", "MSE33", "MSE34", "MSE35", "MSE36", "MSE37"}},
    };
    for (const auto &[name, literals] : fields) {
        // Matches the element with or without a namespace prefix and captures its text up to the
        // closing tag, so each occurrence is checked: "<jns0:GENDER>G03</" fails with the value
        // G03.
        const std::regex element("<(?:[A-Za-z0-9_]+:)?" + name + ">([^<]*)</");
        for (std::sregex_iterator it(request.begin(), request.end(), element), end; it != end;
             ++it) {
            const std::string value = (*it)[1];
            if (value != "EE" &&
                std::find(literals.begin(), literals.end(), value) == literals.end())
                return "Unmarshalling Error: Value '" + value +
                       "' is not facet-valid with respect to enumeration of " + name;
        }
    }
    // An empty string means every enumerated field held an allowed value.
    return {};
}

} // namespace

FakeLnService::FakeLnService(std::string workDir) : m_work(std::move(workDir))
{
    // SOCK_CLOEXEC keeps the socket out of the verifier processes that std::system starts.
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // A failure of socket, bind, listen or getsockname throws; the backlog is 8 pending
    // connections.
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::listen(m_listen, 8) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        throw std::runtime_error("the fake service cannot listen on 127.0.0.1");
    // sin_port is in network byte order; ntohs gives the number host() prints.
    m_port = ntohs(addr.sin_port);
    // The thread starts last, once m_listen and m_port are set, since serve() uses the socket at
    // once.
    m_thread = std::thread([this] { serve(); });
}

// The stop flag is set under the mutex; serve() sees it after its current connection or its next
// 50 ms poll timeout, and join waits for that before the listening socket closes.
FakeLnService::~FakeLnService()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_thread.join();
    ::close(m_listen);
}

std::string FakeLnService::host() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void FakeLnService::setMode(Mode mode)
{
    std::lock_guard lock(m_mutex);
    m_mode = mode;
}

void FakeLnService::setLnCode(const std::string &code)
{
    std::lock_guard lock(m_mutex);
    m_lnCode = code;
}

// Returns a copy, so the caller can read it while the server thread keeps appending.
std::vector<FakeLnService::Request> FakeLnService::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// Only createLn carries LN_CODE; other operations get a message with SURNAME alone, inside
// "<operation>Response" in the ns() namespace, e.g. closeLnResponse.
std::string FakeLnService::SuccessAnswer(const std::string &operation, const std::string &lnCode)
{
    std::string ret = "<ns2:return><ns2:message><ns2:SURNAME>ИВАНОВ</ns2:SURNAME>";
    if (operation == "createLn")
        ret += "<ns2:LN_CODE>" + lnCode + "</ns2:LN_CODE>";
    ret += "</ns2:message></ns2:return>";
    return envelope("<ns2:" + operation + "Response xmlns:ns2=\"" + ns() + "\">" + ret +
                    "</ns2:" + operation + "Response>");
}

// With an empty number "return" holds the error alone; otherwise the echoed message and messageEx
// come first.
std::string FakeLnService::RefusalAnswer(const std::string &operation,
                                         const std::string &echoedLnCode)
{
    const std::string error = "<ns2:error><ns2:errorCode>1042</ns2:errorCode><ns2:errorMessage>"
                              "Неверный СНИЛС &amp; дата</ns2:errorMessage></ns2:error>";
    // The response record's order: the echoed message, messageEx, then error.
    const std::string echo =
        echoedLnCode.empty()
            ? std::string()
            : "<ns2:message><ns2:SURNAME>ИВАНОВ</ns2:SURNAME><ns2:LN_CODE>" + echoedLnCode +
                  "</ns2:LN_CODE></ns2:message><ns2:messageEx>подробности</ns2:messageEx>";
    return envelope("<ns2:" + operation + "Response xmlns:ns2=\"" + ns() + "\"><ns2:return>" +
                    echo + error + "</ns2:return></ns2:" + operation + "Response>");
}

// The fault's code is S:Server and the given text becomes its faultstring.
std::string FakeLnService::FaultAnswer(const std::string &text)
{
    return envelope("<S:Fault><faultcode>S:Server</faultcode><faultstring>" + text +
                    "</faultstring></S:Fault>");
}

// Each call gets its own numbered directory under workDir, verify-1, verify-2 and so on, holding
// request.xml and verdict.txt; the verifier's stdout and stderr both land in the returned verdict,
// and *status gets its exit code, or -1 when it did not exit normally.
std::string FakeLnService::Verify(const std::string &text, const std::string &workDir, int *status)
{
    static int counter = 0;
    const fs::path dir = fs::path(workDir) / ("verify-" + std::to_string(++counter));
    fs::create_directories(dir);
    const fs::path file = dir / "request.xml";
    std::ofstream(file, std::ios::binary) << text;
    const fs::path out = dir / "verdict.txt";
    // The system's interpreter, which the Debian package python3-lxml serves
    // (a python3 earlier on PATH may lack it).
    const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // LX_SOAP_VERIFY_PY is a string literal joined to its neighbours at compile time; each
    // argument is single-quoted for the shell.
    const std::string cmd = python + " '" LX_SOAP_VERIFY_PY "' '" + file.string() + "' '" +
                            dir.string() + "' >'" + out.string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::stringstream s;
    s << std::ifstream(out).rdbuf();
    return s.str();
}

// Each accepted connection is handled to the end before the next is polled for.
void FakeLnService::serve()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
        }
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        handle(fd);
        ::close(fd);
    }
}

// Reads until the blank line ending the headers is seen and the body reaches Content-Length;
// without that header the body counts as empty. Five seconds of silence or a closed connection
// drops the request, neither logged nor answered.
void FakeLnService::handle(int fd)
{
    std::string data;
    char buf[8192];
    std::size_t headerEnd = std::string::npos;
    std::size_t length = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        data.append(buf, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos) {
            // Searching the whole buffer on each read finds the blank line even when it spans two
            // reads.
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                const std::string head = lower(data.substr(0, headerEnd));
                const auto at = head.find("content-length:");
                if (at != std::string::npos)
                    length = std::stoul(head.substr(at + 15));
            }
        }
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length)
            break;
    }

    Request r;
    // The request line, e.g. "POST /LN/VaskorLnV01Service HTTP/1.1", gives method and path; each
    // later line splits at its first colon, with the name lowercased and leading spaces dropped
    // from the value.
    std::istringstream head(data.substr(0, headerEnd));
    std::string line;
    std::getline(head, line);
    std::istringstream requestLine(line);
    std::string method;
    requestLine >> method >> r.path;
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const auto value = line.find_first_not_of(' ', colon + 1);
        r.headers[lower(line.substr(0, colon))] =
            value == std::string::npos ? std::string() : line.substr(value);
    }
    // Bytes beyond Content-Length are left out of the body.
    r.body = data.substr(headerEnd + 4, length);
    r.operation = operationOf(r.body);
    // Only bodies holding BinarySecurityToken go to the verifier, and its nonzero exit status
    // turns the answer into a fault.
    r.signedRequest = r.body.find("BinarySecurityToken") != std::string::npos;
    int verified = 0;
    if (r.signedRequest)
        r.verdict = Verify(r.body, m_work, &verified);

    Mode mode;
    std::string lnCode;
    {
        std::lock_guard lock(m_mutex);
        mode = m_mode;
        lnCode = m_lnCode;
        m_requests.push_back(r);
    }
    int status = 200;
    std::string answer;
    // The checks run in order: a wrong method or path gives 404 with an empty body, then a failed
    // signature, then a schema error, and only a request passing all three gets the mode's answer.
    if (method != "POST" || r.path != "/LN/VaskorLnV01Service") {
        status = 404;
    } else if (r.signedRequest && verified != 0) {
        status = 500;
        answer = FaultAnswer("Signature check failed");
    } else if (const std::string schema = enumerationError(r.body); !schema.empty()) {
        status = 500;
        answer = FaultAnswer(schema);
    } else {
        switch (mode) {
        case Mode::Success:
            answer = SuccessAnswer(r.operation, lnCode);
            break;
        case Mode::Refuse:
            answer = RefusalAnswer(r.operation, "");
            break;
        case Mode::RefuseEchoing:
            answer = RefusalAnswer(r.operation, lnCode);
            break;
        case Mode::Fault:
            status = 500;
            answer = FaultAnswer("Internal error");
            break;
        // Empty answers 200 with Content-Length 0.
        case Mode::Empty:
            break;
        case Mode::Huge:
            // 17u << 20 appends 17 MiB of spaces after the success envelope.
            answer = SuccessAnswer(r.operation, lnCode) + std::string(17u << 20, ' ');
            break;
        case Mode::HttpError:
            status = 503;
            answer = "busy";
            break;
        }
    }
    // Every status but 200 and 404 gets the reason "Error"; Connection: close matches the
    // one-request-per-connection handling.
    const std::string reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Error";
    sendAll(fd, "HTTP/1.1 " + std::to_string(status) + " " + reason +
                    "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                    std::to_string(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer);
}

} // namespace lx::test
