// The command-line commands, run as a separate process.
#include "gateway_fixture.h"

#include <gmock/gmock.h>

#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace lx;
using namespace lx::testing;
using ::testing::HasSubstr;

namespace {

class Cli : public GatewayFixture
{
protected:
    void SetUp() override
    {
#ifndef LANERIX_CLI_PATH
        GTEST_SKIP() << "lanerix-cli is not part of this build";
#endif
        GatewayFixture::SetUp();
        exportParty(*s_inst, "inst");
        exportParty(*s_fund, "fund");
        writeFile(dir / "ca.pem", pem(s_ca->cert));
    }

    // Runs lanerix-cli with the stores and the user's folders inside the test folder,
    // input on its standard input.
    int cli(const std::string &args, const std::string &input = {})
    {
#ifdef LANERIX_CLI_PATH
        writeFile(dir / "cli-in.txt", input);
        const std::string env = "LANERIX_CERTSTORE_DIR='" + (dir / "stores").string() + "' HOME='" +
                                dir.path().string() + "' XDG_CONFIG_HOME='" +
                                (dir / "config").string() + "' XDG_DATA_HOME='" +
                                (dir / "data").string() + "' ";
        const std::string cmd = "cd '" + dir.path().string() + "' && " + env + "'" +
                                LANERIX_CLI_PATH + "' " + args +
                                " >cli-out.txt 2>cli-err.txt <cli-in.txt";
        const int status = std::system(cmd.c_str());
        out = readFile(dir / "cli-out.txt");
        err = readFile(dir / "cli-err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
        (void)args;
        (void)input;
        return -1;
#endif
    }

    void importAll()
    {
        ASSERT_EQ(cli("certs import --store Root ca.pem"), 0) << err;
        ASSERT_EQ(cli("certs import --store My inst.pem --key inst.key"), 0) << err;
        ASSERT_EQ(cli("certs import --store AddressBook fund.pem"), 0) << err;
    }

    std::string out, err;
};

TEST_F(Cli, ImportAndListTheSevenColumns)
{
    importAll();
    ASSERT_EQ(cli("certs list --store my"), 0) << err;
    EXPECT_EQ(out, "Иванов И.И.\t ГБУЗ Больница\t\tТестовый УЦ\t" +
                       certs::formatUtc(s_inst->cert.notBefore()) + "\t" +
                       certs::formatUtc(s_inst->cert.notAfter()) + "\t00A105\n");
    EXPECT_EQ(cli("certs list --store Personal"), 1);
    EXPECT_THAT(err, HasSubstr("Не удалось открыть хранилище."));
}

TEST_F(Cli, ImportRefusesAKeyOfAnotherCertificate)
{
    EXPECT_EQ(cli("certs import --store My inst.pem --key fund.key"), 1);
    EXPECT_THAT(err, HasSubstr("Закрытый ключ не соответствует сертификату."));
    ASSERT_EQ(cli("certs list --store My"), 0);
    EXPECT_EQ(out, "");
}

// The key stored by `certs import` under a passphrase: encrypted PKCS#8 with PBES2,
// readable by the user alone, opened with that passphrase when signing.
class ProtectedImport : public Cli
{
protected:
    void importProtected(const std::string &options, const std::string &input = {})
    {
        ASSERT_EQ(cli("certs import --store Root ca.pem"), 0) << err;
        ASSERT_EQ(cli("certs import --store AddressBook fund.pem"), 0) << err;
        ASSERT_EQ(cli("certs import --store My inst.pem --key inst.key " + options, input), 0)
            << err;
        const auto list = certs::CertStore::open(certs::kStoreMy).certificates();
        ASSERT_EQ(list.size(), 1u);
        ASSERT_TRUE(list[0].hasPrivateKey());
        EXPECT_EQ(fs::status(list[0].keyFile).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        const std::string stored = readFile(list[0].keyFile);
        EXPECT_EQ(stored.find("-----BEGIN PRIVATE KEY"), std::string::npos);
        BIO *bio = BIO_new_mem_buf(stored.data(), static_cast<int>(stored.size()));
        X509_SIG *sealed = PEM_read_bio_PKCS8(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        ASSERT_NE(sealed, nullptr) << stored;
        const X509_ALGOR *alg = nullptr;
        X509_SIG_get0(sealed, &alg, nullptr);
        const ASN1_OBJECT *oid = nullptr;
        X509_ALGOR_get0(&oid, nullptr, nullptr, alg);
        EXPECT_EQ(OBJ_obj2nid(oid), NID_pbes2);
        X509_SIG_free(sealed);
        keyFile = list[0].keyFile;
    }

    // Signs through the command line, the key's passphrase on standard input.
    int signWith(const std::string &passphrase)
    {
        writeFile(dir / "in.xml", randomBytes(500));
        return cli("sign-encrypt --in in.xml --out out.ef4 --priv A105 --pub 7F02 --provider gost",
                   passphrase + "\n");
    }

    fs::path keyFile;
};

TEST_F(ProtectedImport, PassphraseFromAFile)
{
    writeFile(dir / "pass.txt", "пароль ключа\n");
    importProtected("--passphrase-file pass.txt");
    EXPECT_EQ(signWith("не тот"), 1);
    EXPECT_THAT(err, HasSubstr("Неверный пароль закрытого ключа."));
    EXPECT_FALSE(fs::exists(dir / "out.ef4"));
    // The line end is not part of the passphrase.
    EXPECT_EQ(signWith("пароль ключа"), 0) << err;
    EXPECT_TRUE(fs::exists(dir / "out.ef4"));
}

TEST_F(ProtectedImport, PassphraseAskedTwice)
{
    importProtected("--protect", "секрет\nсекрет\n");
    EXPECT_EQ(signWith("секрет"), 0) << err;
}

TEST_F(ProtectedImport, AnEncryptedKeyIsOpenedWithItsOwnPassphraseFirst)
{
    writeFile(dir / "inst-enc.key", pemKey(s_inst->key.get(), "старый"));
    ASSERT_EQ(cli("certs import --store Root ca.pem"), 0) << err;
    ASSERT_EQ(cli("certs import --store AddressBook fund.pem"), 0) << err;
    ASSERT_EQ(cli("certs import --store My inst.pem --key inst-enc.key --protect",
                  "старый\nновый\nновый\n"),
              0)
        << err;
    EXPECT_EQ(signWith("старый"), 1);
    EXPECT_EQ(signWith("новый"), 0) << err;
}

struct ImportRefusal
{
    const char *name;
    std::string options;
    std::string input;
    std::string message;
    friend void PrintTo(const ImportRefusal &r, std::ostream *os) { *os << r.name; }
};

class ProtectedImportRefusals : public ProtectedImport,
                                public ::testing::WithParamInterface<ImportRefusal>
{
};

TEST_P(ProtectedImportRefusals, StoreNothing)
{
    writeFile(dir / "empty.txt", "\n");
    EXPECT_EQ(cli("certs import --store My inst.pem --key inst.key " + GetParam().options,
                  GetParam().input),
              1);
    EXPECT_THAT(err, HasSubstr(GetParam().message));
    EXPECT_TRUE(certs::CertStore::open(certs::kStoreMy).certificates().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtectedImportRefusals,
    ::testing::Values(
        ImportRefusal{"Mismatch", "--protect", "один\nдругой\n", "Пароли не совпадают."},
        ImportRefusal{"Cancelled", "--protect", "", "Ввод пароля закрытого ключа отменён."},
        ImportRefusal{"EmptyPassphrase", "--passphrase-file empty.txt", "",
                      "Пароль закрытого ключа не может быть пустым."},
        ImportRefusal{"MissingPassphraseFile", "--passphrase-file absent.txt", "",
                      "Ошибка открытия \"absent.txt\"."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Cli, SignEncryptBySerialsThenOpensslOpensIt)
{
    importAll();
    const std::string input = randomBytes(4000);
    writeFile(dir / "in.xml", input);
    ASSERT_EQ(cli("sign-encrypt --in in.xml --out out.ef4 --priv A105 --pub 7F02 --provider gost"),
              0)
        << err;
    EXPECT_THAT(err, HasSubstr("Файл зашифрован и подписан."));
    ASSERT_EQ(0, runOpenssl("cms -decrypt -inform DER -in out.ef4 -recip fund.pem -inkey fund.key "
                            "-out inner.der",
                            dir.path()));
    ASSERT_EQ(
        0, runOpenssl("cms -verify -binary -inform DER -in inner.der -CAfile ca.pem -out back.bin",
                      dir.path()));
    EXPECT_EQ(readFile(dir / "back.bin"), input);
}

TEST_F(Cli, SignEncryptFailuresExitWithOne)
{
    importAll();
    writeFile(dir / "small.xml", std::string(99, 'x'));
    EXPECT_EQ(cli("sign-encrypt --in small.xml --out out.ef4 --priv A105 --pub 7F02"), 1);
    EXPECT_THAT(err, HasSubstr("имеет недопустимо малый размер."));
    writeFile(dir / "in.xml", randomBytes(200));
    EXPECT_EQ(cli("sign-encrypt --in in.xml --out out.ef4 --priv 99 --pub 7F02"), 1);
    EXPECT_THAT(err, HasSubstr("Не удалось открыть сертификат."));
    EXPECT_EQ(cli("sign-encrypt --in in.xml --out out.ef4 --priv A105 --pub 7F02 --provider none"),
              1);
    EXPECT_THAT(err, HasSubstr("Не удалось выбрать провайдера."));
    EXPECT_EQ(cli("sign-encrypt --in in.xml"), 1);
    EXPECT_FALSE(fs::exists(dir / "out.ef4"));
}

TEST_F(Cli, VerifyReceipt)
{
    importAll();
    const std::string content = randomBytes(3000);
    writeFile(dir / "content.zip", content);
    ASSERT_EQ(
        0, runOpenssl("cms -sign -binary -nodetach -md md_gost94 -signer fund.pem -inkey fund.key "
                      "-in content.zip -outform DER -out signed.der",
                      dir.path()));
    ASSERT_EQ(0,
              runOpenssl("cms -encrypt -binary -gost89 -in signed.der -outform DER -out kvit.p7e "
                         "inst.pem",
                         dir.path()));
    fs::remove(dir / "content.zip");
    ASSERT_EQ(cli("verify-receipt kvit.p7e"), 0) << err;
    EXPECT_EQ(out, "kvit.zip\n");
    EXPECT_EQ(readFile(dir / "kvit.zip"), content);

    std::string bytes = readFile(dir / "kvit.p7e");
    bytes[bytes.size() / 2] ^= 0x40;
    writeFile(dir / "bad.p7e", bytes);
    EXPECT_EQ(cli("verify-receipt bad.p7e"), 1);
    EXPECT_THAT(err, HasSubstr("Ошибка при проверке подписи ("));
    EXPECT_FALSE(fs::exists(dir / "bad.zip"));
}

} // namespace
