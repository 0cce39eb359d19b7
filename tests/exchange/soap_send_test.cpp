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

// Notes what the answer does to the record, in order. A save that the
// checks end in "Исправить" is noted and reports false.
class RecordingTarget : public IAnswerTarget
{
public:
    // Noted as "code <number>", so the expected lists show the number being taken before the save.
    void SetLnCode(const std::string &code) override { events.push_back("code " + code); }
    void SetClosed() override { events.push_back("closed"); }
    // Records "save" or "not saved" according to saves and returns that same flag. When the flag
    // is false, the answer handling must add the not-stored message.
    bool Save() override
    {
        events.push_back(saves ? "save" : "not saved");
        return saves;
    }
    // Every case in the table expects "edit" last, including those in which ApplyAnswer throws.
    void ResumeEditing() override { events.push_back("edit"); }
    std::vector<std::string> events;
    bool saves = true;
};

// An answer's reading of the given kind (and number).
AnswerReading Reading(AnswerKind kind, const std::string &lnCode = "")
{
    AnswerReading r;
    r.kind = kind;
    r.lnCode = lnCode;
    return r;
}

// One row of the answer table: the raw answer text given to ApplyAnswer, then the record events,
// boxes and error text expected from it.
struct AnswerCase
{
    const char *name;
    std::string answer;
    std::vector<std::string> events;
    std::vector<std::string> shown; // the message boxes, in order
    std::string thrown;             // the error after them, empty for none
    bool saves = true;              // false: the checks end in "Исправить"
    // googletest prints a parameter with PrintTo in its failure output. Printing only the name
    // keeps the long SOAP text out of that output.
    friend void PrintTo(const AnswerCase &c, std::ostream *os) { *os << c.name; }
};

class SoapAnswer : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(SoapAnswer, ChangesTheRecordAsTheServiceSays)
{
    const AnswerCase &c = GetParam();
    RecordingTarget target;
    target.saves = c.saves;
    lx::RecordingMessages messages;
    std::string thrown;
    // ApplyAnswer may throw lx::Error after it has shown boxes and changed the record. The
    // exception is caught so that events and boxes are still compared. thrown stays empty when
    // nothing is thrown, which matches the "" in the table.
    try {
        ApplyAnswer(c.answer, target, messages);
    } catch (const lx::Error &e) {
        thrown = e.what();
    }
    EXPECT_EQ(target.events, c.events);
    EXPECT_EQ(thrown, c.thrown);
    EXPECT_EQ(messages.texts(), c.shown);
    // Every box in every case carries the caption "Внимание".
    for (const auto &shown : messages.shown)
        EXPECT_EQ(shown.caption, "Внимание");
}

// The refusal's text as the user reads it: references decoded.
const std::string kRefusalText = "Удаленный сервис вернул ошибку заполнения ЛН.\r\nОшибка № 1042"
                                 "\r\nНеверный СНИЛС & дата";

// Wraps the body in a SOAP 1.1 envelope with the S prefix, the form the hand-made answers below
// use.
std::string Envelope(const std::string &body)
{
    return "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>" + body +
           "</S:Body></S:Envelope>";
}

// A createLn answer whose return holds the given fields.
std::string CreatedWith(const std::string &fields, const std::string &prefix = "ns2")
{
    // The prefix parameter lets a case check that the answer's elements are found under any
    // prefix, not only ns2.
    return Envelope("<" + prefix + ":createLnResponse xmlns:" + prefix + "=\"" +
                    FakeLnService::ns() + "\"><" + prefix + ":return>" + fields + "</" + prefix +
                    ":return></" + prefix + ":createLnResponse>");
}

// The text up to and with the mark: an answer cut short there.
std::string CutAfter(const std::string &text, const std::string &mark)
{
    // Example: CutAfter("<a></b>x", "</b>") finds the mark at 3, and 3 + 4 = 7, so it gives
    // "<a></b>". The cut-short case therefore ends right after </ns2:error>, with the return,
    // response, body and envelope left open.
    return text.substr(0, text.find(mark) + mark.size());
}

// A message holding a number, plus a messageEx, placed ahead of the error. The cut-short refusal
// then has other fields before its error, and the number must not be taken.
const std::string kEcho =
    "<ns2:message><ns2:LN_CODE>999999999999</ns2:LN_CODE></ns2:message><ns2:messageEx>x"
    "</ns2:messageEx>";

// The lambda names each instance after its case, so the names must be unique identifiers. The
// cases show that an empty error element is no refusal, and that an empty answer throws kNoAnswer
// without a save. A fault is saved and then thrown as its text followed by the fault code in
// parentheses. An answer without a number still saves without a code. Text that is not XML saves
// and then throws. When the save fails, the not-stored message follows the success message.
INSTANTIATE_TEST_SUITE_P(
    Answers, SoapAnswer,
    ::testing::Values(
        AnswerCase{"Created",
                   FakeLnService::SuccessAnswer("createLn", "123456789012"),
                   {"code 123456789012", "save", "edit"},
                   {"Новый ЛН создан!"},
                   ""},
        AnswerCase{"Updated",
                   FakeLnService::SuccessAnswer("updateLn", ""),
                   {"save", "edit"},
                   {"Данные ЛН обновлены!"},
                   ""},
        AnswerCase{"Closed",
                   FakeLnService::SuccessAnswer("closeLn", ""),
                   {"closed", "save", "edit"},
                   {"ЛН закрыт!"},
                   ""},
        AnswerCase{
            "Refused", FakeLnService::RefusalAnswer("createLn", ""), {"edit"}, {kRefusalText}, ""},
        // The response record puts error after message and messageEx: the
        // echoed number is not taken and nothing is saved.
        AnswerCase{"RefusalEchoingTheRequestWithTheErrorLast",
                   FakeLnService::RefusalAnswer("createLn", "999999999999"),
                   {"edit"},
                   {kRefusalText},
                   ""},
        AnswerCase{"RefusalBetweenOtherFieldsUnderAnotherPrefix",
                   CreatedWith("<p:message><p:LN_CODE>999999999999</p:LN_CODE></p:message>"
                               "<p:error><p:errorMessage>&lt;СНИЛС&gt; &quot;не&quot; "
                               "&#1085;айден</p:errorMessage><p:errorCode>7</p:errorCode>"
                               "</p:error><p:messageEx>x</p:messageEx>",
                               "p"),
                   {"edit"},
                   {"Удаленный сервис вернул ошибку заполнения ЛН.\r\nОшибка № 7\r\n<СНИЛС> "
                    "\"не\" найден"},
                   ""},
        AnswerCase{"RefusalInAnAnswerCutShort",
                   CutAfter(CreatedWith(kEcho + "<ns2:error><ns2:errorCode>1042</ns2:errorCode>"
                                                "<ns2:errorMessage>Неверный СНИЛС &amp; дата"
                                                "</ns2:errorMessage></ns2:error>"),
                            "</ns2:error>"),
                   {"edit"},
                   {kRefusalText},
                   ""},
        AnswerCase{"AnErrorWithoutItsCodeIsNoRefusal",
                   CreatedWith("<ns2:message><ns2:LN_CODE>123456789012</ns2:LN_CODE>"
                               "</ns2:message><ns2:error/>"),
                   {"code 123456789012", "save", "edit"},
                   {"Новый ЛН создан!"},
                   ""},
        AnswerCase{"Empty", "", {"edit"}, {}, kNoAnswer},
        AnswerCase{"Fault",
                   FakeLnService::FaultAnswer("Internal error"),
                   {"save", "edit"},
                   {},
                   "Internal error (S:Server)"},
        AnswerCase{"CreatedWithoutNumber",
                   "<x><ns2:createLnResponse xmlns:ns2=\"u\"></ns2:createLnResponse></x>",
                   {"save", "edit"},
                   {"Новый ЛН создан!"},
                   ""},
        AnswerCase{"NotXml",
                   "garbage",
                   {"save", "edit"},
                   {},
                   "Ответ удаленного сервиса не разобран: это не документ XML"},
        // Accepted by the fund, but the save checks end in "Исправить": the
        // user learns that what the fund gave is in the form only.
        AnswerCase{
            "CreatedButNotSaved",
            FakeLnService::SuccessAnswer("createLn", "123456789012"),
            {"code 123456789012", "not saved", "edit"},
            {"Новый ЛН создан!", NotStoredMessage(Reading(AnswerKind::Created, "123456789012"))},
            "",
            false},
        AnswerCase{"ClosedButNotSaved",
                   FakeLnService::SuccessAnswer("closeLn", ""),
                   {"closed", "not saved", "edit"},
                   {"ЛН закрыт!", NotStoredMessage(Reading(AnswerKind::Closed))},
                   "",
                   false},
        AnswerCase{"UpdatedButNotSaved",
                   FakeLnService::SuccessAnswer("updateLn", ""),
                   {"not saved", "edit"},
                   {"Данные ЛН обновлены!", NotStoredMessage(Reading(AnswerKind::Updated))},
                   "",
                   false}),
    [](const auto &info) { return std::string(info.param.name); });

// What the user is told of an accepted answer that is not stored names what
// stays in the form.
TEST(SoapAnswerText, NotStoredNamesWhatStaysInTheForm)
{
    struct Case
    {
        AnswerReading reading;
        std::vector<std::string> parts; // each somewhere in the text
    };
    // Refused and Other expect no parts, that is, an empty text. Only the three accepted kinds
    // have something left in the form.
    const std::vector<Case> cases = {
        {Reading(AnswerKind::Created, "123456789012"), {"123456789012", "не сохранен", "в форме"}},
        {Reading(AnswerKind::Created, ""), {"не сохранены", "в форме"}},
        {Reading(AnswerKind::Closed), {"ЛН закрыт", "не сохранена", "в форме"}},
        {Reading(AnswerKind::Updated), {"не сохранены", "в форме"}},
        {Reading(AnswerKind::Refused), {}},
        {Reading(AnswerKind::Other), {}},
    };
    for (const Case &c : cases) {
        const std::string text = NotStoredMessage(c.reading);
        // The text is empty exactly when no parts are expected. Each part is then looked for as a
        // substring, in any order.
        EXPECT_EQ(text.empty(), c.parts.empty()) << text;
        for (const std::string &part : c.parts)
            EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
}

class SoapSend : public lx::test::SoapSigningFixture
{
protected:
    // Builds a context for the fake service's host and namespace, with debug off and the address
    // of sent. SendCertificate fills sent with the body it posts, as the first test checks against
    // what the service received.
    SendContext context(const SigningSettings &signing)
    {
        return SendContext{{service.host(), FakeLnService::ns()}, signing, false, &sent};
    }
    std::string sent;
    // The service keeps its files in the "service" folder under the fixture's temporary directory.
    FakeLnService service{(dir / "service").string()};
    // One target serves a whole test, so the tests that send more than once clear its events
    // between sends.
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
    // The SOAPAction header is a quoted empty string, that is, two quote characters.
    EXPECT_EQ(requests[0].headers.at("soapaction"), "\"\"");
    EXPECT_EQ(requests[0].operation, "createLn");
    EXPECT_EQ(requests[0].body, sent);
    EXPECT_TRUE(requests[0].signedRequest);
    // "OK\n" is the independent verifier's verdict on the body the service received.
    EXPECT_EQ(requests[0].verdict, "OK\n");
    EXPECT_EQ(target.events, (std::vector<std::string>{"code 123456789012", "save", "edit"}));
}

TEST_F(SoapSend, EveryOperationIsAcceptedByTheIndependentVerifier)
{
    TRequestSigner signer(messages, false);
    lx::CertificateRecord r = lxtest::SoundCertificate();
    // Quotes, an ampersand and angle brackets in the employer have to be escaped inside the signed
    // body.
    r.setText(lx::Col::EMPLOYER, "ООО \"Рога & Копыта\" <цех>");
    for (const char *op : {"createLn", "updateLn", "closeLn"}) {
        SCOPED_TRACE(op);
        // The boxes are cleared for each operation, so each send must show exactly one box.
        messages.shown.clear();
        SendCertificate(r, op, context(bySerial("0ABCDE")), signer, target, messages);
        const auto last = service.requests().back();
        EXPECT_EQ(last.operation, op);
        EXPECT_EQ(last.verdict, "OK\n");
        EXPECT_EQ(messages.shown.size(), 1u);
    }
    // There are three requests in all, one per operation.
    EXPECT_EQ(service.requests().size(), 3u);
}

// The service's schema takes only its enumerations' literals: an additional
// cause goes out as AR017 ... AR021.
TEST_F(SoapSend, EveryAdditionalCauseIsAcceptedByTheServicesSchema)
{
    TRequestSigner signer(messages, false);
    for (const char *code : {"017", "018", "019", "020", "021"}) {
        SCOPED_TRACE(code);
        lx::CertificateRecord r = lxtest::SoundCertificate();
        // The additional cause is stored as the bare code. The body must carry it as AR followed
        // by that code.
        r.setText(lx::Col::REASON2, code);
        messages.shown.clear();
        // target is shared across the loop, so its events are cleared for each code.
        target.events.clear();
        EXPECT_NO_THROW(SendCertificate(r, "createLn", context(byEmail("lpu.sign@example.ru")),
                                        signer, target, messages));
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Новый ЛН создан!"});
        EXPECT_NE(service.requests().back().body.find(std::string("<jns0:REASON2>AR") + code +
                                                      "</jns0:REASON2>"),
                  std::string::npos);
    }
}

TEST_F(SoapSend, DebugModeSendsTheUnsignedEnvelope)
{
    TRequestSigner signer(messages, true);
    // The settings name neither an e-mail nor a serial. In debug mode no certificate is looked up,
    // so this does not fail.
    SendContext c = context({"gost", 1, kDigestGost3411, "", ""});
    c.debug = true;
    SendCertificate(lxtest::SoundCertificate(), "closeLn", c, signer, target, messages);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Новый ЛН создан!"});
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_FALSE(service.requests()[0].signedRequest);
    EXPECT_EQ(service.requests()[0].operation, "createLn");
    // The body is exactly what ComposeRequest gives with the debug flag set in ComposeOptions, and
    // it carries no signature.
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
        // The number of requests this case should add at the service.
        std::size_t requests;
    };
    // An unknown e-mail fails at signing, and port 1 refuses the connection, so neither reaches
    // the service. HTTP 503 and an oversized answer each reach it once. A host with no scheme is
    // rejected by its address text, before anything is sent.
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
        // Requests pile up across cases, so each case counts only the ones it adds.
        const std::size_t before = service.requests().size();
        SendContext c = context(byEmail("lpu.sign@example.ru"));
        k.setUp(c);
        TRequestSigner signer(messages, false);
        try {
            SendCertificate(lxtest::SoundCertificate(), "updateLn", c, signer, target, messages);
            // Reached only if SendCertificate did not throw.
            ADD_FAILURE() << "sent";
        } catch (const lx::Error &e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(service.requests().size() - before, k.requests);
        // target is never cleared in this loop, so an event from any case also fails every case
        // after it.
        EXPECT_TRUE(target.events.empty());
        // The service is put back to Success so that the next case starts from normal answers.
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
        {FakeLnService::Mode::RefuseEchoing, {"edit"}, ""},
        {FakeLnService::Mode::Empty, {"edit"}, kNoAnswer},
        {FakeLnService::Mode::Fault, {"save", "edit"}, "Internal error (S:Server)"},
    };
    lx::RecordingMessages lenient(lx::RecordingMessages::Mode::Lenient);
    TRequestSigner signer(lenient, false);
    for (const Case &c : cases) {
        // The trace shows the mode as its number.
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
        // Every case, refusals and faults included, sent a request that the independent verifier
        // accepted.
        EXPECT_EQ(service.requests().back().verdict, "OK\n");
    }
}

} // namespace
