#pragma once
// Preparing a report: the template's bands filled from the data sets and laid
// out into pages, then drawn with QPainter. The preview, the printer, PDF and
// the designer all draw through paintPage/paintObject, so what is previewed is
// what prints.

#include "certificates/report/report_data.h"
#include "certificates/report/report_template.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <map>
#include <vector>

class QPainter;

namespace lx::report {

struct RenderOptions
{
    // Added to every object's place (the certificate form's per-user offset).
    double offsetLeftMm = 0;
    double offsetTopMm = 0;
    // Texts put into named objects in place of the template's (the barcode
    // text for "PsBarcodeObject1").
    std::map<QString, QString> objectTexts;
};

// One object on a prepared page: its place on the page in mm and its final text.
struct PlacedObject
{
    ReportObject object; // object.rectMm: on the page, from the paper's top-left corner
    QString text;        // expressions resolved
    BandKind bandKind = BandKind::MasterData;
    int bandInstance = 0; // the n-th band printed in the report (rows of an export)
};

struct PreparedPage
{
    std::vector<PlacedObject> objects;
};

class PreparedReport
{
public:
    PageSetup page;
    std::vector<PreparedPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    QSizeF pageSizeMm() const { return {page.pageWidthMm(), page.pageHeightMm()}; }
    // Draws page pageIndex (0-based) with dotsPerMm device pixels to the
    // millimetre, the paper's top-left corner at originDots. A white page is
    // not filled in: the caller owns the background.
    void paintPage(QPainter &painter, int pageIndex, double dotsPerMm,
                   QPointF originDots = {}) const;
    // Every text of the report, page by page, in reading order (tests, export).
    QString plainText() const;
};

// Lays the template out with the data. Throws lx::Error when a band names a
// data set the data lacks or an expression cannot be read.
PreparedReport prepareReport(const ReportTemplate &tpl, const ReportData &data,
                             const RenderOptions &options = {});

// Draws one object with the given text at rectMm (mm from originDots).
// The designer passes the template's own text to show the expressions.
void paintObject(QPainter &painter, const ReportObject &object, const QString &text,
                 const QRectF &rectMm, double dotsPerMm, QPointF originDots = {});

} // namespace lx::report
