#pragma once
// The report template: a page, bands laid out down the page, objects placed in
// millimetres inside each band, and the data sets the bands read. Plain
// structs, so the designer edits them in place; loadTemplate/saveTemplate read
// and write the XML file kept in the program's TEMPLATE folder.

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <filesystem>
#include <vector>

namespace lx::report {

// The version written into every saved file; a newer file is refused.
inline constexpr int kTemplateFormatVersion = 1;

enum class Orientation { Portrait, Landscape };

struct PageSetup
{
    double widthMm = 210; // paper size, portrait
    double heightMm = 297;
    Orientation orientation = Orientation::Portrait;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;

    // Size on the page's own axes (swapped for landscape).
    double pageWidthMm() const;
    double pageHeightMm() const;
    bool operator==(const PageSetup &) const = default;
};

enum class BandKind {
    ReportTitle, // once, at the top of the first page
    PageHeader,  // at the top of every page
    GroupHeader, // when the group expression changes (bands of one data set)
    MasterData,  // once per row of its data set
    GroupFooter, // after the last row of a group
    Summary,     // once, after the data
    PageFooter,  // at the bottom of every page
};

enum class ObjectKind {
    Text,    // text with [expressions]
    Line,    // from the rect's top-left to its bottom-right (a flat rect: horizontal)
    Frame,   // a rectangle
    Image,   // a PNG or JPEG picture held in the template
    Barcode, // DataMatrix of its text (expressions allowed)
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct FontSpec
{
    QString family = QStringLiteral("DejaVu Sans");
    double sizePt = 9;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec &) const = default;
};

// Lines drawn round a text (or every side of a Frame object).
struct FrameSpec
{
    bool left = false, top = false, right = false, bottom = false;
    double widthMm = 0.2;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const FrameSpec &) const = default;
};

struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    QString name;  // unique in the template when set ("PsBarcodeObject1")
    QRectF rectMm; // inside the band: x from the page's left margin, y from the band's top
    QString text;  // literal text and [expressions]
    // Applied to every expression of the text unless one carries its own "|format":
    // "date:dd.MM.yyyy", "number:2" (decimals), "map:0=М;1=Ж".
    QString format;
    FontSpec font;
    FrameSpec frame;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    bool wordWrap = false;
    // Above 0: one character in each box of this width, for forms printed into boxes.
    double cellWidthMm = 0;
    QByteArray image; // Image objects: the picture file's bytes
    bool operator==(const ReportObject &) const = default;
};

struct Band
{
    BandKind kind = BandKind::MasterData;
    QString name;
    double heightMm = 5;
    QString dataSet;         // MasterData: the data set it runs over
    QString groupExpression; // GroupHeader: e.g. [ds."CAUSE"]
    std::vector<ReportObject> objects;
    bool operator==(const Band &) const = default;
};

enum class ParamType { Text, Integer, Date };

struct ParameterDef
{
    QString name; // as written in the SQL (":DATE_FROM" → "DATE_FROM")
    ParamType type = ParamType::Text;
    QString caption; // shown when the value is asked for
    bool operator==(const ParameterDef &) const = default;
};

// A data set of the template: its own query on the database (SQL set), or one
// the program supplies (SQL empty, e.g. "frxqryHL").
struct DataSetDef
{
    QString name;
    QString sql;
    std::vector<ParameterDef> parameters;
    bool operator==(const DataSetDef &) const = default;
};

struct ReportTemplate
{
    int formatVersion = kTemplateFormatVersion;
    QString title;
    PageSetup page;
    std::vector<DataSetDef> dataSets;
    std::vector<Band> bands; // in their order down the page
    bool operator==(const ReportTemplate &) const = default;

    const DataSetDef *findDataSet(const QString &name) const;
    // The object of that name in any band, or nullptr.
    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
};

// Reads a template file. Throws lx::Error with the file, line and what is
// wrong when the file cannot be read or is not a template this program knows.
ReportTemplate loadTemplate(const std::filesystem::path &path);
// Parses template XML (UTF-8); `origin` names it in error messages.
ReportTemplate parseTemplate(const QByteArray &xml, const QString &origin);
QByteArray templateXml(const ReportTemplate &t);
// Writes the file atomically: a reader sees the old or the new template, never a
// half-written one. Throws lx::Error on failure.
void saveTemplate(const ReportTemplate &t, const std::filesystem::path &path);

} // namespace lx::report
