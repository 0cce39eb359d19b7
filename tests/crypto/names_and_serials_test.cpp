// Names as X.500 text, reading attributes back, serial numbers, e-mail and validity.
#include "certstore/certificate.h"
#include "certstore/name_text.h"
#include "common/errors.h"
#include "gateway/certificate_lookup.h"
#include "gateway/status_text.h"
#include "test_pki.h"

#include <openssl/x509.h>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include <memory>

using namespace lx;
using namespace lx::testing;

namespace {

struct AttributeCase
{
    const char *rendered;
    const char *key;
    const char *value;
};

class NameAttribute : public ::testing::TestWithParam<AttributeCase>
{
};

TEST_P(NameAttribute, ReadsTheValueAfterKeyUpToTheNextSeparator)
{
    EXPECT_EQ(certs::nameAttribute(GetParam().rendered, GetParam().key), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameAttribute,
    ::testing::Values(AttributeCase{"CN=Иванов, OU=Отдел, O=Больница", "CN", "Иванов"},
                      AttributeCase{"CN=Иванов, OU=Отдел, O=Больница", "O", "Больница"},
                      AttributeCase{"CN=Иванов, OU=Отдел, O=Больница", "OU", "Отдел"},
                      AttributeCase{"CN=Иванов", "OU", ""},
                      // Quotes go only when a separator follows.
                      AttributeCase{"O=\"ООО \"\"Ромашка\"\"\", C=RU", "O", "ООО Ромашка"},
                      AttributeCase{"C=RU, O=\"ООО \"\"Ромашка\"\"\"", "O",
                                    "\"ООО \"\"Ромашка\"\"\""},
                      AttributeCase{"2.5.4.3=Иванов, 1.2.643.3.131.1.1=007712345678",
                                    "1.2.643.3.131.1.1", "007712345678"},
                      AttributeCase{"", "CN", ""}),
    [](const auto &i) {
        return lx::test::CaseName(i.index, std::string(i.param.key) + " of " + i.param.rendered);
    });

Party makeNamed(const std::vector<std::pair<std::string, std::string>> &subject,
                std::vector<unsigned char> serial = {0x01})
{
    CertSpec s;
    s.subject = subject;
    s.serial = std::move(serial);
    return makeParty(s, nullptr);
}

TEST(NameText, RendersInEncodedOrderWithKnownKeysAndObjectIdentifiers)
{
    const Party p = makeNamed({{"C", "RU"},
                               {"O", "ООО \"Ромашка\", филиал"},
                               {"1.2.643.3.131.1.1", "007712345678"},
                               {"emailAddress", "a@b.ru"},
                               {"CN", " Иванов"}});
    EXPECT_EQ(p.cert.subjectX500(), "C=RU, O=\"ООО \"\"Ромашка\"\", филиал\", "
                                    "OID.1.2.643.3.131.1.1=007712345678, E=a@b.ru, CN=\" Иванов\"");
    EXPECT_EQ(p.cert.subjectOidForm(),
              "2.5.4.6=RU, 2.5.4.10=\"ООО \"\"Ромашка\"\", филиал\", "
              "1.2.643.3.131.1.1=007712345678, 1.2.840.113549.1.9.1=a@b.ru, 2.5.4.3=\" Иванов\"");
    EXPECT_TRUE(p.cert.subjectHas("1.2.643.3.131.1.1"));
    EXPECT_FALSE(p.cert.subjectHas("1.2.643.3.141.1.1"));
}

TEST(NameText, JoinsValuesOfOneRelativeNameWithPlus)
{
    X509_NAME *name = X509_NAME_new();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("A"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "OU", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("B"), -1, -1, -1);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("C"), -1, -1, 0);
    EXPECT_EQ(certs::nameText(name, certs::NameForm::X500), "CN=A + OU=B, O=C");
    X509_NAME_free(name);
}

struct SerialCase
{
    std::vector<unsigned char> serial;
    const char *hex;
};

class SerialText : public ::testing::TestWithParam<SerialCase>
{
};

TEST_P(SerialText, MostSignificantByteFirstWithTheSignByteKept)
{
    const Party p = makeNamed({{"CN", "x"}}, GetParam().serial);
    EXPECT_EQ(p.cert.serialHex(), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialText,
                         ::testing::Values(SerialCase{{0x01}, "01"},
                                           SerialCase{{0x12, 0x34, 0x56}, "123456"},
                                           SerialCase{{0x80}, "0080"},
                                           SerialCase{{0x00, 0x00, 0x7F}, "7F"},
                                           SerialCase{{0xA1, 0x05}, "00A105"}),
                         [](const auto &i) { return lx::test::CaseName(i.index, i.param.hex); });

struct MatchCase
{
    const char *text;
    bool matches;
};

class SerialMatch : public ::testing::TestWithParam<MatchCase>
{
protected:
    // Serial 00 A1 05 once encoded. Freed with the suite, while OpenSSL is still there.
    static inline std::unique_ptr<Party> party;
    static void SetUpTestSuite()
    {
        party = std::make_unique<Party>(makeNamed({{"CN", "x"}}, {0xA1, 0x05}));
    }
    static void TearDownTestSuite() { party.reset(); }
};

TEST_P(SerialMatch, ComparesAsIntegers)
{
    EXPECT_EQ(gateway::serialMatches(GetParam().text, party->cert), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialMatch,
                         ::testing::Values(MatchCase{"00A105", true}, MatchCase{"A105", true},
                                           MatchCase{"000000A105", true}, MatchCase{"a105", true},
                                           MatchCase{"05A1", false}, MatchCase{"A106", false},
                                           MatchCase{"A1G5", false}, MatchCase{"", false}),
                         [](const auto &i) { return lx::test::CaseName(i.index, i.param.text); });

TEST(CertificateFacts, EmailFromSubjectBeforeAlternativeName)
{
    CertSpec withBoth;
    withBoth.subject = {{"CN", "x"}, {"emailAddress", "Subject@Example.ru"}};
    withBoth.email = "alt@example.ru";
    EXPECT_EQ(makeParty(withBoth, nullptr).cert.email(), "Subject@Example.ru");
    CertSpec altOnly;
    altOnly.subject = {{"CN", "x"}};
    altOnly.email = "alt@example.ru";
    EXPECT_EQ(makeParty(altOnly, nullptr).cert.email(), "alt@example.ru");
    CertSpec none;
    none.subject = {{"CN", "x"}};
    EXPECT_EQ(makeParty(none, nullptr).cert.email(), "");
}

TEST(CertificateFacts, ValidityInUtcAndGostSignatureAlgorithm)
{
    CertSpec s;
    s.subject = {{"CN", "x"}};
    s.notBefore = 1893499200; // 2030-01-01 12:00:00 UTC
    s.notAfter = 1907748005;  // 2030-06-15 10:00:05 UTC
    const Party p = makeParty(s, nullptr);
    EXPECT_EQ(certs::formatUtc(p.cert.notBefore()), "01.01.2030 12:00:00");
    EXPECT_EQ(certs::formatUtc(p.cert.notAfter()), "15.06.2030 10:00:05");
    EXPECT_EQ(p.cert.signatureAlgorithmOid(), "1.2.643.2.2.3");
    EXPECT_EQ(certs::Certificate::fromBytes(p.cert.der()).thumbprint(), p.cert.thumbprint());
    EXPECT_EQ(certs::Certificate::fromBytes(pem(p.cert)).der(), p.cert.der());
    EXPECT_THROW(certs::Certificate::fromBytes("not a certificate"), Error);
}

TEST(CertificateIdentity, SubjectOrganisationIssuerAndSerial)
{
    CertSpec caSpec;
    caSpec.subject = {{"O", "Удостоверяющий центр"}, {"OU", "Отдел"}};
    const Party ca = makeParty(caSpec, nullptr);
    CertSpec s;
    s.subject = {{"CN", "Иванов"}, {"O", "Больница"}};
    s.serial = {0x0A, 0xBC};
    const auto r = gateway::ReadCertificateIdentity(makeParty(s, &ca).cert);
    EXPECT_EQ(r.subject, "Иванов");
    EXPECT_EQ(r.organisation, "Больница");
    EXPECT_EQ(r.issuer, "Отдел"); // no CN: the unit comes before the organisation
    EXPECT_EQ(r.serial, "0ABC");
}

TEST(CertificateIdentity, QuotedIssuerStillMatchesItsRenderedName)
{
    CertSpec caSpec;
    caSpec.subject = {{"CN", "ООО \"Центр\""}, {"O", "УЦ"}};
    const Party ca = makeParty(caSpec, nullptr);
    CertSpec s;
    s.subject = {{"CN", "x"}};
    const Party p = makeParty(s, &ca);
    const auto r = gateway::ReadCertificateIdentity(p.cert);
    EXPECT_NE(p.cert.issuerX500().find(r.issuer), std::string::npos);
}

TEST(StatusText, SystemTextInBracketsAfterTheMessage)
{
    EXPECT_EQ(gateway::statusText("Файл зашифрован и подписан.", ""),
              "Файл зашифрован и подписан.");
    EXPECT_EQ(gateway::statusText("Ошибка при шифровании ", "нет ключа"),
              "Ошибка при шифровании (нет ключа).");
    EXPECT_EQ(gateway::statusText("", ""), "");
}

} // namespace
