// The service contract: what a record writes (required fields always,
// optional ones only when set), the enumerations' literals, the answers read
// back, and where the service lives.
#include "common/errors.h"
#include "exchange/soap_contract.h"
#include "tests/support/dates.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace lx::soap;
using lx::test::D;

// The required fields of message_ go out in the contract's order, each prefixed with the given
// "jns0:", NAME_ written as NAME and the leap-day birthday as 1980-02-29.
TEST(SoapContract, ARecordWithOnlyItsRequiredFieldsWritesExactlyThose)
{
    message_ m;
    m.BATCH_NO = "B1";
    m.SURNAME = "Иванова";
    m.NAME_ = "Анна";
    m.BIRTHDAY = D(1980, 2, 29);
    m.LN_VERSION = 1;
    m.LN_TEST = 1;
    EXPECT_EQ(WriteFields(m, "jns0:"),
              "<jns0:BATCH_NO>B1</jns0:BATCH_NO><jns0:SURNAME>Иванова</jns0:SURNAME>"
              "<jns0:NAME>Анна</jns0:NAME><jns0:BIRTHDAY>1980-02-29</jns0:BIRTHDAY>"
              "<jns0:LN_VERSION>1</jns0:LN_VERSION><jns0:LN_TEST>1</jns0:LN_TEST>");
    // Required fields are written even when never assigned.
    EXPECT_EQ(WriteFields(error{}, ""), "<errorCode>0</errorCode>");
}

// Optional fields are assigned here out of order, yet the writer places them by the contract, and
// EMPLOYER, never assigned, must not appear even empty.
TEST(SoapContract, OptionalFieldsAreWrittenInTheContractsOrderOnceAssigned)
{
    message_ m;
    m.LN_STATUS = lnStatus::CLOSE;
    m.PATRONIMIC = "Петровна";
    m.TREAT4_ISSUER = issuerCode::I02;
    m.EMPL_FLAG = 0; // assigned, though zero
    const std::string text = WriteFields(m, "");
    // at gives npos for an absent element, so the ASSERT_NEs first prove each element is present;
    // only then do the EXPECT_LT comparisons of positions mean anything.
    const auto at = [&text](const char *element) { return text.find(element); };
    ASSERT_NE(at("<PATRONIMIC>Петровна</PATRONIMIC>"), std::string::npos);
    ASSERT_NE(at("<EMPL_FLAG>0</EMPL_FLAG>"), std::string::npos);
    ASSERT_NE(at("<TREAT4_ISSUER>I02</TREAT4_ISSUER>"), std::string::npos);
    ASSERT_NE(at("<LN_STATUS>CLOSE</LN_STATUS>"), std::string::npos);
    EXPECT_LT(at("<NAME>"), at("<PATRONIMIC>"));
    EXPECT_LT(at("<PATRONIMIC>"), at("<EMPL_FLAG>"));
    EXPECT_LT(at("<EMPL_FLAG>"), at("<BIRTHDAY>"));
    EXPECT_LT(at("<TREAT4_ISSUER>"), at("<LN_VERSION>"));
    EXPECT_LT(at("<LN_TEST>"), at("<LN_STATUS>"));
    EXPECT_EQ(at("<EMPLOYER>"), std::string::npos);
}

// The placeholder enumerators have distinct names, EE and EE2 to EE9, but each writes the literal
// "EE", which is also the first of its enumeration's texts.
TEST(SoapContract, EveryEnumerationStartsWithEEAndReadsBackItsLiterals)
{
    // Pairs an enumeration's name with its list of literals and the text its placeholder
    // enumerator writes.
    struct Case
    {
        const char *name;
        std::vector<std::string_view> texts;
        std::string firstWritten;
    };
    const std::vector<Case> cases = {
        {"genderCode", EnumTexts<genderCode>(), std::string(ToXml(genderCode::EE))},
        {"reasonCode", EnumTexts<reasonCode>(), std::string(ToXml(reasonCode::EE2))},
        {"aReasonCode", EnumTexts<aReasonCode>(), std::string(ToXml(aReasonCode::EE3))},
        {"relCode", EnumTexts<relCode>(), std::string(ToXml(relCode::EE4))},
        {"breachCode", EnumTexts<breachCode>(), std::string(ToXml(breachCode::EE5))},
        {"invalidGroupCode", EnumTexts<invalidGroupCode>(),
         std::string(ToXml(invalidGroupCode::EE6))},
        {"mseRes", EnumTexts<mseRes>(), std::string(ToXml(mseRes::EE7))},
        {"issuerCode", EnumTexts<issuerCode>(), std::string(ToXml(issuerCode::EE8))},
        {"lnStatus", EnumTexts<lnStatus>(), std::string(ToXml(lnStatus::EE9))},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE labels any failure in this round with the enumeration's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.firstWritten, "EE");
        EXPECT_EQ(c.texts.front(), "EE");
    }
    // reasonCode lists 16 texts, the "EE" placeholder included.
    EXPECT_EQ(EnumTexts<reasonCode>().size(), 16u);
    EXPECT_EQ(ToXml(reasonCode::R15), "R15");
    EXPECT_EQ(ToXml(aReasonCode::AR021), "AR021");
    EXPECT_EQ(ToXml(mseRes::MSE37), "MSE37");
    // FromXml maps a literal back to its enumerator; "EE" reads back as breachCode::EE5, and a
    // text outside the list, BC29, gives nullopt rather than throwing.
    EXPECT_EQ(FromXml<relCode>("REL42"), relCode::REL42);
    EXPECT_EQ(FromXml<breachCode>("EE"), breachCode::EE5);
    EXPECT_EQ(FromXml<breachCode>("BC29"), std::nullopt);

    // Inside a record the placeholder also goes out as EE, for GENDER as for MSE_RESULT.
    message_ m;
    m.GENDER = genderCode::EE;
    m.MSE_RESULT = mseRes::EE7;
    const std::string text = WriteFields(m, "");
    EXPECT_NE(text.find("<GENDER>EE</GENDER>"), std::string::npos);
    EXPECT_NE(text.find("<MSE_RESULT>EE</MSE_RESULT>"), std::string::npos);
}

// A call is the operation element declaring the namespace, then arg0 without prefix, then the
// request's fields; the unassigned BATCH_NO goes out empty, and &, < and > in SURNAME are escaped
// as entities.
TEST(SoapContract, ARequestIsTheOperationHoldingArg0HoldingTheFields)
{
    request r;
    r.software = "Lanerix";
    message_2 m;
    m.SURNAME = "A&B <C>";
    r.message = m;
    const std::string call = WriteCall(Operation::closeLn, r, "urn:ln");
    // rfind with position 0 can match only at the start, so this checks that the call begins with
    // the expected text; the call is printed on failure.
    EXPECT_EQ(call.rfind("<jns0:closeLn xmlns:jns0=\"urn:ln\"><arg0><jns0:software>Lanerix"
                         "</jns0:software><jns0:message><jns0:BATCH_NO></jns0:BATCH_NO>"
                         "<jns0:SURNAME>A&amp;B &lt;C&gt;</jns0:SURNAME>",
                         0),
              0u)
        << call;
    EXPECT_TRUE(call.ends_with("</jns0:message></arg0></jns0:closeLn>")) << call;
}

// ReadAnswer takes the response element's local name and reads message, sblocks and error whatever
// their prefix, turning "&amp;" back into "&".
TEST(SoapContract, ReadsAResponseWithItsMessageAndItsError)
{
    const Answer a =
        ReadAnswer("<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
                   "<ns2:createLnResponse xmlns:ns2=\"urn:ln\"><ns2:return>"
                   "<ns2:sblocks><ns2:codeType>3</ns2:codeType></ns2:sblocks>"
                   "<ns2:message><ns2:LN_CODE>123456789012</ns2:LN_CODE><ns2:BIRTHDAY>1975-12-31"
                   "</ns2:BIRTHDAY><ns2:GENDER>G02</ns2:GENDER><ns2:LN_VERSION>2</ns2:LN_VERSION>"
                   "</ns2:message><ns2:error><ns2:errorCode>77</ns2:errorCode>"
                   "<ns2:errorMessage>Нет &amp; нет</ns2:errorMessage></ns2:error>"
                   "</ns2:return></ns2:createLnResponse></S:Body></S:Envelope>");
    EXPECT_EQ(a.element, "createLnResponse");
    ASSERT_TRUE(a.result);
    ASSERT_TRUE(a.result->message);
    EXPECT_EQ(a.result->message->LN_CODE, "123456789012");
    EXPECT_EQ(a.result->message->BIRTHDAY, D(1975, 12, 31));
    EXPECT_EQ(a.result->message->GENDER, genderCode::G02);
    EXPECT_EQ(a.result->message->LN_VERSION, 2);
    ASSERT_TRUE(a.result->sblocks);
    // sblocks is a list; its first entry carries codeType 3.
    EXPECT_EQ(a.result->sblocks->at(0).codeType, 3);
    ASSERT_TRUE(a.result->error);
    EXPECT_EQ(a.result->error->errorCode, 77);
    EXPECT_EQ(a.result->error->errorMessage, "Нет & нет");

    // A SOAP fault gives the element name Fault and its faultstring with no result, while
    // truncated XML throws lx::Error.
    const Answer fault = ReadAnswer(
        "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault>"
        "<faultcode>S:Client</faultcode><faultstring>Плохо</faultstring></S:Fault></S:Body>"
        "</S:Envelope>");
    EXPECT_EQ(fault.element, "Fault");
    EXPECT_EQ(fault.faultString, "Плохо");
    EXPECT_FALSE(fault.result);
    EXPECT_THROW(ReadAnswer("<S:Envelope"), lx::Error);
}

// With a PrivateRegistry in scope, unwritten settings read back as kDefaultHost and
// kDefaultNamespace, and written ones read back as written.
TEST(SoapContract, ServiceHostAndNamespaceAreSettingsOfTheInstallation)
{
    lx::test::PrivateRegistry registry;
    const ServiceSettings defaults = ReadServiceSettings();
    EXPECT_EQ(defaults.host, kDefaultHost);
    EXPECT_EQ(defaults.namespaceUri, kDefaultNamespace);
    WriteServiceSettings({"http://127.0.0.1:8081/", "urn:test"});
    const ServiceSettings s = ReadServiceSettings();
    // endpoint() appends the service path to the host with one slash whether or not the host ends
    // in one, and description() is the endpoint plus "?wsdl".
    EXPECT_EQ(s.endpoint(), "http://127.0.0.1:8081/LN/VaskorLnV01Service");
    EXPECT_EQ(s.description(), "http://127.0.0.1:8081/LN/VaskorLnV01Service?wsdl");
    EXPECT_EQ(s.namespaceUri, "urn:test");
    EXPECT_EQ((ServiceSettings{"https://ln.example", ""}).endpoint(),
              "https://ln.example/LN/VaskorLnV01Service");
    // Only http and https hosts give an endpoint; another scheme or a bare host name throws
    // lx::Error.
    for (const char *bad : {"ftp://ln.example", "ln.example", "file:///etc/passwd"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((ServiceSettings{bad, ""}).endpoint(), lx::Error);
    }
}

} // namespace
