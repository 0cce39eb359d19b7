// lanerix-cli soap on a program folder: the envelope printed (signed or not),
// the sending to the fake service with the answer stored, and what refuses to
// send. The service's address is set with lanerix-cli settings.
#include "cli_program_folder.h"
#include "soap_signing_fixture.h"

#include <gtest/gtest.h>

namespace {

using lx::test::FakeLnService;

class SoapCli : public lx::test::SoapSigningFixture
{
protected:
    // The base SetUp runs first because the database file and dir come from it.
    void SetUp() override
    {
        SoapSigningFixture::SetUp();
        fb::Database db;
        db.attach(lx::test::dbParams({}, folder.home / "DataBase" / "BDLPU.FDB"));
        fb::Transaction tr(db);
        tr.start();
        // There is no WHERE clause, so every KL_LPU row gets these signing settings.
        fb::executeImmediate(tr, "update KL_LPU set CSP = 'gost', PROVIDERTYPE = 1, DIGESTTYPE = "
                                 "32798, ECP_EMAIL = 'LPU.SIGN@EXAMPLE.RU'");
        // The repository writes through the same transaction. It is committed before any CLI run,
        // because the CLI is a separate process and sees only committed rows.
        lx::CertificateRepository repo(tr);
        // 3: open, a man on a pregnancy cause: the checks find it.
        lx::CertificateRecord faulty = lxtest::SoundCertificate();
        // Certificate 3 is open, for a man, with a pregnancy reason, so the checks flag it.
        // Certificate 2 stays the sound one used by the other tests.
        faulty.setInt(lx::Col::ID, 3);
        faulty.setText(lx::Col::LN_CODE, lxtest::LnNumber(3));
        faulty.setInt(lx::Col::IS_CLOSED, 0);
        faulty.setInt(lx::Col::GENDER, 0);
        faulty.setText(lx::Col::REASON1, "05");
        repo.Insert(faulty);
        tr.commit();
        // The address is set through the CLI itself, so it goes into the same registry file that
        // run() points every later command at.
        ASSERT_EQ(
            run({"settings", "set", "Software\\VaskorRF\\LANERIX", "LnServiceHost", service.host()})
                .status,
            0);
        ASSERT_EQ(run({"settings", "set", "Software\\VaskorRF\\LANERIX", "LnServiceNamespace",
                       FakeLnService::ns()})
                      .status,
                  0);
    }

    lx::test::CommandResult run(std::vector<std::string> args)
    {
        // Prepends the CLI path and --home, so every call works on this fixture's program folder.
        args.insert(args.begin(), {LX_CLI_PATH, "--home", folder.home.path().string()});
        lx::test::CommandOptions options;
        // Points the registry and the certificate store into the fixture directory, so runs read
        // only what this fixture wrote.
        options.env = {{"LANERIX_REGISTRY", (dir / "registry.dat").string()},
                       {"LANERIX_CERTSTORE_DIR", (dir / "stores").string()}};
        return lx::test::runCommand(args, options);
    }

    lxtest::CliProgramFolder folder;
    // Declared after folder, so it is built after it. Its files sit under the fixture directory.
    FakeLnService service{(dir / "service").string()};
};

TEST_F(SoapCli, HelpAndWrongCommandLines)
{
    const auto help = run({"soap", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("soap send ID --op"), std::string::npos);
    EXPECT_NE(help.out.find("Exit"), std::string::npos);
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"soap"},
          {"soap", "compose", "2"},
          {"soap", "compose", "2", "--op", "getLns"},
          {"soap", "send", "x", "--op", "createLn"},
          {"soap", "compose", "2", "--op", "createLn", "--yes"}}) {
        const auto r = run(args);
        // Each case must be a usage error (status 2). args.back() tells which one failed.
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}

TEST_F(SoapCli, ComposePrintsTheEnvelopeSignedOnRequest)
{
    const auto plain = run({"soap", "compose", "2", "--op", "updateLn"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("<jns0:updateLn xmlns:jns0=\"" + FakeLnService::ns() + "\">"),
              std::string::npos);
    EXPECT_NE(plain.out.find("<jns0:LN_CODE>" + lxtest::LnNumber(2) + "</jns0:LN_CODE>"),
              std::string::npos);
    // Unsigned output carries no WS-Security header.
    EXPECT_EQ(plain.out.find("Security"), std::string::npos);

    const auto signedOut = run({"soap", "compose", "2", "--op", "createLn", "--sign"});
    ASSERT_EQ(signedOut.status, 0) << signedOut.err;
    int status = -1;
    // verifyIndependently checks the signature outside the CLI and returns "OK\n" when it holds.
    EXPECT_EQ(verifyIndependently(signedOut.out, &status), "OK\n");
    EXPECT_EQ(status, 0);
    // Compose only prints the envelope and never contacts the service.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(SoapCli, SendStoresTheNumberTheServiceGives)
{
    service.setLnCode("123456789012");
    const auto r = run({"soap", "send", "2", "--op", "createLn"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Новый ЛН создан!\n");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].verdict, "OK\n");
    // The query output is each row's value followed by ';', so this is the service's number, now
    // stored.
    EXPECT_EQ(folder.query("select LN_CODE from BD_HL where ID = 2"), "123456789012;");
}

TEST_F(SoapCli, WhatRefusesToSend)
{
    // Certificate 2's stored number. Every refusal below must leave it in place.
    const std::string number = lxtest::LnNumber(2) + ";";
    // Closing is irreversible: not without --yes.
    auto r = run({"soap", "send", "2", "--op", "closeLn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--yes"), std::string::npos);
    // A certificate with findings.
    r = run({"soap", "send", "3", "--op", "createLn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ошибки заполнения"), std::string::npos) << r.err;
    EXPECT_TRUE(service.requests().empty());
    // A missing certificate.
    EXPECT_EQ(run({"soap", "send", "99", "--op", "createLn"}).status, 1);
    // Refused by the service, the error alone or after the echoed request:
    // told with its text decoded, nothing stored, a failure for scripts.
    service.setLnCode("999999999999");
    // Two modes times two operations make 4 requests. Adding the one empty-answer updateLn gives
    // the 5 expected at the end. This confirms that the closeLn without --yes, certificate 3 and
    // certificate 99 never reached the service.
    for (const auto mode : {FakeLnService::Mode::Refuse, FakeLnService::Mode::RefuseEchoing}) {
        SCOPED_TRACE(static_cast<int>(mode));
        service.setMode(mode);
        for (const std::vector<std::string> &args :
             {std::vector<std::string>{"soap", "send", "2", "--op", "closeLn", "--yes"},
              {"soap", "send", "2", "--op", "createLn"}}) {
            r = run(args);
            EXPECT_EQ(r.status, 1) << args[4];
            // The "&" shows the service's error text arrives decoded, not as the escaped form in
            // the answer.
            EXPECT_NE(r.out.find("Ошибка № 1042\r\nНеверный СНИЛС & дата"), std::string::npos)
                << r.out;
            EXPECT_EQ(r.out.find("создан"), std::string::npos) << r.out;
            EXPECT_EQ(folder.query("select LN_CODE from BD_HL where ID = 2"), number);
            EXPECT_EQ(folder.query("select IS_CLOSED from BD_HL where ID = 2"), "0;");
        }
    }
    // An empty answer.
    service.setMode(FakeLnService::Mode::Empty);
    r = run({"soap", "send", "2", "--op", "updateLn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Отклик удаленного сервиса не получен"), std::string::npos);
    EXPECT_EQ(service.requests().size(), 5u);
}

TEST_F(SoapCli, ClosingWithYesClosesTheStoredCertificate)
{
    // Each test gets a fresh fixture, so certificate 2 starts open, as the "0;" checks above show.
    const auto r = run({"soap", "send", "2", "--op", "closeLn", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ЛН закрыт!\n");
    EXPECT_EQ(folder.query("select IS_CLOSED from BD_HL where ID = 2"), "1;");
}

} // namespace
