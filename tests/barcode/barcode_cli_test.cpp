// lanerix-cli barcode ID [--png FILE] on a program folder with a stored certificate.
#include "certificates/barcode_text.h"
#include "certificates/certificate_repository.h"
#include "encoding/encoding.h"
#include "tests/support/command.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using lx::Col;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh program folder with one certificate already stored, so the command line
// can look that certificate up by its ID. Members are built in declaration order, so registry and
// dir exist before SetUp runs, and SetUp fills record.
class BarcodeCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lx::test::makeProgramFolder(dir.path());
        fb::Database db;
        // The database path lies inside the folder prepared on the line above, so the folder has
        // to be made before this attach.
        db.attach(lx::test::dbParams({}, dir / "DataBase/BDLPU.FDB"));
        fb::Transaction tr(db);
        tr.start();
        lx::CertificateRepository repo(tr);
        // The ID comes from the repository, and the tests read it back from record: one passes it
        // to the command, and the other adds 1000 to it to get an ID that is not stored.
        record.setInt(Col::ID, repo.NewId());
        record.setText(Col::LN_CODE, "777412154728");
        record.setText(Col::SURNAME, "Щукина");
        record.setText(Col::NAME, "Ольга");
        record.setInt(Col::GENDER, 1);
        record.setDate(Col::LN_DATE, fb::Date{std::chrono::year{2021}, std::chrono::month{3},
                                              std::chrono::day{1}});
        repo.Insert(record);
        // The commit comes before the detach, so the row is visible to the separate command-line
        // process that each test starts.
        tr.commit();
        db.detach();
    }

    // Builds the full argument vector. For example, cli({"5", "--png", "f.png"}) gives
    // {LANERIX_CLI, "--home", <temp folder>, "barcode", "5", "--png", "f.png"}.
    std::vector<std::string> cli(std::vector<std::string> args) const
    {
        std::vector<std::string> argv = {LANERIX_CLI, "--home", dir.path().string(), "barcode"};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }

    lx::test::PrivateRegistry registry;
    lx::test::TempDir dir;
    lx::CertificateRecord record;
};

} // namespace

TEST_F(BarcodeCli, PrintsTheTextAndWritesASymbolThatReadsBack)
{
    // The ID is passed in its text form, which is how the command line takes it.
    const std::string id = record.text(Col::ID);
    const fs::path png = dir / "form.png";
    const auto r = lx::test::runCommand(cli({id, "--png", png.string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Standard output must be exactly the barcode text followed by one newline, with nothing else
    // printed.
    EXPECT_EQ(r.out, lx::BarcodeText(record) + "\n");
    const auto reader = lx::test::runCommand({"/usr/bin/dmtxread", "-N1", png.string()});
    ASSERT_FALSE(reader.out.empty());
    // substr(1) drops the byte the reader puts ahead of the data. The remaining bytes are
    // Windows-1251, so they are converted to UTF-8 before comparing.
    EXPECT_EQ(lx::enc::cp1251ToUtf8(reader.out.substr(1)), lx::BarcodeText(record));
}

TEST_F(BarcodeCli, RefusesUnknownIdsAndBadArguments)
{
    const std::string missing = std::to_string(record.integer(Col::ID) + 1000);
    // The cases are an unknown ID, no ID at all, a non-number, a number with trailing letters,
    // --png with no file after it, and two IDs.
    const std::vector<std::vector<std::string>> cases = {
        {missing}, {}, {"abc"}, {"12x"}, {"1", "--png"}, {"1", "2"}};
    for (const auto &args : cases) {
        const auto r = lx::test::runCommand(cli(args));
        const std::string shown = testing::PrintToString(args);
        // A signal of 0 means the process exited on its own rather than being killed. A positive
        // status with empty output and a non-empty error then means a refusal that was explained.
        EXPECT_EQ(r.signal, 0) << shown;
        EXPECT_GT(r.status, 0) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err, "") << shown << ": the refusal is explained";
    }
}
