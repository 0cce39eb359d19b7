// Receipts made by `openssl cms` with the GOST engine (signed by the fund, then
// encrypted for the institution) pass through DecryptAndVerifyReceipt.
#include "gateway_fixture.h"

#include <gmock/gmock.h>

namespace fs = std::filesystem;
using namespace lx;
using namespace lx::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

class Receipt : public GatewayFixture
{
protected:
    // The fund signs content and encrypts it for recipient; returns the receipt's path.
    fs::path makeReceipt(const std::string &content, const Party &signer, const Party &recipient,
                         const std::string &signOptions = {}, const std::string &encryptOptions = {})
    {
        exportParty(signer, "signer");
        writeFile(dir / "recipient.pem", pem(recipient.cert));
        writeFile(dir / "content.zip", content);
        std::string errors;
        EXPECT_EQ(0, runOpenssl("cms -sign -binary -nodetach -md md_gost94 -signer signer.pem "
                                "-inkey signer.key -in content.zip -outform DER -out signed.der "
                                    + signOptions,
                                dir.path(), &errors))
            << errors;
        EXPECT_EQ(0, runOpenssl("cms -encrypt -binary -gost89 -in signed.der -outform DER "
                                "-out kvit.p7e "
                                    + encryptOptions + " recipient.pem",
                                dir.path(), &errors))
            << errors;
        return dir / "kvit.p7e";
    }

    void expectNoZip()
    {
        EXPECT_FALSE(fs::exists(dir / "kvit.zip"));
        for (const auto &e : fs::recursive_directory_iterator(dir.path()))
            EXPECT_NE(e.path().extension(), ".lxpart") << e.path();
    }
};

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
    const fs::path receipt = makeReceipt(content, *s_fund, *s_inst, GetParam().signOptions,
                                         GetParam().encryptOptions);
    if (GetParam().encryptOptions == "-stream") {
        ASSERT_EQ(static_cast<unsigned char>(readFile(receipt).at(1)), 0x80); // indefinite length
    }
    const auto zip = ops.DecryptAndVerifyReceipt(receipt.string());
    ASSERT_TRUE(zip.has_value()) << ::testing::PrintToString(status);
    EXPECT_EQ(*zip, dir / "kvit.zip");
    EXPECT_EQ(readFile(*zip), content);
    EXPECT_THAT(status, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReceiptForms,
    ::testing::Values(Form{"SignedAttributes", 100, "", ""},
                      Form{"NoAttributes", 5000, "-noattr", ""},
                      Form{"IndefiniteLengths", 200000, "-stream", "-stream"},
                      Form{"LargeDefinite", 1048576 + 3, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Receipt, RecipientCertificateInAnyOfTheEightStores)
{
    for (int store = 0; store < 8; ++store) {
        SCOPED_TRACE(certs::SystemStoreNames[store]);
        TempDir stores;
        setenv("LANERIX_CERTSTORE_DIR", stores.path().c_str(), 1);
        installRoot();
        install(store, *s_inst, true);
        install(certs::kStoreAddressBook, *s_fund, false);
        const std::string content = randomBytes(400);
        const auto zip = ops.DecryptAndVerifyReceipt(makeReceipt(content, *s_fund, *s_inst).string());
        ASSERT_TRUE(zip.has_value()) << ::testing::PrintToString(status);
        EXPECT_EQ(readFile(*zip), content);
    }
}

TEST_F(Receipt, ReplacesAnExistingZip)
{
    installStandard();
    writeFile(dir / "kvit.zip", "old");
    const std::string content = randomBytes(300);
    ASSERT_TRUE(ops.DecryptAndVerifyReceipt(makeReceipt(content, *s_fund, *s_inst).string()));
    EXPECT_EQ(readFile(dir / "kvit.zip"), content);
}

TEST_F(Receipt, FlippedByteFailsTheSignatureCheck)
{
    installStandard();
    const fs::path receipt = makeReceipt(randomBytes(20000), *s_fund, *s_inst);
    std::string bytes = readFile(receipt);
    bytes[bytes.size() / 2] ^= 0x01;
    writeFile(receipt, bytes);
    EXPECT_FALSE(ops.DecryptAndVerifyReceipt(receipt.string()));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_THAT(status[0], StartsWith("Ошибка при проверке подписи ("));
    expectNoZip();
}

TEST_F(Receipt, WrongRecipientFailsDecryption)
{
    installStandard();
    const Party stranger = makeParty(spec("Посторонний", {0x33}), s_ca.get());
    EXPECT_FALSE(ops.DecryptAndVerifyReceipt(makeReceipt(randomBytes(500), *s_fund, stranger).string()));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_THAT(status[0], StartsWith("Ошибка при дешифровании ("));
    expectNoZip();
}

TEST_F(Receipt, SignerFromAnAuthorityOutsideRootIsRefused)
{
    installStandard();
    CertSpec otherCaSpec = spec("Чужой УЦ", {0x44}, "Other CA");
    otherCaSpec.ca = true;
    const Party otherCa = makeParty(otherCaSpec, nullptr);
    const Party impostor = makeParty(spec("Уполномоченное лицо", {0x45}, "Vaskor"), &otherCa);
    install(certs::kStoreAddressBook, impostor, false);
    // Even with its authority among the intermediate authorities.
    install(certs::kStoreCA, otherCa, false);
    EXPECT_FALSE(ops.DecryptAndVerifyReceipt(makeReceipt(randomBytes(500), impostor, *s_inst).string()));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_THAT(status[0], StartsWith("Ошибка при проверке подписи ("));
    expectNoZip();
}

TEST_F(Receipt, ExpiredSignerIsRefused)
{
    installStandard();
    CertSpec old = spec("Уполномоченное лицо", {0x46}, "Vaskor");
    old.notBeforeOffsetDays = -30;
    old.notAfterOffsetDays = -1;
    const Party expired = makeParty(old, s_ca.get());
    install(certs::kStoreAddressBook, expired, false);
    EXPECT_FALSE(ops.DecryptAndVerifyReceipt(makeReceipt(randomBytes(500), expired, *s_inst).string()));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_THAT(status[0], StartsWith("Ошибка при проверке подписи ("));
    expectNoZip();
}

TEST_F(Receipt, SignerNotInstalledFailsTheCertificateSearch)
{
    installRoot();
    install(certs::kStoreMy, *s_inst, true);
    EXPECT_FALSE(ops.DecryptAndVerifyReceipt(makeReceipt(randomBytes(500), *s_fund, *s_inst).string()));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_THAT(status[0], StartsWith("Ошибка при поиске подходящего сертификата ("));
    expectNoZip();
}

TEST_F(Receipt, FileThatIsNoMessageFailsDecryption)
{
    installStandard();
    writeFile(dir / "kvit.p7e", randomBytes(1000));
    EXPECT_FALSE(ops.DecryptAndVerifyReceipt((dir / "kvit.p7e").string()));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_THAT(status[0], StartsWith("Ошибка при дешифровании ("));
    expectNoZip();
}

TEST_F(Receipt, MissingFile)
{
    const std::string path = (dir / "absent.p7e").string();
    EXPECT_FALSE(ops.DecryptAndVerifyReceipt(path));
    EXPECT_THAT(status, ElementsAre("Ошибка открытия \"" + path + "\"."));
}

TEST_F(Receipt, OwnSignedAndEncryptedFileReadsBackForItsRecipient)
{
    // The fund's own side of the exchange: what SignAndEncryptFile makes for a
    // recipient, DecryptAndVerifyReceipt reads back for that recipient.
    installRoot();
    priv = install(certs::kStoreMy, *s_fund, true);
    pub = install(certs::kStoreMy, *s_inst, true);
    const std::string content = randomBytes(70000);
    writeFile(dir / "in.zip", content);
    ASSERT_TRUE(ops.SignAndEncryptFile(request((dir / "in.zip").string(), (dir / "kvit.p7e").string())));
    const auto zip = ops.DecryptAndVerifyReceipt((dir / "kvit.p7e").string());
    ASSERT_TRUE(zip.has_value()) << ::testing::PrintToString(status);
    EXPECT_EQ(readFile(*zip), content);
}

} // namespace
