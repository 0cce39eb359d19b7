// Preparing reports: expressions and formats, bands and groups over a data
// set, page breaks with page headers and footers, totals, and the offsets of
// the certificate form.
#include "certificates/barcode_text.h"
#include "certificates/report/print_flow.h"
#include "certificates/report/report_expr.h"
#include "certificates/report/report_render.h"
#include "common/errors.h"
#include "tests/support/dates.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

using namespace lx::report;
using lx::test::D;

namespace {

// Data set "D": groups G, names N, days DAYS (one of them null), a date.
ReportData sampleData()
{
    // Four rows in three groups. Сидоров has nulls in DAYS, DT and AMOUNT, so the totals below
    // skip him: SUM of DAYS is 10 + 3 + 7 = 20, SUM of AMOUNT is 1.5 + 2.25 + 0 = 3.75, and COUNT
    // is 4.
    ReportData data;
    DataTable t;
    t.columns = {"G", "N", "DAYS", "DT", "AMOUNT"};
    auto row = [&](const char *g, const char *n, fb::Value days, fb::Value dt, fb::Value amount) {
        t.rows.push_back({std::string(g), std::string(n), days, dt, amount});
    };
    row("01", "Иванов", std::int64_t{10}, D(2024, 1, 5), 1.5);
    row("01", "Петров", std::int64_t{3}, D(2024, 2, 29), 2.25);
    row("02", "Сидоров", std::monostate{}, std::monostate{}, std::monostate{});
    row("09", "Козлова", std::int64_t{7}, D(2023, 12, 31), 0.0);
    data.dataSets[QStringLiteral("D")] = t;
    data.parameters[QStringLiteral("DATE_FROM")] = D(2024, 1, 1);
    data.parameters[QStringLiteral("NAME")] = std::string("отчет");
    return data;
}

ReportObject textObject(const QString &text, double x = 0, double y = 0, double w = 50,
                        double h = 5)
{
    ReportObject o;
    o.rectMm = QRectF(x, y, w, h);
    o.text = text;
    return o;
}

Band band(BandKind kind, double height, std::vector<ReportObject> objects,
          const QString &dataSet = {}, const QString &group = {})
{
    Band b;
    b.kind = kind;
    b.heightMm = height;
    b.objects = std::move(objects);
    b.dataSet = dataSet;
    b.groupExpression = group;
    return b;
}

std::vector<std::string> texts(const PreparedReport &r)
{
    std::vector<std::string> out;
    for (const PreparedPage &p : r.pages)
        for (const PlacedObject &o : p.objects)
            out.push_back(o.text.toStdString());
    return out;
}

} // namespace

struct ExpressionCase
{
    const char *text;
    const char *format; // the object's
    const char *expected;
};

class Expressions : public ::testing::TestWithParam<ExpressionCase>
{
};

TEST_P(Expressions, ExpandAgainstTheCurrentRow)
{
    const ReportData data = sampleData();
    EvalContext c;
    c.data = &data;
    // Row indexes count from zero; the aggregates still run over the whole data set, not just this
    // row.
    c.currentRow[QStringLiteral("D")] = 1; // Петров
    EXPECT_EQ(
        expandText(QString::fromUtf8(GetParam().text), QString::fromUtf8(GetParam().format), c)
            .toStdString(),
        GetParam().expected);
}

// The cases show how formats combine. The object's format applies when the expression has none:
// "number:1" turns 2.25 into 2.3, and "number:3" turns 3.75 into 3.750. A format written inside
// the brackets after "|" overrides the object's format, which is why "date:yyyy" loses to
// dd.MM.yy. A format of the wrong kind leaves the default output, so a date under "number:2" still
// prints as dd.MM.yyyy. Without a format, dates print as dd.MM.yyyy and numbers print plainly.
INSTANTIATE_TEST_SUITE_P(
    Table, Expressions,
    ::testing::Values(ExpressionCase{"без выражений", "", "без выражений"},
                      ExpressionCase{"[D.\"N\"]", "", "Петров"},
                      ExpressionCase{"[d.\"n\"]", "", "Петров"}, // names without regard to case
                      ExpressionCase{"Дней: [D.\"DAYS\"] из [SUM(<D.\"DAYS\">)]", "",
                                     "Дней: 3 из 20"},
                      ExpressionCase{"[COUNT(<D>)]", "", "4"},
                      ExpressionCase{"[D.\"DT\"]", "", "29.02.2024"},
                      ExpressionCase{"[D.\"DT\"]", "date:yyyy-MM-dd", "2024-02-29"},
                      ExpressionCase{"[D.\"DT\"|date:dd.MM.yy]", "date:yyyy", "29.02.24"},
                      ExpressionCase{"[D.\"AMOUNT\"]", "", "2.25"},
                      ExpressionCase{"[D.\"AMOUNT\"]", "number:1", "2.3"},
                      ExpressionCase{"[SUM(<D.\"AMOUNT\">)]", "number:3", "3.750"},
                      ExpressionCase{"[D.\"DAYS\"|number:2]", "", "3.00"},
                      ExpressionCase{"[D.\"G\"|map:01=болезнь;02=травма]", "", "болезнь"},
                      ExpressionCase{"[D.\"G\"|map:09=уход]", "", "01"}, // unmapped values stay
                      ExpressionCase{"[Params.\"DATE_FROM\"]", "", "01.01.2024"},
                      ExpressionCase{"[Params.\"NAME\"] [D.\"N\"]", "", "отчет Петров"},
                      ExpressionCase{"[D.\"DT\"]", "number:2",
                                     "29.02.2024"}), // a format of another kind leaves it
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(Expressions, NullsPrintEmptyWhateverTheFormat)
{
    const ReportData data = sampleData();
    EvalContext c;
    c.data = &data;
    // Row 2 has nulls in all three columns, so each expansion must print nothing under every kind
    // of format, including a map with an empty key.
    c.currentRow[QStringLiteral("D")] = 2; // Сидоров: nulls
    for (const char *format : {"", "date:dd.MM.yyyy", "number:2", "map:=x"})
        EXPECT_EQ(expandText(QStringLiteral("<[D.\"DT\"][D.\"DAYS\"][D.\"AMOUNT\"]>"),
                             QString::fromLatin1(format), c),
                  QStringLiteral("<>"))
            << format;
}

TEST(Expressions, UnreadableExpressionsAreErrorsNamingThem)
{
    const ReportData data = sampleData();
    EvalContext c;
    c.data = &data;
    // In order: an unknown data set, an unknown column, an unknown parameter, arithmetic, SUM over
    // a data set with no column, an unclosed bracket, and an unknown format kind.
    for (const char *text : {"[X.\"N\"]", "[D.\"NOPE\"]", "[Params.\"NOPE\"]", "[1+2]",
                             "[SUM(<D>)]", "открыта [D.\"N\"", "[D.\"N\"|unknown:1]"}) {
        EXPECT_THROW(expandText(QString::fromUtf8(text), QString(), c), lx::Error) << text;
    }
}

// A group is a run of rows with the same group expression value. Its header counts only that run's
// rows ("Группа 01: 2"), and its footer sums only them: 10 + 3 = 13 for group 01, and 0 for group
// 02, whose only value is null. The summary totals the whole set: 4 rows, 20 days.
TEST(Layout, BandsAndGroupsFollowTheDataWithTotalsPerGroupAndOverall)
{
    ReportTemplate t;
    t.page.heightMm = 297;
    t.bands.push_back(band(BandKind::ReportTitle, 10, {textObject(QStringLiteral("Заголовок"))}));
    t.bands.push_back(band(BandKind::GroupHeader, 5,
                           {textObject(QStringLiteral("Группа [D.\"G\"]: [COUNT(<D>)]"))}, {},
                           QStringLiteral("[D.\"G\"]")));
    t.bands.push_back(band(BandKind::MasterData, 5, {textObject(QStringLiteral("[D.\"N\"]"))},
                           QStringLiteral("D")));
    t.bands.push_back(
        band(BandKind::GroupFooter, 5, {textObject(QStringLiteral("дней [SUM(<D.\"DAYS\">)]"))}));
    t.bands.push_back(
        band(BandKind::Summary, 5,
             {textObject(QStringLiteral("всего [COUNT(<D>)] / [SUM(<D.\"DAYS\">)]"))}));
    const PreparedReport r = prepareReport(t, sampleData());
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(texts(r),
              (std::vector<std::string>{"Заголовок", "Группа 01: 2", "Иванов", "Петров", "дней 13",
                                        "Группа 02: 1", "Сидоров", "дней 0", "Группа 09: 1",
                                        "Козлова", "дней 7", "всего 4 / 20"}));
    // Bands stack down the page from the top margin, in order.
    double y = t.page.topMm;
    // One entry per placed object. The title is 10 mm and every other band is 5 mm. Each text sits
    // at its band's (0, 0), so its y is the band's top and its x is the left margin.
    const std::vector<double> heights = {10, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    for (std::size_t i = 0; i < r.pages[0].objects.size(); ++i) {
        EXPECT_DOUBLE_EQ(r.pages[0].objects[i].object.rectMm.y(), y) << i;
        EXPECT_DOUBLE_EQ(r.pages[0].objects[i].object.rectMm.x(), t.page.leftMm) << i;
        y += heights[i];
    }
}

TEST(Layout, NestedGroupsCloseInnerFirstAndAnEmptyDataSetPrintsNoRows)
{
    ReportData data;
    DataTable tbl;
    tbl.columns = {"A", "B", "V"};
    // Rows: (x,1,1), (x,1,2), (x,2,4), (y,2,8). The last two rows share B=2, yet "B=2" prints
    // again, because a change in the outer group closes the inner one too. The footer listed first
    // pairs with the inner header: b3 = 1 + 2, a7 = 1 + 2 + 4, and the summary is 15.
    for (auto [a, b, v] : {std::tuple{"x", "1", 1}, {"x", "1", 2}, {"x", "2", 4}, {"y", "2", 8}})
        tbl.rows.push_back({std::string(a), std::string(b), std::int64_t{v}});
    data.dataSets[QStringLiteral("T")] = tbl;
    // E has a column but no rows, so its "пусто" band must never appear.
    data.dataSets[QStringLiteral("E")] = DataTable{{"V"}, {}};

    ReportTemplate t;
    t.bands.push_back(band(BandKind::GroupHeader, 5, {textObject(QStringLiteral("A=[T.\"A\"]"))},
                           {}, QStringLiteral("[T.\"A\"]")));
    t.bands.push_back(band(BandKind::GroupHeader, 5, {textObject(QStringLiteral("B=[T.\"B\"]"))},
                           {}, QStringLiteral("[T.\"B\"]")));
    t.bands.push_back(band(BandKind::MasterData, 5, {textObject(QStringLiteral("[T.\"V\"]"))},
                           QStringLiteral("T")));
    t.bands.push_back(
        band(BandKind::GroupFooter, 5, {textObject(QStringLiteral("b[SUM(<T.\"V\">)]"))}));
    t.bands.push_back(
        band(BandKind::GroupFooter, 5, {textObject(QStringLiteral("a[SUM(<T.\"V\">)]"))}));
    t.bands.push_back(
        band(BandKind::MasterData, 5, {textObject(QStringLiteral("пусто"))}, QStringLiteral("E")));
    t.bands.push_back(band(BandKind::Summary, 5, {textObject(QStringLiteral("[SUM(<T.\"V\">)]"))}));
    EXPECT_EQ(texts(prepareReport(t, data)),
              (std::vector<std::string>{"A=x", "B=1", "1", "2", "b3", "B=2", "4", "b4", "a7", "A=y",
                                        "B=2", "8", "b8", "a8", "15"}));
}

TEST(Layout, ABandThatDoesNotFitStartsANewPageWithHeaderAndFooter)
{
    ReportTemplate t;
    // Every margin is 5 mm, so the order of the margin fields does not matter in this test.
    t.page = {100, 60, Orientation::Portrait, 5, 5, 5, 5};
    // Room for rows: 60 - 5 - 5 (margins) - 8 (header) - 6 (footer) = 36 mm: 3 rows of 10 mm.
    t.bands.push_back(band(BandKind::PageHeader, 8, {textObject(QStringLiteral("шапка"))}));
    t.bands.push_back(band(BandKind::MasterData, 10, {textObject(QStringLiteral("[D.\"N\"]"))},
                           QStringLiteral("D")));
    t.bands.push_back(
        band(BandKind::Summary, 10, {textObject(QStringLiteral("итого [COUNT(<D>)]"))}));
    t.bands.push_back(band(BandKind::PageFooter, 6,
                           {textObject(QStringLiteral("стр. [Page#] из [TotalPages#]"))}));
    // Four 10 mm rows in 36 mm: three fill page 1, and Козлова starts page 2 under a repeated
    // header. The 10 mm summary still fits on page 2 (26 mm left), so there are 2 pages.
    // [TotalPages#] prints 2 on page 1 as well, which means it is filled in once the page count is
    // known.
    const PreparedReport r = prepareReport(t, sampleData());
    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_EQ(texts(r),
              (std::vector<std::string>{"шапка", "Иванов", "Петров", "Сидоров", "стр. 1 из 2",
                                        "шапка", "Козлова", "итого 4", "стр. 2 из 2"}));
    for (const PreparedPage &p : r.pages) {
        for (const PlacedObject &o : p.objects) {
            if (o.bandKind == BandKind::PageFooter)
                EXPECT_DOUBLE_EQ(o.object.rectMm.y(), 60 - 5 - 6);
            else
                EXPECT_LE(o.object.rectMm.y() + 10, 60 - 5 - 6 + 1e-9) << o.text.toStdString();
        }
    }
    // On page 2, object 0 is the repeated header and object 1 is Козлова, placed at the top margin
    // plus the header height: 5 + 8 = 13.
    EXPECT_DOUBLE_EQ(r.pages[1].objects[1].object.rectMm.y(), 5 + 8) << "below the page header";
}

TEST(Layout, ABandTallerThanThePageIsPlacedOnceInsteadOfLooping)
{
    ReportTemplate t;
    t.page = {100, 40, Orientation::Portrait, 0, 0, 0, 0};
    t.bands.push_back(band(BandKind::MasterData, 50, {textObject(QStringLiteral("[D.\"N\"]"))},
                           QStringLiteral("D")));
    // A 50 mm band never fits a 40 mm page. Each of the four rows gets a page of its own, so there
    // are 4 pages, and preparing the report still ends.
    EXPECT_EQ(prepareReport(t, sampleData()).pageCount(), 4);
}

TEST(Layout, MissingDataSetAndMisplacedGroupBandsAreErrors)
{
    ReportTemplate t;
    // Errors in order: a data band naming an unknown data set, a group footer with no header, and
    // a group header with no data band after it.
    t.bands.push_back(band(BandKind::MasterData, 5, {}, QStringLiteral("NONE")));
    EXPECT_THROW(prepareReport(t, sampleData()), lx::Error);
    t.bands = {band(BandKind::GroupFooter, 5, {})};
    EXPECT_THROW(prepareReport(t, sampleData()), lx::Error);
    t.bands = {band(BandKind::GroupHeader, 5, {}, {}, QStringLiteral("[D.\"G\"]"))};
    EXPECT_THROW(prepareReport(t, sampleData()), lx::Error);
}

TEST(Layout, LandscapePagesSwapTheSides)
{
    PageSetup p;
    p.orientation = Orientation::Landscape;
    // With the default size, landscape swaps the sides: width 297, height 210.
    EXPECT_EQ(p.pageWidthMm(), 297);
    EXPECT_EQ(p.pageHeightMm(), 210);
}

// ---- the certificate form's offsets and barcode

namespace {

ReportTemplate shippedTemplate(const char *name)
{
    // Templates are loaded from the source tree folder given by LX_TEMPLATE_SOURCE_DIR.
    return loadTemplate(std::filesystem::path(LX_TEMPLATE_SOURCE_DIR) / name);
}

std::vector<QRectF> rects(const PreparedReport &r)
{
    std::vector<QRectF> out;
    for (const PreparedPage &p : r.pages)
        for (const PlacedObject &o : p.objects)
            out.push_back(o.object.rectMm);
    return out;
}

} // namespace

TEST(PrintOffsets, MoveEveryObjectOfTheFormAndLeaveTheReportsAlone)
{
    lx::CertificateRecord record;
    record.setText(lx::Col::LN_CODE, "777412154728");
    record.setText(lx::Col::SURNAME, "Щукина");
    const ReportTemplate form = shippedTemplate("LN.fr3");
    // The pair is (left, top): {-3, 5} moves x by -3 and y by +5. Both preparations place the same
    // objects in the same order, so they can be compared one to one.
    const PreparedReport plain = PrepareCertificateForm(form, record, {0, 0}, nullptr);
    const PreparedReport moved = PrepareCertificateForm(form, record, {-3, 5}, nullptr);
    const auto a = rects(plain), b = rects(moved);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_DOUBLE_EQ(b[i].x(), a[i].x() - 3) << i;
        EXPECT_DOUBLE_EQ(b[i].y(), a[i].y() + 5) << i;
        EXPECT_EQ(b[i].size(), a[i].size()) << i;
    }
    // The barcode object carries the record's barcode text.
    bool barcode = false;
    for (const PlacedObject &o : moved.pages[0].objects)
        if (o.object.name == kBarcodeObjectName) {
            barcode = true;
            EXPECT_EQ(o.text.toStdString(), lx::BarcodeText(record));
        }
    EXPECT_TRUE(barcode);

    // The reports get no offset and no barcode text, whatever is stored.
    for (ReportKind kind : {ReportKind::Closed, ReportKind::Form16, ReportKind::None}) {
        // For every kind except Certificate, PreviewOptions drops the stored offsets and the text,
        // whatever values are passed.
        const RenderOptions o = PreviewOptions(kind, {-3, 5}, QStringLiteral("x"));
        EXPECT_EQ(o.offsetLeftMm, 0);
        EXPECT_EQ(o.offsetTopMm, 0);
        EXPECT_TRUE(o.objectTexts.empty());
    }
    const RenderOptions o = PreviewOptions(ReportKind::Certificate, {-3, 5}, QStringLiteral("x"));
    EXPECT_EQ(o.offsetLeftMm, -3);
    EXPECT_EQ(o.offsetTopMm, 5);
}

TEST(PrintOffsets, ReportPreparedWithTheReportOptionsIsNotShifted)
{
    ReportData data;
    const ReportTemplate closed = shippedTemplate("ClosedLN.fr3");
    // The query's columns the template reads, empty.
    DataTable q;
    q.columns = {"ROW_NO", "LN_CODE", "PATIENT", "CAUSE", "DATE_FROM", "DATE_TO", "DAYS", "DOCTOR"};
    // One row with every value default (null), so the data band is laid out once and the shift, if
    // any, would show.
    q.rows.push_back(std::vector<fb::Value>(q.columns.size()));
    data.dataSets[QStringLiteral("Q")] = q;
    data.parameters[QStringLiteral("DATE_FROM")] = D(2024, 1, 1);
    data.parameters[QStringLiteral("DATE_TO")] = D(2024, 1, 31);
    const auto a = rects(prepareReport(closed, data));
    const auto b =
        rects(prepareReport(closed, data, PreviewOptions(ReportKind::Closed, {-3, 5}, {})));
    // The shift comes only through the options, and Closed's options carry none, so the rectangles
    // match those prepared with no options.
    EXPECT_EQ(a, b);
}

TEST(Painting, PagesDrawTextFramesAndTheBarcodeWhereTheyArePlaced)
{
    ReportTemplate t;
    // A 40 mm square page with no margins, painted at 10 pixels per millimetre below, so
    // millimetre m lands at pixel 10·m.
    t.page = {40, 40, Orientation::Portrait, 0, 0, 0, 0};
    ReportObject frame;
    frame.kind = ObjectKind::Frame;
    frame.rectMm = QRectF(2, 2, 10, 10);
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.name = kBarcodeObjectName;
    code.rectMm = QRectF(20, 20, 15, 15);
    ReportObject picture;
    picture.kind = ObjectKind::Image;
    picture.rectMm = QRectF(2, 25, 10, 10);
    {
        // Gives the picture the encoded bytes of a 4×4 red PNG; the buffer writes into
        // picture.image.
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QBuffer buffer(&picture.image);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    ReportObject broken = picture; // a picture that does not decode draws nothing
    broken.image = QByteArray("not a picture");
    broken.rectMm = QRectF(2, 14, 10, 10);
    t.bands.push_back(band(BandKind::ReportTitle, 40, {frame, code, picture, broken}));
    RenderOptions options;
    // The template's barcode object has no text of its own; its text comes only through
    // objectTexts, keyed by the object's name.
    options.objectTexts[kBarcodeObjectName] = QStringLiteral("!!8!!!05!текст!");
    const PreparedReport r = prepareReport(t, ReportData{}, options);
    QImage image(400, 400, QImage::Format_RGB32); // 10 pixels to the millimetre
    image.fill(Qt::white);
    {
        QPainter p(&image);
        r.paintPage(p, 0, 10);
        r.paintPage(p, 5, 10); // no such page: nothing drawn, no crash
    }
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // The frame spans 2–12 mm, which is 20–120 px, so x 20 is on its left side and (70, 70) is
    // inside it.
    EXPECT_TRUE(dark(20, 70)) << "frame's left side";
    EXPECT_FALSE(dark(70, 70)) << "inside the frame";
    // The picture covers 20–120 px across and 250–350 px down, so (70, 300) is its centre. The
    // broken one covers 140–240 px down, so (70, 190) must stay white.
    EXPECT_EQ(image.pixel(70, 300), QColor(Qt::red).rgb()) << "the picture fills its place";
    EXPECT_EQ(image.pixel(70, 190), QColor(Qt::white).rgb()) << "the broken picture";
    int darkInCode = 0, darkOutside = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if (dark(x, y)) {
                // The barcode covers 200–350 px each way. Everything else drawn ends at 120 px, so
                // any dark pixel from x 130 on outside that box is a stray mark.
                if (x >= 200 && y >= 200 && x < 350 && y < 350)
                    ++darkInCode;
                else if (x >= 130) // right of the frame and the pictures
                    ++darkOutside;
            }
    // More than 2000 of the 22500 pixels in the barcode box must be dark.
    EXPECT_GT(darkInCode, 2000);
    EXPECT_EQ(darkOutside, 0);
}
