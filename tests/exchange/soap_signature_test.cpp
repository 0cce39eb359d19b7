// The signature of an online request: the institution's settings it needs,
// how the certificate is found in the "My" store, the header it adds, and
// requests checked by an independent verifier (python3-lxml's exclusive
// canonicalisation and the openssl command with the GOST engine).
#include "exchange/soap_request.h"
#include "exchange/soap_signature.h"
#include "soap_signing_fixture.h"

#include "common/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace lx::soap;
using lx::testing::Party;

// The same namespace and debug-off options that the fixture's composed() uses.
const ComposeOptions kNormal{"urn:vaskor:ln", false};

// Example: between("x<a>1</a>", "<a>", "</a>") gives a = 1 and b = 5, so the result is substr(4,
// 1), which is "1". A missing open makes find(close, npos) return npos too, so the result is
// empty.
std::string between(const std::string &text, const std::string &open, const std::string &close)
{
    const auto a = text.find(open);
    const auto b = text.find(close, a);
    return a == std::string::npos || b == std::string::npos
               ? std::string()
               : text.substr(a + open.size(), b - a - open.size());
}

// Replaces only the first occurrence. A missing from fails the test rather than quietly leaving
// the text as it was.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

using SoapSigning = lx::test::SoapSigningFixture;

TEST_F(SoapSigning, ProviderSettingsAreRequiredInBothModes)
{
    struct Case
    {
        const char *name;
        SigningSettings settings;
    };
    const std::vector<Case> cases = {
        {"no provider", {"", 1, kDigestGost3411, "lpu.sign@example.ru", ""}},
        {"no provider type", {"gost", 0, kDigestGost3411, "lpu.sign@example.ru", ""}},
        {"digest type null", {"gost", 1, 0, "lpu.sign@example.ru", ""}},
        {"negative type", {"gost", -1, kDigestGost3411, "lpu.sign@example.ru", ""}},
    };
    // Each bad setting is tried in both modes, so the provider check runs even in debug mode,
    // which skips signing.
    for (const Case &c : cases)
        for (bool debug : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (debug ? ", debug" : ""));
            TRequestSigner signer(messages, debug);
            try {
                signer.SignRequest(composed(), c.settings);
                ADD_FAILURE() << "signed without a provider";
            } catch (const lx::Error &e) {
                EXPECT_STREQ(e.what(), kNoProviderMessage);
            }
        }
}

TEST_F(SoapSigning, DebugModeSendsTheEnvelopeAsComposed)
{
    TRequestSigner signer(messages, true);
    const std::string text = composed();
    // In debug mode the text comes back unchanged, even though the e-mail matches no certificate.
    EXPECT_EQ(signer.SignRequest(text, byEmail("nobody@example.ru")), text);
}

TEST_F(SoapSigning, FindsTheCertificateByEmailWithoutRegardToCaseAndBySerialExactly)
{
    TRequestSigner signer(messages, false);
    // The e-mail match ignores case, so an upper-case form finds the 0ABCDE certificate.
    const auto byUpperEmail = signer.FindSigningCertificate(byEmail("LPU.SIGN@Example.RU"));
    ASSERT_TRUE(byUpperEmail);
    EXPECT_EQ(byUpperEmail->cert.serialHex(), "0ABCDE");
    const auto exact = signer.FindSigningCertificate(bySerial("0ABCDE"));
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->cert.email(), "lpu.sign@example.ru");
    // The serial must match exactly: lower case, a dropped leading zero and an empty serial all
    // find nothing.
    EXPECT_FALSE(signer.FindSigningCertificate(bySerial("0abcde")));
    EXPECT_FALSE(signer.FindSigningCertificate(bySerial("ABCDE")));
    EXPECT_FALSE(signer.FindSigningCertificate(bySerial("")));
}

TEST_F(SoapSigning, EveryCertificateFailureHasItsText)
{
    struct Case
    {
        const char *name;
        std::string text;
        SigningSettings settings;
        std::string message;
    };
    // An e-mail that matches nothing gives kCertificateNotFound, while an unmatched or empty
    // serial gives kCertificateRequired. The missing-provider text names both the provider and its
    // type, and "<a/>" has no element carrying kBodyId.
    const std::vector<Case> cases = {
        {"unknown e-mail", composed(), byEmail("nobody@example.ru"), kCertificateNotFound},
        {"lower-case serial", composed(), bySerial("0abcde"), kCertificateRequired},
        {"neither set", composed(), bySerial(""), kCertificateRequired},
        {"provider not installed",
         composed(),
         {"no-such-engine", 1, kDigestGost3411, "", "0B"},
         "Криптопровайдер \"no-such-engine\" (тип 1) не установлен"},
        {"not an envelope", "<a/>", byEmail("lpu.sign@example.ru"),
         std::string("Element to sign not found: ") + kBodyId},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRequestSigner signer(messages, false);
        try {
            signer.SignRequest(c.text, c.settings);
            ADD_FAILURE() << "signed";
        } catch (const lx::Error &e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST_F(SoapSigning, TheHeaderCarriesTheTokenAndTheSignatureOverTheBody)
{
    TRequestSigner signer(messages, false);
    const std::string text = signer.SignRequest(composed(), byEmail("LPU.SIGN@EXAMPLE.RU"));
    // The signed text opens with an XML declaration ended by CR LF.
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1) << "lines end with CR LF";
    // The header has to come before the body.
    EXPECT_LT(text.find("<soap-env:Header>"), text.find("<soap-env:Body"));
    // The ids are fixed strings. One reference points to the element carrying this wsu:Id, and the
    // other points to the second id.
    EXPECT_NE(text.find("wsu:Id=\"YkjyXv-29en4598f00701162175855689007p8c\""), std::string::npos);
    EXPECT_NE(text.find("URI=\"#lilbCp-8Z5Q60X1-EZNT-4KYV-AEAF-LFSMS4BYJL0E\""), std::string::npos);
    EXPECT_NE(text.find("URI=\"#YkjyXv-29en4598f00701162175855689007p8c\""), std::string::npos);
    EXPECT_NE(text.find(kGostSignatureMethod), std::string::npos);
    EXPECT_NE(text.find(kGostDigestMethod), std::string::npos);
    // The token is the signer's certificate (not the other one in the store).
    const std::string token = between(text, "Base64Binary\"", "</wsse:BinarySecurityToken>");
    EXPECT_EQ(lx::certs::Certificate::fromBytes("-----BEGIN CERTIFICATE-----\n" +
                                                token.substr(token.find('>') + 1) +
                                                "\n-----END CERTIFICATE-----\n")
                  .serialHex(),
              "0ABCDE");
    // The program's own check returns an empty string for a sound request. The altered-request
    // test shows the texts it gives on failure.
    EXPECT_EQ(VerifySignedRequest(text), "");
    // A signed message is not signed again.
    try {
        // Signing the already signed text again must throw kAlreadySigned.
        signer.SignRequest(text, byEmail("lpu.sign@example.ru"));
        ADD_FAILURE() << "signed twice";
    } catch (const lx::Error &e) {
        EXPECT_STREQ(e.what(), kAlreadySigned);
    }
}

TEST_F(SoapSigning, TwoRequestsDifferOnlyInContentDigestAndSignature)
{
    TRequestSigner signer(messages, false);
    const std::string a = signer.SignRequest(composed("Иванова"), bySerial("0ABCDE"));
    const std::string b = signer.SignRequest(composed("Петрова"), bySerial("0ABCDE"));
    const auto digest = [](const std::string &t) {
        return between(t, "<ds:DigestValue>", "</ds:DigestValue>");
    };
    const auto value = [](const std::string &t) {
        return between(t, "<ds:SignatureValue>", "</ds:SignatureValue>");
    };
    ASSERT_FALSE(digest(a).empty());
    EXPECT_NE(digest(a), digest(b));
    EXPECT_NE(value(a), value(b));
    // Replaces the digest with D, the signature value with S, and then the surname with X. If the
    // two texts are then equal, the ids, the token and everything else are identical from one
    // request to the next.
    std::string aSame = replaced(replaced(a, digest(a), "D"), value(a), "S");
    std::string bSame = replaced(replaced(b, digest(b), "D"), value(b), "S");
    EXPECT_EQ(replaced(aSame, "Иванова", "X"), replaced(bSame, "Петрова", "X"));
}

TEST_F(SoapSigning, TheIndependentVerifierAcceptsSignedRequestsAndRefusesAlteredOnes)
{
    TRequestSigner signer(messages, false);
    lx::CertificateRecord odd = lxtest::SoundCertificate();
    // Angle brackets, an ampersand, quotes and a tab test escaping and canonicalisation in the
    // signed body.
    odd.setText(lx::Col::EMPLOYER, "<Рога & Копыта> \"ООО\"\tцех");
    const std::string a = signer.SignRequest(composed("Иванова"), byEmail("lpu.sign@example.ru"));
    const std::string b = signer.SignRequest(composed("Петрова"), byEmail("lpu.sign@example.ru"));
    const std::string c =
        signer.SignRequest(ComposeRequest(odd, "closeLn", kNormal), byEmail("lpu.sign@example.ru"));
    for (const std::string *text : {&a, &b, &c}) {
        int status = -1;
        // The verifier exits with status 0 when it accepts a request.
        EXPECT_EQ(verifyIndependently(*text, &status), "OK\n");
        EXPECT_EQ(status, 0);
    }

    // The body changed after signing.
    const std::string alteredBody = replaced(a, "Иванова", "Иванов");
    // b's body with its own, correct digest under a's signature value.
    const std::string alteredInfo =
        replaced(b, between(b, "<ds:SignatureValue>", "</ds:SignatureValue>"),
                 between(a, "<ds:SignatureValue>", "</ds:SignatureValue>"));
    struct Case
    {
        const char *name;
        // Holds a reference. alteredBody and alteredInfo outlive the loop's temporary list of
        // cases.
        const std::string &text;
        const char *verdict;
        const char *ours;
    };
    for (const Case &k :
         {Case{"body", alteredBody, "digest mismatch", "the digest"},
          Case{"signature", alteredInfo, "signature value mismatch", "the signature value"}}) {
        SCOPED_TRACE(k.name);
        int status = -1;
        // rfind(x, 0) == 0 tests whether the verdict starts with x. On a refusal the status is 1.
        EXPECT_EQ(verifyIndependently(k.text, &status).rfind(k.verdict, 0), 0u);
        EXPECT_EQ(status, 1);
        // The program's own check must name the same fault at the start of its text.
        EXPECT_EQ(VerifySignedRequest(k.text).rfind(k.ours, 0), 0u) << VerifySignedRequest(k.text);
    }
}

} // namespace
