/*
 * A small HTTP/1.1 server on a loopback port that stands in for the fund's gateway during tests.
 * The constructor binds a port the kernel picks and starts one thread, which accepts a connection,
 * serves a single request and closes it before accepting the next. handle reads the headers and a
 * Content-Length body, route picks the answer and records the request, and handle writes the
 * response. Tests script answers (the upload page, per-report sequences of state pages, receipts
 * and plain files) and read back uploads and requests, all under m_mutex because the serving
 * thread uses the same members.
 */
#include "tests/gateway/fake_fund_gateway.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace lx::test {

namespace {

// Only ASCII letters are lowered, so UTF-8 bytes pass through unchanged.
std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Leading spaces and tabs are trimmed, and trailing \r as well, which header values carry. A blank
// line gives an empty string.
std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The value of name="…" in a header line.
std::string attribute(const std::string &line, const std::string &name)
{
    const std::string key = name + "=\"";
    const auto at = line.find(key);
    if (at == std::string::npos)
        return {};
    // Without a closing quote, end is npos and substr takes the rest of the line.
    const auto end = line.find('"', at + key.size());
    return line.substr(at + key.size(), end - at - key.size());
}

bool sendAll(int fd, const std::string &data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE, which would
        // end the test process. A failed or zero-length send gives false.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FakeFundGateway::FakeFundGateway()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname then reads back which one was
    // chosen.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::listen(m_listen, 16) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        throw std::runtime_error("the fake gateway cannot listen on 127.0.0.1");
    m_port = ntohs(addr.sin_port);
    // The thread starts only after the socket listens, so serve never polls an unbound descriptor.
    m_thread = std::thread([this] { serve(); });
}

FakeFundGateway::~FakeFundGateway()
{
    // serve checks m_stop between polls of at most 50 ms, so join returns soon after. The
    // listening socket is closed only once the thread has stopped using it.
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

std::string FakeFundGateway::url(const std::string &path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + path;
}

gateway::GatewayAddresses FakeFundGateway::addresses() const
{
    gateway::GatewayAddresses a;
    // All the bases share one server. route tells the requests apart by path, mainly by how the
    // path ends.
    a.workF4Base = url("work-f4/");
    a.testF4Base = url("test-f4/");
    a.workDocBase = url("work-doc/");
    a.testDocBase = url("test-doc/");
    a.siteUrl = url("site/");
    return a;
}

std::string FakeFundGateway::certificatePath(int year)
{
    // The path has no leading slash, matching setFile, which adds one.
    return "site/uc/F4_Vaskor_RF_" + std::to_string(year) + "_qualified.cer";
}

void FakeFundGateway::answerUploadsWith(const std::string &p)
{
    std::lock_guard lock(m_mutex);
    m_uploadPage = p;
}

std::string FakeFundGateway::nextIdentifier() const
{
    std::lock_guard lock(m_mutex);
    char buf[40];
    // This gives the id the next upload will get, the counter plus one padded to ten digits:
    // before any upload it ends in 0000000001, as route's does after its increment.
    std::snprintf(buf, sizeof buf, "7700-0001-12345-01-%010d", m_counter + 1);
    return buf;
}

std::string FakeFundGateway::identifierPage(const std::string &id)
{
    return "<html><body><p>Файл принят.</p><span id=\"identifier\" class=\"fid\">" + id +
           "</span></body></html>";
}

std::string FakeFundGateway::errorPage(const std::string &text)
{
    return "<html><body><div id=\"error\">" + text + "</div></body></html>";
}

std::string FakeFundGateway::inWorkPage()
{
    return "<html><body><p>Отчет находится в обработке.</p></body></html>";
}

std::string FakeFundGateway::errorStatePage()
{
    return "<html><body><p>Обнаружена ошибка форматного контроля: строка 3.</p></body></html>";
}

std::string FakeFundGateway::receiptLinkPage(const std::string &id)
{
    // The link is relative, so it resolves under the same base to /invoice, which route answers
    // from m_receipts by id.
    return "<html><body><p>Отчет обработан.</p><a href=\"invoice?id=" + id +
           "\">Скачать квитанцию</a></body></html>";
}

void FakeFundGateway::setStatePages(const std::string &id, std::vector<std::string> pages)
{
    std::lock_guard lock(m_mutex);
    m_statePages[id] = std::move(pages);
    // Setting the pages restarts their sequence at the first one.
    m_stateServed[id] = 0;
}

void FakeFundGateway::setReceipt(const std::string &id, std::string bytes)
{
    std::lock_guard lock(m_mutex);
    m_receipts[id] = std::move(bytes);
}

void FakeFundGateway::setFile(const std::string &path, std::string bytes)
{
    std::lock_guard lock(m_mutex);
    m_files["/" + path] = std::move(bytes);
}

std::vector<FakeFundGateway::Upload> FakeFundGateway::uploads() const
{
    std::lock_guard lock(m_mutex);
    return m_uploads;
}

std::vector<std::string> FakeFundGateway::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> FakeFundGateway::proxyAuthorizations() const
{
    std::lock_guard lock(m_mutex);
    return m_proxyAuthorizations;
}

int FakeFundGateway::countRequests(const std::string &target) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto &r : m_requests)
        n += r.find(target) != std::string::npos;
    return n;
}

void FakeFundGateway::serve()
{
    while (!m_stop) {
        // A 50 ms timeout bounds how long a stop request waits. Connections are handled one at a
        // time, so a slow one delays the next.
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

void FakeFundGateway::handle(int fd)
{
    // The 5-second receive timeout ends a stalled client's connection instead of blocking the
    // thread and, through it, the destructor's join.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string data;
    char buf[65536];
    std::size_t headerEnd = std::string::npos;
    while (headerEnd == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        data.append(buf, static_cast<std::size_t>(n));
        headerEnd = data.find("\r\n\r\n");
    }
    std::map<std::string, std::string> headers;
    std::string method, target;
    {
        std::size_t pos = 0;
        bool first = true;
        // The first line is split at its first two spaces into method and target. Header names are
        // lowered for lookup, and a repeated header keeps its last value.
        while (pos < headerEnd) {
            const auto eol = data.find("\r\n", pos);
            const std::string line = data.substr(pos, eol - pos);
            pos = eol + 2;
            if (first) {
                const auto s1 = line.find(' ');
                const auto s2 = line.find(' ', s1 + 1);
                method = line.substr(0, s1);
                target = line.substr(s1 + 1, s2 - s1 - 1);
                first = false;
            } else if (const auto colon = line.find(':'); colon != std::string::npos) {
                headers[lower(line.substr(0, colon))] = trim(line.substr(colon + 1));
            }
        }
    }
    std::size_t length = 0;
    if (auto it = headers.find("content-length"); it != headers.end())
        length = std::stoul(it->second);
    // A client that sends Expect may wait for 100 Continue before sending the body, so the answer
    // goes out before the body is read.
    if (headers.count("expect"))
        sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
    // Some body bytes may already have arrived with the headers, and the loop reads until
    // Content-Length bytes are in.
    std::string body = data.substr(headerEnd + 4);
    while (body.size() < length) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        body.append(buf, static_cast<std::size_t>(n));
    }
    const Response r = route(method, target, headers, body);
    // Only the status codes route uses get their own phrase, and every other code is labelled Not
    // Found.
    const char *reason = r.status == 200   ? "OK"
                         : r.status == 405 ? "Method Not Allowed"
                         : r.status == 415 ? "Unsupported Media Type"
                                           : "Not Found";
    // route sets allow only with its 405 answers, so the Allow header appears only there.
    const std::string allow = r.allow.empty() ? std::string() : "\r\nAllow: " + r.allow;
    sendAll(fd, "HTTP/1.1 " + std::to_string(r.status) + " " + reason + allow +
                    "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                    std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body);
}

FakeFundGateway::Response FakeFundGateway::route(const std::string &method,
                                                 const std::string &target,
                                                 const std::map<std::string, std::string> &headers,
                                                 const std::string &body)
{
    std::lock_guard lock(m_mutex);
    // Every request is recorded before any check, so refused ones are counted too.
    m_requests.push_back(method + " " + target);
    // Asked as a proxy: the target is a whole address.
    std::string local = target;
    if (local.rfind("http://", 0) == 0) {
        const auto slash = local.find('/', 7);
        local = slash == std::string::npos ? "/" : local.substr(slash);
        const auto auth = headers.find("proxy-authorization");
        m_proxyAuthorizations.push_back(auth == headers.end() ? std::string() : auth->second);
    }
    const auto q = local.find('?');
    const std::string path = local.substr(0, q);
    const std::string query = q == std::string::npos ? std::string() : local.substr(q + 1);
    // The id is taken only when the query starts with id=, and everything after it is the id:
    // "id=5" gives "5", while "a=1&id=5" gives "".
    const std::string id = query.rfind("id=", 0) == 0 ? query.substr(3) : std::string();
    auto endsWith = [&](const std::string &suffix) {
        return path.size() >= suffix.size() &&
               path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    };

    // As a real web server's handlers: the upload takes only a multipart POST,
    // the pages and files only GET.
    const bool upload = endsWith("/uploadfile");
    if (upload && method != "POST")
        return {405, {}, "POST"};
    if (!upload && method != "GET")
        return {405, {}, "GET"};

    if (upload) {
        const auto type = headers.find("content-type");
        // The upload must be multipart/form-data with a boundary, or it gets 415.
        if (type == headers.end() || lower(type->second).rfind("multipart/form-data;", 0) != 0 ||
            type->second.find("boundary=") == std::string::npos)
            return {415, {}};
        Upload up;
        up.path = path;
        up.at = Clock::now();
        const auto ct = headers.count("content-type") ? headers.at("content-type") : std::string();
        const auto b = ct.find("boundary=");
        const std::string boundary =
            "--" + (b == std::string::npos ? std::string() : ct.substr(b + 9));
        // Each part runs from a boundary to the next CRLF plus boundary, and a boundary followed
        // by "--" closes the body. A part whose head has filename= is the file, and any other part
        // is a field stored by name, while partOrder records every name in the order sent.
        std::size_t pos = body.find(boundary);
        while (pos != std::string::npos) {
            pos += boundary.size();
            if (body.compare(pos, 2, "--") == 0)
                break;
            const auto partHead = body.find("\r\n\r\n", pos);
            const auto next = body.find("\r\n" + boundary, partHead);
            if (partHead == std::string::npos || next == std::string::npos)
                break;
            const std::string head = body.substr(pos, partHead - pos);
            const std::string content = body.substr(partHead + 4, next - partHead - 4);
            const std::string name = attribute(head, "name");
            up.partOrder.push_back(name);
            if (head.find("filename=") != std::string::npos) {
                up.fileName = attribute(head, "filename");
                up.fileBytes = content;
                const auto t = lower(head).find("content-type:");
                if (t != std::string::npos)
                    up.fileType = trim(head.substr(t + 13, head.find("\r\n", t) - t - 13));
            } else {
                up.fields[name] = content;
            }
            // Skipping the CRLF puts pos on the next boundary for the next round.
            pos = next + 2;
        }
        m_uploads.push_back(up);
        // The counter grows with each upload, even when a scripted page replaces the identifier
        // page.
        ++m_counter;
        if (!m_uploadPage.empty())
            return {200, m_uploadPage};
        char buf[40];
        std::snprintf(buf, sizeof buf, "7700-0001-12345-01-%010d", m_counter);
        return {200, identifierPage(buf)};
    }
    if (endsWith("/vaskor/statusreport") || endsWith("/textresult")) {
        auto it = m_statePages.find(id);
        if (it == m_statePages.end() || it->second.empty())
            return {404, {}};
        std::size_t &served = m_stateServed[id];
        // A report's pages are served in order and the last one repeats: with {inWorkPage,
        // receiptLinkPage}, the first request gets the in-work page and every later one gets the
        // link. An unknown id or an empty list gives 404.
        const std::string &p = it->second[std::min(served, it->second.size() - 1)];
        ++served;
        return {200, p};
    }
    if (endsWith("/invoice")) {
        auto it = m_receipts.find(id);
        return it == m_receipts.end() ? Response{404, {}} : Response{200, it->second};
    }
    // Files are keyed by their full path with a leading slash, as setFile stores them.
    if (auto it = m_files.find(path); it != m_files.end())
        return {200, it->second};
    // The bases answer, so that a connection check succeeds.
    if (path == "/work-f4/" || path == "/test-f4/" || path == "/work-doc/" || path == "/test-doc/")
        return {200, "<html><body>Шлюз приема отчетности</body></html>"};
    return {404, {}};
}

} // namespace lx::test
