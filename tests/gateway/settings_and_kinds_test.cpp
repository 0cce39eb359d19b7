// The gateway's settings (defaults, addresses that can be pointed elsewhere, the
// proxy password kept out of the registry) and the recognition of the four kinds.
#include "gateway/document_kind.h"
#include "gateway/gateway_config.h"
#include "gateway/proxy_secret.h"
#include "registry/registry.h"
#include "tests/gateway/fake_fund_gateway.h"
#include "tests/support/test_support.h"

#include "tests/gateway/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace lx;
using namespace lx::gateway;

namespace {

using lx::test::put;
using lx::test::slurp;

// The main settings key: values written here in a test are what LoadSettings reads and
// SaveSettings writes.
const std::string kMain = std::string("Software") + "\\Vaskor\\ZOZ";

// Every test gets its own registry and temporary folder, so values written by one test are not
// seen by the next.
class GatewaySettingsTest : public ::testing::Test
{
protected:
    test::PrivateRegistry registry;
    test::TempDir dir;
};

TEST_F(GatewaySettingsTest, AFreshUserGetsTheDefaults)
{
    // Points the data root into the temporary folder, so DataFolder resolves to
    // dir/data/Vaskor/ZOZ/F4 rather than a real user folder.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // The year goes into the certificate file name: 2026 gives
    // ".../uc/F4_Vaskor_RF_2026_qualified.cer". With nothing in the registry, the root and the
    // second certificate address come out the same.
    const GatewaySettings s = LoadSettings(2026);
    EXPECT_EQ(s.activeMode, "F4");
    EXPECT_EQ(s.srcExt, "xml");
    EXPECT_EQ(s.encExt, "ef4");
    EXPECT_EQ(s.kvitExt, "p7e");
    EXPECT_EQ(s.priv.store, 0);
    EXPECT_EQ(s.pub.store, 7);
    EXPECT_TRUE(s.proxy.empty());
    EXPECT_EQ(s.addresses.workF4Base, kDefaultWorkF4Base);
    EXPECT_EQ(s.rootCertUrl, std::string(kDefaultSiteUrl) + "uc/F4_Vaskor_RF_2026_qualified.cer");
    EXPECT_EQ(s.apCertUrl, s.rootCertUrl);
    EXPECT_EQ(DataFolder(s.activeMode), dir / "data" / "Vaskor" / "ZOZ" / "F4");
}

TEST_F(GatewaySettingsTest, AddressesComeFromTheMainKeyWithASlashAdded)
{
    // Only three values are written. A base without a trailing slash gets one ("…/f4" becomes
    // "…/f4/"), one that has it is kept, and TestF4Base, which is absent, keeps its default. The
    // upload address is built on the slashed base: "…/f4/" + "upload".
    auto key = reg::Key::open(kMain);
    key->writeString("WorkF4Base", "http://127.0.0.1:1/f4");
    key->writeString("TestDocBase", "http://127.0.0.1:1/doc/");
    key->writeString("VaskorSiteUrl", "http://127.0.0.1:1/site");
    const GatewaySettings s = LoadSettings(2030);
    EXPECT_EQ(s.addresses.workF4Base, "http://127.0.0.1:1/f4/");
    EXPECT_EQ(s.addresses.testDocBase, "http://127.0.0.1:1/doc/");
    EXPECT_EQ(s.addresses.testF4Base, kDefaultTestF4Base);
    EXPECT_EQ(s.rootCertUrl, "http://127.0.0.1:1/site/uc/F4_Vaskor_RF_2030_qualified.cer");
    EXPECT_EQ(s.gateSendUrl, "http://127.0.0.1:1/f4/upload");
}

TEST_F(GatewaySettingsTest, AModeThatWouldLeaveTheDataFolderIsNotTaken)
{
    // Each of these, joined to the data folder as a path, would point outside it or one level
    // deeper, so LoadSettings ignores it and falls back to "F4".
    for (const char *mode : {"../../etc", "a/b", ".."}) {
        reg::Key::open(kMain)->writeString("ActiveMode", mode);
        EXPECT_EQ(LoadSettings(2026).activeMode, "F4") << mode;
    }
}

TEST_F(GatewaySettingsTest, SavedValuesReadBackAndThePasswordStaysOutOfTheRegistry)
{
    GatewaySettings s = LoadSettings(2026);
    s.activeMode = "F4";
    s.kvitExt = "p7x";
    s.provName = "gost";
    s.provType = 1;
    s.priv = {0, "Иванов", "Больница", "УЦ", "00A105"};
    s.proxy = {"proxy.local", 3128, "user", "s3cret-Пароль"};
    // A plain password left in the registry must be removed by SaveSettings; the search of the
    // registry file below checks that "old-plain" is gone.
    reg::Key::open(kMain)->writeString("proxy_pass", "old-plain");
    SaveSettings(s);

    const GatewaySettings back = LoadSettings(2026);
    EXPECT_EQ(back.kvitExt, "p7x");
    EXPECT_EQ(back.provName, "gost");
    EXPECT_EQ(back.provType, 1);
    EXPECT_EQ(back.priv.organisation, "Больница");
    EXPECT_EQ(back.priv.serial, "00A105");
    EXPECT_EQ(back.proxy.host, "proxy.local");
    EXPECT_EQ(back.proxy.port, 3128);
    EXPECT_EQ(back.proxy.user, "user");
    EXPECT_EQ(back.proxy.password, "s3cret-Пароль");
    // Integers are kept as decimal text.
    EXPECT_EQ(reg::Key::open(kMain)->valueType("ProvType"), reg::ValueType::String);

    // The registry file is read as raw bytes and searched for the password text, so the password
    // must not be stored there as plain text, whether new or old.
    const std::string registryFile = slurp(reg::Registry::currentUserFile());
    EXPECT_EQ(registryFile.find("s3cret"), std::string::npos);
    EXPECT_EQ(registryFile.find("old-plain"), std::string::npos);
    // The password goes instead to gateway-proxy.secret next to the registry file, and that file
    // must have mode 0600 (read and write for its owner only).
    const fs::path secret = reg::Registry::currentUserFile().parent_path() / "gateway-proxy.secret";
    struct stat st
    {
    };
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A secret file others may read is not used.
    ::chmod(secret.c_str(), 0644);
    // Once group and others can read the file (0644), read() refuses it and returns nullopt
    // instead of the password.
    EXPECT_EQ(ProxySecretFile::read(), std::nullopt);
    // No password: no file left behind.
    s.proxy.password.clear();
    // Saving with an empty password deletes the secret file rather than writing an empty one.
    SaveSettings(s);
    EXPECT_FALSE(fs::exists(secret));
}

// One row per input text: the text, then the host and port expected afterwards.
struct HostPortCase
{
    const char *text;
    const char *host;
    int port;
};

class ParseHostPortCases : public ::testing::TestWithParam<HostPortCase>
{
};

TEST_P(ParseHostPortCases, SetsHostAndPort)
{
    // Starts from host "before" and port 1, so a text the parser rejects can be seen to leave both
    // fields alone.
    ProxySettings p{"before", 1, {}, {}};
    ParseHostPort(GetParam().text, p);
    EXPECT_EQ(p.host, GetParam().host);
    EXPECT_EQ(p.port, GetParam().port);
}

// "host" alone gets port 80. An empty text, a port that is not a number and a port out of range
// (99999) each leave the settings as they were.
INSTANTIATE_TEST_SUITE_P(Texts, ParseHostPortCases,
                         ::testing::Values(HostPortCase{"host:3128", "host", 3128},
                                           HostPortCase{"host", "host", 80},
                                           HostPortCase{"", "before", 1},
                                           HostPortCase{"host:abc", "before", 1},
                                           HostPortCase{"host:99999", "before", 1}),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

// ---- recognition

struct KindCase
{
    const char *name;
    const char *root;
    const char *ext;
    const char *caption;
};

class Recognise : public ::testing::TestWithParam<KindCase>
{
protected:
    test::TempDir dir;
};

TEST_P(Recognise, RootElementDecidesKindAndOutputName)
{
    const fs::path in = dir / "report.xml";
    // Only the root element's name changes between cases; the attribute and the child element are
    // the same every time.
    put(in, std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><") + GetParam().root +
                " a=\"1\"><x/></" + GetParam().root + ">");
    // "old.out" does not contain "esr", so on recognition it is replaced by the input name with
    // the kind's extension: report.xml becomes report.ef4 for F4REPORT.
    const Recognition r = RecognizeDocument(in.string(), "old.out");
    ASSERT_TRUE(r.kind) << r.error;
    EXPECT_STREQ(r.kind->ext, GetParam().ext);
    EXPECT_STREQ(r.kind->caption, GetParam().caption);
    EXPECT_EQ(r.fileOut, (dir / (std::string("report.") + GetParam().ext)).string());
}

// "XF4AREPORTF4REPORT" comes out as Form 4a even though it contains "F4REPORT", so the Form 4a
// match comes first.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Recognise,
    ::testing::Values(KindCase{"Form4", "F4REPORT", "ef4", "Форма 4"},
                      KindCase{"Form4a", "F4AREPORT", "e4a", "Форма 4а"},
                      KindCase{"Form4aWithForm4Inside", "XF4AREPORTF4REPORT", "e4a", "Форма 4а"},
                      KindCase{"Benefits", "ROWSET", "esl", "Реестр пособий"},
                      KindCase{"SickLeave", "LPU", "eln", "Реестр листков нетрудоспособности"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RecogniseOutput, AnOutputNameWithEsrIsKept)
{
    test::TempDir dir;
    put(dir / "L_1.xml", "<LPU/>");
    // The output name contains "esr", so it is kept as given even though the kind is recognised.
    const Recognition r = RecognizeDocument((dir / "L_1.xml").string(), "/x/L_1.esr.enc");
    ASSERT_TRUE(r.kind);
    EXPECT_EQ(r.fileOut, "/x/L_1.esr.enc");
}

TEST(RecogniseOutput, UnknownOrUnreadableFilesLeaveTheOutputAlone)
{
    test::TempDir dir;
    put(dir / "other.xml", "<OTHER><LP/></OTHER>");
    put(dir / "text.xml", "this is not XML");
    // An unknown root, text that is not XML and a missing file each give no kind, leave "keep.ef4"
    // in place and give an error with the same open-error prefix.
    for (const char *name : {"other.xml", "text.xml", "missing.xml"}) {
        const Recognition r = RecognizeDocument((dir / name).string(), "keep.ef4");
        EXPECT_FALSE(r.kind) << name;
        EXPECT_EQ(r.fileOut, "keep.ef4");
        EXPECT_EQ(r.error.rfind("Ошибка открытия файла: ", 0), 0u) << r.error;
    }
    // For a well-formed file with an unknown root, the whole error text is fixed, also when no
    // output name was given.
    EXPECT_EQ(RecognizeDocument((dir / "other.xml").string(), "").error,
              "Ошибка открытия файла: XML-файл содержит неизвестные данные. Невозможно определить "
              "вид документа");
}

// A damaged register must not be signed and sent: the whole file is read, and
// one that breaks anywhere has no kind, whatever its root says.
TEST(RecogniseOutput, AFileThatBreaksAfterItsRootHasNoKind)
{
    test::TempDir dir;
    struct Case
    {
        const char *name;
        std::string text;
    };
    // A valid prolog and the LPU/ROWSET opening, so every broken case below is recognisable by its
    // root and fails only later in the file.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LPU>\n<ROWSET>\n";
    // Each case is well-formed up to some point and then breaks: it is cut short, has a wrong end
    // tag, has a second root or text after the root, has an unclosed attribute, uses an undeclared
    // entity or contains invalid UTF-8 bytes.
    for (const Case &c : {
             Case{"truncated", head + "<ROW><LN_CODE>9000000001</LN_CODE>"},
             Case{"mismatched end tag", head + "<ROW></LN_CODE></ROWSET></LPU>"},
             Case{"second root", "<LPU/>\n<LPU/>"},
             Case{"text after the root", "<LPU/>\nhand-typed"},
             Case{"unclosed attribute", head + "<ROW a=\"1></ROW></ROWSET></LPU>"},
             Case{"undeclared entity", head + "<ROW>&nbsp;</ROW></ROWSET></LPU>"},
             Case{"invalid UTF-8", head + "<ROW>\xff\xfe</ROW></ROWSET></LPU>"},
         }) {
        const fs::path in = dir / "L_1.xml";
        put(in, c.text);
        const Recognition r = RecognizeDocument(in.string(), "keep.eln");
        EXPECT_FALSE(r.kind) << c.name;
        EXPECT_EQ(r.fileOut, "keep.eln") << c.name;
        // Every break gets the parse-error sentence naming the file, followed by the line it was
        // found on.
        EXPECT_EQ(r.error.rfind("Ошибка открытия файла: Файл \"" + in.string() +
                                    "\" поврежден или не является XML-документом (строка ",
                                0),
                  0u)
            << c.name << ": " << r.error;
    }
    // The same register whole is recognised.
    put(dir / "L_1.xml", head + "<ROW><LN_CODE>9000000001</LN_CODE></ROW></ROWSET></LPU>\n");
    EXPECT_TRUE(RecognizeDocument((dir / "L_1.xml").string(), "keep.eln").kind);
}

TEST(RecogniseOutput, AnExternalEntityIsNotFetched)
{
    test::TempDir dir;
    test::FakeFundGateway fund;
    // The fake serves a DTD that defines entity e. The file's root stays ROWSET (benefits, "esl")
    // and the fake records no request, which shows the DTD was never fetched.
    fund.setFile("dtd", "<!ENTITY e \"LPU\">");
    put(dir / "ent.xml",
        "<!DOCTYPE ROWSET SYSTEM \"" + fund.url("dtd") + "\"><ROWSET>&e;</ROWSET>");
    const Recognition r = RecognizeDocument((dir / "ent.xml").string(), "");
    ASSERT_TRUE(r.kind);
    EXPECT_STREQ(r.kind->ext, "esl");
    EXPECT_TRUE(fund.requests().empty());
}

} // namespace
