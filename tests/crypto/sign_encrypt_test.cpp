// Signing and encrypting a file for the fund, checked by `openssl cms` with the
// GOST engine as the other side.
#include "gateway_fixture.h"

#include <openssl/cms.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <gmock/gmock.h>

#include "tests/support/case_name.h"
#include <algorithm>

namespace fs = std::filesystem;
using namespace lx;
using namespace lx::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class SignEncrypt : public GatewayFixture
{
protected:
    // Decrypts with the fund's key and verifies against the authority with
    // `openssl cms`; returns the content it gives back.
    std::string openWithOpenssl(const fs::path &file)
    {
        // The fund's key decrypts, and verification trusts only ca.pem, so a success proves the
        // signer chains to that authority. The path is single-quoted because it is spliced into a
        // command line.
        exportParty(*s_fund, "fund");
        writeFile(dir / "ca.pem", pem(s_ca->cert));
        std::string errors;
        EXPECT_EQ(0, runOpenssl("cms -decrypt -inform DER -in '" + file.string() +
                                    "' -recip fund.pem -inkey fund.key -out inner.der",
                                dir.path(), &errors))
            << errors;
        EXPECT_EQ(0, runOpenssl("cms -verify -binary -inform DER -in inner.der -CAfile ca.pem "
                                "-out back.bin",
                                dir.path(), &errors))
            << errors;
        // If either command fails, the EXPECTs record it, and back.bin is still read; the
        // comparison in the caller then fails as well.
        return readFile(dir / "back.bin");
    }
};

class SignEncryptSizes : public SignEncrypt, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(SignEncryptSizes, OpensslDecryptsAndVerifiesTheInputBack)
{
    installStandard();
    const std::string input = randomBytes(GetParam());
    writeFile(dir / "in.xml", input);
    ASSERT_TRUE(
        ops.SignAndEncryptFile(request((dir / "in.xml").string(), (dir / "out.ef4").string())))
        << ::testing::PrintToString(status);
    // Exactly one status message, the success text, is expected; no warning and no second line.
    EXPECT_THAT(status, ElementsAre("Файл зашифрован и подписан."));
    EXPECT_EQ(openWithOpenssl(dir / "out.ef4"), input);
}

// 100 bytes is the smallest accepted file; the others cross the reader's and the
// layout's boundaries (127/128 and 65535/65536 byte lengths, several buffers).
INSTANTIATE_TEST_SUITE_P(Sizes, SignEncryptSizes,
                         ::testing::Values(100, 128, 65536 - 300, 65536, 3 * 1048576 + 17),
                         [](const auto &i) {
                             return lx::test::CaseName(i.index, "bytes " + std::to_string(i.param));
                         });

TEST_F(SignEncrypt, OutputIsDefiniteLengthEnvelopeAroundOneSignerWithoutAttributes)
{
    installStandard();
    writeFile(dir / "in.xml", randomBytes(5000));
    ASSERT_TRUE(
        ops.SignAndEncryptFile(request((dir / "in.xml").string(), (dir / "out.ef4").string())))
        << ::testing::PrintToString(status);
    const std::string out = readFile(dir / "out.ef4");

    // One definite-length element filling the file exactly.
    ASSERT_GE(out.size(), 4u);
    // 0x30 is the DER tag of a SEQUENCE, the outer ContentInfo.
    ASSERT_EQ(static_cast<unsigned char>(out[0]), 0x30);
    const auto lenBytes = static_cast<unsigned char>(out[1]);
    // A length byte above 0x80 is the long form with (lenBytes & 0x7F) length octets after it;
    // 0x80 itself would mean indefinite length, and anything below it a short form too small for a
    // 5000-byte input.
    ASSERT_GT(lenBytes, 0x80u);
    std::size_t len = 0;
    // The length octets are read big-endian, e.g. 0x82 0x14 0x00 gives two octets and len = 0x1400
    // = 5120.
    for (unsigned i = 0; i < (lenBytes & 0x7Fu); ++i)
        len = (len << 8) | static_cast<unsigned char>(out[2 + i]);
    // The tag byte, the first length byte and the length octets plus len must equal the file size
    // exactly; in the example above that is 5120 + 2 + 2 = 5124, so trailing bytes or truncation
    // fail.
    EXPECT_EQ(len + 2 + (lenBytes & 0x7Fu), out.size());

    std::string printed;
    exportParty(*s_fund, "fund");
    ASSERT_EQ(
        0, runOpenssl("cms -cmsout -print -inform DER -in out.ef4 -out printed.txt", dir.path()));
    printed = readFile(dir / "printed.txt");
    // The printout must show an enveloped message, a key-transport recipient and the OID shown in
    // parentheses for the key-transport algorithm.
    EXPECT_THAT(printed, HasSubstr("pkcs7-envelopedData"));
    EXPECT_THAT(printed, HasSubstr("d.ktri"));
    EXPECT_THAT(printed, HasSubstr("(1.2.643.2.2.21)"));

    ASSERT_EQ(0, runOpenssl("cms -decrypt -inform DER -in out.ef4 -recip fund.pem -inkey fund.key "
                            "-out inner.der",
                            dir.path()));
    const std::string inner = readFile(dir / "inner.der");
    const auto *p = reinterpret_cast<const unsigned char *>(inner.data());
    // The decrypted inner message is parsed with OpenSSL itself, so its fields can be checked one
    // by one instead of through text output.
    CMS_ContentInfo *sd = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(inner.size()));
    ASSERT_NE(sd, nullptr);
    EXPECT_EQ(OBJ_obj2nid(CMS_get0_type(sd)), NID_pkcs7_signed);
    EXPECT_EQ(OBJ_obj2nid(CMS_get0_eContentType(sd)), NID_pkcs7_data);
    STACK_OF(CMS_SignerInfo) *signers = CMS_get0_SignerInfos(sd);
    ASSERT_EQ(sk_CMS_SignerInfo_num(signers), 1);
    CMS_SignerInfo *si = sk_CMS_SignerInfo_value(signers, 0);
    // These counts are -1 when the signer info has no attribute set at all, which is stricter than
    // an empty set with a count of 0.
    EXPECT_EQ(CMS_signed_get_attr_count(si), -1);
    EXPECT_EQ(CMS_unsigned_get_attr_count(si), -1);
    X509_ALGOR *digest = nullptr, *signature = nullptr;
    CMS_SignerInfo_get0_algs(si, nullptr, nullptr, &digest, &signature);
    const ASN1_OBJECT *obj = nullptr;
    X509_ALGOR_get0(&obj, nullptr, nullptr, digest);
    char oid[64];
    // With no_name set to 1 the OID is printed in numeric form, so the comparison does not depend
    // on OpenSSL's name table.
    OBJ_obj2txt(oid, sizeof oid, obj, 1);
    EXPECT_STREQ(oid, "1.2.643.2.2.9");
    // The message must carry exactly one certificate, the signer's own, with no authority chain.
    // CMS_get1_certs returns a new stack, which must be freed together with its references.
    STACK_OF(X509) *certsIn = CMS_get1_certs(sd);
    ASSERT_EQ(sk_X509_num(certsIn), 1);
    EXPECT_EQ(X509_cmp(sk_X509_value(certsIn, 0), s_inst->cert.x509()), 0);
    sk_X509_pop_free(certsIn, X509_free);
    STACK_OF(X509_CRL) *crls = CMS_get1_crls(sd);
    // An absent CRL list and an empty one are both accepted.
    EXPECT_TRUE(crls == nullptr || sk_X509_CRL_num(crls) == 0);
    sk_X509_CRL_pop_free(crls, X509_CRL_free);
    CMS_ContentInfo_free(sd);
}

// The fund's software expects GOST 28147-89 under CryptoPro-A, the set of RFC 4490
// for GOST R 34.10-2001 keys, not the engine's own default (TC26-Z).
TEST_F(SignEncrypt, ContentIsEncryptedUnderTheCryptoProAParameterSet)
{
    installStandard();
    const std::string input = randomBytes(1000);
    writeFile(dir / "in.xml", input);
    ASSERT_TRUE(
        ops.SignAndEncryptFile(request((dir / "in.xml").string(), (dir / "out.ef4").string())))
        << ::testing::PrintToString(status);

    std::string parsed, errors;
    ASSERT_EQ(0, runOpenssl("asn1parse -inform DER -in out.ef4", dir.path(), &errors, &parsed))
        << errors;
    // The encrypted content's type, its algorithm, the IV, the parameter set.
    std::vector<std::string> lines;
    // Splits the asn1parse output into lines; the last line is kept even when no newline ends it.
    for (std::size_t at = 0, end; at < parsed.size(); at = end + 1) {
        end = parsed.find('\n', at);
        if (end == std::string::npos)
            end = parsed.size();
        lines.push_back(parsed.substr(at, end - at));
    }
    // The line naming pkcs7-data is the encrypted content's type. The algorithm, the IV octet
    // string and the parameter set follow at fixed offsets of 2, 4 and 5 in asn1parse's layout.
    const auto content = std::find_if(lines.begin(), lines.end(), [](const std::string &l) {
        return l.find(":pkcs7-data") != std::string::npos;
    });
    // Needing at least 6 lines from the match keeps content[5] in range; when no line matches, the
    // distance is 0 and the assert stops the test.
    ASSERT_GE(std::distance(content, lines.end()), 6) << parsed;
    EXPECT_THAT(content[2], HasSubstr(":GOST 28147-89")) << parsed;
    EXPECT_THAT(content[4], HasSubstr("OCTET STRING")) << parsed;
    EXPECT_THAT(content[5], HasSubstr(":id-Gost28147-89-CryptoPro-A-ParamSet")) << parsed;

    EXPECT_EQ(openWithOpenssl(dir / "out.ef4"), input);
}

TEST_F(SignEncrypt, NinetyNineBytesAreRefusedBeforeStoresOrProviderAreTouched)
{
    const std::string in = (dir / "small.xml").string();
    writeFile(in, std::string(99, 'x'));
    auto req = request(in, (dir / "out.ef4").string());
    // 99 is one byte below the smallest accepted size. The provider is made invalid, so if the
    // size check did not come first, the status would show the provider message, and the stores
    // folder would exist.
    req.provName = "no such provider";
    EXPECT_FALSE(ops.SignAndEncryptFile(req));
    EXPECT_THAT(status, ElementsAre("Файл \"" + in + "\" имеет недопустимо малый размер."));
    EXPECT_FALSE(fs::exists(dir / "stores"));
    EXPECT_FALSE(fs::exists(dir / "out.ef4"));
}

TEST_F(SignEncrypt, BothReferencesInOneStore)
{
    installRoot();
    // Both references point into My: the institution with its key for signing, and the fund
    // without a key for encrypting.
    priv = install(certs::kStoreMy, *s_inst, true);
    pub = install(certs::kStoreMy, *s_fund, false);
    const std::string input = randomBytes(1000);
    writeFile(dir / "in.xml", input);
    ASSERT_TRUE(
        ops.SignAndEncryptFile(request((dir / "in.xml").string(), (dir / "out.ef4").string())))
        << ::testing::PrintToString(status);
    EXPECT_EQ(openWithOpenssl(dir / "out.ef4"), input);
}

struct Refusal
{
    const char *name;
    std::function<void(gateway::SignEncryptRequest &, const fs::path &)> change;
    // The function changes the request before the call; the directory it receives lets it build
    // paths under the test folder.
    std::string expected; // "%IN%" and "%OUT%" stand for the paths
};

class SignEncryptRefusals : public SignEncrypt, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(SignEncryptRefusals, ShowTheirMessageAndLeaveNoOutput)
{
    installStandard();
    writeFile(dir / "in.xml", randomBytes(500));
    auto req = request((dir / "in.xml").string(), (dir / "out.ef4").string());
    GetParam().change(req, dir.path());
    EXPECT_FALSE(ops.SignAndEncryptFile(req));
    std::string expected = GetParam().expected;
    // Only the first placeholder is replaced; each expected message holds at most one.
    if (auto at = expected.find("%IN%"); at != std::string::npos)
        expected.replace(at, 4, req.fileIn);
    if (auto at = expected.find("%OUT%"); at != std::string::npos)
        expected.replace(at, 5, req.fileOut);
    ASSERT_EQ(status.size(), 1u);
    // The message is compared as a prefix, so a detail added after the expected text does not
    // matter.
    EXPECT_EQ(status[0].substr(0, expected.size()), expected);
    EXPECT_FALSE(fs::exists(req.fileOut));
    for (const auto &e : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".lxpart") << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignEncryptRefusals,
    ::testing::Values(
        Refusal{"MissingInput", [](auto &r, auto &d) { r.fileIn = (d / "absent.xml").string(); },
                "Ошибка открытия \"%IN%\"."},
        Refusal{"UnknownProvider", [](auto &r, auto &) { r.provName = "nonexistent"; },
                "Не удалось выбрать провайдера."},
        Refusal{"WrongProviderType", [](auto &r, auto &) { r.provType = 2; },
                "Не удалось выбрать провайдера."},
        Refusal{"SerialNotFound", [](auto &r, auto &) { r.priv.serial = "DEADBEEF"; },
                "Не удалось открыть сертификат."},
        Refusal{"EmptyIssuerText", [](auto &r, auto &) { r.pub.issuer.clear(); },
                "Не удалось открыть сертификат."},
        Refusal{"AuthorityInOtherStore", [](auto &r, auto &) { r.pub.store = 2; },
                "Не удалось открыть сертификат."},
        Refusal{"PersonalWithoutKey", [](auto &r, auto &) { std::swap(r.priv, r.pub); },
                "Ошибка при шифровании (Нет закрытого ключа.)."},
        Refusal{"OutputFolderMissing",
                [](auto &r, auto &d) { r.fileOut = (d / "no-such-folder" / "out.ef4").string(); },
                "Ошибка создания \"%OUT%\"."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SignEncrypt, LeadingZerosOfTheSerialTextDoNotMatter)
{
    installStandard();
    // The stored serial text has a leading zero. Serials are compared as numbers, so "0000A105"
    // still finds it, as does "7F02" for the fund.
    ASSERT_EQ(priv.serial, "00A105");
    priv.serial = "0000A105";
    pub.serial = "7F02";
    writeFile(dir / "in.xml", randomBytes(200));
    EXPECT_TRUE(
        ops.SignAndEncryptFile(request((dir / "in.xml").string(), (dir / "out.ef4").string())));
}

TEST_F(SignEncrypt, EncryptedKeyAsksItsPassphrase)
{
    installRoot();
    priv = install(certs::kStoreMy, *s_inst, true, "секрет");
    pub = install(certs::kStoreAddressBook, *s_fund, false);
    const std::string input = randomBytes(300);
    writeFile(dir / "in.xml", input);
    const auto req = request((dir / "in.xml").string(), (dir / "out.ef4").string());

    // The queued secret answers the passphrase prompt: std::nullopt declines it, so the call fails
    // with the encryption message and writes no output.
    messages.secrets = {std::nullopt};
    EXPECT_FALSE(ops.SignAndEncryptFile(req));
    EXPECT_THAT(status.back(), HasSubstr("Ошибка при шифровании ("));
    EXPECT_FALSE(fs::exists(req.fileOut));

    // A wrong passphrase also fails and leaves no file.
    messages.secrets = {std::string("неверный")};
    EXPECT_FALSE(ops.SignAndEncryptFile(req));
    EXPECT_FALSE(fs::exists(req.fileOut));

    messages.secrets = {std::string("секрет")};
    EXPECT_TRUE(ops.SignAndEncryptFile(req));
    // The prompts list is never cleared, so its count of 3 over three calls means each call asked
    // exactly once and did not retry.
    EXPECT_EQ(messages.prompts.size(), 3u);
    EXPECT_EQ(openWithOpenssl(req.fileOut), input);
}

// Validity: the bounds count by their UTC date at 00:00, against the local clock.
struct ValidityCase
{
    const char *name;
    // The local clock that the TCryptoOperations under test is given instead of the real one.
    gateway::LocalTime now;
    // The questions expected in order, the personal certificate's before the authority's.
    std::vector<std::string> questions;
};

const char *kPersonalNotYet = "Личный сертификат не вступил в силу.\r\nФайл не пройдет "
                              "форматный контроль. Прервать операцию ?";
const char *kPersonalExpired = "Личный сертификат просрочен.\r\nФайл не пройдет форматный "
                               "контроль. Прервать операцию ?";
const char *kAuthorityNotYet = "Сертификат доверенного лица не вступил в силу.\r\nФайл не "
                               "пройдет форматный контроль. Прервать операцию ?";
const char *kAuthorityExpired = "Сертификат доверенного лица просрочен.\r\nФайл не пройдет "
                                "форматный контроль. Прервать операцию ?";

class Validity : public SignEncrypt, public ::testing::WithParamInterface<ValidityCase>
{
protected:
    // The institution: 2030-01-01 12:00 to 2030-06-15 10:00 UTC; the fund: to 2030-06-20.
    void installDated()
    {
        installRoot();
        CertSpec inst = spec("Иванов И.И.", {0x05});
        // The institution's bounds fall inside their days, at 12:00 and 10:00; because bounds
        // count from 00:00 of their UTC date, a clock at 00:00:00 on the first day is already
        // valid, and one second past 00:00 on the last day is already expired.
        inst.notBefore = 1893499200; // 2030-01-01 12:00:00 UTC
        inst.notAfter = 1907748000;  // 2030-06-15 10:00:00 UTC
        CertSpec fund = spec("Уполномоченное лицо", {0x06}, "Vaskor");
        fund.notBefore = 1893456000; // 2030-01-01 00:00:00 UTC
        // The fund's certificate ends five days after the institution's, so near the institution's
        // end date only the personal certificate is questioned.
        fund.notAfter = 1908180000;  // 2030-06-20 10:00:00 UTC
        instDated = makeParty(inst, s_ca.get());
        fundDated = makeParty(fund, s_ca.get());
        priv = install(certs::kStoreMy, instDated, true);
        pub = install(certs::kStoreAddressBook, fundDated, false);
    }
    Party instDated, fundDated;
};

TEST_P(Validity, QuestionsFollowTheBoundDates)
{
    installDated();
    // Built like the fixture's ops but with the injected clock; status messages still go to the
    // fixture's status list.
    gateway::TCryptoOperations dated(
        messages, [this](const std::string &t) { status.push_back(t); },
        [] { return GetParam().now; });
    writeFile(dir / "in.xml", randomBytes(150));
    // Answering No to every question still produces the file.
    messages.answers.assign(GetParam().questions.size(), MsgResult::No);
    EXPECT_TRUE(
        dated.SignAndEncryptFile(request((dir / "in.xml").string(), (dir / "out.ef4").string())));
    EXPECT_EQ(messages.texts(), GetParam().questions);
    for (const auto &s : messages.shown) {
        EXPECT_EQ(s.caption, "Внимание");
        EXPECT_EQ(s.buttons, MsgButtons::YesNo);
        EXPECT_EQ(s.icon, MsgIcon::Information);
    }
    EXPECT_TRUE(fs::exists(dir / "out.ef4"));
}

INSTANTIATE_TEST_SUITE_P(
    Dates, Validity,
    ::testing::Values(
        ValidityCase{
            "DayBeforeNotBefore", {2029, 12, 31, 23, 59, 59}, {kPersonalNotYet, kAuthorityNotYet}},
        ValidityCase{"NotBeforeDayAtMidnight", {2030, 1, 1, 0, 0, 0}, {}},
        ValidityCase{"DayBeforeNotAfter", {2030, 6, 14, 23, 59, 59}, {}},
        ValidityCase{"NotAfterDayAtMidnight", {2030, 6, 15, 0, 0, 0}, {}},
        ValidityCase{"NotAfterDayFirstSecond", {2030, 6, 15, 0, 0, 1}, {kPersonalExpired}},
        ValidityCase{"BothExpired", {2030, 7, 1, 9, 0, 0}, {kPersonalExpired, kAuthorityExpired}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Validity, YesEndsWithoutStatusOrOutput)
{
    installDated();
    gateway::TCryptoOperations dated(
        messages, [this](const std::string &t) { status.push_back(t); },
        [] { return gateway::LocalTime{2030, 7, 1, 9, 0, 0}; });
    writeFile(dir / "in.xml", randomBytes(150));
    // Yes to the first question stops at once: although both certificates have expired, only the
    // personal question is asked, and there is no status message and no output.
    messages.answers = {MsgResult::Yes};
    EXPECT_FALSE(
        dated.SignAndEncryptFile(request((dir / "in.xml").string(), (dir / "out.ef4").string())));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{kPersonalExpired});
    EXPECT_TRUE(status.empty());
    EXPECT_FALSE(fs::exists(dir / "out.ef4"));
}

} // namespace
