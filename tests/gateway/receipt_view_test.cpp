// What a checked receipt's ZIP yields: the page shown and the accepted report.
#include "gateway/receipt_view.h"
#include "tests/gateway/fund_receipts.h"

#include "tests/gateway/test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace lx::gateway;

namespace {

using lx::test::slurp;

// Each ZIP is written to ARC/id/1234.zip inside a temporary folder, so its stem "1234" is the name
// entries are matched against; a second call overwrites the first archive.
class ReceiptContent : public ::testing::Test
{
protected:
    fs::path makeZip(const std::vector<std::pair<std::string, std::string>> &entries)
    {
        fs::create_directories(dir / "ARC" / "id");
        const fs::path zip = dir / "ARC" / "id" / "1234.zip";
        std::ofstream(zip, std::ios::binary) << lx::test::zipArchive(entries, dir.path());
        return zip;
    }
    lx::test::TempDir dir;
};

TEST_F(ReceiptContent, ThePageIsTheEntryNamedLikeTheZip)
{
    // Of the two entries, only the one whose stem equals the ZIP's ("1234.htm") is taken as the
    // page.
    const fs::path zip = makeZip({{"other.htm", "no"}, {"1234.htm", "<p>Принят</p>"}});
    EXPECT_EQ(receiptPageText(zip), "<p>Принят</p>");
    // A ZIP with no matching entry ("1235.htm" against "1234") and a file that does not exist both
    // give no page.
    EXPECT_EQ(receiptPageText(makeZip({{"1235.htm", "x"}})), std::nullopt);
    EXPECT_EQ(receiptPageText(dir / "missing.zip"), std::nullopt);
}

TEST_F(ReceiptContent, Form4ReportIsWrittenWithTheWrapper)
{
    // The signed copy is faked as two DER-like bytes, junk, the report, a NUL and a tail. The
    // expected XML holds only the F4REPORT element, with the windows-1251 declaration and the
    // F4FORM instruction put in front of it.
    const std::string signedCopy = std::string("\x30\x82") +
                                   "garbage<F4REPORT><A>1</A></F4REPORT>" + std::string(1, '\0') +
                                   "tail";
    const fs::path zip = makeZip({{"1234.htm", "page"}, {"1234.p7m", signedCopy}});
    EXPECT_EQ(UnpackReceipt(zip, "Ф4"), "");
    EXPECT_EQ(slurp(dir / "ARC" / "id" / "1234.xml"),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><?F4FORM version=\"0.1\"?>"
              "<F4REPORT><A>1</A></F4REPORT>");
}

TEST_F(ReceiptContent, Form4WithoutTheReportWritesNothing)
{
    const fs::path zip = makeZip({{"1234.p7m", "no report here"}});
    // When no F4REPORT element is found, the return value is the open-error sentence naming the
    // ZIP, and no XML file is left behind.
    EXPECT_EQ(UnpackReceipt(zip, "Ф4"), "Ошибка открытия \"" + zip.string() + "\".");
    EXPECT_FALSE(fs::exists(dir / "ARC" / "id" / "1234.xml"));
}

TEST_F(ReceiptContent, OtherKindsUnpackEveryEntryUnderItsFileNameOnly)
{
    // Any entry path is cut down to its file name, so "../../escape.txt" becomes ARC/id/escape.txt
    // and "sub/dir/inner.txt" becomes ARC/id/inner.txt, both beside the ZIP; the check on
    // dir/escape.txt confirms nothing is written above the ZIP's folder.
    const fs::path zip = makeZip(
        {{"1234.xml", "<result/>"}, {"../../escape.txt", "x"}, {"sub/dir/inner.txt", "inner"}});
    EXPECT_EQ(UnpackReceipt(zip, "РЛН"), "");
    EXPECT_EQ(slurp(dir / "ARC" / "id" / "1234.xml"), "<result/>");
    EXPECT_EQ(slurp(dir / "ARC" / "id" / "escape.txt"), "x");
    EXPECT_EQ(slurp(dir / "ARC" / "id" / "inner.txt"), "inner");
    EXPECT_FALSE(fs::exists(dir / "escape.txt"));
}

TEST(ReceiptPageCharset, ErrorPagesAreUtf8)
{
    // Only the page with the error phrase counts as UTF-8; both the "no errors" page and the
    // "accepted" page do not.
    EXPECT_TRUE(pageIsUtf8("<p>Обнаружена ошибка</p>"));
    EXPECT_FALSE(pageIsUtf8("<p>Ошибок нет. Скачать квитанцию</p>"));
    EXPECT_FALSE(pageIsUtf8("<p>Принят</p>"));
}

} // namespace
