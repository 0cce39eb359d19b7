// Receipts made by `openssl cms` with the GOST engine (signed by the fund, then
// encrypted for the institution) pass through DecryptAndVerifyReceipt.
#include "gateway_fixture.h"

#include <gmock/gmock.h>

#include <ctime>
#include <functional>
#include <optional>

namespace fs = std::filesystem;
using namespace lx;
using namespace lx::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

// Adds makeReceipt and expectNoZip to the fixture, and the using-declarations make the listed
// fixture members public, so the Refusal table's lambdas, which get a Receipt& from outside the
// class, can install certificates and reach the parties and the folder.
class Receipt : public GatewayFixture
{
public:
    // For the cases of the tables below, which set up through the fixture.
    using GatewayFixture::dir;
    using GatewayFixture::install;
    using GatewayFixture::installRoot;
    using GatewayFixture::installStandard;
    using GatewayFixture::s_ca;
    using GatewayFixture::s_fund;
    using GatewayFixture::s_inst;

    // The fund signs content and encrypts it for recipient; returns the receipt's path.
    fs::path makeReceipt(const std::string &content, const Party &signer, const Party &recipient,
                         const std::string &signOptions = {},
                         const std::string &encryptOptions = {})
    {
        // The sign command below reads signer.pem and signer.key from dir, so the signer is
        // exported under the "signer" prefix; the recipient needs only its certificate, because
        // openssl encrypts to a certificate and no key.
        exportParty(signer, "signer");
        writeFile(dir / "recipient.pem", pem(recipient.cert));
        // Random bytes go in as content.zip; -binary in both commands keeps openssl from changing
        // line endings, so the decrypted zip can be compared byte for byte.
        writeFile(dir / "content.zip", content);
        std::string errors;
        // Signing must come first with -nodetach, so that signed.der carries the content, which
        // the encrypt step then wraps. signOptions is appended last, e.g. "-noattr" or "-stream".
        // These are EXPECTs, not ASSERTs, because the helper returns a value; a failure is still
        // recorded with openssl's errors.
        EXPECT_EQ(0, runOpenssl("cms -sign -binary -nodetach -md md_gost94 -signer signer.pem "
                                "-inkey signer.key -in content.zip -outform DER -out signed.der " +
                                    signOptions,
                                dir.path(), &errors))
            << errors;
        // encryptOptions goes before recipient.pem because `openssl cms -encrypt` takes recipient
        // certificate files as its trailing arguments.
        EXPECT_EQ(0, runOpenssl("cms -encrypt -binary -gost89 -in signed.der -outform DER "
                                "-out kvit.p7e " +
                                    encryptOptions + " recipient.pem",
                                dir.path(), &errors))
            << errors;
        return dir / "kvit.p7e";
    }

    // A refusal must leave neither the result, kvit.zip, nor a ".lxpart" file anywhere under dir;
    // the directory walk is recursive, so a part left in a subfolder is caught as well.
    void expectNoZip()
    {
        EXPECT_FALSE(fs::exists(dir / "kvit.zip"));
        for (const auto &e : fs::recursive_directory_iterator(dir.path()))
            EXPECT_NE(e.path().extension(), ".lxpart") << e.path();
    }
};

// One row of the forms table: name becomes the test name, size is the number of random content
// bytes, and the two option strings are passed to makeReceipt.
struct Form
{
    const char *name;
    std::size_t size;
    std::string signOptions;
    std::string encryptOptions;
};

class ReceiptForms : public Receipt, public ::testing::WithParamInterface<Form>
{
};

TEST_P(ReceiptForms, DecryptsVerifiesAndWritesTheZipBeside)
{
    installStandard();
    const std::string content = randomBytes(GetParam().size);
    const fs::path receipt =
        makeReceipt(content, *s_fund, *s_inst, GetParam().signOptions, GetParam().encryptOptions);
    // With -stream openssl writes indefinite lengths. Byte 1 being 0x80 proves that the outer
    // element really has that form before decryption is tried, so this row cannot pass on a
    // definite-length receipt by mistake.
    if (GetParam().encryptOptions == "-stream") {
        ASSERT_EQ(static_cast<unsigned char>(readFile(receipt).at(1)), 0x80); // indefinite length
    }
    // Success means a path to kvit.zip beside the receipt holding exactly the signed content, and
    // no status message at all.
    const auto zip = ops.DecryptAndVerifyReceipt(receipt.string());
    ASSERT_TRUE(zip.has_value()) << ::testing::PrintToString(status);
    EXPECT_EQ(*zip, dir / "kvit.zip");
    EXPECT_EQ(readFile(*zip), content);
    EXPECT_THAT(status, IsEmpty());
}

// 200000 bytes with -stream gives several indefinite-length chunks. 1048576 + 3 is three bytes
// past one MiB, so a definite-length receipt just over that size is read too.
INSTANTIATE_TEST_SUITE_P(Forms, ReceiptForms,
                         ::testing::Values(Form{"SignedAttributes", 100, "", ""},
                                           Form{"NoAttributes", 5000, "-noattr", ""},
                                           Form{"IndefiniteLengths", 200000, "-stream", "-stream"},
                                           Form{"LargeDefinite", 1048576 + 3, "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Receipt, RecipientCertificateInAnyOfTheEightStores)
{
    // Each of the eight store indexes gets its own fresh TempDir through LANERIX_CERTSTORE_DIR.
    // The previous iteration's certificates are then gone, so only the store under trace can hold
    // the recipient.
    for (int store = 0; store < 8; ++store) {
        SCOPED_TRACE(certs::SystemStoreNames[store]);
        TempDir stores;
        // The last argument, 1, lets setenv overwrite the folder set by the previous iteration.
        setenv("LANERIX_CERTSTORE_DIR", stores.path().c_str(), 1);
        installRoot();
        install(store, *s_inst, true);
        install(certs::kStoreAddressBook, *s_fund, false);
        const std::string content = randomBytes(400);
        const auto zip =
            ops.DecryptAndVerifyReceipt(makeReceipt(content, *s_fund, *s_inst).string());
        ASSERT_TRUE(zip.has_value()) << ::testing::PrintToString(status);
        EXPECT_EQ(readFile(*zip), content);
    }
}

TEST_F(Receipt, ReplacesAnExistingZip)
{
    installStandard();
    // A kvit.zip already present is overwritten with the new content; it does not cause a refusal.
    writeFile(dir / "kvit.zip", "old");
    const std::string content = randomBytes(300);
    ASSERT_TRUE(ops.DecryptAndVerifyReceipt(makeReceipt(content, *s_fund, *s_inst).string()));
    EXPECT_EQ(readFile(dir / "kvit.zip"), content);
}

// The refusals: each ends with its message and leaves no ".zip" (nor a part of one).
struct Refusal
{
    // PrintTo prints only the name, so gtest does not try to print the std::function when it
    // reports a case.
    const char *name;
    const char *status; // what the status panel starts with
    // Installs what the case needs and returns the receipt.
    std::function<fs::path(Receipt &)> make;
    friend void PrintTo(const Refusal &r, std::ostream *os) { *os << r.name; }
};

class ReceiptRefusals : public Receipt, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(ReceiptRefusals, ShowTheirMessageAndWriteNoZip)
{
    // make runs on this test's own fixture, so what it installs and writes lands in this test's
    // dir. Exactly one status message is allowed.
    const fs::path receipt = GetParam().make(*this);
    EXPECT_FALSE(ops.DecryptAndVerifyReceipt(receipt.string()));
    ASSERT_EQ(status.size(), 1u) << ::testing::PrintToString(status);
    EXPECT_THAT(status[0], StartsWith(GetParam().status));
    expectNoZip();
}

// Each prefix ends with an opening parenthesis; the real message goes on with a detail inside it,
// which StartsWith ignores.
const char *kDecryptFailed = "Ошибка при дешифровании (";
const char *kSignerNotFound = "Ошибка при поиске подходящего сертификата (";
const char *kSignatureFailed = "Ошибка при проверке подписи (";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiptRefusals,
    ::testing::Values(Refusal{"FlippedByte", kSignatureFailed,
                              [](Receipt &t) {
                                  t.installStandard();
                                  const fs::path receipt =
                                      t.makeReceipt(randomBytes(20000), *t.s_fund, *t.s_inst);
                                  std::string bytes = readFile(receipt);
                                  // Flipping the low bit of the middle byte of a receipt with
                                  // 20000 bytes of content is expected to surface as a signature
                                  // failure and not a decryption failure, so decryption still
                                  // completes and the damage shows at verification.
                                  bytes[bytes.size() / 2] ^= 0x01;
                                  writeFile(receipt, bytes);
                                  return receipt;
                              }},
                      Refusal{"WrongRecipient", kDecryptFailed,
                              [](Receipt &t) {
                                  t.installStandard();
                                  // The stranger is issued by the same authority but is installed
                                  // nowhere, so no stored key can open the envelope.
                                  const Party stranger =
                                      makeParty(spec("Посторонний", {0x33}), t.s_ca.get());
                                  return t.makeReceipt(randomBytes(500), *t.s_fund, stranger);
                              }},
                      Refusal{"SignerFromAnAuthorityOutsideRoot", kSignatureFailed,
                              [](Receipt &t) {
                                  t.installStandard();
                                  CertSpec otherCaSpec = spec("Чужой УЦ", {0x44}, "Other CA");
                                  otherCaSpec.ca = true;
                                  // A self-signed authority that is never put in the Root store;
                                  // adding it to the CA store below must not be enough to trust
                                  // the impostor it issued.
                                  const Party otherCa = makeParty(otherCaSpec, nullptr);
                                  const Party impostor = makeParty(
                                      spec("Уполномоченное лицо", {0x45}, "Vaskor"), &otherCa);
                                  t.install(certs::kStoreAddressBook, impostor, false);
                                  // Even with its authority among the intermediate authorities.
                                  t.install(certs::kStoreCA, otherCa, false);
                                  return t.makeReceipt(randomBytes(500), impostor, *t.s_inst);
                              }},
                      Refusal{"SignedAfterTheSignerExpired", kSignatureFailed,
                              [](Receipt &t) {
                                  t.installStandard();
                                  CertSpec old = spec("Уполномоченное лицо", {0x46}, "Vaskor");
                                  // With offsets of -30 and -1 days, the certificate ended
                                  // yesterday, so a signing time of now, taken from openssl's
                                  // signed attributes, falls after its validity.
                                  old.notBeforeOffsetDays = -30;
                                  old.notAfterOffsetDays = -1;
                                  const Party expired = makeParty(old, t.s_ca.get());
                                  t.install(certs::kStoreAddressBook, expired, false);
                                  // `openssl cms` puts the current time among the signed
                                  // attributes.
                                  return t.makeReceipt(randomBytes(500), expired, *t.s_inst);
                              }},
                      Refusal{"SignerNotInstalled", kSignerNotFound,
                              [](Receipt &t) {
                                  // Only Root and the recipient with its key are installed.
                                  // Decryption succeeds, but the fund's certificate is in no
                                  // store, so the signer lookup message is expected.
                                  t.installRoot();
                                  t.install(certs::kStoreMy, *t.s_inst, true);
                                  return t.makeReceipt(randomBytes(500), *t.s_fund, *t.s_inst);
                              }},
                      Refusal{"FileThatIsNoMessage", kDecryptFailed,
                              [](Receipt &t) {
                                  t.installStandard();
                                  // Random bytes cannot be parsed as an enveloped message, and
                                  // that is reported with the decryption message.
                                  writeFile(t.dir / "kvit.p7e", randomBytes(1000));
                                  return t.dir / "kvit.p7e";
                              }}),
    [](const auto &info) { return std::string(info.param.name); });

// A stored receipt stays verifiable once the fund's certificate has expired:
// validity counts at the signing time the receipt carries, and without one the
// receipt is not refused for time alone. The chain to "Root" still counts.
struct SigningTimeCase
{
    const char *name;
    // Days before now put into the signing-time attribute; 200 means now minus 200 × 86400
    // seconds.
    std::optional<long> signedDaysAgo; // none: no signed attributes
    bool accepted;
    friend void PrintTo(const SigningTimeCase &c, std::ostream *os) { *os << c.name; }
};

class ReceiptSigningTime : public Receipt, public ::testing::WithParamInterface<SigningTimeCase>
{
};

TEST_P(ReceiptSigningTime, DecidesTheSignersValidity)
{
    const std::time_t day = 86400;
    const std::time_t now = std::time(nullptr);
    // An authority old enough to have issued the fund's certificate a year ago;
    // the certificate was valid from 300 to 100 days ago.
    CertSpec caSpec = spec("Старый УЦ", {0x50}, "Old CA");
    caSpec.ca = true;
    // The authority starts 400 days ago, and the fund's certificate runs from 300 to 100 days ago.
    // Signing 200 days ago is inside that range and accepted; 50 days ago is after it and 350 days
    // ago before it, so both are refused; no signing time is accepted, although the certificate
    // has expired by now.
    caSpec.notBefore = now - 400 * day;
    const Party oldCa = makeParty(caSpec, nullptr);
    CertSpec fundSpec = spec("Уполномоченное лицо", {0x51}, "Vaskor");
    fundSpec.notBefore = now - 300 * day;
    fundSpec.notAfter = now - 100 * day;
    const Party fund = makeParty(fundSpec, &oldCa);
    install(certs::kStoreRoot, oldCa, false);
    install(certs::kStoreMy, *s_inst, true);
    install(certs::kStoreAddressBook, fund, false);

    const std::string content = randomBytes(700);
    const auto &c = GetParam();
    // The signed data is built by signedMessage, so the signing time can be any moment, or absent;
    // only the encryption step below goes through openssl.
    writeFile(dir / "signed.der", signedMessage(content, fund,
                                                c.signedDaysAgo ? std::optional<std::time_t>(
                                                                      now - *c.signedDaysAgo * day)
                                                                : std::nullopt));
    writeFile(dir / "recipient.pem", pem(s_inst->cert));
    std::string errors;
    ASSERT_EQ(0, runOpenssl("cms -encrypt -binary -gost89 -in signed.der -outform DER "
                            "-out kvit.p7e recipient.pem",
                            dir.path(), &errors))
        << errors;

    const auto zip = ops.DecryptAndVerifyReceipt((dir / "kvit.p7e").string());
    // A refusal here is always the signature message, never a decryption one, because the envelope
    // is built for the installed institution.
    if (c.accepted) {
        ASSERT_TRUE(zip.has_value()) << ::testing::PrintToString(status);
        EXPECT_EQ(readFile(*zip), content);
        EXPECT_THAT(status, IsEmpty());
    } else {
        EXPECT_FALSE(zip.has_value());
        ASSERT_EQ(status.size(), 1u);
        EXPECT_THAT(status[0], StartsWith(kSignatureFailed));
        expectNoZip();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceiptSigningTime,
                         ::testing::Values(SigningTimeCase{"SignedWhileValid", 200, true},
                                           SigningTimeCase{"SignedAfterExpiry", 50, false},
                                           SigningTimeCase{"SignedBeforeValidity", 350, false},
                                           SigningTimeCase{"NoSigningTime", std::nullopt, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Receipt, WithoutASigningTimeTheChainToRootStillCounts)
{
    installStandard();
    CertSpec otherCaSpec = spec("Чужой УЦ", {0x52}, "Other CA");
    otherCaSpec.ca = true;
    const Party otherCa = makeParty(otherCaSpec, nullptr);
    const Party impostor = makeParty(spec("Уполномоченное лицо", {0x53}, "Vaskor"), &otherCa);
    // Without a signing time there is no date to check, yet the impostor's authority is installed
    // nowhere, so the chain check alone must refuse it.
    install(certs::kStoreAddressBook, impostor, false);
    writeFile(dir / "signed.der", signedMessage(randomBytes(300), impostor, std::nullopt));
    writeFile(dir / "recipient.pem", pem(s_inst->cert));
    ASSERT_EQ(0, runOpenssl("cms -encrypt -binary -gost89 -in signed.der -outform DER "
                            "-out kvit.p7e recipient.pem",
                            dir.path()));
    EXPECT_FALSE(ops.DecryptAndVerifyReceipt((dir / "kvit.p7e").string()));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_THAT(status[0], StartsWith(kSignatureFailed));
    expectNoZip();
}

TEST_F(Receipt, MissingFile)
{
    const std::string path = (dir / "absent.p7e").string();
    EXPECT_FALSE(ops.DecryptAndVerifyReceipt(path));
    // A missing receipt gives exactly one message, which quotes the full path; nothing else is
    // added.
    EXPECT_THAT(status, ElementsAre("Ошибка открытия \"" + path + "\"."));
}

TEST_F(Receipt, OwnSignedAndEncryptedFileReadsBackForItsRecipient)
{
    // The fund's own side of the exchange: what SignAndEncryptFile makes for a
    // recipient, DecryptAndVerifyReceipt reads back for that recipient.
    installRoot();
    // request() builds from the priv and pub references, so here the fund signs with its own key
    // and encrypts for the institution, whose key in My then decrypts; 70000 bytes is more than
    // 65536.
    priv = install(certs::kStoreMy, *s_fund, true);
    pub = install(certs::kStoreMy, *s_inst, true);
    const std::string content = randomBytes(70000);
    writeFile(dir / "in.zip", content);
    ASSERT_TRUE(
        ops.SignAndEncryptFile(request((dir / "in.zip").string(), (dir / "kvit.p7e").string())));
    const auto zip = ops.DecryptAndVerifyReceipt((dir / "kvit.p7e").string());
    ASSERT_TRUE(zip.has_value()) << ::testing::PrintToString(status);
    EXPECT_EQ(readFile(*zip), content);
}

} // namespace
