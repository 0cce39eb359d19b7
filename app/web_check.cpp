/*
 * Runs the two web checks: the program version against a history file on the site, and the KLADR
 * address base against a state page. fetch chooses a proxy (environment variables first, then
 * ProxySet.ini in the program folder) and downloads through the context's download hook or
 * libcurl. On any failure it shows one error message that names the proxy used.
 * CheckProgramVersion reads the first version line of the history and compares it numerically with
 * the running build, while CheckKladr compares the first date on the state page with the base's
 * load date. Both return a notice with a download link, and both report through ctx.messages,
 * which must not be null.
 */
#include "app/web_check.h"

#include "app/ini_values.h"
#include "common/transport_error.h"
#include "common/trimmed.h"
#include "encoding/encoding.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace lx::web {

namespace {

const char *const kCaption = "Внимание";
const char *const kDownloadArea = "/files/56223/";
// The texts a check answers with are a few lines; anything larger is not one.
const size_t kMaxBody = 1 << 20;

std::string lower(std::string s)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127; only ASCII letters
    // change under the default C locale.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Strips every trailing slash, because the paths appended later begin with one.
std::string withoutSlash(std::string host)
{
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host;
}

const char *env(const char *name)
{
    const char *v = std::getenv(name);
    // An empty variable counts as unset.
    return v && *v ? v : nullptr;
}

// "[scheme://][user[:password]@]host[:port][/]" as the error message shows it.
TProxy parseProxyUrl(std::string url)
{
    TProxy p;
    if (const auto scheme = url.find("://"); scheme != std::string::npos)
        url.erase(0, scheme + 3);
    if (const auto slash = url.find('/'); slash != std::string::npos)
        url.resize(slash);
    if (const auto at = url.rfind('@'); at != std::string::npos) {
        const std::string userInfo = url.substr(0, at);
        url.erase(0, at + 1);
        const auto colon = userInfo.find(':');
        p.user = userInfo.substr(0, colon);
        if (colon != std::string::npos)
            p.password = userInfo.substr(colon + 1);
    }
    const auto colon = url.rfind(':');
    // A ']' after the last colon marks a bracketed IPv6 address without a port: "[::1]" stays
    // whole as the host, while "[::1]:8080" splits into host and port.
    if (colon != std::string::npos && url.find(']', colon) == std::string::npos) {
        p.host = url.substr(0, colon);
        p.port = std::atoi(url.substr(colon + 1).c_str());
    } else {
        p.host = url;
    }
    // A missing, non-numeric or zero port becomes 80.
    if (p.port <= 0)
        p.port = 80;
    return p;
}

// Whether no_proxy exempts the URL's host ("*", or a host or domain suffix).
bool exempt(const std::string &url)
{
    // The lower-case variable wins when both are set.
    const char *list = env("no_proxy") ? env("no_proxy") : env("NO_PROXY");
    if (!list)
        return false;
    std::string host = url;
    if (const auto scheme = host.find("://"); scheme != std::string::npos)
        host.erase(0, scheme + 3);
    host = lower(host.substr(0, host.find_first_of(":/")));
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = lower(Trimmed(item));
        if (item == "*")
            return true;
        if (!item.empty() && item.front() == '.')
            item.erase(0, 1);
        if (!item.empty() && (host == item || (host.size() > item.size() &&
                                               host.compare(host.size() - item.size() - 1,
                                                            std::string::npos, "." + item) == 0)))
            return true;
    }
    return false;
}

size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *body = static_cast<std::string *>(user);
    const size_t n = size * count;
    // Returning fewer bytes than offered makes libcurl abort with CURLE_WRITE_ERROR, which
    // Download turns into a size message; the limit is checked before appending, so the body never
    // exceeds kMaxBody (1048576 bytes).
    if (body->size() + n > kMaxBody)
        return 0; // ends the transfer with a write error
    body->append(data, n);
    return n;
}

} // namespace

TWebEndpoints TWebEndpoints::FromSettings(const TIniValues &settings)
{
    TWebEndpoints e;
    // Empty when the setting is missing; fetch then reports the unset setting instead of
    // downloading.
    e.siteHost = withoutSlash(settings.ReadString("VersionCheckHost", ""));
    e.kladrHost = withoutSlash(settings.ReadString("KladrCheckHost", ""));
    return e;
}

std::string TWebEndpoints::HistoryUrl() const
{
    return siteHost + kDownloadArea + "LANERIX.txt";
}

std::string TWebEndpoints::SetupUrl(const std::string &tag, bool startedLocal) const
{
    // For tag 5_1_20_3 started locally this gives siteHost +
    // "/files/56223/setup_lanerix_single_5_1_20_3.zip".
    return siteHost + kDownloadArea +
           (startedLocal ? "setup_lanerix_single_" : "setup_lanerix_net_") + tag + ".zip";
}

std::string TWebEndpoints::KladrStateUrl() const
{
    return kladrHost + "/KLADRMonitor/Home/LastFileInfoStr";
}

std::string TWebEndpoints::KladrDownloadUrl() const
{
    return kladrHost + "/KLADRMonitor/Home/LastFileContent";
}

std::optional<TProxy> ReadProxyIni(const fs::path &file)
{
    // A missing or unreadable file means no proxy.
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::string line, section;
    std::optional<std::string> host, port, user, password;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // Section names match in any case; a line without ']' takes the rest of the line as
            // the name, because npos - 1 asks substr for everything.
            section = lower(Trimmed(line.substr(1, line.find(']') - 1)));
            continue;
        }
        const auto eq = line.find('=');
        // Only keys inside the proxyparam section (in any case) count, and a later duplicate key
        // overrides an earlier one.
        if (section != "proxyparam" || eq == std::string::npos)
            continue;
        const std::string key = lower(Trimmed(line.substr(0, eq)));
        const std::string value = Trimmed(line.substr(eq + 1));
        if (key == "proxyserver")
            host = value;
        else if (key == "proxyport")
            port = value;
        else if (key == "proxyusername")
            user = value;
        else if (key == "proxypassword")
            password = value;
    }
    // Without a host there is no proxy to go through.
    if (!host || host->empty())
        return std::nullopt;
    TProxy p;
    p.host = *host;
    if (port) {
        // A port that is not one to five digits becomes 0, which Download replaces with 80.
        const bool number = !port->empty() &&
                            std::all_of(port->begin(), port->end(),
                                        [](unsigned char c) { return std::isdigit(c); }) &&
                            port->size() <= 5;
        p.port = number ? std::atoi(port->c_str()) : 0;
    }
    p.user = user.value_or("");
    p.password = password.value_or("");
    return p;
}

TProxyChoice ChooseProxy(const std::string &url, const fs::path &programFolder)
{
    TProxyChoice choice;
    // The scheme prefix is tested without regard to case, and it decides which variables are read.
    const bool https = lower(url).rfind("https://", 0) == 0;
    const char *fromEnv =
        https ? (env("https_proxy") ? env("https_proxy") : env("HTTPS_PROXY")) : env("http_proxy");
    if (!fromEnv)
        fromEnv = env("all_proxy") ? env("all_proxy") : env("ALL_PROXY");
    // When no_proxy exempts the URL, the result is no proxy at all, not the ini file, because the
    // ini is read only when no variable is set.
    if (fromEnv && !exempt(url)) {
        choice.proxy = parseProxyUrl(fromEnv);
        choice.fromEnvironment = true;
        return choice;
    }
    if (!fromEnv)
        choice.proxy = ReadProxyIni(programFolder / "ProxySet.ini");
    return choice;
}

std::string DownloadErrorText(const std::string &error, const std::optional<TProxy> &proxy)
{
    // The password is masked as *** and never written out; without a proxy the fields of a default
    // TProxy are shown.
    const TProxy p = proxy.value_or(TProxy{});
    return "Ошибка чтения версионного файла. \n\r[" + error + "]" + "\n\r" +
           "ProxyPassword= " + (p.password.empty() ? std::string() : std::string("***")) + "\n\r" +
           "ProxyPort= " + std::to_string(p.port) + "\n\r" + "ProxyServer= " + p.host + "\n\r" +
           "ProxyUsername= " + p.user;
}

std::string Download(const std::string &url, const TProxyChoice &choice)
{
    // Initialised once per process on the first call; if that fails, this call and every later one
    // throw.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        throw std::runtime_error("libcurl не инициализирована");
    // Without "://", find returns npos and npos + 3 wraps to 2, so only the first two characters
    // are compared and the URL is rejected.
    const std::string scheme = lower(url.substr(0, url.find("://") + 3));
    if (scheme != "http://" && scheme != "https://")
        throw std::runtime_error("Адрес \"" + url + "\" не является адресом HTTP");

    CURL *curl = curl_easy_init();
    if (!curl)
        throw std::runtime_error("libcurl: нет памяти");
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist *headers = curl_slist_append(nullptr, "Accept: text/html, */*");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // HTTP statuses of 400 and above count as failures, so an error page is never taken for the
    // file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    std::string proxy;
    if (choice.fromEnvironment) {
        // libcurl reads the environment itself (no_proxy included).
    } else if (choice.proxy) {
        // A port of 0 or less is sent as 80.
        proxy = choice.proxy->host + ":" +
                std::to_string(choice.proxy->port > 0 ? choice.proxy->port : 80);
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
        if (!choice.proxy->user.empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, choice.proxy->user.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, choice.proxy->password.c_str());
        }
    } else {
        curl_easy_setopt(curl, CURLOPT_PROXY, ""); // no proxy at all
    }
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Both handles are freed before any throw, on every path.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        std::string reason = lx::TransportErrorText(rc, errorBuffer);
        // A write error is reported as the size limit, because collect refuses data only when the
        // limit would be passed.
        if (rc == CURLE_WRITE_ERROR)
            reason = "ответ сервера больше " + std::to_string(kMaxBody) + " байт";
        throw std::runtime_error(reason);
    }
    return body;
}

std::optional<std::string> SiteVersion(const std::string &history)
{
    std::istringstream in(history);
    std::string line;
    // Only the first 11 lines are searched, and the first line containing the marker decides, even
    // if its numbers are malformed.
    for (int n = 0; n < 11 && std::getline(in, line); ++n) {
        // The search runs on an upper-cased copy so that the marker matches in any case; the
        // offset is then applied to the original line.
        const std::string upper = enc::upperUtf8(line);
        const auto at = upper.find("ВЕРСИЯ");
        if (at == std::string::npos)
            continue;
        // Upper-casing keeps the byte length of Latin and Cyrillic letters.
        const std::string rest =
            Trimmed(line.substr(std::min(line.size(), at + std::string("ВЕРСИЯ").size())));
        std::string version;
        size_t i = 0;
        for (int part = 0; part < 4; ++part) {
            const size_t start = i;
            while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])))
                ++i;
            if (i == start)
                return std::nullopt;
            version += rest.substr(start, i - start);
            if (part < 3) {
                if (i >= rest.size() || rest[i] != '.')
                    return std::nullopt;
                version += '.';
                ++i;
            }
        }
        return version;
    }
    return std::nullopt;
}

long long VersionValue(const std::string &version)
{
    long long parts[4] = {0, 0, 0, 0};
    std::stringstream in(version);
    std::string item;
    for (int i = 0; i < 4 && std::getline(in, item, '.'); ++i)
        parts[i] = std::atoll(item.c_str());
    return parts[0] * 100000000LL + parts[1] * 1000000LL + parts[2] * 10000LL + parts[3];
}

std::string VersionTag(const std::string &version)
{
    std::string tag = version;
    std::replace(tag.begin(), tag.end(), '.', '_');
    return tag;
}

namespace {

// Downloads url through the machine's proxy; on failure the message and nullopt.
std::optional<std::string> fetch(const TCheckContext &ctx, const std::string &host,
                                 const std::string &url, const char *hostSetting)
{
    // The proxy is chosen before the host check, so the error text can show it even when no host
    // is set.
    const TProxyChoice choice = ChooseProxy(url, ctx.programFolder);
    try {
        if (host.empty())
            throw std::runtime_error(std::string("Адрес сайта не задан (настройка ") + hostSetting +
                                     ")");
        // When the context's download hook is set, it replaces libcurl entirely.
        return ctx.download ? ctx.download(url, choice) : Download(url, choice);
    } catch (const std::exception &e) {
        // Every failure, including an unset host, becomes one error box and nullopt, so the
        // callers show nothing further.
        ctx.messages->show(DownloadErrorText(e.what(), choice.proxy), kCaption, MsgIcon::Error);
        return std::nullopt;
    }
}

} // namespace

TVersionResult CheckProgramVersion(const TCheckContext &ctx, const std::string &programVersion,
                                   bool startedLocal)
{
    TVersionResult r;
    const auto history =
        fetch(ctx, ctx.endpoints.siteHost, ctx.endpoints.HistoryUrl(), "VersionCheckHost");
    if (!history)
        return r;
    const auto site = SiteVersion(*history);
    // A malformed history is reported but still falls through to a notice, with an empty version
    // and a link built from an empty tag.
    if (!site) {
        ctx.messages->show("Не корректный формат текстового файла истории версий.", kCaption,
                           MsgIcon::Warning);
        r.malformedHistory = true;
    } else if (VersionValue(programVersion) >= VersionValue(*site)) {
        ctx.messages->show("Обновление программы не требуется", kCaption, MsgIcon::Information);
        r.outcome = VersionOutcome::UpToDate;
        return r;
    }
    r.outcome = VersionOutcome::Newer;
    r.newVersion = site.value_or("");
    const std::string link = ctx.endpoints.SetupUrl(VersionTag(r.newVersion), startedLocal);
    r.notice =
        TNotice{"Новая версия программы  [" + r.newVersion + "] " + "доступна по адресу", link};
    return r;
}

std::optional<TNotice> CheckKladr(const TCheckContext &ctx, bool addressDbEmpty,
                                  const std::function<std::string()> &loadDate)
{
    const auto state =
        fetch(ctx, ctx.endpoints.kladrHost, ctx.endpoints.KladrStateUrl(), "KladrCheckHost");
    if (!state)
        return std::nullopt;
    const std::string link = ctx.endpoints.KladrDownloadUrl();
    // An empty base gets its notice without the page's contents being examined and without
    // loadDate being called.
    if (addressDbEmpty)
        return TNotice{"База данных КЛАДР не заполнена.Заполненный файл базы КЛАДР (address.zip) "
                       "можно скачать по адресу:",
                       link};
    const TNotice outdated{"База данных КЛАДР не актуальна.Актуальный файл базы КЛАДР "
                           "(address.zip) можно скачать по адресу:",
                           link};
    const std::string date = loadDate();
    // An unknown load date counts as outdated.
    if (date.empty())
        return outdated;
    static const std::regex kDate(R"((\d{4})-(\d{2})-(\d{2}))");
    std::smatch m;
    // The first YYYY-MM-DD found on the page must equal the load date text exactly; a page with no
    // such date gives no notice.
    if (std::regex_search(*state, m, kDate) && m.str(0) != date)
        return outdated;
    return std::nullopt;
}

} // namespace lx::web
