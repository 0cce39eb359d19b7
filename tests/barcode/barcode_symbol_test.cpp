// The DataMatrix symbol, read back by an independent reader (dmtxread).
#include "certificates/barcode_symbol.h"
#include "certificates/barcode_text.h"
#include "common/errors.h"
#include "encoding/encoding.h"
#include "tests/support/command.h"
#include "tests/support/dates.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using lx::Col;
namespace fs = std::filesystem;

namespace {

// SetUp checks that this fixed path exists and fails every test in the fixture when it does not.
const char *kReader = "/usr/bin/dmtxread";

// Runs the reader on an image; returns its raw output (the decoded bytes).
std::string readSymbol(const fs::path &image)
{
    // Only standard output is kept and the exit status is ignored, so a symbol that could not be
    // read shows up as an empty string.
    return lx::test::runCommand({kReader, "-N1", image.string()}).out;
}

// The reader reports the extended channel as its number in one byte ahead of
// the data; the data are the Windows-1251 bytes.
std::string decodedText(const std::string &raw)
{
    // EXPECT rather than ASSERT lets the caller's comparison still run and fail. The early return
    // avoids reading raw[0] of an empty string.
    EXPECT_FALSE(raw.empty()) << "the reader found no symbol";
    if (raw.empty())
        return {};
    // The cast to unsigned char makes the comparison independent of whether char is signed.
    EXPECT_EQ(static_cast<unsigned char>(raw[0]), 22u) << "extended channel 22 expected";
    return lx::enc::cp1251ToUtf8(raw.substr(1));
}

// Draws a module matrix the way the window does: quiet zone, scale pixels a module.
void writePgm(const lx::BarcodeMatrix &m, const fs::path &file, int scale)
{
    const int q = lx::kBarcodeQuietZone;
    // Each side is the module count plus a quiet zone on both sides, times scale. For example, a
    // 10-module width with quiet zone q at scale 4 gives (10 + 2q) * 4 pixels.
    const int w = (m.width + 2 * q) * scale, h = (m.height + 2 * q) * scale;
    std::ofstream f(file, std::ios::binary);
    // This is the binary PGM header (format P5, width, height, maximum 255), followed by one byte
    // per pixel, row by row.
    f << "P5\n" << w << ' ' << h << "\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division maps each scale-by-scale block of pixels to one module. Subtracting
            // q moves quiet-zone pixels below 0 or past the matrix edge, and the bounds checks on
            // the next line paint those white.
            const int mx = x / scale - q, my = y / scale - q;
            const bool dark = mx >= 0 && my >= 0 && mx < m.width && my < m.height && m.dark(mx, my);
            // A dark module becomes black (0) and everything else becomes white (255).
            f.put(static_cast<char>(dark ? 0 : 255));
        }
}

using lx::test::D;

// Fills many form fields with Cyrillic text, quotes, the № sign and dates, giving a text far
// longer than the number-only one.
lx::CertificateRecord cyrillicRecord()
{
    lx::CertificateRecord r;
    r.setText(Col::EMPLOYER, "ООО \"Ёлка и Ко\"");
    r.setInt(Col::EMPL_FLAG, 1);
    r.setText(Col::LN_CODE, "777412154728");
    r.setInt(Col::PRIMARY_FLAG, 1);
    r.setDate(Col::LN_DATE, D(2021, 3, 1));
    r.setText(Col::LPU_NAME, "ГБУЗ Городская поликлиника №3");
    r.setText(Col::LPU_ADDRESS, "г. Москва, ул. Щорса, д. 7");
    r.setText(Col::LPU_OGRN, "1027700132195");
    r.setText(Col::SURNAME, "Иванова");
    r.setText(Col::NAME, "Мария");
    r.setText(Col::PATRONIMIC, "Петровна");
    r.setDate(Col::BIRTHDAY, D(1980, 5, 1));
    r.setInt(Col::GENDER, 1);
    r.setText(Col::REASON1, "01");
    r.setDate(Col::TREAT1_DT1, D(2021, 3, 1));
    r.setDate(Col::TREAT1_DT2, D(2021, 3, 10));
    r.setText(Col::TREAT1_DOCTOR_ROLE, "ТЕРАП ОБЩ");
    r.setText(Col::TREAT1_DOCTOR, "Петров П.П.");
    r.setDate(Col::RETURN_DATE_LPU, D(2021, 3, 11));
    return r;
}

class BarcodeSymbol : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body.
        if (!fs::exists(kReader))
            FAIL() << kReader << " is missing (package dmtx-utils)";
    }
    lx::test::TempDir dir;
};

} // namespace

TEST_F(BarcodeSymbol, PngReadsBackAsTheTextCyrillicIncluded)
{
    struct Case
    {
        const char *name;
        std::string text;
    };
    lx::CertificateRecord numberOnly;
    numberOnly.setText(Col::LN_CODE, "123456789012");
    // Covers a short ASCII-only text, a full record, and every Cyrillic letter including Ё, ё and
    // №. Each one must survive the trip through Windows-1251 unchanged.
    const std::vector<Case> cases = {
        {"number only", lx::BarcodeText(numberOnly)},
        {"cyrillic record", lx::BarcodeText(cyrillicRecord())},
        {"every letter", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя №"},
    };
    for (const Case &c : cases) {
        // Each case writes its own file named after the case, so the images from separate cases
        // never overwrite each other.
        const fs::path png = dir / (std::string(c.name) + ".png");
        lx::WriteBarcodePng(c.text, png);
        EXPECT_EQ(decodedText(readSymbol(png)), c.text) << c.name;
    }
}

TEST_F(BarcodeSymbol, MatrixTheWindowDrawsReadsBackAsTheText)
{
    const std::string text = lx::BarcodeText(cyrillicRecord());
    // EncodeBarcode gives the module matrix directly, which is what the window draws, without
    // going through a PNG.
    const lx::BarcodeMatrix m = lx::EncodeBarcode(text);
    ASSERT_FALSE(m.empty());
    // A DataMatrix symbol has a solid left column and bottom row.
    for (int y = 0; y < m.height; ++y)
        EXPECT_TRUE(m.dark(0, y)) << "left edge row " << y;
    for (int x = 0; x < m.width; ++x)
        EXPECT_TRUE(m.dark(x, m.height - 1)) << "bottom edge column " << x;
    const fs::path pgm = dir / "matrix.pgm";
    // At scale 4, each module becomes a 4-by-4 block of pixels.
    writePgm(m, pgm, 4);
    EXPECT_EQ(decodedText(readSymbol(pgm)), text);
}

TEST_F(BarcodeSymbol, SizeGrowsWithTheText)
{
    const lx::BarcodeMatrix small = lx::EncodeBarcode("!!8!!!05!");
    const lx::BarcodeMatrix large = lx::EncodeBarcode(lx::BarcodeText(cyrillicRecord()));
    // The comparison uses area rather than width, because a larger symbol need not keep the same
    // shape.
    EXPECT_LT(small.width * small.height, large.width * large.height);
}

TEST_F(BarcodeSymbol, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    const fs::path png = dir / "outside.png";
    lx::WriteBarcodePng("Ан\xE4\xB8\xAD!", png); // a CJK character between the letters
    // The three bytes make up one UTF-8 character, and they are replaced by a single '?', while
    // the letters on either side stay as they are.
    EXPECT_EQ(decodedText(readSymbol(png)), "Ан?!");
}

TEST_F(BarcodeSymbol, TextTooLongForAnySymbolIsAnError)
{
    // Four thousand characters fit in no symbol, so both the matrix call and the PNG call must
    // throw lx::Error.
    const std::string huge(4000, 'x');
    EXPECT_THROW(lx::EncodeBarcode(huge), lx::Error);
    EXPECT_THROW(lx::WriteBarcodePng(huge, dir / "huge.png"), lx::Error);
    // When encoding fails, no file may remain, either under the requested name or under that name
    // with ".part.png" appended.
    EXPECT_FALSE(fs::exists(dir / "huge.png"));
    EXPECT_FALSE(fs::exists(dir / "huge.png.part.png"));
}

TEST_F(BarcodeSymbol, AnyFileNameGetsAPng)
{
    // The .bin extension does not change the output: the file still gets PNG content.
    const fs::path file = dir / "symbol.bin";
    lx::WriteBarcodePng("!!8!!!05!", file);
    std::ifstream f(file, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    // In the PNG signature, bytes 1 to 3 spell "PNG", after a leading non-ASCII byte.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_EQ(decodedText(readSymbol(file)), "!!8!!!05!");
}
