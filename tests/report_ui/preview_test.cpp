// The preview window over pages that name themselves: navigation, zoom,
// printing (refused or through the printer's range) and PDF export, whose
// pages are checked with pdftotext.
#include "certificates/report/ui/report_preview.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using lx::ui::TfrmPreview;

// Pages of A4 (the second one landscape) that print "Страница N" on themselves.
class NamedPages : public lx::ui::IPreviewPages
{
public:
    // count may be 0, which the empty-report test uses.
    explicit NamedPages(int count) : m_count(count) {}
    int PageCount() const override { return m_count; }
    QSizeF PageSizeMm(int page) const override
    {
        // Index 1 (the second page) is landscape 297 × 210 and every other page is A4 portrait.
        // This lets the zoom test see the shape change.
        return page == 1 ? QSizeF(297, 210) : QSizeF(210, 297);
    }
    void PaintPage(QPainter &p, int page, const QRectF &target) const override
    {
        // Counts every paint, so a test can tell whether printing reached the painter. It is
        // mutable because PaintPage is const.
        ++painted;
        QFont f = p.font();
        // The font is a thirtieth of the target height, at least 4 px, so the label scales with
        // the page. A 297 px target gives 9 px.
        f.setPixelSize(std::max(4, int(target.height() / 30)));
        p.setFont(f);
        // The label is 1-based, so index 0 prints "Страница 1".
        p.drawText(target, Qt::AlignCenter, QStringLiteral("Страница %1").arg(page + 1));
    }
    mutable int painted = 0;

private:
    int m_count;
};

std::string pdfText(const std::filesystem::path &pdf)
{
    // pdftotext writes the text to stdout ("-"), and -layout keeps the page layout. A non-zero
    // status fails the test and prints stderr.
    const auto r = lx::test::runCommand({"/usr/bin/pdftotext", "-layout", pdf.string(), "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

int pdfPages(const std::string &text)
{
    // pdftotext ends every page with a form feed.
    return int(std::count(text.begin(), text.end(), '\f'));
}

TEST(Preview, OpensOnTheFirstPageAndNavigates)
{
    auto pages = std::make_shared<NamedPages>(3);
    TfrmPreview preview(pages);
    preview.show();
    // CurrentPage is 0-based while the sePage spin box is 1-based. On the first page only Prior is
    // disabled.
    EXPECT_EQ(preview.PageCount(), 3);
    EXPECT_EQ(preview.CurrentPage(), 0);
    EXPECT_EQ(preview.sePage->value(), 1);
    EXPECT_EQ(preview.lbPages->text().trimmed(), "из 3");
    EXPECT_FALSE(preview.actPrior->isEnabled());
    EXPECT_TRUE(preview.actNext->isEnabled());

    preview.actNext->trigger();
    EXPECT_EQ(preview.CurrentPage(), 1);
    preview.actLast->trigger();
    EXPECT_EQ(preview.CurrentPage(), 2);
    EXPECT_EQ(preview.sePage->value(), 3);
    EXPECT_FALSE(preview.actNext->isEnabled());
    EXPECT_FALSE(preview.actLast->isEnabled());
    preview.sePage->setValue(2);
    EXPECT_EQ(preview.CurrentPage(), 1);
    preview.actFirst->trigger();
    EXPECT_EQ(preview.CurrentPage(), 0);
    // Out of range is held at the ends.
    preview.ShowPage(17);
    EXPECT_EQ(preview.CurrentPage(), 2);
    preview.ShowPage(-4);
    EXPECT_EQ(preview.CurrentPage(), 0);
}

TEST(Preview, ZoomScalesThePageAndKeepsItsShape)
{
    auto pages = std::make_shared<NamedPages>(2);
    TfrmPreview preview(pages);
    preview.show();
    // The page widget is found by its object name "pageView".
    auto *view = preview.findChild<QWidget *>("pageView");
    ASSERT_NE(view, nullptr);
    preview.SetZoom(1.0);
    const QSize normal = view->size();
    preview.actZoomIn->trigger();
    EXPECT_GT(view->width(), normal.width());
    EXPECT_GT(preview.Zoom(), 1.0);
    preview.SetZoom(0.5);
    // Zoom 0.5 halves both sides of the page view, within 1 px.
    EXPECT_NEAR(view->width(), normal.width() / 2, 1);
    EXPECT_NEAR(view->height(), normal.height() / 2, 1);
    // A4 portrait: the height is √2 times the width.
    EXPECT_NEAR(double(normal.height()) / normal.width(), 297.0 / 210.0, 0.01);
    preview.ShowPage(1);
    EXPECT_GT(view->width(), view->height());
    // Far beyond the steps is held to the limits.
    preview.SetZoom(1000);
    EXPECT_LE(preview.Zoom(), 8.0);
    preview.SetZoom(0);
    EXPECT_GT(preview.Zoom(), 0.0);
}

TEST(Preview, PrintingAsksFirstAndAPrintRefusedReachesNoPrinter)
{
    auto pages = std::make_shared<NamedPages>(2);
    TfrmPreview preview(pages);
    int asked = 0;
    preview.AskPrinter = [&](QPrinter &, QWidget *) {
        ++asked;
        return false;
    };
    // When BeforePrint returns false, PrintReport stops before the printer dialog, so AskPrinter
    // is never called.
    preview.BeforePrint = [] { return false; };
    EXPECT_FALSE(preview.PrintReport());
    EXPECT_EQ(asked, 0);

    preview.BeforePrint = [] { return true; };
    const int paintedBefore = pages->painted;
    // AskPrinter returning false stands for a cancelled dialog. PrintReport then fails and paints
    // no page.
    EXPECT_FALSE(preview.PrintReport()); // the printer dialog was cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pages->painted, paintedBefore);
}

TEST(Preview, PrintsThePrinterRangeThroughThePagePainter)
{
    lx::test::TempDir dir;
    const auto out = dir / "printed.pdf";
    auto pages = std::make_shared<NamedPages>(3);
    TfrmPreview preview(pages);
    preview.AskPrinter = [&](QPrinter &printer, QWidget *) {
        // The printer arrives with the full range, 1–3. Narrowing it to 2–3 prints two pages, and
        // "Страница 1" must be absent.
        EXPECT_EQ(printer.fromPage(), 1);
        EXPECT_EQ(printer.toPage(), 3);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(out.string()));
        printer.setFromTo(2, 3);
        return true;
    };
    ASSERT_TRUE(preview.PrintReport());
    const std::string text = pdfText(out);
    EXPECT_EQ(pdfPages(text), 2);
    EXPECT_EQ(text.find("Страница 1"), std::string::npos);
    EXPECT_NE(text.find("Страница 2"), std::string::npos);
    EXPECT_NE(text.find("Страница 3"), std::string::npos);
}

TEST(Preview, ExportsEveryPageToPdf)
{
    lx::test::TempDir dir;
    auto pages = std::make_shared<NamedPages>(3);
    TfrmPreview preview(pages);
    preview.AskFileName = [&](const QString &, const QString &) {
        // The name has no suffix. ExportPdf adds ".pdf" and leaves no "report.pdf.part" file
        // behind.
        return QString::fromStdString((dir / "report").string()); // suffix added
    };
    ASSERT_TRUE(preview.ExportPdf());
    const auto file = dir / "report.pdf";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(dir / "report.pdf.part"));
    const std::string text = pdfText(file);
    EXPECT_EQ(pdfPages(text), 3);
    for (const char *name : {"Страница 1", "Страница 2", "Страница 3"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

TEST(Preview, AFailedPdfExportSaysSoAndLeavesNoFile)
{
    lx::test::TempDir dir;
    auto pages = std::make_shared<NamedPages>(1);
    TfrmPreview preview(pages);
    QStringList errors;
    preview.ShowError = [&](const QString &text) { errors << text; };
    const auto target = dir / "missing" / "report.pdf";
    // The target's folder does not exist. The export fails, ShowError is called once, and no file
    // is created.
    EXPECT_FALSE(preview.ExportPdfTo(QString::fromStdString(target.string())));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Не удалось записать файл ")) << errors[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(Preview, XlsxIsOfferedOnlyWhenTheReportExportsIt)
{
    auto pages = std::make_shared<NamedPages>(1);
    {
        TfrmPreview preview(pages);
        preview.show();
        // Without an ExportXlsx hook the action stays hidden and ExportXlsxFile returns false.
        EXPECT_FALSE(preview.actXlsx->isVisible());
        EXPECT_FALSE(preview.ExportXlsxFile());
    }
    TfrmPreview preview(pages);
    QString written;
    preview.ExportXlsx = [&](const QString &file) { written = file; };
    preview.AskFileName = [](const QString &, const QString &filter) {
        EXPECT_TRUE(filter.contains("*.xlsx"));
        // The hook only records the name, so the folder need not exist. The ".xlsx" suffix is
        // appended to the chosen name.
        return QStringLiteral("/tmp/none/closed");
    };
    preview.show();
    EXPECT_TRUE(preview.actXlsx->isVisible());
    EXPECT_TRUE(preview.ExportXlsxFile());
    EXPECT_EQ(written, "/tmp/none/closed.xlsx");
}

TEST(Preview, AnEmptyReportShowsNoPageAndOffersNoPrint)
{
    // With no pages, print and PDF are disabled, PrintReport fails, and the counter reads "из 0".
    TfrmPreview preview(std::make_shared<NamedPages>(0));
    preview.show();
    EXPECT_EQ(preview.PageCount(), 0);
    EXPECT_FALSE(preview.actPrint->isEnabled());
    EXPECT_FALSE(preview.actPdf->isEnabled());
    EXPECT_FALSE(preview.PrintReport());
    EXPECT_EQ(preview.lbPages->text().trimmed(), "из 0");
}

} // namespace
