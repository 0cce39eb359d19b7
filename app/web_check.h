#pragma once
// The two web checks: a newer program version ("Проверка версии программы")
// and a newer KLADR classifier. Both download a small text over HTTP from the
// fund's web site through the proxy found on this machine and tell the user
// through the message interface; the notice with its link is handed back for
// the window to show.

#include "common/messages.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lx {

class TIniValues;

namespace web {

// Where the checks go: the hosts are settings of the main key ("scheme://host[:port]");
// the paths are fixed.
struct TWebEndpoints
{
    std::string siteHost;  // the fund's download area: setting "VersionCheckHost"
    std::string kladrHost; // the KLADR monitor service: setting "KladrCheckHost"

    static TWebEndpoints FromSettings(const TIniValues &settings);

    std::string HistoryUrl() const;
    // The setup file of a version tag; the single-workstation or the network variant.
    std::string SetupUrl(const std::string &tag, bool startedLocal) const;
    std::string KladrStateUrl() const;
    std::string KladrDownloadUrl() const;
};

// A proxy as the error message shows it.
struct TProxy
{
    std::string host;
    int port = 0;
    std::string user, password;
};

// The proxy for a URL: the environment's (http_proxy, https_proxy, all_proxy
// and no_proxy, as libcurl reads them) when it names one, else the program
// folder's "ProxySet.ini" (section PROXYPARAM), else none. A missing file or a
// file without "ProxyServer" means no proxy.
struct TProxyChoice
{
    std::optional<TProxy> proxy;
    bool fromEnvironment = false;
};
TProxyChoice ChooseProxy(const std::string &url, const std::filesystem::path &programFolder);
std::optional<TProxy> ReadProxyIni(const std::filesystem::path &file);

// "Ошибка чтения версионного файла. ..." with the proxy settings; the password
// is never shown ("***" when one is set).
std::string DownloadErrorText(const std::string &error, const std::optional<TProxy> &proxy);

// Downloads the text at url (UTF-8). Raises std::runtime_error with the reason.
std::string Download(const std::string &url, const TProxyChoice &proxy);

// The version named on the first history line (of the first 11) that holds
// the word "ВЕРСИЯ" in any letter case; nullopt when there is none or it is
// not a version.
std::optional<std::string> SiteVersion(const std::string &history);
// p1×100000000 + p2×1000000 + p3×10000 + p4 (missing parts count as 0).
long long VersionValue(const std::string &version);
// "2.0.4.22" -> "2_0_4_22".
std::string VersionTag(const std::string &version);

// The notice window's contents.
struct TNotice
{
    std::string text;
    std::string link;
};

enum class VersionOutcome { UpToDate, Newer, Failed };

struct TVersionResult
{
    VersionOutcome outcome = VersionOutcome::Failed;
    bool malformedHistory = false;
    std::string newVersion;
    std::optional<TNotice> notice; // shown for a newer version
};

struct TCheckContext
{
    TWebEndpoints endpoints;
    std::filesystem::path programFolder;
    IMessages *messages = nullptr;
    // Replaces the download (tests of the parsing alone); unset: Download().
    std::function<std::string(const std::string &url, const TProxyChoice &)> download;
};

// "Проверка версии программы": messages for a failed download, a malformed
// history and an up-to-date program; the notice for a newer version.
TVersionResult CheckProgramVersion(const TCheckContext &ctx, const std::string &programVersion,
                                   bool startedLocal);

// The KLADR check for an empty or a loaded address database (loadDate gives
// the database's load date, "" when unknown). The notice when a newer
// classifier is there; nullopt otherwise (a failed download has its message).
std::optional<TNotice> CheckKladr(const TCheckContext &ctx, bool addressDbEmpty,
                                  const std::function<std::string()> &loadDate);

} // namespace web
} // namespace lx
