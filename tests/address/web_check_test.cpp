// The web checks against a fake web site on 127.0.0.1: the program version
// (newer, equal, malformed history), the proxy choice (environment,
// "ProxySet.ini", none) with the masked password of a failed download, the
// KLADR check on real address databases, and lanerix-cli check-version.
#include "tests/address/fake_web_site.h"

#include "app/ini_values.h"
#include "app/session.h"
#include "app/web_check.h"
#include "dbadmin/database_create.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;
using lx::web::VersionOutcome;
using webtest::FakeWebSite;

namespace {

const char *const kProxyVariables[] = {"http_proxy",  "https_proxy", "all_proxy", "no_proxy",
                                       "HTTPS_PROXY", "ALL_PROXY",   "NO_PROXY"};

// Each test starts without proxy variables and gets the machine's back afterwards.
class ProxyEnvironment
{
public:
    ProxyEnvironment()
    {
        for (const char *name : kProxyVariables) {
            if (const char *v = std::getenv(name))
                m_saved.emplace_back(name, v);
            unsetenv(name);
        }
    }
    ~ProxyEnvironment()
    {
        for (const char *name : kProxyVariables)
            unsetenv(name);
        for (const auto &[name, value] : m_saved)
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

class WebCheck : public ::testing::Test
{
protected:
    WebCheck()
    {
        ctx.endpoints.siteHost = site.url();
        ctx.endpoints.kladrHost = site.url();
        ctx.programFolder = dir.path();
        ctx.messages = &messages;
    }
    void history(const std::string &text) { site.answer("/files/56223/LANERIX.txt", text); }
    void proxyIni(const std::string &text) { std::ofstream(dir / "ProxySet.ini") << text; }

    ProxyEnvironment environment;
    lx::test::TempDir dir;
    FakeWebSite site;
    lx::RecordingMessages messages;
    lx::web::TCheckContext ctx;
};

struct VersionCase
{
    const char *name;
    std::string history;
    const char *programVersion;
    VersionOutcome outcome;
    std::vector<std::string> messages;
    std::optional<std::string> noticeText;
    std::string setupFile;
};

class ProgramVersion : public WebCheck, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(ProgramVersion, ComparesTheSiteVersionWithTheProgram)
{
    const VersionCase &c = GetParam();
    history(c.history);
    const lx::web::TVersionResult r = lx::web::CheckProgramVersion(ctx, c.programVersion, true);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(messages.texts(), c.messages);
    ASSERT_EQ(r.notice.has_value(), c.noticeText.has_value());
    if (r.notice) {
        EXPECT_EQ(r.notice->text, *c.noticeText);
        EXPECT_EQ(r.notice->link, site.url() + "/files/56223/" + c.setupFile);
    }
}

const std::string kTwelfthLine =
    "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\nВерсия 2.0.4.22 от 01.12.2026\n";

INSTANTIATE_TEST_SUITE_P(
    Histories, ProgramVersion,
    ::testing::Values(
        VersionCase{"Newer",
                    "История изменений\r\nВерсия 2.0.4.22 от 01.12.2026\r\n- исправления\r\n",
                    "2.0.4.21",
                    VersionOutcome::Newer,
                    {},
                    "Новая версия программы  [2.0.4.22] доступна по адресу",
                    "setup_lanerix_single_2_0_4_22.zip"},
        VersionCase{"Equal",
                    "ВЕРСИЯ 2.0.4.21 от 01.11.2026\n",
                    "2.0.4.21",
                    VersionOutcome::UpToDate,
                    {"Обновление программы не требуется"},
                    std::nullopt,
                    ""},
        VersionCase{"SiteOlder",
                    "версия 2.0.3.99.\n",
                    "2.0.4.21",
                    VersionOutcome::UpToDate,
                    {"Обновление программы не требуется"},
                    std::nullopt,
                    ""},
        VersionCase{"FourthNumberEndsTheLine",
                    "Версия 2.0.4.22",
                    "2.0.4.21",
                    VersionOutcome::Newer,
                    {},
                    "Новая версия программы  [2.0.4.22] доступна по адресу",
                    "setup_lanerix_single_2_0_4_22.zip"},
        VersionCase{"MinorPartsWeighMore",
                    "Версия 2.1.0.0 \n",
                    "2.0.99.9999",
                    VersionOutcome::Newer,
                    {},
                    "Новая версия программы  [2.1.0.0] доступна по адресу",
                    "setup_lanerix_single_2_1_0_0.zip"},
        VersionCase{"NoVersionInTheFirstElevenLines",
                    kTwelfthLine,
                    "2.0.4.21",
                    VersionOutcome::Newer,
                    {"Не корректный формат текстового файла истории версий."},
                    "Новая версия программы  [] доступна по адресу",
                    "setup_lanerix_single_.zip"},
        VersionCase{"WordWithoutAVersion",
                    "Версия: 2.0.4.22\n",
                    "2.0.4.21",
                    VersionOutcome::Newer,
                    {"Не корректный формат текстового файла истории версий."},
                    "Новая версия программы  [] доступна по адресу",
                    "setup_lanerix_single_.zip"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WebCheck, NetworkStartNamesTheNetworkSetup)
{
    history("Версия 3.0.0.1 \n");
    const auto r = lx::web::CheckProgramVersion(ctx, "2.0.4.21", false);
    ASSERT_TRUE(r.notice);
    EXPECT_EQ(r.notice->link, site.url() + "/files/56223/setup_lanerix_net_3_0_0_1.zip");
}

TEST_F(WebCheck, RequestGoesStraightToTheSiteWithoutProxySetIni)
{
    history("Версия 2.0.4.21 \n");
    lx::web::CheckProgramVersion(ctx, "2.0.4.21", true);
    const auto requests = site.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].line, "GET /files/56223/LANERIX.txt HTTP/1.1");
    EXPECT_NE(requests[0].headers.find("Accept: text/html, */*"), std::string::npos);
}

TEST_F(WebCheck, ProxySetIniProxyCarriesTheRequestWithItsCredentials)
{
    FakeWebSite proxy;
    proxyIni("[PROXYPARAM]\nProxyServer=127.0.0.1\nProxyPort=" + std::to_string(proxy.port()) +
             "\nProxyUsername=clerk\nProxyPassword=secret\n");
    proxy.answer("/files/56223/LANERIX.txt", "Версия 2.0.4.21 \n");
    lx::web::CheckProgramVersion(ctx, "2.0.4.21", true);
    EXPECT_TRUE(site.requests().empty());
    const auto requests = proxy.requests();
    ASSERT_GE(requests.size(), 1u);
    EXPECT_EQ(requests.back().line, "GET " + ctx.endpoints.HistoryUrl() + " HTTP/1.1");
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Обновление программы не требуется"});
}

TEST_F(WebCheck, EnvironmentProxyComesFirstAndNoProxyIsHonoured)
{
    FakeWebSite proxy;
    proxy.answer("/files/56223/LANERIX.txt", "Версия 2.0.4.21 \n");
    history("Версия 2.0.4.21 \n");
    // The ini names a port where nothing listens: it must not be used.
    proxyIni("[PROXYPARAM]\nProxyServer=127.0.0.1\nProxyPort=" +
             std::to_string(webtest::closedPort()) + "\n");
    setenv("http_proxy", proxy.url().c_str(), 1);
    lx::web::CheckProgramVersion(ctx, "2.0.4.21", true);
    EXPECT_EQ(proxy.requests().size(), 1u);
    EXPECT_TRUE(site.requests().empty());

    setenv("no_proxy", "localhost,127.0.0.1", 1);
    lx::web::CheckProgramVersion(ctx, "2.0.4.21", true);
    EXPECT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(site.requests().size(), 1u);
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(WebCheck, FailedDownloadShowsTheProxyWithoutItsPassword)
{
    const int port = webtest::closedPort();
    proxyIni("[PROXYPARAM]\nProxyServer=127.0.0.1\nProxyPort=" + std::to_string(port) +
             "\nProxyUsername=clerk\nProxyPassword=s3cret-Пароль\n");
    const auto r = lx::web::CheckProgramVersion(ctx, "2.0.4.21", true);
    EXPECT_EQ(r.outcome, VersionOutcome::Failed);
    EXPECT_FALSE(r.notice);
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string &text = messages.shown[0].text;
    EXPECT_EQ(text.rfind("Ошибка чтения версионного файла. \n\r[", 0), 0u) << text;
    const std::string tail = "]\n\rProxyPassword= ***\n\rProxyPort= " + std::to_string(port) +
                             "\n\rProxyServer= 127.0.0.1\n\rProxyUsername= clerk";
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(messages.shown[0].caption, "Внимание");
}

TEST_F(WebCheck, EnvironmentProxyPasswordIsMaskedToo)
{
    const int port = webtest::closedPort();
    const std::string proxyUrl = "http://clerk:s3cret@127.0.0.1:" + std::to_string(port);
    setenv("http_proxy", proxyUrl.c_str(), 1);
    lx::web::CheckProgramVersion(ctx, "2.0.4.21", true);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.find("s3cret"), std::string::npos) << messages.shown[0].text;
    EXPECT_NE(
        messages.shown[0].text.find("ProxyPassword= ***\n\rProxyPort= " + std::to_string(port) +
                                    "\n\rProxyServer= 127.0.0.1\n\rProxyUsername= clerk"),
        std::string::npos)
        << messages.shown[0].text;
}

TEST_F(WebCheck, MissingPageAndMissingHostAreDownloadErrors)
{
    // No history on the site: 404.
    lx::web::CheckProgramVersion(ctx, "2.0.4.21", true);
    ctx.endpoints.siteHost.clear();
    lx::web::CheckProgramVersion(ctx, "2.0.4.21", true);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(messages.shown[0].text.find("404"), std::string::npos) << messages.shown[0].text;
    EXPECT_NE(messages.shown[1].text.find("VersionCheckHost"), std::string::npos);
    // Without a proxy every proxy line is empty.
    EXPECT_NE(messages.shown[1].text.find(
                  "\n\rProxyPassword= \n\rProxyPort= 0\n\rProxyServer= \n\rProxyUsername= "),
              std::string::npos);
}

struct IniCase
{
    const char *name;
    const char *text;
    std::optional<lx::web::TProxy> proxy;
};

class ProxyIni : public ::testing::TestWithParam<IniCase>
{
};

TEST_P(ProxyIni, ReadsTheProxyParameters)
{
    lx::test::TempDir dir;
    if (*GetParam().text)
        std::ofstream(dir / "ProxySet.ini") << GetParam().text;
    const auto p = lx::web::ReadProxyIni(dir / "ProxySet.ini");
    ASSERT_EQ(p.has_value(), GetParam().proxy.has_value());
    if (p) {
        EXPECT_EQ(p->host, GetParam().proxy->host);
        EXPECT_EQ(p->port, GetParam().proxy->port);
        EXPECT_EQ(p->user, GetParam().proxy->user);
        EXPECT_EQ(p->password, GetParam().proxy->password);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProxyIni,
    ::testing::Values(IniCase{"MissingFile", "", std::nullopt},
                      IniCase{"NoServerKey", "[PROXYPARAM]\nProxyPort=8080\n", std::nullopt},
                      IniCase{"OtherSection", "[OTHER]\nProxyServer=proxy.local\n", std::nullopt},
                      IniCase{"Complete",
                              "[PROXYPARAM]\r\nProxyServer = proxy.local\r\nProxyPort=3128\r\n"
                              "ProxyUsername=clerk\r\nProxyPassword=pw\r\n",
                              lx::web::TProxy{"proxy.local", 3128, "clerk", "pw"}},
                      IniCase{"PortNotANumber",
                              "[proxyparam]\nproxyserver=proxy.local\nProxyPort=80a\n",
                              lx::web::TProxy{"proxy.local", 0, "", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

// The KLADR check on real address databases, through the session's probes.
class KladrCheck : public WebCheck
{
protected:
    KladrCheck()
    {
        fb::ConnectParams p = lx::test::dbParams({}, dir / "ADDRESS.FDB", 1);
        p.forcedWrites = false;
        lx::dbadmin::createAddressDatabase(p);
        lx::TIniValues(lx::kMainKey).WriteString("DataAddr", (dir / "ADDRESS.FDB").string());
        lx::TDM::Options o;
        o.programFolder = dir.path();
        o.messages = &messages;
        o.runStartup = false;
        dm = std::make_unique<lx::TDM>(std::move(o));
    }
    // Ten regions (the session counts fewer as empty); the load date becomes today.
    void load()
    {
        fb::Database db;
        db.attach(lx::test::dbParams({}, dir / "ADDRESS.FDB", 1));
        fb::Transaction tr(db);
        for (int i = 10; i < 20; ++i)
            fb::executeImmediate(tr, "insert into ADDR1 values ('" + std::to_string(i) +
                                         "','000','000','000',0,'Регион','обл','','')");
        tr.commit();
        db.detach();
    }
    std::optional<lx::web::TNotice> check()
    {
        return lx::web::CheckKladr(ctx, dm->AddressDbIsEmpty(),
                                   [this] { return dm->AddressDbLoadDate(); });
    }

    lx::test::PrivateRegistry registry;
    std::unique_ptr<lx::TDM> dm;
};

TEST_F(KladrCheck, EmptyAddressDatabaseGetsTheFilledFilesLink)
{
    site.answer("/KLADRMonitor/Home/LastFileInfoStr", "Файл от 2026-11-30, 512 МБ");
    const auto notice = check();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, "База данных КЛАДР не заполнена.Заполненный файл базы КЛАДР "
                            "(address.zip) можно скачать по адресу:");
    EXPECT_EQ(notice->link, site.url() + "/KLADRMonitor/Home/LastFileContent");
}

TEST_F(KladrCheck, OutdatedAddressDatabaseGetsTheNotice)
{
    load();
    site.answer("/KLADRMonitor/Home/LastFileInfoStr", "Файл от 2001-01-02, 512 МБ");
    const auto notice = check();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, "База данных КЛАДР не актуальна.Актуальный файл базы КЛАДР "
                            "(address.zip) можно скачать по адресу:");
}

TEST_F(KladrCheck, CurrentAddressDatabaseGetsNothing)
{
    load();
    const std::string today = dm->AddressDbLoadDate();
    ASSERT_EQ(today.size(), 10u);
    site.answer("/KLADRMonitor/Home/LastFileInfoStr", "Файл от " + today + ", 512 МБ");
    EXPECT_FALSE(check());
    // A state text without any date says nothing either.
    site.answer("/KLADRMonitor/Home/LastFileInfoStr", "нет данных");
    EXPECT_FALSE(check());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(KladrCheck, FailedDownloadShowsItsMessageAndNoNotice)
{
    EXPECT_FALSE(check()); // the site has no state page: 404
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("Ошибка чтения версионного файла. ", 0), 0u);
}

// lanerix-cli check-version: what the window would show, and the exit status.
class CheckVersionCommand : public WebCheck
{
protected:
    lx::test::CommandResult run(std::vector<std::string> args = {})
    {
        args.insert(args.begin(), {LANERIX_CLI, "--home", dir.path().string(), "check-version"});
        lx::test::CommandOptions o;
        o.timeLimit = std::chrono::seconds(30);
        o.env = {{"LANERIX_REGISTRY", std::getenv("LANERIX_REGISTRY")}};
        for (const char *name : kProxyVariables)
            o.env.emplace_back(name, "");
        return lx::test::runCommand(args, o);
    }
    void hostSetting(const std::string &host)
    {
        lx::TIniValues(lx::kMainKey).WriteString("VersionCheckHost", host);
    }
    lx::test::PrivateRegistry registry; // shared with the child
};

TEST_F(CheckVersionCommand, ExitStatusTellsTheOutcome)
{
    hostSetting(site.url());
    history("Версия " LANERIX_VERSION " \n");
    auto r = run();
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "Обновление программы не требуется\n");

    history("Версия 99.0.0.1 \n");
    r = run({"--net"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.out, "Новая версия программы  [99.0.0.1] доступна по адресу\n" + site.url() +
                         "/files/56223/setup_lanerix_net_99_0_0_1.zip\n");

    history("нет сведений\n");
    r = run();
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("Не корректный формат текстового файла истории версий.\n", 0), 0u)
        << r.out;

    hostSetting("http://127.0.0.1:" + std::to_string(webtest::closedPort()));
    r = run();
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("Ошибка чтения версионного файла. \n[", 0), 0u) << r.out;
}

TEST_F(CheckVersionCommand, HelpAndUsageErrorPrintTheUsage)
{
    auto r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Exit status: 0 up to date, 1 a newer version exists, 2 error"),
              std::string::npos)
        << r.out;
    r = run({"--bogus"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: lanerix-cli [--home DIR] check-version [--net]"),
              std::string::npos);
    EXPECT_TRUE(site.requests().empty());
}

} // namespace
