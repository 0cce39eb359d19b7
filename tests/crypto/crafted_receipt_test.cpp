// Crafted receipts, given to `lanerix-cli verify-receipt` run as a child with its
// address space limited: each ends with the decryption or certificate search
// message and exit status 1, without a signal, within bounded memory, and
// leaves no ".zip" behind.
#include "gateway_fixture.h"
#include "tests/support/command.h"

#include <gmock/gmock.h>

#include <sys/resource.h>

#include <functional>

namespace fs = std::filesystem;
using namespace lx;
using namespace lx::testing;
using ::testing::HasSubstr;

namespace {

// Address space the child may map; far below what the crafted lengths declare.
constexpr rlim_t kAddressSpace = rlim_t(100) << 20;
// Peak resident memory it may reach.
constexpr long kPeakKib = 100 * 1024;

using ChildResult = lx::test::CommandResult;

const std::string kOidData("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x01", 11);
const std::string kOidSigned("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02", 11);
const std::string kOidEnveloped("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x03", 11);

std::string repeat(const std::string &piece, std::size_t times)
{
    std::string s;
    s.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

class CraftedReceipt : public GatewayFixture
{
public:
    using GatewayFixture::dir;
    using GatewayFixture::s_fund;
    using GatewayFixture::s_inst;

    void SetUp() override
    {
#ifndef LANERIX_CLI_PATH
        GTEST_SKIP() << "lanerix-cli is not part of this build";
#endif
        GatewayFixture::SetUp();
        installStandard();
        writeFile(dir / "recipient.pem", pem(s_inst->cert));
    }

    // Encrypts plain (any bytes, a signed message or not) for the institution.
    std::string encryptForInstitution(const std::string &plain)
    {
        writeFile(dir / "plain.der", plain);
        std::string errors;
        EXPECT_EQ(0, runOpenssl("cms -encrypt -binary -gost89 -in plain.der -outform DER "
                                "-out enveloped.der recipient.pem",
                                dir.path(), &errors))
            << errors;
        return readFile(dir / "enveloped.der");
    }

    // A sound receipt from the fund.
    std::string soundReceipt()
    {
        exportParty(*s_fund, "fund");
        writeFile(dir / "content.bin", randomBytes(2000));
        EXPECT_EQ(0, runOpenssl("cms -sign -binary -nodetach -md md_gost94 -signer fund.pem "
                                "-inkey fund.key -in content.bin -outform DER -out signed.der",
                                dir.path()));
        return encryptForInstitution(readFile(dir / "signed.der"));
    }

    ChildResult verify(const fs::path &receipt, rlim_t addressSpace = kAddressSpace)
    {
#ifdef LANERIX_CLI_PATH
        lx::test::CommandOptions options;
        options.addressSpaceLimit = addressSpace;
        options.env = {{"LANERIX_CERTSTORE_DIR", (dir / "stores").string()},
                       {"HOME", dir.path().string()},
                       {"XDG_CONFIG_HOME", (dir / "config").string()},
                       { "XDG_DATA_HOME",
                         (dir / "data").string() }};
        return lx::test::runCommand({LANERIX_CLI_PATH, "verify-receipt", receipt.string()},
                                    options);
#else
        (void)receipt;
        (void)addressSpace;
        return {};
#endif
    }
};

struct Crafted
{
    const char *name;
    const char *message;
    std::function<std::string(CraftedReceipt &)> make;
    friend void PrintTo(const Crafted &c, std::ostream *os) { *os << c.name; }
};

class CraftedReceipts : public CraftedReceipt, public ::testing::WithParamInterface<Crafted>
{
};

TEST_P(CraftedReceipts, EndWithTheirMessageAndExitStatusOne)
{
    const fs::path receipt = dir / "kvit.p7e";
    writeFile(receipt, GetParam().make(*this));
    const ChildResult r = verify(receipt);
    ASSERT_EQ(r.signal, 0) << "signal " << r.signal << "\n" << r.err;
    ASSERT_GE(r.status, 0) << "the tool did not end by itself";
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(GetParam().message));
    EXPECT_LT(r.peakKib, kPeakKib);
    for (const auto &e : fs::directory_iterator(dir.path())) {
        EXPECT_NE(e.path().extension(), ".zip") << e.path();
        EXPECT_NE(e.path().extension(), ".lxpart") << e.path();
    }
}

const char *kDecryptFailed = "Ошибка при дешифровании (";
const char *kSignerNotFound = "Ошибка при поиске подходящего сертификата (";

// The head of an enveloped message up to its recipient information.
std::string envelopeHead()
{
    return std::string("\x30\x80", 2) + kOidEnveloped +
           std::string("\xA0\x80\x30\x80\x02\x01\x00", 7);
}

// The head of a signed message (GOST R 34.11-94 digest) up to the first byte of
// its content.
std::string signedHead()
{
    return std::string("\x30\x80", 2) + kOidSigned +
           std::string("\xA0\x80\x30\x80\x02\x01\x01", 7) +
           std::string("\x31\x0A\x30\x08\x06\x06\x2A\x85\x03\x02\x02\x09", 12) +
           std::string("\x30\x80", 2) + kOidData + std::string("\xA0\x80", 2);
}

// Where the algorithm of the encrypted content starts in a receipt:
// SEQUENCE { OID 1.2.643.2.2.21, SEQUENCE { OCTET STRING (8), OID } }, the last
// GOST 28147-89 identifier followed by its parameters.
std::size_t cipherAlgorithm(const std::string &der)
{
    const std::string oid("\x06\x06\x2A\x85\x03\x02\x02\x15\x30", 9);
    const auto at = der.rfind(oid);
    EXPECT_NE(at, std::string::npos);
    EXPECT_GE(at, 2u);
    return at == std::string::npos ? 0 : at - 2;
}

// A sound receipt with its cipher parameters changed by edit, given the offset
// of the parameters' SEQUENCE.
std::string withCipherParameters(CraftedReceipt &t,
                                 const std::function<void(std::string &, std::size_t)> &edit)
{
    std::string der = t.soundReceipt();
    edit(der, cipherAlgorithm(der) + 10);
    return der;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CraftedReceipts,
    ::testing::Values(
        // ~200 KB of nested indefinite-length sets where the recipients are.
        Crafted{"DeepNestingInTheEnvelope", kDecryptFailed,
                [](CraftedReceipt &) {
                    return envelopeHead() + repeat(std::string("\x31\x80", 2), 100000);
                }},
        // Nested segments of the encrypted content.
        Crafted{"DeepNestingOfTheEncryptedContent", kDecryptFailed,
                [](CraftedReceipt &t) {
                    const std::string der = t.soundReceipt();
                    const std::size_t at = cipherAlgorithm(der);
                    const std::size_t length = 2 + static_cast<unsigned char>(der[at + 1]);
                    return der.substr(0, at + length) + std::string("\xA0\x80", 2) +
                           repeat(std::string("\x24\x80", 2), 100000);
                }},
        // Nested OCTET STRINGs as the signed content, properly encrypted.
        Crafted{"DeepNestingInsideTheSignedContent", kSignerNotFound,
                [](CraftedReceipt &t) {
                    return t.encryptForInstitution(signedHead() +
                                                   repeat(std::string("\x24\x80", 2), 200));
                }},
        // 18 bytes declaring an element of 1 GiB.
        Crafted{"LengthBomb", kDecryptFailed,
                [](CraftedReceipt &) {
                    return std::string("\x30\x80\x06\x84\x3F\xFF\xFF\xFF", 8) +
                           std::string(10, '\0');
                }},
        // A length under the bound of one element, far beyond the file's end.
        Crafted{"LengthBeyondTheEnd", kDecryptFailed,
                [](CraftedReceipt &) {
                    return envelopeHead() + std::string("\x31\x83\x3F\xFF\xF0", 5) +
                           std::string(100, '\x31');
                }},
        Crafted{"Truncated", kDecryptFailed,
                [](CraftedReceipt &t) {
                    const std::string der = t.soundReceipt();
                    return der.substr(0, der.size() / 2);
                }},
        // An INTEGER where the IV's OCTET STRING belongs: the engine would read
        // parameters that did not decode.
        Crafted{"CipherParametersWithoutIv", kDecryptFailed,
                [](CraftedReceipt &t) {
                    return withCipherParameters(
                        t, [](std::string &der, std::size_t p) { der[p + 2] = '\x02'; });
                }},
        Crafted{"CipherParametersOfAnUnknownSet", kDecryptFailed,
                [](CraftedReceipt &t) {
                    // The last arc of the parameter set's identifier.
                    return withCipherParameters(t, [](std::string &der, std::size_t p) {
                        const std::size_t oid = p + 2 + 10;
                        der[oid + 1 + static_cast<unsigned char>(der[oid + 1])] = '\x7F';
                    });
                }},
        Crafted{"CipherParametersAsASet", kDecryptFailed,
                [](CraftedReceipt &t) {
                    return withCipherParameters(
                        t, [](std::string &der, std::size_t p) { der[p] = '\x31'; });
                }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CraftedReceipt, ADeclaredLengthAllocatesNothingAhead)
{
    // Room enough for the declared gigabyte: only the bytes that arrive may
    // take memory, not an allocation that merely fails under a tight limit.
    const fs::path receipt = dir / "kvit.p7e";
    writeFile(receipt, std::string("\x30\x80\x06\x84\x3F\xFF\xFF\xFF", 8) + std::string(10, '\0'));
    const ChildResult r = verify(receipt, rlim_t(3) << 30);
    ASSERT_GE(r.status, 0) << r.err;
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(kDecryptFailed));
    EXPECT_LT(r.peakKib, kPeakKib);
}

TEST_F(CraftedReceipt, TheSoundReceiptPassesTheSameWay)
{
    // The cases above differ from this one only in what they break.
    const fs::path receipt = dir / "kvit.p7e";
    writeFile(receipt, soundReceipt());
    const ChildResult r = verify(receipt);
    ASSERT_GE(r.status, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir / "kvit.zip"), readFile(dir / "content.bin"));
}

} // namespace
