// lanerix-cli register export --send: the register file built from a program
// folder's certificates goes through the gateway (signed by the institution,
// encrypted for the fund) to the fake fund gateway on 127.0.0.1, and its
// receipt comes back through `gateway status`.
#include "cli_program_folder.h"
#include "gateway/gateway_config.h"
#include "gateway_fixture.h"
#include "registry/registry.h"
#include "tests/gateway/fake_fund_gateway.h"
#include "tests/gateway/fund_receipts.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

#ifdef LX_CLI_PATH

namespace {

using lx::test::FakeFundGateway;

class RegisterSend : public lx::testing::GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        installStandard();
        lx::gateway::GatewaySettings s = lx::gateway::LoadSettings(lx::gateway::currentYear());
        s.provName = "gost";
        s.provType = 1;
        s.priv = priv;
        s.pub = pub;
        lx::gateway::SaveSettings(s);
        // The gateway's addresses are settings of the main key.
        const auto a = fund.addresses();
        auto key = lx::reg::Key::open(std::string("Software") + "\\Vaskor\\ZOZ");
        for (const auto &[name, value] : {std::pair{"WorkF4Base", a.workF4Base},
                                          {"TestF4Base", a.testF4Base},
                                          {"WorkDocBase", a.workDocBase},
                                          {"TestDocBase", a.testDocBase},
                                          {"VaskorSiteUrl", a.siteUrl}})
            key->writeString(name, value);
    }

    // No waiting between the gateway's polls and uploads.
    static std::vector<std::pair<std::string, std::string>> noWaits()
    {
        return {{"LANERIX_GATEWAY_POLL_MS", "0"}, {"LANERIX_GATEWAY_SPACING_MS", "0"}};
    }
    lx::test::CommandResult exportAndSend(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"export", "--ids", "1,2", "--send"};
        args.insert(args.end(), extra.begin(), extra.end());
        return folder.run(args, 0, noWaits());
    }
    fs::path archive() const { return dir / "xdg" / "Vaskor" / "ZOZ" / "F4" / "ARC"; }
    std::string batchNumbers() const
    {
        return folder.query("select coalesce(BATCHNO, '-') from BD_HL order by ID");
    }

    lx::test::PrivateRegistry registry;
    FakeFundGateway fund;
    lxtest::CliProgramFolder folder;
};

TEST_F(RegisterSend, TheFundReadsExactlyTheRegisterAndItsReceiptComesBack)
{
    const std::string id = fund.nextIdentifier();
    const auto sent = exportAndSend();
    ASSERT_EQ(sent.status, 0) << sent.err;
    const auto newline = sent.out.find('\n');
    ASSERT_NE(newline, std::string::npos) << sent.out;
    const fs::path file = sent.out.substr(0, newline);
    EXPECT_EQ(sent.out.substr(newline + 1), id + "\n");
    EXPECT_EQ(file.parent_path(), folder.home / "OUTPUT");
    EXPECT_EQ(batchNumbers(), file.stem().string() + ";-;");

    ASSERT_EQ(fund.uploads().size(), 1u);
    EXPECT_EQ(fund.uploads()[0].path, "/work-doc/uploadfile");
    EXPECT_EQ(fund.uploads()[0].fileName, file.stem().string() + ".eln");
    // The fund decrypts with its key and verifies the institution's signature
    // against the authority: what it gets is the register file, byte for byte.
    exportParty(*s_fund, "fund");
    lx::testing::writeFile(dir / "ca.pem", lx::testing::pem(s_ca->cert));
    lx::testing::writeFile(dir / "sent.eln", fund.uploads()[0].fileBytes);
    std::string errors;
    ASSERT_EQ(lx::testing::runOpenssl("cms -decrypt -binary -inform DER -in sent.eln -recip "
                                      "fund.pem -inkey fund.key -out inner.der",
                                      dir.path(), &errors),
              0)
        << errors;
    ASSERT_EQ(lx::testing::runOpenssl("cms -verify -binary -inform DER -in inner.der -CAfile "
                                      "ca.pem -out back.xml",
                                      dir.path(), &errors),
              0)
        << errors;
    const std::string written = lxtest::ReadFile(file);
    EXPECT_NE(written.find("<LN_CODE>"), std::string::npos) << written;
    EXPECT_EQ(lxtest::ReadFile(dir / "back.xml"), written);
    // The archive keeps the source and what was sent.
    EXPECT_EQ(lxtest::ReadFile(archive() / id / file.filename()), written);
    EXPECT_TRUE(fs::exists(archive() / id / (file.stem().string() + ".eln")));

    fund.setStatePages(id, {FakeFundGateway::receiptLinkPage(id)});
    fund.setReceipt(id, lx::test::fundReceipt(
                            lx::test::zipArchive({{id + ".htm", "<p>Принят</p>"}}, dir.path()),
                            *s_fund, *s_inst, dir.path()));
    lx::test::CommandOptions options;
    options.env = noWaits();
    const auto state = lx::test::runCommand({LX_CLI_PATH, "gateway", "status", id}, options);
    ASSERT_EQ(state.status, 0) << state.err;
    EXPECT_EQ(state.out, "Успешно обработан.\t" + (archive() / id / (id + ".p7e")).string() + "\n");
    EXPECT_TRUE(fs::exists(archive() / id / (id + ".zip")));
}

TEST_F(RegisterSend, ARefusedUploadLeavesTheFileWrittenAndStamped)
{
    fund.answerUploadsWith(FakeFundGateway::errorPage("Файл не прошел форматный контроль"));
    const auto r = exportAndSend({"--test"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Файл не прошел форматный контроль"), std::string::npos) << r.err;
    ASSERT_EQ(fund.uploads().size(), 1u);
    EXPECT_EQ(fund.uploads()[0].path, "/test-doc/uploadfile");

    // Only the path: the file is complete, its certificates stamped, and the
    // message says where it is for the next try.
    ASSERT_FALSE(r.out.empty());
    const fs::path file = r.out.substr(0, r.out.size() - 1);
    EXPECT_TRUE(fs::exists(file)) << r.out;
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
    EXPECT_EQ(batchNumbers(), file.stem().string() + ";-;");
    EXPECT_FALSE(fs::exists(archive()) && !fs::is_empty(archive()));
}

} // namespace

#endif
