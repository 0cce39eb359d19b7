// The spreadsheet export: a sheet name made from any report title, and every
// failure of the spreadsheet library ending in an error with nothing written.
#include "certificates/report/report_export.h"
#include "common/errors.h"
#include "tests/support/temp_dir.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace lx::report;
namespace fs = std::filesystem;

namespace {

// One page with one line of text cells.
PreparedReport oneLine(const std::vector<QString> &texts)
{
    // Cells sit 30 mm apart on one line at y 10, each starting where the previous one ended: two
    // texts give cells at x 0 and x 30, which are read back as one row of two cells.
    PreparedReport r;
    r.pages.emplace_back();
    double x = 0;
    for (const QString &t : texts) {
        PlacedObject p;
        p.object.kind = ObjectKind::Text;
        p.object.rectMm = QRectF(x, 10, 30, 6);
        p.text = t;
        r.pages.back().objects.push_back(p);
        x += 30;
    }
    return r;
}

// One row of the table: a label used as the test's name, the report title given to the export, and
// the sheet name expected from it.
struct SheetCase
{
    const char *name;
    QString title;
    QString sheet;
};

// Lets gtest print a case by its label instead of dumping the struct's bytes.
void PrintTo(const SheetCase &c, std::ostream *os)
{
    *os << c.name;
}

class SheetNames : public ::testing::TestWithParam<SheetCase>
{
};

TEST_P(SheetNames, AreMadeValidFromTheTitleAndTheWorkbookIsWritten)
{
    const SheetCase &c = GetParam();
    // Both the exact name and the length bound are checked, so a case whose expected name were
    // itself too long would still fail here.
    EXPECT_EQ(ValidSheetName(c.title), c.sheet);
    EXPECT_LE(ValidSheetName(c.title).size(), kMaxSheetNameLength);

    lx::test::TempDir out;
    const fs::path file = out / "report.xlsx";
    // ASSERT stops the test here, so the reads below never run against a workbook that was not
    // written.
    ASSERT_NO_THROW(
        writeXlsx(oneLine({QStringLiteral("Иванова"), QStringLiteral("10")}), file, c.title));
    // The workbook must hold exactly one sheet, named as ValidSheetName made it, and that sheet's
    // single row must read back the two cell texts.
    EXPECT_EQ(lx::test::readXlsxSheetNames(file), std::vector<std::string>{c.sheet.toStdString()});
    EXPECT_EQ(lx::test::readXlsxSheet(file),
              (std::vector<std::vector<std::string>>{{"Иванова", "10"}}));
}

// Taken together, the cases show the rules. Each forbidden or control character becomes an
// underscore. The name is cut to 31 characters, and a blank left at the end by the cut is dropped:
// "…за первый квартал" cuts to "…за первый " and loses that last blank. Blanks and apostrophes are
// trimmed at the ends but kept inside. A name left empty becomes "Лист1".
INSTANTIATE_TEST_SUITE_P(
    , SheetNames,
    ::testing::Values(
        SheetCase{"colon", QStringLiteral("Отчет: закрытые ЛН"),
                  QStringLiteral("Отчет_ закрытые ЛН")},
        SheetCase{"everyForbiddenCharacter", QStringLiteral("a[b]c:d*e?f/g\\h"),
                  QStringLiteral("a_b_c_d_e_f_g_h")},
        SheetCase{"controlCharacter", QStringLiteral("Форма\t16-ВН"),
                  QStringLiteral("Форма_16-ВН")},
        SheetCase{"tooLong", QStringLiteral("Сведения о причинах временной нетрудоспособности"),
                  QStringLiteral("Сведения о причинах временной н")},
        SheetCase{"cutAtABlank", QStringLiteral("Отчет по закрытым ЛН за первый квартал"),
                  QStringLiteral("Отчет по закрытым ЛН за первый")},
        SheetCase{"apostrophesAtTheEnds", QStringLiteral(" 'Отчет' "), QStringLiteral("Отчет")},
        SheetCase{"apostropheInside", QStringLiteral("Отчет 'март'x"),
                  QStringLiteral("Отчет 'март'x")},
        SheetCase{"empty", QString(), QStringLiteral("Лист1")},
        SheetCase{"nothingLeft", QStringLiteral(" ' ' "), QStringLiteral("Лист1")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(XlsxExport, ACellTheLibraryRefusesEndsInAnErrorAndNoFile)
{
    lx::test::TempDir out;
    const fs::path file = out / "report.xlsx";
    // Longer than a cell may hold (32 767 characters).
    const QString huge(40000, QLatin1Char('x'));
    try {
        // The second cell holds 40000 characters, so the message must name row 1, column 2,
        // counting from one.
        writeXlsx(oneLine({QStringLiteral("Иванова"), huge}), file, QStringLiteral("Отчет"));
        ADD_FAILURE() << "no error";
    } catch (const lx::Error &e) {
        EXPECT_NE(std::string(e.what()).find("Не удалось записать ячейку (строка 1, столбец 2)"),
                  std::string::npos)
            << e.what();
    }
    // The failure must leave the folder empty, so an error never leaves a half-written workbook
    // behind.
    EXPECT_TRUE(fs::is_empty(out.path())) << "neither the file nor its temporary part";
}

} // namespace
