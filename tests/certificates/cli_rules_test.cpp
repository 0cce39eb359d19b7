// lanerix-cli rules: the rules over stored certificates of a program folder,
// as the command prints them.
#include "certificates/certificate_repository.h"
#include "repository_fixture.h"
#include "test_support.h"
#include "tests/support/command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using lx::Col;
using lxtest::D;

using CliResult = lx::test::CommandResult;

class CliRules : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto file = lxtest::programFolderDatabase(home.path());
        fb::Database db;
        db.attach(lx::test::dbParams({}, file));
        fb::Transaction tr(db);
        tr.start();
        lx::CertificateRepository repo(tr);

        lx::CertificateRecord sound = lxtest::SoundCertificate();
        sound.setInt(Col::ID, 1);
        repo.Insert(sound);

        // Gender 0 together with reason 05 and relation code 38 draws two separate findings for ID
        // 2.
        lx::CertificateRecord male = lxtest::SoundCertificate();
        male.setInt(Col::ID, 2);
        male.setText(Col::LN_CODE, "803852808412");
        male.setInt(Col::GENDER, 0);
        male.setText(Col::REASON1, "05");
        male.setText(Col::SERV1_RELATION_CODE, "38");
        repo.Insert(male);

        lx::CertificateRecord voucher = lxtest::SoundCertificate();
        voucher.setInt(Col::ID, 3);
        voucher.setText(Col::LN_CODE, "485253888535");
        voucher.setText(Col::REASON1, "08");
        // These voucher dates draw the only finding for ID 3, which is about the end of the
        // voucher.
        voucher.setDate(Col::DATE1, D(2021, 2, 1));
        voucher.setDate(Col::DATE2, D(2021, 3, 11));
        voucher.setText(Col::VOUCHER_NO, "12");
        voucher.setText(Col::VOUCHER_OGRN, "1027700132195");
        repo.Insert(voucher);

        lx::CertificateRecord pregnant = lxtest::SoundCertificate();
        pregnant.setInt(Col::ID, 4);
        pregnant.setText(Col::LN_CODE, "000000000000");
        // Clearing this flag draws the finding that the reason code must equal 05.
        pregnant.setInt(Col::PREGN12W_FLAG, 0);
        repo.Insert(pregnant);
        tr.commit();
    }

    // The words of args are appended after the rules subcommand. For example, run("--register 2
    // 1") passes --register, 2 and 1, and run("") passes no IDs at all.
    CliResult run(const std::string &args)
    {
        std::vector<std::string> argv = {LX_CLI_PATH, "--home", home.path().string(), "rules"};
        std::istringstream words(args);
        for (std::string w; words >> w;)
            argv.push_back(w);
        return lx::test::runCommand(argv);
    }

    lx::test::PrivateRegistry registry;
    lx::test::TempDir home;
};

// When one ID has several findings, they are numbered and printed one per line. A single finding
// is printed without a number. Lines follow the argument order, the unknown ID 9 gets its own
// not-found line, and any failure gives status 1.
TEST_F(CliRules, EditorVariantListsNumberedFindingsPerId)
{
    const CliResult r = run("1 2 3 4 9");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "1\tOK\n"
              "2\t1. Код причины нетрудоспособности не может равняться 05 или некорректно указан "
              "пол\n"
              "2\t2. Тип родственной связи 1 не может равняться 38 или некорректно указан пол\n"
              "3\tДата 2 окончания путевки должна быть ранее даты выхода на работу\n"
              "4\t1. Код причины нетрудоспособности должен равняться 05 \n"
              "9\tЛН с ID 9 не найден\n");
}

// With --register each ID gets one unnumbered line, and for ID 2 that line holds its first finding
// only.
TEST_F(CliRules, RegisterVariantGivesOneTextPerId)
{
    const CliResult r = run("--register 2 1 3 4");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "2\tКод причины нетрудоспособности не может равняться 05 или некорректно указан "
              "пол\n"
              "1\tOK\n"
              "3\tДата 2 окончания путевки должна быть ранее даты выхода на работу\n"
              "4\tКод причины нетрудоспособности должен равняться 05 \n");
}

// Status 0 means every listed certificate passed. A call with no IDs, or with an ID that is not a
// number, gives status 2.
TEST_F(CliRules, ExitStatusTellsWhetherEveryCertificatePassed)
{
    EXPECT_EQ(run("1").status, 0);
    EXPECT_EQ(run("--register 1").status, 0);
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("1 x").status, 2);
}

TEST_F(CliRules, MissingDatabaseIsReported)
{
    // Without the database file the command prints nothing to standard output and fails with
    // status 1.
    std::filesystem::remove(home / "DataBase" / "BDLPU.FDB");
    const CliResult r = run("1");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The error names the database it could not open.
    EXPECT_THAT(r.err, testing::StartsWith("lanerix-cli: "));
    EXPECT_THAT(r.err, testing::HasSubstr((home / "DataBase" / "BDLPU.FDB").string() + ": "));
}

} // namespace
