// lanerix-cli barcode ID [--png FILE] on a program folder with a stored certificate.
#include "certificates/barcode_text.h"
#include "certificates/certificate_repository.h"
#include "encoding/encoding.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using lx::Col;
namespace fs = std::filesystem;

namespace {

struct Outcome
{
    int rc = -1;
    std::string out;
};

Outcome run(const std::string &cmd)
{
    Outcome r;
    if (FILE *p = ::popen((cmd + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            r.out.append(buf, n);
        const int st = ::pclose(p);
        r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    return r;
}

class BarcodeCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lx::test::makeProgramFolder(dir.path());
        fb::Database db;
        db.attach(lx::test::dbParams({}, dir / "DataBase/BDLPU.FDB"));
        fb::Transaction tr(db);
        tr.start();
        lx::CertificateRepository repo(tr);
        record.setInt(Col::ID, repo.NewId());
        record.setText(Col::LN_CODE, "777412154728");
        record.setText(Col::SURNAME, "Щукина");
        record.setText(Col::NAME, "Ольга");
        record.setInt(Col::GENDER, 1);
        record.setDate(Col::LN_DATE, fb::Date{std::chrono::year{2021}, std::chrono::month{3},
                                              std::chrono::day{1}});
        repo.Insert(record);
        tr.commit();
        db.detach();
    }

    std::string cli(const std::string &args) const
    {
        return std::string(LANERIX_CLI) + " --home '" + dir.path().string() + "' barcode " + args;
    }

    lx::test::PrivateRegistry registry;
    lx::test::TempDir dir;
    lx::CertificateRecord record;
};

} // namespace

TEST_F(BarcodeCli, PrintsTheTextAndWritesASymbolThatReadsBack)
{
    const std::string id = record.text(Col::ID);
    const fs::path png = dir / "form.png";
    const Outcome r = run(cli(id + " --png '" + png.string() + "'"));
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, lx::BarcodeText(record) + "\n");
    const Outcome reader = run("/usr/bin/dmtxread -N1 '" + png.string() + "'");
    ASSERT_FALSE(reader.out.empty());
    EXPECT_EQ(lx::enc::cp1251ToUtf8(reader.out.substr(1)), lx::BarcodeText(record));
}

TEST_F(BarcodeCli, RefusesUnknownIdsAndBadArguments)
{
    const std::string missing = std::to_string(record.integer(Col::ID) + 1000);
    for (const std::string &args : {missing, std::string(""), std::string("abc"),
                                    std::string("12x"), std::string("1 --png"),
                                    std::string("1 2")}) {
        const Outcome r = run(cli(args));
        EXPECT_NE(r.rc, 0) << "args: " << args;
        EXPECT_EQ(r.out, "") << "args: " << args;
    }
}
