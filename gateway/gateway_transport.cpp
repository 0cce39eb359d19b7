#include "gateway/gateway_transport.h"

#include "certstore/cert_store.h"
#include "common/errors.h"
#include "common/messages.h"
#include "encoding/encoding.h"
#include "gateway/certificate_lookup.h"
#include "gateway/report_list.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace lx::gateway {

namespace {

const std::regex kIdentifier(R"(\d{4}-\d{4}-\d{4,5}-\d{2}-\d{10})");

// Whether the page holds marker, then anything but "<" and ">", then ">", text
// without "<" and ">", and "</" (an element with that attribute and text).
// Scanned by hand: std::regex recurses once per character and a long page
// would overflow the stack.
bool hasMarkedText(const std::string &page, const std::string &marker)
{
    const auto plain = [&](std::size_t i) { return page[i] != '<' && page[i] != '>'; };
    std::size_t at = page.find(marker);
    while (at != std::string::npos) {
        std::size_t i = at + marker.size();
        while (i < page.size() && plain(i))
            ++i;
        // Every later marker before i ends its attributes at i as well: the
        // search goes on from there, so the page is read at most twice.
        at = page.find(marker, i);
        if (i == page.size() || page[i] != '>')
            continue;
        const std::size_t text = ++i;
        while (i < page.size() && plain(i))
            ++i;
        if (i > text && page.compare(i, 2, "</") == 0)
            return true;
    }
    return false;
}

std::chrono::milliseconds envMs(const char *name, std::chrono::milliseconds def)
{
    const char *v = std::getenv(name);
    if (!v || !*v)
        return def;
    char *end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (*end == '\0' && n >= 0) ? std::chrono::milliseconds(n) : def;
}

bool contains(const std::string &text, const char *what)
{
    return text.find(what) != std::string::npos;
}

// Written under a temporary name and put in place when complete.
bool writeFileAtomically(const fs::path &file, const std::string &bytes)
{
    const fs::path temp = file.string() + ".lxpart";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
            !out.flush()) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec)
        fs::remove(temp, ec);
    return !ec;
}

} // namespace

TransportTiming defaultTiming()
{
    TransportTiming t;
    t.spacing = envMs("LANERIX_GATEWAY_SPACING_MS", t.spacing);
    t.pollInterval = envMs("LANERIX_GATEWAY_POLL_MS", t.pollInterval);
    return t;
}

bool isWholeIdentifier(const std::string &text)
{
    return std::regex_match(text, kIdentifier);
}

UploadAnswer ParseUploadAnswer(const std::string &page)
{
    UploadAnswer a;
    if (hasMarkedText(page, "id=\"identifier\"")) {
        std::string rest = page.substr(page.find("id=\"identifier\"") + 15);
        rest.erase(0, 1);
        if (const auto q = rest.find("\">"); q != std::string::npos)
            rest = rest.substr(q + 2);
        a.kind = UploadAnswer::Identifier;
        a.text = rest.substr(0, rest.find("</"));
    } else if (hasMarkedText(page, "id=\"error\"")) {
        std::string rest = page.substr(page.find("id=\"error\"") + 10);
        rest.erase(0, 1);
        a.kind = UploadAnswer::Error;
        a.text = rest.substr(0, rest.find("</"));
    }
    return a;
}

TGatewayTransport::TGatewayTransport(HttpClient &http, IMessages &messages, StatusFn status,
                                     WaitFn wait, TransportTiming timing)
    : m_http(http), m_messages(messages), m_status(std::move(status)), m_wait(std::move(wait)),
      m_timing(timing)
{
    if (!m_wait)
        m_wait = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
}

void TGatewayTransport::pumpWait(std::chrono::milliseconds d)
{
    m_wait(d);
}

std::string TGatewayTransport::chooseBase(bool testDirection, const std::string &encExt) const
{
    const bool f4 = encExt == "ef4";
    if (testDirection)
        return f4 ? addresses.testF4Base : addresses.testDocBase;
    return f4 ? addresses.workF4Base : addresses.workDocBase;
}

TGatewayTransport::UploadResult TGatewayTransport::Upload(const UploadRequest &request)
{
    UploadResult r;
    m_status("Идет загрузка ...");
    pumpWait(0ms);
    // A full spacing, not the remainder, as the gateway counts from its side.
    if (lastUpload && Clock::now() - *lastUpload < m_timing.spacing)
        pumpWait(m_timing.spacing);
    lastUpload = Clock::now();

    testFlag = request.testDirection;
    const std::string base = chooseBase(request.testDirection, request.encExt);
    const HttpResult answer =
        m_http.postMultipart(base + "uploadfile", {"file", request.fileOut, "multipart/form-data"},
                             {{"service", "2"}, {"inline", "1"}});
    if (!answer.ok) {
        r.message = answer.error;
        m_status(r.message);
        return r;
    }
    const UploadAnswer parsed = ParseUploadAnswer(answer.body);
    if (parsed.kind == UploadAnswer::Error) {
        r.message = parsed.text;
    } else if (parsed.kind == UploadAnswer::Unknown) {
        r.message = "Ошибка. Страница не найдена или АРМ не может найти сообщение на старнице";
    } else if (!isWholeIdentifier(parsed.text)) {
        // The identifier names a folder of the archive: nothing else may.
        r.message = kBadIdentifier;
    }
    if (!r.message.empty()) {
        m_status(r.message);
        return r;
    }

    const fs::path folder = archiveFolder / parsed.text;
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const std::string &file : {request.fileIn, request.fileOut}) {
        if (ec)
            break;
        fs::copy_file(file, folder / fs::path(file).filename(),
                      fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        r.message = "Ошибка при сохранении отчета.";
        m_status(r.message);
        return r;
    }
    std::ofstream inf(folder / (parsed.text + ".inf"), std::ios::binary | std::ios::trunc);
    inf << enc::utf8ToCp1251(request.privCertText);
    inf.close();
    r.ok = true;
    r.identifier = parsed.text;
    r.message = "Отчет отправлен в " + base + ". Присвоен номер " + parsed.text + ".";
    m_status(r.message);
    return r;
}

std::string TGatewayTransport::BuildStatusUrl(bool form4, const std::string &id, bool receipt,
                                              bool testDirection) const
{
    const bool test = testFlag || testDirection;
    const std::string &base = form4 ? (test ? addresses.testF4Base : addresses.workF4Base)
                                    : (test ? addresses.testDocBase : addresses.workDocBase);
    if (receipt)
        return base + "invoice?id=" + id;
    return base + (form4 ? "vaskor/statusreport?id=" : "textresult?id=") + id;
}

TGatewayTransport::StateResult TGatewayTransport::QueryState(const std::string &id,
                                                             const std::string &type,
                                                             const std::string &state,
                                                             bool testDirection)
{
    StateResult r;
    const bool form4 = type == "Ф4";
    // The identifier also names the report's folder: only a whole one is taken.
    if (!isWholeIdentifier(id)) {
        m_messages.show(kBadIdentifier, "Внимание!", MsgIcon::Error);
        r.outcome = StateOutcome::Refused;
        return r;
    }
    const fs::path folder = archiveFolder / id;
    if (state == kStateDone) {
        r.outcome = StateOutcome::StoredReceipt;
        r.receiptFile = folder / (id + "." + kvitExt);
        return r;
    }
    r.url = BuildStatusUrl(form4, id, false, testDirection);
    std::error_code ec;
    if (state == kStateErrors && fs::exists(folder / (id + ".err"), ec)) {
        r.outcome = StateOutcome::KnownErrors;
        return r;
    }

    m_status("Идет загрузка c " + r.url + " ...");
    pumpWait(0ms);
    std::string page, upper;
    bool stopped = false;
    for (int attempt = 0; attempt < m_timing.polls; ++attempt) {
        page = m_http.HttpGetText(r.url);
        upper = enc::upperUtf8(page);
        const bool error = contains(upper, "ОШИБКА");
        const bool receipt = contains(upper, "СКАЧАТЬ КВИТАНЦИЮ");
        stopped = error || receipt ||
                  (!form4 && (contains(upper, "INVOICE?FID=") || contains(upper, "INVOICE?LID=")));
        if (stopped)
            break;
        if (attempt + 1 < m_timing.polls) {
            pumpWait(m_timing.pollInterval);
            m_status("Идет загрузка c " + r.url + " ..." + std::to_string(attempt + 1));
        }
    }
    if (!stopped) {
        m_status({});
        m_messages.show("Повторите попытку позднее!", "Внимание", MsgIcon::Information);
        r.outcome = StateOutcome::TryLater;
        return r;
    }
    if (page.empty()) {
        m_status("Ошибка загрузки. Не удалось получить страницу");
        return r;
    }
    m_status({});

    const bool invoiceError = contains(upper, "INVOICE?FID=") || contains(upper, "INVOICE?LID=");
    const bool receiptLink = contains(upper, "СКАЧАТЬ КВИТАНЦИЮ");
    if (invoiceError || (contains(upper, "ОШИБКА") && !receiptLink)) {
        if (!writeFileAtomically(folder / (id + ".err"), enc::utf8ToCp1251(page))) {
            m_status("Ошибка записи \"" + (folder / (id + ".err")).string() + "\".");
            return r;
        }
        r.outcome = StateOutcome::Errors;
        r.state = kStateErrors;
        return r;
    }
    if (!receiptLink && !contains(upper, "INVOICE?ID=")) {
        r.outcome = StateOutcome::InWork;
        r.state = kStateInWork;
        return r;
    }

    m_status("Идет загрузка ...");
    const auto receipt = download(BuildStatusUrl(form4, id, true, testDirection));
    if (!receipt) {
        m_status("Ошибка загрузки.");
        return r;
    }
    m_status({});
    r.receiptFile = folder / (id + "." + kvitExt);
    if (!writeFileAtomically(r.receiptFile, *receipt)) {
        m_status("Ошибка записи \"" + r.receiptFile.string() + "\".");
        r.receiptFile.clear();
        return r;
    }
    r.outcome = StateOutcome::Receipt;
    r.state = kStateDone;
    return r;
}

std::optional<std::string> TGatewayTransport::download(const std::string &url)
{
    const HttpResult got = m_http.get(url);
    if (!got.ok) {
        m_messages.show("Ошибка: " + got.error, "Внимание", MsgIcon::Information);
        return std::nullopt;
    }
    return got.body;
}

bool TGatewayTransport::CheckConnection(bool testMode)
{
    const std::string first = testMode ? addresses.testF4Base : addresses.workF4Base;
    const std::string second = testMode ? addresses.testDocBase : addresses.workDocBase;
    m_connected = !m_http.HttpGetText(first).empty() || !m_http.HttpGetText(second).empty();
    return m_connected;
}

namespace {

// "http://user:pass@host:port/" -> "host:port"; the credentials are dropped.
std::string proxyFromEnvironment()
{
    for (const char *name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) {
        const char *v = std::getenv(name);
        if (!v || !*v)
            continue;
        std::string t = v;
        if (const auto s = t.find("://"); s != std::string::npos)
            t = t.substr(s + 3);
        if (const auto at = t.rfind('@'); at != std::string::npos)
            t = t.substr(at + 1);
        if (const auto slash = t.find('/'); slash != std::string::npos)
            t = t.substr(0, slash);
        if (!t.empty())
            return t;
    }
    return {};
}

} // namespace

bool TGatewayTransport::DiscoverProxy(bool testMode, const EditProxyFn &editProxy)
{
    ProxySettings proxy = m_http.proxy();
    ParseHostPort(proxyFromEnvironment(), proxy);
    m_http.setProxy(proxy);
    if (CheckConnection(testMode))
        return true;
    proxy = m_http.proxy();
    if (!editProxy || !editProxy(proxy))
        return false;
    m_status("Проверка подключения к Internet ...");
    m_http.setProxy(proxy);
    if (!CheckConnection(testMode)) {
        m_status("Не удается подключиться к Internet.");
        return false;
    }
    m_status("Подключение к Internet установлено.");
    return true;
}

bool TGatewayTransport::EnsureConnection(bool testMode, const EditProxyFn &editProxy)
{
    m_status("Проверка подключения к Internet ...");
    pumpWait(0ms);
    if (CheckConnection(testMode) || DiscoverProxy(testMode, editProxy)) {
        m_status({});
        return true;
    }
    m_status("Не удается подключиться к Internet.");
    return false;
}

std::optional<std::string> TGatewayTransport::FindFundCertificateUrl(int year)
{
    for (int y : {year, year - 1}) {
        const std::string url = fundCertificateUrl(addresses.siteUrl, y);
        if (!m_http.HttpGetText(url).empty())
            return url;
    }
    m_messages.show("Проверьте возможность выхода в интернет! ", "Внимание", MsgIcon::Warning);
    return std::nullopt;
}

bool TGatewayTransport::InstallCertificate(const std::string &url, int store,
                                           CertificateReference *reference)
{
    m_status("Идет загрузка ...");
    pumpWait(0ms);
    const auto bytes = download(url);
    if (!bytes)
        m_status("Ошибка загрузки.");
    if (!bytes || bytes->empty()) {
        m_status("Не удалось загрузить сертификат.");
        return false;
    }
    certs::Certificate cert;
    try {
        cert = certs::Certificate::fromBytes(*bytes);
    } catch (const std::exception &) {
        m_status("Не удалось открыть сертификат.");
        return false;
    }
    std::optional<certs::CertStore> opened;
    try {
        opened = certs::CertStore::open(store);
    } catch (const std::exception &) {
        m_status("Не удалось открыть хранилище.");
        return false;
    }
    bool present = false;
    for (const auto &c : opened->certificates())
        present = present || c.cert.thumbprint() == cert.thumbprint();
    if (!present) {
        if (store == certs::kStoreRoot &&
            m_messages.show("Установить корневой сертификат в хранилище \"Root\"?\n"
                            "Субъект: " +
                                cert.subjectX500() + "\nОтпечаток (SHA-1): " + cert.thumbprint(),
                            "Внимание", MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) {
            m_status("Установка сертификата отменена.");
            return false;
        }
        try {
            opened->add(cert);
        } catch (const std::exception &) {
            m_status("Не удалось добавить сертификат в хранилище.");
            return false;
        }
    }
    if (reference) {
        *reference = ReadCertificateIdentity(cert);
        reference->store = certs::kStoreAddressBook;
    }
    m_status({});
    return true;
}

bool TGatewayTransport::LoadCertificates(int year, GatewaySettings &settings)
{
    if (const auto url = FindFundCertificateUrl(year)) {
        settings.rootCertUrl = *url;
        settings.apCertUrl = *url;
    }
    if (!InstallCertificate(settings.rootCertUrl, certs::kStoreRoot, nullptr))
        return false;
    if (!InstallCertificate(settings.apCertUrl, certs::kStoreAddressBook, &settings.pub))
        return false;
    m_status("Сертификаты успешно установлены.");
    return true;
}

} // namespace lx::gateway
