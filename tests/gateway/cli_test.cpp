// lanerix-cli settings and gateway commands, run as child processes against a
// private registry, private stores and the fake fund gateway.
#include "gateway/gateway_config.h"
#include "gateway_fixture.h"
#include "registry/registry.h"
#include "tests/gateway/fake_fund_gateway.h"
#include "tests/gateway/fund_receipts.h"
#include "tests/support/command.h"
#include "tests/support/test_support.h"

#include <gmock/gmock.h>

#include <ctime>
#include <fstream>

namespace fs = std::filesystem;
using namespace lx;
using ::testing::HasSubstr;

#ifdef LANERIX_CLI_PATH

namespace {

// Runs the lanerix-cli binary whose path the build provides, with a 60-second limit and the extra
// environment pairs. The result carries the exit status, stdout and stderr.
test::CommandResult cli(const std::vector<std::string> &args,
                        std::vector<std::pair<std::string, std::string>> env = {})
{
    std::vector<std::string> argv{LANERIX_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    test::CommandOptions o;
    o.timeLimit = std::chrono::seconds(60);
    o.env = std::move(env);
    return test::runCommand(argv, o);
}

class SettingsCommand : public ::testing::Test
{
protected:
    // Both the child commands and the reg::Key checks below go through this registry, so values
    // written by the child can be read back here.
    test::PrivateRegistry registry;
};

TEST_F(SettingsCommand, SetGetAndListKeepTypes)
{
    const std::string key = "Software\\Vaskor\\ZOZ";
    // A plain set stores a string and --int stores an integer. The --int value is then replaced by
    // -3, which must come after "--".
    EXPECT_EQ(cli({"settings", "set", key, "WorkF4Base", "http://127.0.0.1:9/f4/"}).status, 0);
    EXPECT_EQ(cli({"settings", "set", "--int", key, "Count", "5"}).status, 0);
    // "--" ends the options: a negative number is a value.
    EXPECT_EQ(cli({"settings", "set", "--", key, "Count", "-3"}).status, 0);
    EXPECT_EQ(cli({"settings", "get", key, "Count"}).out, "-3\n");
    EXPECT_EQ(reg::Key::open(key)->valueType("Count"), reg::ValueType::Integer);
    EXPECT_EQ(reg::Key::open(key)->readString("WorkF4Base"), "http://127.0.0.1:9/f4/");

    // A value keeps its type: a text for a number or the other flag is refused.
    struct Refused
    {
        std::vector<std::string> args;
        int status;
    };
    for (const Refused &r : {Refused{{"settings", "set", key, "Count", "five"}, 1},
                             Refused{{"settings", "set", "--string", key, "Count", "7"}, 1},
                             Refused{{"settings", "set", "--int", key, "New", "x"}, 1},
                             Refused{{"settings", "set", key, "Count", "-3"}, 2},
                             Refused{{"settings", "get", key, "Missing"}, 1},
                             Refused{{"settings", "list", "Software\\Nowhere"}, 1},
                             Refused{{"settings", "frob"}, 2}}) {
        const auto res = cli(r.args);
        EXPECT_EQ(res.status, r.status) << ::testing::PrintToString(r.args) << res.err;
    }
    // After all the refusals Count still holds -3 and New was never created.
    EXPECT_EQ(cli({"settings", "get", key, "Count"}).out, "-3\n");
    EXPECT_FALSE(reg::Key::open(key)->valueExists("New"));

    // list prints one line per value: name, type word and value, separated by tabs.
    EXPECT_EQ(cli({"settings", "list", key}).out,
              "WorkF4Base\tstring\thttp://127.0.0.1:9/f4/\nCount\tint\t-3\n");
    const auto help = cli({"settings", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("Exit status"));
}

// ---- gateway

class GatewayCommand : public lx::testing::GatewayFixture
{
protected:
    // XDG_DATA_HOME moves the data folder into the temp dir, and archive() below relies on that.
    // The settings for 2026 point at the fake gateway and use the fixture's key pair, and the same
    // addresses are written under the main key.
    void SetUp() override
    {
        GatewayFixture::SetUp();
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        installStandard();
        gateway::GatewaySettings s = gateway::LoadSettings(2026);
        s.addresses = fund.addresses();
        s.provName = "gost";
        s.provType = 1;
        s.priv = priv;
        s.pub = pub;
        gateway::SaveSettings(s);
        // The addresses are settings of the main key.
        auto key = reg::Key::open(std::string("Software") + "\\Vaskor\\ZOZ");
        key->writeString("WorkF4Base", fund.addresses().workF4Base);
        key->writeString("TestF4Base", fund.addresses().testF4Base);
        key->writeString("WorkDocBase", fund.addresses().workDocBase);
        key->writeString("TestDocBase", fund.addresses().testDocBase);
        key->writeString("VaskorSiteUrl", fund.addresses().siteUrl);
    }
    fs::path archive() const { return dir / "xdg" / "Vaskor" / "ZOZ" / "F4" / "ARC"; }
    test::CommandResult run(const std::vector<std::string> &args)
    {
        // Both gateway timing variables are set to zero for every command run here.
        return cli(args, {{"LANERIX_GATEWAY_POLL_MS", "0"}, {"LANERIX_GATEWAY_SPACING_MS", "0"}});
    }

    test::PrivateRegistry registry;
    test::FakeFundGateway fund;
};

TEST_F(GatewayCommand, SendListAndStatusUpToTheCheckedReceipt)
{
    // The L_ name and LPU root make this a РЛН file. It is sent as L_0001.eln to the work-doc
    // upload, and the id is the first one the fake hands out.
    const fs::path in = dir / "L_0001.xml";
    {
        std::ofstream f(in, std::ios::binary);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><LPU>" << std::string(200, 'x') << "</LPU>";
    }
    const auto sent = run({"gateway", "send", "--in", in.string()});
    ASSERT_EQ(sent.status, 0) << sent.err;
    const std::string id = "7700-0001-12345-01-0000000001";
    EXPECT_EQ(sent.out, id + "\n");
    ASSERT_EQ(fund.uploads().size(), 1u);
    EXPECT_EQ(fund.uploads()[0].path, "/work-doc/uploadfile");
    EXPECT_EQ(fund.uploads()[0].fileName, "L_0001.eln");
    EXPECT_TRUE(fs::exists(archive() / id / "L_0001.xml"));
    EXPECT_TRUE(fs::exists(archive() / id / "L_0001.eln"));
    // The fund can read what was sent.
    exportParty(*s_fund, "fundparty");
    lx::testing::writeFile(dir / "sent.eln", fund.uploads()[0].fileBytes);
    std::string errors;
    EXPECT_EQ(lx::testing::runOpenssl("cms -decrypt -binary -inform DER -in sent.eln -recip "
                                      "fundparty.pem -inkey fundparty.key -out inner.der",
                                      dir.path(), &errors),
              0)
        << errors;

    const auto listed = run({"gateway", "list"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // A list line holds the id, the source, the organisation, the sent time, the state, the kind
    // and an empty restored mark, separated by tabs.
    EXPECT_THAT(listed.out, ::testing::MatchesRegex(id + "\tL_0001.xml\tГБУЗ Больница\t[0-9: -]+\t"
                                                         "Обрабатывается.\tРЛН\t\n"));

    // The status page links to the receipt, which the fake then serves. status prints the state
    // and the path of the saved .p7e, and the receipt's zip is stored beside it.
    fund.setStatePages(id, {test::FakeFundGateway::receiptLinkPage(id)});
    fund.setReceipt(
        id, test::fundReceipt(test::zipArchive({{id + ".htm", "<p>Принят</p>"}}, dir.path()),
                              *s_fund, *s_inst, dir.path()));
    const auto state = run({"gateway", "status", id});
    ASSERT_EQ(state.status, 0) << state.err;
    EXPECT_EQ(state.out, "Успешно обработан.\t" + (archive() / id / (id + ".p7e")).string() + "\n");
    EXPECT_TRUE(fs::exists(archive() / id / (id + ".zip")));

    const auto unknown = run({"gateway", "status", "7700-0001-12345-01-0000000077"});
    // The fake has no state pages for this id and answers 404, which makes status exit 1.
    EXPECT_EQ(unknown.status, 1);
}

TEST_F(GatewayCommand, AFileOfNoKnownKindOrDamagedIsNeitherSignedNorSent)
{
    // Each case has a file name, its contents and the error text expected on stderr. In neither
    // case is the file uploaded, and no .eln is left beside the input.
    struct Case
    {
        const char *name;
        std::string text;
        const char *says;
    };
    for (const Case &c : {
             Case{"other", "<OTHER>" + std::string(200, 'x') + "</OTHER>",
                  "Невозможно определить вид документа"},
             Case{"L_truncated",
                  "<?xml version=\"1.0\"?><LPU><ROWSET><ROW>" + std::string(200, 'x'),
                  "поврежден или не является XML-документом"},
         }) {
        const fs::path in = dir / (std::string(c.name) + ".xml");
        std::ofstream(in) << c.text;
        const auto r = run({"gateway", "send", "--in", in.string()});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_THAT(r.err, HasSubstr(c.says)) << c.name;
        EXPECT_FALSE(fs::exists(dir / (std::string(c.name) + ".eln"))) << c.name;
        EXPECT_TRUE(fund.uploads().empty()) << c.name;
    }
}

TEST_F(GatewayCommand, InstallCertsAddsARootOnlyWithYes)
{
    // A root certificate with serial 0x42 is served at the current year's certificate path.
    // Without --yes it is refused, with its thumbprint on stderr, and the root store keeps only
    // the test CA. With --yes it is installed, and the saved pub serial becomes "42".
    lx::testing::Party root =
        lx::testing::makeParty(lx::testing::spec("Корневой УЦ Vaskor", {0x42}), nullptr);
    fund.setFile(test::FakeFundGateway::certificatePath(gateway::currentYear()), root.cert.der());

    const auto refused = run({"gateway", "install-certs"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr(root.cert.thumbprint()));
    EXPECT_TRUE(certs::CertStore::open(certs::kStoreRoot).certificates().size() ==
                1); // the test CA only

    const auto done = run({"gateway", "install-certs", "--yes"});
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "Сертификаты успешно установлены.\n");
    EXPECT_EQ(certs::CertStore::open(certs::kStoreRoot).certificates().size(), 2u);
    EXPECT_EQ(gateway::LoadSettings(2026).pub.serial, "42");
}

TEST(GatewayCommandLine, HelpAndWrongUse)
{
    const auto help = cli({"gateway", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("Exit status 0 on success, 1 when refused or failed"));
    // Each of these is wrong usage, including a missing argument, an extra argument and the
    // unknown --no, so each exits 2 and prints the usage line.
    for (const std::vector<std::string> &args : {std::vector<std::string>{"gateway"},
                                                 {"gateway", "send"},
                                                 {"gateway", "status"},
                                                 {"gateway", "list", "x"},
                                                 {"gateway", "install-certs", "--no"},
                                                 {"gateway", "frob"}}) {
        const auto r = cli(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_THAT(r.err, HasSubstr("usage: lanerix-cli gateway"));
    }
}

} // namespace

#endif
