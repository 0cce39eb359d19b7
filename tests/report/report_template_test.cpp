// Report templates: what is saved loads back the same, a damaged file is
// refused with a message saying what is wrong, and the shipped templates load
// and carry what the program relies on.
#include "certificates/barcode_text.h"
#include "certificates/certificate_record.h"
#include "certificates/report/report_template.h"
#include "common/errors.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace lx::report;
namespace fs = std::filesystem;

namespace {

// A template with every attribute away from its default.
ReportTemplate fullTemplate()
{
    // Every attribute is set away from its default, so a field that save or load drops makes the
    // comparison fail. The title's <&> and quotes exercise XML escaping.
    ReportTemplate t;
    t.title = QStringLiteral("Проба <&> \"кавычки\"");
    // The margins include a negative and a fractional value, both of which must survive the trip.
    t.page = {297, 420, Orientation::Landscape, 1.5, -3, 4, 7.25};
    t.dataSets.push_back({QStringLiteral("Q"),
                          QStringLiteral("SELECT * FROM BD_HL WHERE LN_DATE >= :D1 AND X < 3"),
                          {{QStringLiteral("D1"), ParamType::Date, QStringLiteral("С даты")},
                           {QStringLiteral("N"), ParamType::Integer, QString()}}});
    // A data set with no SQL and no parameters must also come back as it was.
    t.dataSets.push_back({QStringLiteral("frxqryHL"), QString(), {}});
    Band title;
    title.kind = BandKind::ReportTitle;
    title.heightMm = 12.5;
    ReportObject text;
    text.name = QStringLiteral("Memo1");
    text.rectMm = QRectF(1.25, 2, 30.5, 6);
    text.text = QStringLiteral("Итого: [SUM(<Q.\"DAYS\">)]\nвторая строка");
    text.format = QStringLiteral("number:2");
    text.font = {QStringLiteral("DejaVu Serif"), 11.5, true, true};
    text.frame = {true, false, true, true, 0.5};
    text.hAlign = HAlign::Right;
    text.vAlign = VAlign::Bottom;
    text.wordWrap = true;
    text.cellWidthMm = 4.2;
    title.objects.push_back(text);
    ReportObject picture;
    picture.kind = ObjectKind::Image;
    picture.rectMm = QRectF(40, 0, 10, 10);
    // The length 19 is passed explicitly, so QByteArray keeps the bytes after the embedded zero
    // instead of stopping there; the 0xff byte checks that binary data is not mangled.
    picture.image = QByteArray("\x89PNG\r\n\x1a\n\0\xff binary", 19);
    title.objects.push_back(picture);
    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.name = QStringLiteral("PsBarcodeObject1");
    code.rectMm = QRectF(60, 0, 20, 20);
    title.objects.push_back(code);
    t.bands.push_back(title);
    Band group;
    group.kind = BandKind::GroupHeader;
    group.groupExpression = QStringLiteral("[Q.\"CAUSE\"]");
    // A group header with no objects and no height set.
    t.bands.push_back(group);
    Band data;
    data.kind = BandKind::MasterData;
    data.name = QStringLiteral("Rows");
    data.dataSet = QStringLiteral("Q");
    ReportObject line;
    line.kind = ObjectKind::Line;
    // A line is stored as a rectangle of zero height.
    line.rectMm = QRectF(0, 5, 100, 0);
    data.objects.push_back(line);
    t.bands.push_back(data);
    for (BandKind k :
         {BandKind::GroupFooter, BandKind::Summary, BandKind::PageHeader, BandKind::PageFooter}) {
        Band b;
        b.kind = k;
        ReportObject frame;
        frame.kind = ObjectKind::Frame;
        frame.rectMm = QRectF(0, 0, 5, 5);
        b.objects.push_back(frame);
        t.bands.push_back(b);
    }
    return t;
}

} // namespace

TEST(ReportTemplate, SavedTemplateLoadsBackUnchanged)
{
    lx::test::TempDir dir;
    const ReportTemplate t = fullTemplate();
    saveTemplate(t, dir / "t.fr3");
    // Equality compares whole templates, so every field set in fullTemplate must load back the
    // same.
    EXPECT_EQ(loadTemplate(dir / "t.fr3"), t);
    // Saving over an existing file replaces it whole.
    ReportTemplate smaller;
    smaller.title = QStringLiteral("другой");
    // The smaller template leaves out everything fullTemplate had, so any leftover band or data
    // set from the first save makes the next comparison fail.
    saveTemplate(smaller, dir / "t.fr3");
    EXPECT_EQ(loadTemplate(dir / "t.fr3"), smaller);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary file is left beside the template";
}

TEST(ReportTemplate, SaveIntoAMissingFolderFailsWithAnError)
{
    lx::test::TempDir dir;
    // The parent folders do not exist; loading a file that is not there must fail the same way.
    EXPECT_THROW(saveTemplate(fullTemplate(), dir / "no/such/t.fr3"), lx::Error);
    EXPECT_THROW(loadTemplate(dir / "absent.fr3"), lx::Error);
}

struct Malformed
{
    const char *name;
    const char *xml;
    const char *expected; // part of the message
};

class MalformedTemplate : public ::testing::TestWithParam<Malformed>
{
};

TEST_P(MalformedTemplate, IsRefusedWithAClearMessage)
{
    try {
        // The name is given only for the messages: each message must contain both it and the
        // expected fragment.
        parseTemplate(QByteArray(GetParam().xml), QStringLiteral("bad.fr3"));
        FAIL() << "accepted";
    } catch (const lx::Error &e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("bad.fr3"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().expected), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTemplate,
    ::testing::Values(
        Malformed{"empty", "", "строка"}, Malformed{"not_xml", "PK\x03\x04 binary", "строка"},
        Malformed{"other_root", "<html/>", "нет элемента report"},
        Malformed{"no_version", "<report/>", "нет версии формата"},
        Malformed{"newer_version", "<report version=\"99\"/>", "версия формата 99"},
        Malformed{"truncated", "<report version=\"1\"><band kind=\"summary\">", "строка 1"},
        Malformed{"unknown_band", "<report version=\"1\"><band kind=\"footer\"/></report>",
                  "kind=\"footer\""},
        Malformed{"band_without_kind", "<report version=\"1\"><band/></report>", "нет вида"},
        Malformed{"master_without_data",
                  "<report version=\"1\"><band kind=\"masterdata\"/></report>",
                  "без набора данных"},
        Malformed{"group_without_expression",
                  "<report version=\"1\"><band kind=\"groupheader\"/></report>",
                  "без выражения группы"},
        Malformed{"bad_number", "<report version=\"1\"><page width=\"wide\"/></report>",
                  "width=\"wide\""},
        Malformed{"negative_size",
                  "<report version=\"1\"><band kind=\"summary\"><object w=\"-5\"/></band></report>",
                  "w=\"-5\""},
        Malformed{
            "bad_frame",
            "<report version=\"1\"><band kind=\"summary\"><object frame=\"lx\"/></band></report>",
            "frame=\"lx\""},
        Malformed{"unknown_element", "<report version=\"1\"><script/></report>", "script"},
        Malformed{"dataset_without_name", "<report version=\"1\"><dataset/></report>",
                  "нет имени"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the shipped templates

namespace {

ReportTemplate shipped(const char *name)
{
    return loadTemplate(fs::path(LX_TEMPLATE_SOURCE_DIR) / name);
}

QString allText(const ReportTemplate &t)
{
    QString s;
    for (const Band &b : t.bands)
        for (const ReportObject &o : b.objects)
            s += o.text + QLatin1Char('\n');
    return s;
}

} // namespace

TEST(ShippedTemplates, CertificateFormCarriesEveryFieldOfTheFormAndTheBarcode)
{
    const ReportTemplate t = shipped("LN.fr3");
    // findObject gives null when the name is absent, so the ASSERT stops the test before the
    // pointer is used.
    const ReportObject *barcode = t.findObject(QStringLiteral("PsBarcodeObject1"));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->kind, ObjectKind::Barcode);
    // The form is laid out from the paper's corner, so the offsets alone move it.
    EXPECT_EQ(t.page.leftMm, 0);
    EXPECT_EQ(t.page.topMm, 0);
    const QString text = allText(t);
    // Every column the barcode carries is printed, except the doctors' internal identifiers.
    for (lx::Col c : lx::BarcodeColumns()) {
        const QString name = QString::fromLatin1(lx::ColumnOf(c).name);
        // Only columns whose names both start with TREAT and end with _ID are left out.
        if (name.endsWith(QLatin1String("_ID")) && name.startsWith(QLatin1String("TREAT")))
            continue;
        // The match is the opening bracket, the data set and the quoted name, with no closing
        // bracket, so an expression that adds a format after "|" still counts.
        EXPECT_TRUE(text.contains(QStringLiteral("[frxqryHL.\"%1\"").arg(name)))
            << name.toStdString();
    }
    // Where the form has boxes, a box holds a character, as many boxes as the field allows.
    for (const Band &b : t.bands)
        for (const ReportObject &o : b.objects)
            if (o.cellWidthMm > 0) {
                // A box field is named with one leading character and then the column name; mid(1)
                // drops that character.
                const QString column = o.name.mid(1);
                const auto col = lx::FindCertificateColumn(column.toStdString());
                ASSERT_TRUE(col) << column.toStdString();
                const int limit = lx::ColumnOf(*col).entryLimit;
                // Boxes are the width divided by the box width, rounded: 42 mm at 4.2 mm gives 10.
                // A date needs 10 boxes. Other fields need as many boxes as their entryLimit when
                // it is positive; with no limit, only the page-width check below applies.
                const int boxes = static_cast<int>(std::lround(o.rectMm.width() / o.cellWidthMm));
                if (lx::ColumnOf(*col).kind == lx::ColumnKind::Date) {
                    EXPECT_EQ(boxes, 10) << column.toStdString();
                } else if (limit > 0) {
                    EXPECT_EQ(boxes, limit) << column.toStdString();
                }
                EXPECT_LE(o.rectMm.right(), t.page.pageWidthMm()) << column.toStdString();
            }
}

TEST(ShippedTemplates, ReportsAskForThePeriodAndHaveTotals)
{
    for (const char *name : {"ClosedLN.fr3", "Form16BH.fr3"}) {
        SCOPED_TRACE(name);
        const ReportTemplate t = shipped(name);
        // Each report has exactly one data set, whose two parameters are DATE_FROM (a date) and
        // then DATE_TO, in that order, and its SQL must use :DATE_FROM.
        ASSERT_EQ(t.dataSets.size(), 1u);
        const DataSetDef &q = t.dataSets.front();
        ASSERT_EQ(q.parameters.size(), 2u);
        EXPECT_EQ(q.parameters[0].name, QStringLiteral("DATE_FROM"));
        EXPECT_EQ(q.parameters[1].name, QStringLiteral("DATE_TO"));
        EXPECT_EQ(q.parameters[0].type, ParamType::Date);
        EXPECT_TRUE(q.sql.contains(QLatin1String(":DATE_FROM")));
        bool summary = false;
        // A Summary band counts only if it holds at least one object.
        for (const Band &b : t.bands)
            summary = summary || (b.kind == BandKind::Summary && !b.objects.empty());
        EXPECT_TRUE(summary);
    }
}
