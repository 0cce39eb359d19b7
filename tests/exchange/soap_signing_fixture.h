/*
 * Sets up a test certificate authority and two certificates issued by it, and gives each test a
 * certificate store of its own that holds both of them with their keys. The authority and the
 * certificates are made once per suite in SetUpTestSuite. SetUp needs them because it points
 * LANERIX_CERTSTORE_DIR at the test's own temporary directory and then fills the "My" store there.
 * The byEmail and bySerial helpers build signing settings that pick a certificate one way or the
 * other. composed() builds a createLn request, and verifyIndependently hands signed text to the
 * fake service's verifier, which works in the same directory.
 */
#pragma once
// A test PKI for the online requests: an authority and two certificates with
// keys in a private "My" store (the institution's, e-mail
// lpu.sign@example.ru, serial 0ABCDE; and another), and the independent
// verifier of signed requests.

#include "exchange/soap_request.h"
#include "exchange/soap_signature.h"
#include "soap_fake_service.h"
#include "test_pki.h"
#include "test_support.h"

#include "common/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace lx::test {

using lx::soap::ComposeOptions;
using lx::soap::ComposeRequest;
using lx::soap::kDigestGost3411;
using lx::soap::SigningSettings;
using lx::testing::Party;

// Builds a certificate spec with the CN, the serial bytes and the e-mail, and has ca issue it. The
// bytes {0x0A, 0xBC, 0xDE} are read back as the serial "0ABCDE", with the leading zero kept.
inline Party makeSigner(const std::string &cn, std::vector<unsigned char> serial,
                        const std::string &email, const Party &ca)
{
    lx::testing::CertSpec spec;
    spec.subject = {{"CN", cn}};
    spec.serial = std::move(serial);
    spec.email = email;
    return lx::testing::makeParty(spec, &ca);
}

class SoapSigningFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        lx::testing::CertSpec ca;
        ca.subject = {{"CN", "Тестовый УЦ"}};
        ca.ca = true;
        // The authority is made first and with a null issuer, because both signers below are
        // issued by *s_ca.
        s_ca = std::make_unique<Party>(lx::testing::makeParty(ca, nullptr));
        s_lpu = std::make_unique<Party>(
            makeSigner("ГБУЗ Поликлиника № 1", {0x0A, 0xBC, 0xDE}, "lpu.sign@example.ru", *s_ca));
        s_other = std::make_unique<Party>(
            makeSigner("Другая организация", {0x0B}, "other@example.ru", *s_ca));
    }
    // The parties are static and would otherwise outlive the suite, so they are released here.
    static void TearDownTestSuite()
    {
        s_ca.reset();
        s_lpu.reset();
        s_other.reset();
    }

    void SetUp() override
    {
        // The last argument 1 overwrites any value already set. Since dir belongs to each test,
        // every test gets a fresh store.
        setenv("LANERIX_CERTSTORE_DIR", (dir / "stores").c_str(), 1);
        auto my = lx::certs::CertStore::open(lx::certs::kStoreMy);
        // The other certificate goes in first. A lookup that simply took the first certificate
        // with a key would then return the wrong one, and the token test checks for exactly that
        // by its serial.
        my.addWithKey(s_other->cert, lx::testing::pemKey(s_other->key.get()));
        my.addWithKey(s_lpu->cert, lx::testing::pemKey(s_lpu->key.get()));
    }
    // Unsets the variable so that no later test reaches this test's store directory.
    void TearDown() override { unsetenv("LANERIX_CERTSTORE_DIR"); }

    // Settings with provider "gost", type 1 and the GOST digest, where only the e-mail picks the
    // certificate and the serial is empty. bySerial below is the mirror case.
    static SigningSettings byEmail(const std::string &email)
    {
        return {"gost", 1, kDigestGost3411, email, ""};
    }
    static SigningSettings bySerial(const std::string &serial)
    {
        return {"gost", 1, kDigestGost3411, "", serial};
    }

    // Only the surname changes between calls, so two requests made with different surnames differ
    // in that one field of the body.
    std::string composed(const std::string &surname = "Иванова")
    {
        lx::CertificateRecord r = lxtest::SoundCertificate();
        r.setText(lx::Col::SURNAME, surname);
        return ComposeRequest(r, "createLn", ComposeOptions{"urn:vaskor:ln", false});
    }

    // The verifier works under the test's own directory and reports its exit status through
    // status: 0 when the request is accepted, 1 when it is refused, as the signature tests expect.
    std::string verifyIndependently(const std::string &text, int *status)
    {
        return lx::test::FakeLnService::Verify(text, (dir / "verifier").string(), status);
    }

    // These are inline static members, so they need no definition outside the class, and every
    // test in the suite shares them.
    inline static std::unique_ptr<Party> s_ca, s_lpu, s_other;
    lx::test::TempDir dir;
    lx::RecordingMessages messages;
};

} // namespace lx::test
