// Upload, state query, receipt and the fund's certificate against the fake fund
// gateway on 127.0.0.1, with the waits shortened through the transport's hooks.
#include "encoding/encoding.h"
#include "gateway/gateway_transport.h"
#include "gateway/receipt_view.h"
#include "gateway/report_list.h"
#include "gateway_fixture.h"
#include "tests/gateway/fake_fund_gateway.h"
#include "tests/gateway/fund_receipts.h"
#include "tests/gateway/test_files.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;
using namespace lx;
using namespace lx::gateway;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Outcome = TGatewayTransport::StateOutcome;

namespace {

using lx::test::put;
using lx::test::slurp;

// Has the shape of an identifier the fake assigns; the state tests use it directly after creating
// its archive folder by hand.
const std::string kId = "7700-0001-12345-01-0000000042";

class Transport : public lx::testing::GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        // Clears any proxy set in the environment, so the client talks to the fake directly; the
        // environment-proxy test sets its own variable.
        unsetenv("http_proxy");
        unsetenv("https_proxy");
        unsetenv("HTTP_PROXY");
        unsetenv("HTTPS_PROXY");
        // The transport's gateway addresses point at the fake and its archive at the temporary
        // data folder, which archiveEntries scans.
        transport.addresses = fund.addresses();
        transport.archiveFolder = dir / "data" / "ARC";
        put(dir / "in" / "F4_2026.xml", "<F4REPORT/>");
        // The length 10 is given explicitly because the literal holds a NUL: built from the
        // pointer alone, the string would end after its first two bytes.
        put(dir / "in" / "F4_2026.ef4", std::string("\x30\x82\0\x10signed", 10));
    }
    // The source XML, its signed copy, the extension that picks the kind, the work/test direction
    // and the organisation name that ends up in the archived .inf file.
    TGatewayTransport::UploadRequest request(const std::string &ext = "ef4", bool test = false)
    {
        return {(dir / "in" / "F4_2026.xml").string(), (dir / "in" / "F4_2026.ef4").string(), ext,
                test, "ГБУЗ Больница"};
    }
    std::vector<fs::path> archiveEntries() const
    {
        std::vector<fs::path> e;
        std::error_code ec;
        // The error_code form means a data folder that was never created gives an empty list
        // instead of an exception, which is what the "nothing archived" tests check.
        for (fs::recursive_directory_iterator it(dir / "data", ec), end; !ec && it != end; ++it)
            e.push_back(it->path());
        return e;
    }

    test::FakeFundGateway fund;
    HttpClient http;
    std::vector<std::chrono::milliseconds> waits;
    // 300ms is the spacing between uploads checked in TwoUploadsAreSpacedByTheFullInterval, and 61
    // the number of state polls checked in AStatePageWithoutMarkersEndsInTryLaterAfter61Polls.
    TransportTiming timing{300ms, 0ms, 61};
    // Status lines go into status. The wait hook records each positive wait before really
    // sleeping, so tests can see the waits the transport chose and the fake still sees real time
    // pass.
    TGatewayTransport transport{http, messages,
                                [this](const std::string &t) { status.push_back(t); },
                                [this](std::chrono::milliseconds d) {
                                    if (d > 0ms)
                                        waits.push_back(d);
                                    std::this_thread::sleep_for(d);
                                },
                                timing};
};

// ---- upload

TEST_F(Transport, UploadSendsTheFormAndArchivesBothCopies)
{
    // The fake numbers identifiers in order, so the first upload of a test gets the one ending in
    // 0000000001.
    const auto r = transport.Upload(request());
    ASSERT_TRUE(r.ok) << r.message;
    const std::string id = r.identifier;
    EXPECT_EQ(id, "7700-0001-12345-01-0000000001");
    EXPECT_EQ(r.message,
              "Отчет отправлен в " + fund.url("work-f4/") + ". Присвоен номер " + id + ".");
    EXPECT_EQ(status.back(), r.message);

    const auto ups = fund.uploads();
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].path, "/work-f4/uploadfile");
    // The fake records the parts in the order they arrived: the file part first, then service and
    // inline.
    EXPECT_THAT(ups[0].partOrder, ElementsAre("file", "service", "inline"));
    EXPECT_EQ(ups[0].fileName, "F4_2026.ef4");
    EXPECT_EQ(ups[0].fileType, "multipart/form-data");
    EXPECT_EQ(ups[0].fileBytes, slurp(dir / "in" / "F4_2026.ef4"));
    EXPECT_EQ(ups[0].fields.at("service"), "2");
    EXPECT_EQ(ups[0].fields.at("inline"), "1");

    // The archive folder is named after the identifier. It holds both copies under their own names
    // and <id>.inf with the organisation name in windows-1251.
    const fs::path folder = transport.archiveFolder / id;
    EXPECT_EQ(slurp(folder / "F4_2026.xml"), "<F4REPORT/>");
    EXPECT_EQ(slurp(folder / "F4_2026.ef4"), slurp(dir / "in" / "F4_2026.ef4"));
    EXPECT_EQ(slurp(folder / (id + ".inf")), enc::utf8ToCp1251("ГБУЗ Больница"));

    // Reading the archive back gives one row, still in work, of type Ф4.
    const auto rows = FillReportList(transport.archiveFolder, "xml", "p7e");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].state, kStateInWork);
    EXPECT_EQ(rows[0].type, "Ф4");
}

struct Direction
{
    const char *name;
    const char *ext;
    bool test;
    const char *path;
};

class UploadDirections : public Transport, public ::testing::WithParamInterface<Direction>
{
};

TEST_P(UploadDirections, TheDirectionAndKindChooseTheGateway)
{
    ASSERT_TRUE(transport.Upload(request(GetParam().ext, GetParam().test)).ok);
    ASSERT_EQ(fund.uploads().size(), 1u);
    EXPECT_EQ(fund.uploads()[0].path, GetParam().path);
    EXPECT_EQ(transport.testFlag, GetParam().test);
}

// Work ef4 goes to work-f4 and work eln to work-doc; test ef4 goes to test-f4 and test e4a to
// test-doc. The transport's testFlag follows the direction of the last upload.
INSTANTIATE_TEST_SUITE_P(
    Gateways, UploadDirections,
    ::testing::Values(Direction{"WorkForm4", "ef4", false, "/work-f4/uploadfile"},
                      Direction{"WorkRegister", "eln", false, "/work-doc/uploadfile"},
                      Direction{"TestForm4", "ef4", true, "/test-f4/uploadfile"},
                      Direction{"TestForm4a", "e4a", true, "/test-doc/uploadfile"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Transport, AnErrorPageIsShownAndNothingIsArchived)
{
    // The fake's error page text is shown as the status line, and nothing is archived.
    fund.answerUploadsWith(test::FakeFundGateway::errorPage("Файл не прошел форматный контроль"));
    const auto r = transport.Upload(request());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(status.back(), "Файл не прошел форматный контроль");
    EXPECT_TRUE(archiveEntries().empty());

    // A page with neither an error nor an identifier gives the fixed "page not found" status line.
    fund.answerUploadsWith("<html><body>Сервис недоступен</body></html>");
    // Clears the time of the previous upload, so the second upload does not wait out the spacing
    // interval.
    transport.lastUpload.reset();
    EXPECT_FALSE(transport.Upload(request()).ok);
    EXPECT_EQ(status.back(),
              "Ошибка. Страница не найдена или АРМ не может найти сообщение на старнице");
    EXPECT_TRUE(archiveEntries().empty());
}

TEST_F(Transport, AFailedPostIsShownAndNothingIsArchived)
{
    // Port 1 on loopback makes the POST fail. Some status text must be shown and nothing archived.
    transport.addresses.workF4Base = "http://127.0.0.1:1/";
    EXPECT_FALSE(transport.Upload(request()).ok);
    EXPECT_FALSE(status.back().empty());
    EXPECT_TRUE(archiveEntries().empty());
}

class MaliciousIdentifier : public Transport, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(MaliciousIdentifier, IsRefusedAndNothingIsWritten)
{
    // The fake answers the upload with a page whose identifier is the case's text.
    fund.answerUploadsWith(test::FakeFundGateway::identifierPage(GetParam()));
    const auto r = transport.Upload(request());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(status.back(), kBadIdentifier);
    EXPECT_TRUE(archiveEntries().empty());
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_FALSE(fs::exists(dir / "data" / "x"));
}

// Each answer is a path, an absolute path, ".." or an identifier one digit too long. Each is
// refused with kBadIdentifier, and no "x" appears beside or inside the data folder.
INSTANTIATE_TEST_SUITE_P(Answers, MaliciousIdentifier,
                         ::testing::Values("../../x", "../x/7700-0001-12345-01-0000000009",
                                           "../../x/7700-0001-12345-01-0000000009",
                                           "7700-0001-12345-01-0000000009/../../x",
                                           "7700-0001-12345-01-00000000090", "/tmp/x", ".."),
                         [](const auto &info) { return "answer" + std::to_string(info.index); });

TEST(UploadAnswerParsing, TakesTheIdentifierAfterFurtherAttributesOrTheErrorText)
{
    struct Case
    {
        std::string page;
        UploadAnswer::Kind kind;
        std::string text;
    };
    // Pages far longer than a real answer (the reader once overflowed the stack on them).
    const std::string longText(60000, 'x');
    // Other attributes after id="identifier" do not stop the match. An element inside the
    // identifier, an empty error, and a tag never closed all give Unknown. When an identifier
    // element holds another one, the inner element's text is taken ("ID", not "x").
    for (const Case &c : {
             Case{"<p id=\"identifier\">1111-2222-3333-44-5555555555</p>", UploadAnswer::Identifier,
                  "1111-2222-3333-44-5555555555"},
             Case{"<b id=\"identifier\" class=\"a\" title=\"b\">ID</b>", UploadAnswer::Identifier,
                  "ID"},
             Case{"<div id=\"error\">Неверный формат</div>", UploadAnswer::Error,
                  "Неверный формат"},
             Case{"<div id=\"identifier\"><b>nested</b></div>", UploadAnswer::Unknown, ""},
             Case{"<html>nothing</html>", UploadAnswer::Unknown, ""},
             Case{"<div id=\"error\"></div>", UploadAnswer::Unknown, ""},
             Case{"<div id=\"error\" class=\"a\"", UploadAnswer::Unknown, ""},
             Case{"<a id=\"identifier\">x<b id=\"identifier\">ID</b>", UploadAnswer::Identifier,
                  "ID"},
             Case{"<p id=\"identifier\">" + longText + "</p>", UploadAnswer::Identifier, longText},
             Case{"<p id=\"identifier\" title=\"" + longText + "\">ID</p>",
                  UploadAnswer::Identifier, "ID"},
             Case{"<p id=\"error\">" + longText + "</p>", UploadAnswer::Error, longText},
         }) {
        const UploadAnswer a = ParseUploadAnswer(c.page);
        EXPECT_EQ(a.kind, c.kind) << c.page.substr(0, 80);
        EXPECT_EQ(a.text, c.text) << c.page.substr(0, 80);
    }
}

TEST_F(Transport, TwoUploadsAreSpacedByTheFullInterval)
{
    // As at the window's creation: the first upload waits too.
    transport.lastUpload = TGatewayTransport::Clock::now();
    ASSERT_TRUE(transport.Upload(request()).ok);
    ASSERT_TRUE(transport.Upload(request()).ok);
    EXPECT_THAT(waits, ElementsAre(300ms, 300ms));
    const auto ups = fund.uploads();
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_GE(ups[1].at - ups[0].at, 300ms);

    // Once the interval has passed, no wait.
    transport.lastUpload = TGatewayTransport::Clock::now() - 1s;
    ASSERT_TRUE(transport.Upload(request()).ok);
    EXPECT_EQ(waits.size(), 2u);
}

// ---- state and receipt

struct StatusUrl
{
    bool form4, receipt, test;
    const char *path;
};

TEST_F(Transport, StateAndReceiptAddresses)
{
    // State addresses depend on the kind and the direction: statusreport under f4, textresult
    // under doc. Receipt addresses use invoice on the chosen base.
    for (const StatusUrl &c : {StatusUrl{true, false, false, "work-f4/vaskor/statusreport?id="},
                               StatusUrl{false, false, false, "work-doc/textresult?id="},
                               StatusUrl{true, false, true, "test-f4/vaskor/statusreport?id="},
                               StatusUrl{false, false, true, "test-doc/textresult?id="},
                               StatusUrl{true, true, false, "work-f4/invoice?id="},
                               StatusUrl{false, true, true, "test-doc/invoice?id="}}) {
        EXPECT_EQ(transport.BuildStatusUrl(c.form4, kId, c.receipt, c.test),
                  fund.url(c.path) + kId);
    }
    // With the last argument left out, the transport's own testFlag picks the test gateway.
    transport.testFlag = true;
    EXPECT_EQ(transport.BuildStatusUrl(true, kId, false),
              fund.url("test-f4/vaskor/statusreport?id=") + kId);
}

TEST_F(Transport, StatePollingEndingInErrorsWritesErrAndIsNotAskedAgain)
{
    fs::create_directories(transport.archiveFolder / kId);
    // The fake answers successive state requests with these pages in order: in work twice, then
    // the error page.
    fund.setStatePages(kId,
                       {test::FakeFundGateway::inWorkPage(), test::FakeFundGateway::inWorkPage(),
                        test::FakeFundGateway::errorStatePage()});
    const auto r = transport.QueryState(kId, "Ф4", kStateInWork);
    EXPECT_EQ(r.outcome, Outcome::Errors);
    EXPECT_EQ(r.state, kStateErrors);
    EXPECT_EQ(r.url, fund.url("work-f4/vaskor/statusreport?id=") + kId);
    EXPECT_EQ(fund.countRequests("statusreport"), 3);
    // The error page is kept as <id>.err in windows-1251, and the report list reads that as the
    // errors state.
    EXPECT_EQ(slurp(transport.archiveFolder / kId / (kId + ".err")),
              enc::utf8ToCp1251(test::FakeFundGateway::errorStatePage()));
    EXPECT_EQ(FillReportList(transport.archiveFolder, "xml", "p7e")[0].state, kStateErrors);

    // Asked again with the errors state already known, the query returns KnownErrors without a
    // request, so the count stays at 3.
    const auto again = transport.QueryState(kId, "Ф4", kStateErrors);
    EXPECT_EQ(again.outcome, Outcome::KnownErrors);
    EXPECT_EQ(fund.countRequests("statusreport"), 3);
}

TEST_F(Transport, StatePollingEndingInAReceiptDownloadsAndChecksIt)
{
    installStandard();
    fs::create_directories(transport.archiveFolder / kId);
    const std::string page = "<html><body>Отчет принят. Квитанция № 1.</body></html>";
    fund.setStatePages(
        kId, {test::FakeFundGateway::inWorkPage(), test::FakeFundGateway::receiptLinkPage(kId)});
    // The receipt wraps a ZIP whose page entry is named after the identifier, so receiptPageText
    // finds it once the receipt is unpacked.
    const std::string receipt = test::fundReceipt(
        test::zipArchive({{kId + ".htm", page}}, dir.path()), *s_fund, *s_inst, dir.path());
    fund.setReceipt(kId, receipt);

    // For РЛН the doc gateway is polled: two textresult requests (in work, then the receipt link),
    // then one invoice download saved as <id>.p7e.
    const auto r = transport.QueryState(kId, "РЛН", kStateInWork);
    ASSERT_EQ(r.outcome, Outcome::Receipt);
    EXPECT_EQ(r.state, kStateDone);
    EXPECT_EQ(r.receiptFile, transport.archiveFolder / kId / (kId + ".p7e"));
    EXPECT_EQ(slurp(r.receiptFile), receipt);
    EXPECT_EQ(fund.countRequests("/work-doc/textresult?id=" + kId), 2);
    EXPECT_EQ(fund.countRequests("/work-doc/invoice?id=" + kId), 1);

    // Decrypting and verifying the stored receipt gives <id>.zip next to it, and the report list
    // then shows the report as done.
    const auto zip = ops.DecryptAndVerifyReceipt(r.receiptFile.string());
    ASSERT_TRUE(zip) << (status.empty() ? "" : status.back());
    EXPECT_EQ(*zip, transport.archiveFolder / kId / (kId + ".zip"));
    EXPECT_EQ(receiptPageText(*zip), page);
    EXPECT_EQ(FillReportList(transport.archiveFolder, "xml", "p7e")[0].state, kStateDone);

    // Processed: only the stored receipt is checked again, nothing is asked.
    const auto before = fund.requests().size();
    const auto stored = transport.QueryState(kId, "РЛН", kStateDone);
    EXPECT_EQ(stored.outcome, Outcome::StoredReceipt);
    EXPECT_EQ(stored.receiptFile, r.receiptFile);
    EXPECT_EQ(fund.requests().size(), before);
}

TEST_F(Transport, AStatePageWithoutMarkersEndsInTryLaterAfter61Polls)
{
    // A single in-work page, with no error or receipt link on it, is all the fake gives for this
    // identifier, so polling runs to its limit.
    fund.setStatePages(kId, {test::FakeFundGateway::inWorkPage()});
    const auto r = transport.QueryState(kId, "Ф4", kStateInWork);
    EXPECT_EQ(r.outcome, Outcome::TryLater);
    EXPECT_EQ(fund.countRequests("statusreport?id=" + kId), 61);
    EXPECT_EQ(messages.texts().back(), "Повторите попытку позднее!");
    // The second status line carries poll counter 1 after the state address.
    EXPECT_EQ(status[1], "Идет загрузка c " + r.url + " ...1");
    EXPECT_FALSE(fs::exists(transport.archiveFolder / kId / (kId + ".err")));
}

TEST_F(Transport, AMissingReceiptIsReportedAndNotSaved)
{
    fs::create_directories(transport.archiveFolder / kId);
    // The state page links to a receipt the fake does not have, so the download fails: Failed, a
    // message starting with "Ошибка: ", and no .p7e saved.
    fund.setStatePages(kId, {test::FakeFundGateway::receiptLinkPage(kId)});
    const auto r = transport.QueryState(kId, "Ф4", kStateInWork);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_THAT(messages.texts().back(), ::testing::StartsWith("Ошибка: "));
    EXPECT_EQ(status.back(), "Ошибка загрузки.");
    EXPECT_FALSE(fs::exists(transport.archiveFolder / kId / (kId + ".p7e")));
}

TEST_F(Transport, AStateQueryForABadIdentifierAsksNothing)
{
    // Path-like identifiers and one of the wrong shape ("1-2-3") are each refused with a warning
    // captioned "Внимание!" before any request is made.
    for (const char *id : {"../x", "x/../../7700-0001-12345-01-0000000042", "1-2-3"}) {
        EXPECT_EQ(transport.QueryState(id, "Ф4", kStateInWork).outcome, Outcome::Refused);
        EXPECT_EQ(messages.shown.back().text, kBadIdentifier);
        EXPECT_EQ(messages.shown.back().caption, "Внимание!");
    }
    EXPECT_TRUE(fund.requests().empty());
}

// ---- methods on the wire

// The fake answers its pages only to GET, as a real web server does: every
// page and file the gateway asks for goes out as a GET, also after an upload
// (a POST) on the same client.
TEST_F(Transport, PagesAndFilesAreAskedWithGetAlsoAfterAnUpload)
{
    struct Case
    {
        const char *name;
        std::function<bool(const std::string &)> run; // on the uploaded report; true when read
        const char *path;                             // the request's path
    };
    const std::string cert = test::FakeFundGateway::certificatePath(currentYear());
    fund.setFile(cert, s_fund->cert.der());
    // One case each for the connection check, a state page, a receipt download and the
    // certificate. The receipt case expects Receipt even though the fake's receipt bytes are not a
    // real receipt.
    const Case cases[] = {
        {"connection check", [&](const std::string &) { return transport.CheckConnection(false); },
         "/work-f4/"},
        {"state page",
         [&](const std::string &id) {
             fund.setStatePages(id, {test::FakeFundGateway::errorStatePage()});
             return transport.QueryState(id, "Ф4", kStateInWork).outcome == Outcome::Errors;
         },
         "/work-f4/vaskor/statusreport"},
        {"receipt",
         [&](const std::string &id) {
             fund.setStatePages(id, {test::FakeFundGateway::receiptLinkPage(id)});
             fund.setReceipt(id, "receipt bytes");
             return transport.QueryState(id, "РЛН", kStateInWork).outcome == Outcome::Receipt;
         },
         "/work-doc/invoice"},
        {"certificate",
         [&](const std::string &) {
             return transport.InstallCertificate(fund.url(cert), certs::kStoreAddressBook, nullptr);
         },
         "/site/uc/"},
    };
    for (const Case &c : cases) {
        // Each case starts with a fresh upload, so the request it makes follows a POST on the same
        // client.
        const auto up = transport.Upload(request("ef4"));
        ASSERT_TRUE(up.ok) << c.name << ": " << up.message;
        // Clears the upload time, so the next case's upload does not wait for the spacing
        // interval.
        transport.lastUpload.reset();
        const std::size_t before = fund.requests().size();
        EXPECT_TRUE(c.run(up.identifier))
            << c.name << ": " << (status.empty() ? "" : status.back());
        const auto requests = fund.requests();
        ASSERT_GT(requests.size(), before) << c.name;
        bool asked = false;
        // Every request after the upload must start with "GET ", and at least one must contain the
        // case's path.
        for (std::size_t i = before; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].rfind("GET ", 0), 0u) << c.name << ": " << requests[i];
            asked = asked || requests[i].find(c.path) != std::string::npos;
        }
        EXPECT_TRUE(asked) << c.name;
    }
    // One upload per case: four cases, four POSTs.
    EXPECT_EQ(fund.countRequests("POST "), 4);
}

// What a real server refuses, the fake refuses too: a client that sends the
// wrong method or the upload in another form fails its tests.
TEST_F(Transport, TheFakeGatewayRefusesWhatARealServerWould)
{
    // One raw request; the answer's status code.
    const auto statusOf = [&](const std::string &head, const std::string &body = {}) {
        // A raw socket bypasses HttpClient, so methods and content types the client never sends
        // can be tried on the fake.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(fund.port()));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        const std::string request =
            head + "Host: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body;
        EXPECT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        std::string answer;
        char buf[4096];
        // Reads until the fake closes the connection (recv returns 0) or fails.
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
            answer.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
        // Keeps only the status line, which contains the status code.
        return answer.substr(0, answer.find("\r\n"));
    };
    fund.setStatePages(kId, {test::FakeFundGateway::inWorkPage()});
    fund.setReceipt(kId, "receipt");
    struct Case
    {
        std::string head;
        const char *status;
    };
    const std::string multipart = "Content-Type: multipart/form-data; boundary=b\r\n";
    // Pages accept only GET, the upload accepts only POST, and an upload must be
    // multipart/form-data with a boundary: octet-stream and multipart without a boundary each get
    // 415.
    for (const Case &c : {
             Case{"GET /work-f4/vaskor/statusreport?id=" + kId + " HTTP/1.1\r\n", "200"},
             Case{"POST /work-f4/vaskor/statusreport?id=" + kId + " HTTP/1.1\r\n", "405"},
             Case{"POST /work-f4/invoice?id=" + kId + " HTTP/1.1\r\n", "405"},
             Case{"PUT /work-f4/ HTTP/1.1\r\n", "405"},
             Case{"GET /work-f4/uploadfile HTTP/1.1\r\n", "405"},
             Case{"POST /work-f4/uploadfile HTTP/1.1\r\nContent-Type: "
                  "application/octet-stream\r\n",
                  "415"},
             Case{"POST /work-f4/uploadfile HTTP/1.1\r\nContent-Type: multipart/form-data\r\n",
                  "415"},
             Case{"POST /work-f4/uploadfile HTTP/1.1\r\n" + multipart, "200"},
         }) {
        // Only the request with a boundary gets a body: "--b--", a multipart body with no parts.
        EXPECT_THAT(statusOf(c.head, c.head.find("boundary") != std::string::npos ? "--b--" : ""),
                    HasSubstr(std::string(" ") + c.status + " "))
            << c.head;
    }
    // Only the well-formed upload was taken.
    EXPECT_EQ(fund.uploads().size(), 1u);
}

// ---- connection and proxy

TEST_F(Transport, ConnectionCheckAndProxyWithBasicAuthentication)
{
    EXPECT_TRUE(transport.CheckConnection(false));
    EXPECT_TRUE(transport.lastConnected());

    // The gateway is out of reach: the proxy dialog is asked, and its proxy (the
    // fake serving as one) is used with the user's credentials.
    const auto reachable = transport.addresses;
    // Each base's port is replaced by 1, so every gateway address points at a closed port on
    // loopback.
    GatewayAddresses dead = reachable;
    for (std::string *b :
         {&dead.workF4Base, &dead.workDocBase, &dead.testF4Base, &dead.testDocBase})
        b->replace(b->find(std::to_string(fund.port())), std::to_string(fund.port()).size(), "1");
    transport.addresses = dead;
    EXPECT_FALSE(transport.CheckConnection(false));
    // A dialog that declines leaves the connection failed and shows the "cannot connect" status
    // line.
    EXPECT_FALSE(transport.EnsureConnection(false, [](ProxySettings &) { return false; }));
    EXPECT_EQ(status.back(), "Не удается подключиться к Internet.");

    int asked = 0;
    // The dialog fills in the fake as proxy with a password that holds a colon. It is asked once;
    // afterwards the status line is cleared, and the fake records the Basic header it was sent.
    const bool ok = transport.EnsureConnection(false, [&](ProxySettings &p) {
        ++asked;
        p = {"127.0.0.1", fund.port(), "clerk", "pa:ss"};
        return true;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(status.back(), "");
    ASSERT_FALSE(fund.proxyAuthorizations().empty());
    EXPECT_EQ(fund.proxyAuthorizations().back(), "Basic Y2xlcms6cGE6c3M="); // clerk:pa:ss
}

TEST_F(Transport, ProxyFromTheEnvironmentIsTriedBeforeTheDialog)
{
    GatewayAddresses dead = transport.addresses;
    // Only the work addresses point at port 1, and the check runs for the work direction.
    dead.workF4Base = "http://127.0.0.1:1/work-f4/";
    dead.workDocBase = "http://127.0.0.1:1/work-doc/";
    transport.addresses = dead;
    // With http_proxy pointing at the fake, EnsureConnection gets through without the dialog, and
    // the client keeps that host and port as its proxy.
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(fund.port()) + "/").c_str(), 1);
    const bool ok = transport.EnsureConnection(false, [](ProxySettings &) -> bool {
        ADD_FAILURE() << "the dialog is not needed";
        return false;
    });
    unsetenv("http_proxy");
    EXPECT_TRUE(ok);
    EXPECT_EQ(http.proxy().host, "127.0.0.1");
    EXPECT_EQ(http.proxy().port, fund.port());
}

// ---- the fund's certificate

class FundCertificate : public Transport
{
protected:
    int year() const { return currentYear(); }
    // Looks for the certificate by thumbprint among every certificate in the given store.
    bool inStore(int store, const certs::Certificate &c) const
    {
        for (const auto &s : certs::CertStore::open(store).certificates())
            if (s.cert.thumbprint() == c.thumbprint())
                return true;
        return false;
    }
    GatewaySettings settings;
};

TEST_F(FundCertificate, LastYearsFileIsInstalledAfterConfirmationAndRecorded)
{
    const certs::Certificate &cert = s_fund->cert;
    // Only last year's file exists. This year's address is asked for once and misses, then last
    // year's file is used; one "Yes" answers the single confirmation shown.
    fund.setFile(test::FakeFundGateway::certificatePath(year() - 1), cert.der());
    messages.answers = {MsgResult::Yes};
    ASSERT_TRUE(transport.LoadCertificates(year(), settings)) << status.back();

    const std::string lastYear = fund.url(test::FakeFundGateway::certificatePath(year() - 1));
    EXPECT_EQ(settings.rootCertUrl, lastYear);
    EXPECT_EQ(settings.apCertUrl, lastYear);
    EXPECT_EQ(fund.countRequests(test::FakeFundGateway::certificatePath(year())), 1);
    EXPECT_TRUE(inStore(certs::kStoreRoot, cert));
    EXPECT_TRUE(inStore(certs::kStoreAddressBook, cert));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_THAT(messages.shown[0].text, HasSubstr(cert.thumbprint()));
    EXPECT_THAT(messages.shown[0].text, HasSubstr("Уполномоченное лицо"));
    // The second certificate is recorded in the settings by serial and by the address-book store.
    EXPECT_EQ(settings.pub.serial, cert.serialHex());
    EXPECT_EQ(settings.pub.store, certs::kStoreAddressBook);
    EXPECT_EQ(status.back(), "Сертификаты успешно установлены.");
}

TEST_F(FundCertificate, ADeclinedRootIsNotInstalledAnywhere)
{
    fund.setFile(test::FakeFundGateway::certificatePath(year()), s_fund->cert.der());
    // Answering "No" leaves both stores without the certificate and records no serial.
    messages.answers = {MsgResult::No};
    EXPECT_FALSE(transport.LoadCertificates(year(), settings));
    EXPECT_FALSE(inStore(certs::kStoreRoot, s_fund->cert));
    EXPECT_FALSE(inStore(certs::kStoreAddressBook, s_fund->cert));
    EXPECT_TRUE(settings.pub.serial.empty());
}

TEST_F(FundCertificate, ACertificateAlreadyPresentCountsAsInstalledWithoutAQuestion)
{
    // The certificate is already in both stores, and the file is served as PEM. Loading still
    // succeeds, and the root store holds exactly one certificate, so it is not added twice.
    install(certs::kStoreRoot, *s_fund, false);
    install(certs::kStoreAddressBook, *s_fund, false);
    fund.setFile(test::FakeFundGateway::certificatePath(year()), lx::testing::pem(s_fund->cert));
    EXPECT_TRUE(transport.LoadCertificates(year(), settings));
    EXPECT_EQ(certs::CertStore::open(certs::kStoreRoot).certificates().size(), 1u);
}

TEST_F(FundCertificate, NoFileInEitherYearWarnsAndInstallsNothing)
{
    // Both addresses point at a missing file. Two requests are still made under site/uc/, one for
    // each year, before the warning is shown.
    settings.rootCertUrl = settings.apCertUrl = fund.url("site/none.cer");
    EXPECT_FALSE(transport.LoadCertificates(year(), settings));
    EXPECT_EQ(messages.texts().front(), "Проверьте возможность выхода в интернет! ");
    EXPECT_EQ(status.back(), "Не удалось загрузить сертификат.");
    EXPECT_EQ(fund.countRequests("site/uc/"), 2);
}

TEST_F(FundCertificate, ABrokenFileIsNotACertificate)
{
    // An HTML body served at the certificate's address does not load as a certificate, and the
    // status line says the certificate could not be opened.
    fund.setFile(test::FakeFundGateway::certificatePath(year()), "<html>not found</html>");
    EXPECT_FALSE(transport.LoadCertificates(year(), settings));
    EXPECT_EQ(status.back(), "Не удалось открыть сертификат.");
}

} // namespace
