// Sending a certificate to the fake fund service on 127.0.0.1: what goes on
// the wire, how each kind of answer changes (or leaves) the record, and
// transport failures that change nothing. Every signed request the service
// receives is checked by the independent verifier.
#include "exchange/soap_send.h"
#include "soap_signing_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lx::soap;
using lx::test::FakeLnService;

// Notes what the answer does to the record, in order.
class RecordingTarget : public IAnswerTarget
{
public:
    void SetLnCode(const std::string &code) override { events.push_back("code " + code); }
    void SetClosed() override { events.push_back("closed"); }
    void Save() override { events.push_back("save"); }
    void ResumeEditing() override { events.push_back("edit"); }
    std::vector<std::string> events;
};

struct AnswerCase
{
    const char *name;
    std::string answer;
    std::vector<std::string> events;
    std::string shown;  // the one message box, empty for none
    std::string thrown; // the error after it, empty for none
    friend void PrintTo(const AnswerCase &c, std::ostream *os) { *os << c.name; }
};

class SoapAnswer : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(SoapAnswer, ChangesTheRecordAsTheServiceSays)
{
    const AnswerCase &c = GetParam();
    RecordingTarget target;
    lx::RecordingMessages messages;
    std::string thrown;
    try {
        ApplyAnswer(c.answer, target, messages);
    } catch (const lx::Error &e) {
        thrown = e.what();
    }
    EXPECT_EQ(target.events, c.events);
    EXPECT_EQ(thrown, c.thrown);
    if (c.shown.empty()) {
        EXPECT_TRUE(messages.shown.empty());
    } else {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, c.shown);
        EXPECT_EQ(messages.shown[0].caption, "Внимание");
    }
}

const std::string kRefusalText = "Удаленный сервис вернул ошибку заполнения ЛН.\r\nОшибка № 1042"
                                 "\r\nНеверный СНИЛС &amp; дата";

INSTANTIATE_TEST_SUITE_P(
    Answers, SoapAnswer,
    ::testing::Values(
        AnswerCase{"Created",
                   FakeLnService::SuccessAnswer("createLn", "123456789012"),
                   {"code 123456789012", "save", "edit"},
                   "Новый ЛН создан!",
                   ""},
        AnswerCase{"Updated",
                   FakeLnService::SuccessAnswer("updateLn", ""),
                   {"save", "edit"},
                   "Данные ЛН обновлены!",
                   ""},
        AnswerCase{"Closed",
                   FakeLnService::SuccessAnswer("closeLn", ""),
                   {"closed", "save", "edit"},
                   "ЛН закрыт!",
                   ""},
        AnswerCase{
            "Refused", FakeLnService::RefusalAnswer("createLn", true), {"edit"}, kRefusalText, ""},
        AnswerCase{"ErrorNotFirstIsNoRefusal",
                   FakeLnService::RefusalAnswer("updateLn", false),
                   {"save", "edit"},
                   "Данные ЛН обновлены!",
                   ""},
        AnswerCase{"Empty", "", {"edit"}, "", kNoAnswer},
        AnswerCase{"Fault",
                   FakeLnService::FaultAnswer("Internal error"),
                   {"save", "edit"},
                   "",
                   "Internal error (S:Server)"},
        AnswerCase{"CreatedWithoutNumber",
                   "<x><ns2:createLnResponse xmlns:ns2=\"u\"></ns2:createLnResponse></x>",
                   {"save", "edit"},
                   "Новый ЛН создан!",
                   ""},
        AnswerCase{"NotXml",
                   "garbage",
                   {"save", "edit"},
                   "",
                   "Ответ удаленного сервиса не разобран: это не документ XML"}),
    [](const auto &info) { return std::string(info.param.name); });

class SoapSend : public lx::test::SoapSigningFixture
{
protected:
    SendContext context(const SigningSettings &signing)
    {
        return SendContext{{service.host(), FakeLnService::ns()}, signing, false, &sent};
    }
    std::string sent;
    FakeLnService service{(dir / "service").string()};
    RecordingTarget target;
};

TEST_F(SoapSend, APostIsSignedTextXmlWithAnEmptySoapAction)
{
    TRequestSigner signer(messages, false);
    SendCertificate(lxtest::SoundCertificate(), "createLn", context(byEmail("lpu.sign@example.ru")),
                    signer, target, messages);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Новый ЛН создан!"});
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/LN/VaskorLnV01Service");
    EXPECT_EQ(requests[0].headers.at("content-type"), "text/xml; charset=utf-8");
    EXPECT_EQ(requests[0].headers.at("soapaction"), "\"\"");
    EXPECT_EQ(requests[0].operation, "createLn");
    EXPECT_EQ(requests[0].body, sent);
    EXPECT_TRUE(requests[0].signedRequest);
    EXPECT_EQ(requests[0].verdict, "OK\n");
    EXPECT_EQ(target.events, (std::vector<std::string>{"code 123456789012", "save", "edit"}));
}

TEST_F(SoapSend, EveryOperationIsAcceptedByTheIndependentVerifier)
{
    TRequestSigner signer(messages, false);
    lx::CertificateRecord r = lxtest::SoundCertificate();
    r.setText(lx::Col::EMPLOYER, "ООО \"Рога & Копыта\" <цех>");
    for (const char *op : {"createLn", "updateLn", "closeLn"}) {
        SCOPED_TRACE(op);
        messages.shown.clear();
        SendCertificate(r, op, context(bySerial("0ABCDE")), signer, target, messages);
        const auto last = service.requests().back();
        EXPECT_EQ(last.operation, op);
        EXPECT_EQ(last.verdict, "OK\n");
        EXPECT_EQ(messages.shown.size(), 1u);
    }
    EXPECT_EQ(service.requests().size(), 3u);
}

TEST_F(SoapSend, DebugModeSendsTheUnsignedEnvelope)
{
    TRequestSigner signer(messages, true);
    SendContext c = context({"gost", 1, kDigestGost3411, "", ""});
    c.debug = true;
    SendCertificate(lxtest::SoundCertificate(), "closeLn", c, signer, target, messages);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Новый ЛН создан!"});
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_FALSE(service.requests()[0].signedRequest);
    EXPECT_EQ(service.requests()[0].operation, "createLn");
    EXPECT_EQ(service.requests()[0].body,
              ComposeRequest(lxtest::SoundCertificate(), "closeLn", {FakeLnService::ns(), true}));
}

TEST_F(SoapSend, FailuresBeforeTheAnswerChangeNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(SendContext &)> setUp;
        std::string message;
        std::size_t requests;
    };
    const std::vector<Case> cases = {
        {"signing", [](SendContext &c) { c.signing.ecpEmail = "nobody@example.ru"; },
         kCertificateNotFound, 0},
        {"http error", [this](SendContext &) { service.setMode(FakeLnService::Mode::HttpError); },
         "HTTP 503", 1},
        {"answer too large", [this](SendContext &) { service.setMode(FakeLnService::Mode::Huge); },
         "ответ слишком велик", 1},
        {"nobody listening", [](SendContext &c) { c.service.host = "http://127.0.0.1:1"; },
         "Нет соединения с сервером", 0},
        {"bad host", [](SendContext &c) { c.service.host = "ln.example"; }, "Адрес сервиса ЛН", 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const std::size_t before = service.requests().size();
        SendContext c = context(byEmail("lpu.sign@example.ru"));
        k.setUp(c);
        TRequestSigner signer(messages, false);
        try {
            SendCertificate(lxtest::SoundCertificate(), "updateLn", c, signer, target, messages);
            ADD_FAILURE() << "sent";
        } catch (const lx::Error &e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(service.requests().size() - before, k.requests);
        EXPECT_TRUE(target.events.empty());
        service.setMode(FakeLnService::Mode::Success);
    }
}

TEST_F(SoapSend, TheServicesAnswersReachTheRecord)
{
    struct Case
    {
        FakeLnService::Mode mode;
        std::vector<std::string> events;
        std::string thrown;
    };
    const std::vector<Case> cases = {
        {FakeLnService::Mode::Refuse, {"edit"}, ""},
        {FakeLnService::Mode::ErrorNotFirst, {"save", "edit"}, ""},
        {FakeLnService::Mode::Empty, {"edit"}, kNoAnswer},
        {FakeLnService::Mode::Fault, {"save", "edit"}, "Internal error (S:Server)"},
    };
    lx::RecordingMessages lenient(lx::RecordingMessages::Mode::Lenient);
    TRequestSigner signer(lenient, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        service.setMode(c.mode);
        target.events.clear();
        std::string thrown;
        try {
            SendCertificate(lxtest::SoundCertificate(), "createLn",
                            context(byEmail("lpu.sign@example.ru")), signer, target, lenient);
        } catch (const lx::Error &e) {
            thrown = e.what();
        }
        EXPECT_EQ(target.events, c.events);
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(service.requests().back().verdict, "OK\n");
    }
}

} // namespace
