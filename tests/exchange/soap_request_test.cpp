// The SOAP envelope of one certificate: the head of each mode, the elements
// with their encodings and rules, the tail, and an envelope that an XML
// parser reads back whatever the values hold.
#include "common/errors.h"
#include "exchange/soap_contract.h"
#include "exchange/soap_request.h"
#include "test_support.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using lx::CertificateRecord;
using lx::Col;
using lx::soap::ComposeOptions;
using lx::soap::ComposeRequest;
using lxtest::D;

// The options hold the namespace and the debug flag; kDebug differs from kNormal only in the flag.
const ComposeOptions kNormal{"urn:vaskor:ln", false};
const ComposeOptions kDebug{"urn:vaskor:ln", true};

std::string between(const std::string &text, const std::string &open, const std::string &close)
{
    const auto a = text.find(open);
    const auto b = text.find(close, a);
    return a == std::string::npos || b == std::string::npos
               ? std::string("<none>")
               : text.substr(a + open.size(), b - a - open.size());
}

// The certificate's elements between the message tags.
std::string fieldsOf(const std::string &envelope)
{
    // Starts after the '>' of the message tag, whatever attributes it carries, and stops before
    // the closing tag.
    const std::string open = "<jns0:message";
    const auto a = envelope.find('>', envelope.find(open)) + 1;
    return envelope.substr(a, envelope.find("</jns0:message>") - a);
}

// Normal mode declares xsi and wsu on the envelope, gives Body a fixed wsu:Id and redeclares jns0
// on Body, the operation, arg0 and message; the tab before xmlns:wsu is part of the expected text.
TEST(SoapRequest, NormalModeHeadAndTail)
{
    const std::string e = ComposeRequest(lxtest::SoundCertificate(), "updateLn", kNormal);
    EXPECT_EQ(e.substr(0, e.find("<jns0:SURNAME>")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<soap-env:Envelope xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\txmlns:wsu=\"http://docs."
              "oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\">"
              "<soap-env:Body xmlns:jns0=\"urn:vaskor:ln\" "
              "wsu:Id=\"lilbCp-8Z5Q60X1-EZNT-4KYV-AEAF-LFSMS4BYJL0E\">"
              "<jns0:updateLn xmlns:jns0=\"urn:vaskor:ln\"><arg0 xmlns:jns0=\"urn:vaskor:ln\">"
              "<jns0:message xmlns:jns0=\"urn:vaskor:ln\">");
    EXPECT_TRUE(e.ends_with(
        "<jns0:LN_VERSION>1</jns0:LN_VERSION><jns0:LN_TEST>1</jns0:LN_TEST></jns0:message>"
        "</arg0></jns0:updateLn></soap-env:Body></soap-env:Envelope>"))
        << e;
    EXPECT_EQ(e.find('\n'), std::string::npos) << "no line breaks between elements";
}

// Whatever operation is asked, debug mode writes createLn, declares only the envelope namespace
// and leaves out LN_VERSION and LN_TEST.
TEST(SoapRequest, DebugModeAlwaysCreatesAndHasNoVersionNorTest)
{
    for (const char *op : {"createLn", "updateLn", "closeLn"}) {
        SCOPED_TRACE(op);
        const std::string e = ComposeRequest(lxtest::SoundCertificate(), op, kDebug);
        EXPECT_EQ(e.substr(0, e.find("<jns0:SURNAME>")),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                  "<soap-env:Envelope xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                  "<soap-env:Body><jns0:createLn xmlns:jns0=\"urn:vaskor:ln\"><arg0>"
                  "<jns0:message>");
        EXPECT_TRUE(e.ends_with("</jns0:message></arg0></jns0:createLn></soap-env:Body>"
                                "</soap-env:Envelope>"))
            << e;
        EXPECT_EQ(e.find("LN_VERSION"), std::string::npos);
        EXPECT_EQ(e.find("LN_TEST"), std::string::npos);
    }
}

// The operation element's name is followed by a space because attributes come next; getLns and a
// name holding markup both throw lx::Error.
TEST(SoapRequest, LnTestIsOneInEveryNormalRequest)
{
    for (const char *op : {"createLn", "updateLn", "closeLn"}) {
        const std::string e = ComposeRequest(lxtest::SoundCertificate(), op, kNormal);
        EXPECT_EQ(between(e, "<jns0:LN_TEST>", "</jns0:LN_TEST>"), "1") << op;
        EXPECT_NE(e.find(std::string("<jns0:") + op + " "), std::string::npos) << op;
    }
    EXPECT_THROW(ComposeRequest(lxtest::SoundCertificate(), "getLns", kNormal), lx::Error);
    EXPECT_THROW(ComposeRequest(lxtest::SoundCertificate(), "x><evil", kNormal), lx::Error);
}

// The sound certificate's fields come out in this fixed order, dates as year-month-day and flags
// as 0 or 1, with DUPLICATE_FLAG written even at 0.
TEST(SoapRequest, TheSoundCertificateGivesItsElementsInOrder)
{
    EXPECT_EQ(fieldsOf(ComposeRequest(lxtest::SoundCertificate(), "createLn", kNormal)),
              "<jns0:SURNAME>Иванова</jns0:SURNAME><jns0:NAME>Мария</jns0:NAME>"
              "<jns0:PATRONIMIC>Петровна</jns0:PATRONIMIC><jns0:EMPLOYER>ООО Ромашка"
              "</jns0:EMPLOYER><jns0:EMPL_FLAG>1</jns0:EMPL_FLAG><jns0:PRIMARY_FLAG>1"
              "</jns0:PRIMARY_FLAG><jns0:DUPLICATE_FLAG>0</jns0:DUPLICATE_FLAG>"
              "<jns0:LN_DATE>2021-03-01</jns0:LN_DATE><jns0:LN_CODE>777412154728</jns0:LN_CODE>"
              "<jns0:LPU_OGRN>1027700132195</jns0:LPU_OGRN><jns0:BIRTHDAY>1980-05-01"
              "</jns0:BIRTHDAY><jns0:GENDER>G02</jns0:GENDER><jns0:REASON1>R01</jns0:REASON1>"
              "<jns0:TREAT1_DT1>2021-03-01</jns0:TREAT1_DT1><jns0:TREAT1_DT2>2021-03-10"
              "</jns0:TREAT1_DT2><jns0:RETURN_DATE_LPU>2021-03-11</jns0:RETURN_DATE_LPU>"
              "<jns0:LN_VERSION>1</jns0:LN_VERSION><jns0:LN_TEST>1</jns0:LN_TEST>");
}

// One rule of the composition: a change of the sound certificate and the
// element text it must give ("<none>" for no element).
struct FieldCase
{
    const char *name;
    // Applied to a fresh copy of the sound certificate.
    std::function<void(CertificateRecord &)> change;
    // The element's name without prefix.
    const char *element;
    const char *expected;
    // Makes gtest print the case's name rather than the bytes of the struct.
    friend void PrintTo(const FieldCase &c, std::ostream *os) { *os << c.name; }
};

class SoapFields : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(SoapFields, GiveTheirElement)
{
    CertificateRecord r = lxtest::SoundCertificate();
    GetParam().change(r);
    const std::string e = ComposeRequest(r, "createLn", kNormal);
    const std::string element = GetParam().element;
    EXPECT_EQ(between(e, "<jns0:" + element + ">", "</jns0:" + element + ">"), GetParam().expected)
        << e;
}

// The rules: "б/н" or a null LN_CODE sends none; a null or 0 gender gives G01, while 2 gives none;
// stored codes gain their enumeration's prefix (01 to R01, 017 to AR017, 38 to REL38, 23 to BC23,
// 1 to IG01, 31 to MSE31), invalid group 0 gives none; control byte 0x01 is dropped and CR is kept
// as &#13;; PREGN12W_FLAG 0 is sent but null is not; SNILS, IS_CLOSED and address parts never go
// out.
INSTANTIATE_TEST_SUITE_P(
    Rules, SoapFields,
    ::testing::Values(
        FieldCase{"UnnumberedHasNoLnCode",
                  [](CertificateRecord &r) { r.setText(Col::LN_CODE, "б/н"); }, "LN_CODE",
                  "<none>"},
        FieldCase{"EmptyLnCodeHasNone", [](CertificateRecord &r) { r.setNull(Col::LN_CODE); },
                  "LN_CODE", "<none>"},
        FieldCase{"NullGenderIsMale", [](CertificateRecord &r) { r.setNull(Col::GENDER); },
                  "GENDER", "G01"},
        FieldCase{"GenderZeroIsMale", [](CertificateRecord &r) { r.setInt(Col::GENDER, 0); },
                  "GENDER", "G01"},
        FieldCase{"OtherGenderGivesNothing", [](CertificateRecord &r) { r.setInt(Col::GENDER, 2); },
                  "GENDER", "<none>"},
        FieldCase{"AmpersandEscaped",
                  [](CertificateRecord &r) { r.setText(Col::EMPLOYER, "Рога & Копыта"); },
                  "EMPLOYER", "Рога &amp; Копыта"},
        FieldCase{"AngleBracketsEscaped",
                  [](CertificateRecord &r) { r.setText(Col::SURNAME, "О'Нил <Дж>"); }, "SURNAME",
                  "О'Нил &lt;Дж&gt;"},
        FieldCase{"ControlCharactersLeftOut",
                  [](CertificateRecord &r) { r.setText(Col::PATRONIMIC, "Пет\x01ровна\r"); },
                  "PATRONIMIC", "Петровна&#13;"},
        FieldCase{"CauseCode", [](CertificateRecord &r) { r.setText(Col::REASON1, "01"); },
                  "REASON1", "R01"},
        FieldCase{"SecondCauseCode", [](CertificateRecord &r) { r.setText(Col::REASON2, "017"); },
                  "REASON2", "AR017"},
        FieldCase{"RelationCode",
                  [](CertificateRecord &r) { r.setText(Col::SERV1_RELATION_CODE, "38"); },
                  "SERV1_RELATION_CODE", "REL38"},
        FieldCase{"BreachCode",
                  [](CertificateRecord &r) { r.setText(Col::HOSPITAL_BREACH_CODE, "23"); },
                  "HOSPITAL_BREACH_CODE", "BC23"},
        FieldCase{"InvalidGroup", [](CertificateRecord &r) { r.setInt(Col::MSE_INVALID_GROUP, 1); },
                  "MSE_INVALID_GROUP", "IG01"},
        FieldCase{"NoInvalidGroup",
                  [](CertificateRecord &r) { r.setInt(Col::MSE_INVALID_GROUP, 0); },
                  "MSE_INVALID_GROUP", "<none>"},
        FieldCase{"MseResult", [](CertificateRecord &r) { r.setText(Col::MSE_RESULT, "31"); },
                  "MSE_RESULT", "MSE31"},
        FieldCase{"AgeInYears",
                  [](CertificateRecord &r) {
                      // With years and months both set, the age goes out in years: SERV1_AGE 7.
                      r.setInt(Col::SERV1_AGE, 7);
                      r.setInt(Col::SERV1_MM, 3);
                  },
                  "SERV1_AGE", "7"},
        FieldCase{"AgeInMonthsWhenNoYears",
                  [](CertificateRecord &r) {
                      // Zero years with 5 months gives SERV2_MM 5.
                      r.setInt(Col::SERV2_AGE, 0);
                      r.setInt(Col::SERV2_MM, 5);
                  },
                  "SERV2_MM", "5"},
        FieldCase{"NoYearsElementWhenMonths",
                  [](CertificateRecord &r) {
                      // In that case the years element is left out entirely.
                      r.setInt(Col::SERV1_AGE, 0);
                      r.setInt(Col::SERV1_MM, 5);
                  },
                  "SERV1_AGE", "<none>"},
        FieldCase{"PregnancyZeroIsSent",
                  [](CertificateRecord &r) { r.setInt(Col::PREGN12W_FLAG, 0); }, "PREGN12W_FLAG",
                  "0"},
        FieldCase{"PregnancyNullIsNot", [](CertificateRecord &r) { r.setNull(Col::PREGN12W_FLAG); },
                  "PREGN12W_FLAG", "<none>"},
        FieldCase{"SecondTreatmentDoctor",
                  [](CertificateRecord &r) { r.setText(Col::TREAT2_DOCTOR, "Сидоров С.С."); },
                  "TREAT2_DOCTOR", "Сидоров С.С."},
        FieldCase{"ThirdTreatmentEnd",
                  [](CertificateRecord &r) { r.setDate(Col::TREAT3_DT2, D(2021, 4, 30)); },
                  "TREAT3_DT2", "2021-04-30"},
        FieldCase{"NextNumber",
                  [](CertificateRecord &r) { r.setText(Col::NEXT_LN_CODE, "777412154736"); },
                  "NEXT_LN_CODE", "777412154736"},
        FieldCase{"SnilsIsNotSent", [](CertificateRecord &) {}, "SNILS", "<none>"},
        FieldCase{"ClosedFlagIsNotSent", [](CertificateRecord &) {}, "IS_CLOSED", "<none>"},
        FieldCase{"AddressPartsAreNotSent",
                  [](CertificateRecord &r) { r.setText(Col::LPU_ADDR_A1, "Москва"); },
                  "LPU_ADDR_A1", "<none>"}),
    [](const auto &info) { return std::string(info.param.name); });

// Every code of the classifiers behind a coded field goes out as a literal of
// that field's enumeration in the contract, or the service's schema refuses
// the whole certificate.
struct CodeCase
{
    const char *name;
    Col column;
    // The codes as stored, written with setInt for an integer column and setText otherwise.
    std::vector<std::string> stored;
    // Decides whether the sent text is a literal of the field's enumeration.
    bool (*isLiteral)(std::string_view);
};

template <class E> bool LiteralOf(std::string_view text)
{
    return lx::soap::FromXml<E>(text).has_value() && text != "EE";
}

class SoapCodes : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(SoapCodes, AreLiteralsOfTheContract)
{
    const CodeCase &c = GetParam();
    // The element carries the column's own name, e.g. REASON1.
    const std::string element = lx::ColumnOf(c.column).name;
    for (const std::string &code : c.stored) {
        CertificateRecord r = lxtest::SoundCertificate();
        // Integer columns such as MSE_INVALID_GROUP take the code through stoll, so "1" is stored
        // as 1.
        if (lx::ColumnOf(c.column).kind == lx::ColumnKind::Integer)
            r.setInt(c.column, std::stoll(code));
        else
            r.setText(c.column, code);
        const std::string e = ComposeRequest(r, "createLn", kNormal);
        const std::string sent = between(e, "<jns0:" + element + ">", "</jns0:" + element + ">");
        EXPECT_TRUE(c.isLiteral(sent)) << code << " gives " << sent;
    }
}

// Each case lists every stored code of one classifier and the enumeration its element must use;
// REASON3 reuses reasonCode, checked at both ends of its range.
INSTANTIATE_TEST_SUITE_P(Classifiers, SoapCodes,
                         ::testing::Values(CodeCase{"Cause",
                                                    Col::REASON1,
                                                    {"01", "02", "03", "04", "05", "06", "07", "08",
                                                     "09", "10", "11", "12", "13", "14", "15"},
                                                    LiteralOf<lx::soap::reasonCode>},
                                           CodeCase{"AdditionalCause",
                                                    Col::REASON2,
                                                    {"017", "018", "019", "020", "021"},
                                                    LiteralOf<lx::soap::aReasonCode>},
                                           CodeCase{"ChangedCause",
                                                    Col::REASON3,
                                                    {"01", "15"},
                                                    LiteralOf<lx::soap::reasonCode>},
                                           CodeCase{"Relation",
                                                    Col::SERV2_RELATION_CODE,
                                                    {"38", "39", "40", "41", "42"},
                                                    LiteralOf<lx::soap::relCode>},
                                           CodeCase{"Breach",
                                                    Col::HOSPITAL_BREACH_CODE,
                                                    {"23", "24", "25", "26", "27", "28"},
                                                    LiteralOf<lx::soap::breachCode>},
                                           CodeCase{"InvalidGroup",
                                                    Col::MSE_INVALID_GROUP,
                                                    {"1", "2", "3"},
                                                    LiteralOf<lx::soap::invalidGroupCode>},
                                           CodeCase{"MseResult",
                                                    Col::MSE_RESULT,
                                                    {"31", "32", "33", "34", "35", "36", "37"},
                                                    LiteralOf<lx::soap::mseRes>}),
                         [](const auto &info) { return std::string(info.param.name); });

// A record holding only an empty surname, an empty employer and gender 3 gives just LN_VERSION and
// LN_TEST, the two elements every normal request carries.
TEST(SoapRequest, EmptyValuesGiveNoElements)
{
    CertificateRecord r;
    r.setText(Col::SURNAME, "");
    r.setText(Col::EMPLOYER, "");
    r.setInt(Col::GENDER, 3);
    EXPECT_EQ(fieldsOf(ComposeRequest(r, "createLn", kNormal)),
              "<jns0:LN_VERSION>1</jns0:LN_VERSION><jns0:LN_TEST>1</jns0:LN_TEST>");
}

// The message cut from its start tag to before </arg0> reads back through ReadMessage with <, &
// and quotes in EMPLOYER restored and gender, cause, birthday and LN_TEST typed.
TEST(SoapRequest, TheEnvelopeReadsBackThroughTheContract)
{
    CertificateRecord r = lxtest::SoundCertificate();
    r.setText(Col::EMPLOYER, "<Рога & Копыта> \"ООО\"");
    const std::string e = ComposeRequest(r, "closeLn", kNormal);
    const std::string message =
        e.substr(e.find("<jns0:message"), e.find("</arg0>") - e.find("<jns0:message"));
    const lx::soap::message_ m = lx::soap::ReadMessage(message);
    EXPECT_EQ(m.EMPLOYER, "<Рога & Копыта> \"ООО\"");
    EXPECT_EQ(m.SURNAME, "Иванова");
    EXPECT_EQ(m.GENDER, lx::soap::genderCode::G02);
    EXPECT_EQ(m.REASON1, lx::soap::reasonCode::R01);
    EXPECT_EQ(m.BIRTHDAY, D(1980, 5, 1));
    EXPECT_EQ(m.LN_TEST, 1);
}

} // namespace
