/*
 * Lays a report template out on pages and paints the result. prepareReport runs a Layout over the
 * bands in this order: the title and page header, then each data section, then summaries. A data
 * section is group headers, one master band and group footers, walked over the rows of its data
 * set. Page headers and footers repeat as pages break. Each placed object's text is expanded
 * through an EvalContext, whose current row and scope Layout moves as it walks the rows, and page
 * markers are replaced once the page count is known. paintObject and PreparedReport::paintPage
 * draw the placed objects, positioned in millimetres, on a QPainter at a given dots-per-millimetre
 * scale.
 */
#include "certificates/report/report_render.h"

#include "certificates/barcode_symbol.h"
#include "certificates/report/report_expr.h"
#include "common/errors.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace lx::report {

namespace {

// Lays the bands down the pages.
class Layout
{
public:
    // Only the first page header and the first page footer are kept. run places no other band of
    // those kinds.
    Layout(const ReportTemplate &tpl, const ReportData &data, const RenderOptions &options)
        : m_tpl(tpl), m_options(options)
    {
        m_out.page = tpl.page;
        m_ctx.data = &data;
        for (const Band &b : tpl.bands) {
            if (b.kind == BandKind::PageHeader && !m_pageHeader)
                m_pageHeader = &b;
            if (b.kind == BandKind::PageFooter && !m_pageFooter)
                m_pageFooter = &b;
        }
    }

    PreparedReport run()
    {
        // The report title stands above the first page's header.
        newPage(false);
        for (const Band &b : m_tpl.bands)
            if (b.kind == BandKind::ReportTitle)
                place(b);
        if (m_pageHeader)
            put(*m_pageHeader);
        const auto &bands = m_tpl.bands;
        // dataSection consumes a whole run of group headers, master band and group footers, and
        // returns the index after it. Bands of any other kind advance the index by one.
        for (std::size_t i = 0; i < bands.size();) {
            const BandKind k = bands[i].kind;
            if (k == BandKind::GroupHeader || k == BandKind::MasterData) {
                i = dataSection(i);
                continue;
            }
            if (k == BandKind::Summary)
                place(bands[i]);
            else if (k == BandKind::GroupFooter)
                throw lx::Error("Подвал группы без полосы данных перед ним");
            ++i;
        }
        // The last page gets its footer before the page numbers are filled in, so footers can show
        // them too.
        finishPage();
        fillPageNumbers();
        return std::move(m_out);
    }

private:
    double contentTop() const { return m_tpl.page.topMm; }
    double contentBottom() const
    {
        // Content ends above both the bottom margin and the page footer's height, which keeps room
        // for the footer on every page.
        return m_tpl.page.pageHeightMm() - m_tpl.page.bottomMm -
               (m_pageFooter ? m_pageFooter->heightMm : 0);
    }

    void newPage(bool withHeader = true)
    {
        m_out.pages.emplace_back();
        m_y = contentTop();
        // On a fresh page the next band is always placed, even one taller than the space, instead
        // of opening page after page.
        m_dataOnPage = false;
        if (m_pageHeader && withHeader)
            put(*m_pageHeader);
    }

    void finishPage()
    {
        if (m_pageFooter) {
            // The footer sits at the content bottom, not right after the last band.
            m_y = contentBottom();
            put(*m_pageFooter);
        }
    }

    // Places a band, starting a new page first when it does not fit.
    void place(const Band &band)
    {
        // On a 297 mm page with a 10 mm bottom margin and a 15 mm footer, content ends at 272 mm.
        // A 12 mm band at y = 265 would end at 277, so it goes to a new page. The 1e-9 keeps a
        // band that exactly fills the space.
        if (m_dataOnPage && m_y + band.heightMm > contentBottom() + 1e-9) {
            finishPage();
            newPage();
        }
        put(band);
        m_dataOnPage = true;
    }

    void put(const Band &band)
    {
        // Each put gets its own instance number, so repeated bands stay apart when the spreadsheet
        // groups cells by instance.
        const int instance = m_instance++;
        PreparedPage &page = m_out.pages.back();
        for (const ReportObject &o : band.objects) {
            PlacedObject p;
            p.object = o;
            // Band coordinates become page coordinates: the band's top is m_y, plus the left
            // margin and the option offsets.
            p.object.rectMm.translate(m_tpl.page.leftMm + m_options.offsetLeftMm,
                                      m_y + m_options.offsetTopMm);
            p.bandKind = band.kind;
            p.bandInstance = instance;
            // If a non-empty object name is found in objectTexts, that text is used as it stands,
            // without expanding brackets. Other text and barcode objects expand their own text.
            const auto named =
                o.name.isEmpty() ? m_options.objectTexts.end() : m_options.objectTexts.find(o.name);
            const QString source = named != m_options.objectTexts.end() ? named->second : o.text;
            if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode)
                p.text = named != m_options.objectTexts.end() ? source
                                                              : expandText(source, o.format, m_ctx);
            page.objects.push_back(std::move(p));
        }
        m_y += band.heightMm;
    }

    // Group headers, one master band and its group footers, from index i;
    // returns the index after them.
    std::size_t dataSection(std::size_t i)
    {
        const auto &bands = m_tpl.bands;
        std::vector<const Band *> headers, footers;
        while (i < bands.size() && bands[i].kind == BandKind::GroupHeader)
            headers.push_back(&bands[i++]);
        if (i >= bands.size() || bands[i].kind != BandKind::MasterData)
            throw lx::Error("Заголовок группы без полосы данных после него");
        const Band &master = bands[i++];
        while (i < bands.size() && bands[i].kind == BandKind::GroupFooter)
            footers.push_back(&bands[i++]);
        // The first footer closes the innermost group.
        std::vector<const Band *> footerOf(headers.size(), nullptr);
        for (std::size_t f = 0; f < footers.size() && f < headers.size(); ++f)
            footerOf[headers.size() - 1 - f] = footers[f];

        const QString ds = master.dataSet.toUpper();
        const DataTable *table = nullptr;
        // Found regardless of case; if several names match, the last one in map order wins.
        for (const auto &[name, t] : m_ctx.data->dataSets)
            if (name.toUpper() == ds)
                table = &t;
        if (!table)
            throw lx::Error("Нет набора данных " + master.dataSet.toStdString());
        const int rows = static_cast<int>(table->rows.size());

        // A row's key is each header's groupExpression, expanded with that row made current. All
        // keys are computed before any band is placed.
        auto keysAt = [&](int row) {
            m_ctx.currentRow[ds] = row;
            std::vector<QString> keys;
            for (const Band *h : headers)
                keys.push_back(expandText(h->groupExpression, QString(), m_ctx));
            return keys;
        };
        std::vector<std::vector<QString>> keys;
        keys.reserve(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            keys.push_back(keysAt(r));
        // The row where the group of level `level` that starts at row r ends.
        auto groupEnd = [&](int r, std::size_t level) {
            int e = r + 1;
            while (e < rows &&
                   std::equal(keys[e].begin(), keys[e].begin() + static_cast<long>(level) + 1,
                              keys[r].begin()))
                ++e;
            return e;
        };

        std::vector<int> start(headers.size(), 0);
        const auto savedScope = m_ctx.scope;
        for (int r = 0; r < rows; ++r) {
            // level is the outermost group whose key changed from the previous row. headers.size()
            // means no group changes, and row 0 opens every level.
            std::size_t level = headers.size();
            for (std::size_t g = 0; g < headers.size(); ++g)
                if (r == 0 || keys[r][g] != keys[r - 1][g]) {
                    level = g;
                    break;
                }
            // The footers of the groups that end are placed first, before the new headers open.
            if (r > 0)
                closeGroups(level, start, footerOf, ds, r);
            for (std::size_t g = level; g < headers.size(); ++g) {
                start[g] = r;
                m_ctx.currentRow[ds] = r;
                // A group header sees the first row of its group as current and the whole group as
                // scope, so SUM and COUNT in it cover the group.
                m_ctx.scope[ds] = {r, groupEnd(r, g)};
                place(*headers[g]);
            }
            m_ctx.currentRow[ds] = r;
            // The master band's scope is only its own row.
            m_ctx.scope[ds] = {r, r + 1};
            place(master);
        }
        // After the last row every group closes at rows. With no rows, no header or footer is
        // placed.
        if (rows > 0)
            closeGroups(0, start, footerOf, ds, rows);
        // The earlier scope returns for later bands such as summaries. currentRow is left where
        // the walk ended.
        m_ctx.scope = savedScope;
        return i;
    }

    void closeGroups(std::size_t level, const std::vector<int> &start,
                     const std::vector<const Band *> &footerOf, const QString &ds, int end)
    {
        // Walks from the innermost group out to level. Each footer sees its group's last row as
        // current and [start, end) as scope.
        for (std::size_t g = footerOf.size(); g-- > level;) {
            if (!footerOf[g])
                continue;
            m_ctx.currentRow[ds] = end - 1;
            m_ctx.scope[ds] = {start[g], end};
            place(*footerOf[g]);
        }
        // The scope entry is dropped here, and the next header or master band sets a new one.
        m_ctx.scope.erase(ds);
    }

    void fillPageNumbers()
    {
        // Total pages are known only now, after all bands are placed.
        const QString total = QString::number(m_out.pageCount());
        for (int p = 0; p < m_out.pageCount(); ++p)
            for (PlacedObject &o : m_out.pages[static_cast<std::size_t>(p)].objects)
                o.text.replace(kPageMarker, QString::number(p + 1))
                    .replace(kTotalPagesMarker, total);
    }

    const ReportTemplate &m_tpl;
    const RenderOptions &m_options;
    PreparedReport m_out;
    EvalContext m_ctx;
    const Band *m_pageHeader = nullptr;
    const Band *m_pageFooter = nullptr;
    double m_y = 0;
    bool m_dataOnPage = false;
    int m_instance = 0;
};

int alignmentFlags(const ReportObject &o)
{
    int f = 0;
    switch (o.hAlign) {
    case HAlign::Left:
        f |= Qt::AlignLeft;
        break;
    case HAlign::Center:
        f |= Qt::AlignHCenter;
        break;
    case HAlign::Right:
        f |= Qt::AlignRight;
        break;
    }
    switch (o.vAlign) {
    case VAlign::Top:
        f |= Qt::AlignTop;
        break;
    case VAlign::Center:
        f |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        f |= Qt::AlignBottom;
        break;
    }
    if (o.wordWrap)
        f |= Qt::TextWordWrap;
    return f;
}

void paintBarcode(QPainter &painter, const QString &text, const QRectF &r)
{
    // Empty text draws nothing, not even the crossed box.
    if (text.isEmpty())
        return;
    BarcodeMatrix m;
    try {
        m = EncodeBarcode(text.toStdString());
    } catch (const lx::Error &) {
        // Too long for a symbol: a crossed box tells the reader nothing is encoded.
        painter.drawRect(r);
        painter.drawLine(r.topLeft(), r.bottomRight());
        return;
    }
    const int q = kBarcodeQuietZone;
    // The module size fits the symbol plus a quiet zone on each side on both axes. For example, 20
    // modules with a quiet zone of 2 in a 48-dot width give 48 / 24 = 2 dots, unless the height
    // allows less.
    const double module = std::min(r.width() / (m.width + 2 * q), r.height() / (m.height + 2 * q));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Antialiasing is off so that module edges do not blur.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int y = 0; y < m.height; ++y) {
        // One rectangle per run of dark modules, a little taller than the row so
        // that no light seam shows between rows when rasterised.
        for (int x = 0; x < m.width;) {
            if (!m.dark(x, y)) {
                ++x;
                continue;
            }
            int e = x;
            while (e < m.width && m.dark(e, y))
                ++e;
            painter.drawRect(QRectF(r.left() + (q + x) * module, r.top() + (q + y) * module,
                                    (e - x) * module, module * 1.02));
            x = e;
        }
    }
    painter.restore();
}

} // namespace

void paintObject(QPainter &painter, const ReportObject &o, const QString &text,
                 const QRectF &rectMm, double dpm, QPointF origin)
{
    // Millimetres become dots: at 600 dpi (dpm ≈ 23.62), x = 10 mm lands about 236 dots right of
    // origin.
    const QRectF r(origin.x() + rectMm.x() * dpm, origin.y() + rectMm.y() * dpm,
                   rectMm.width() * dpm, rectMm.height() * dpm);
    painter.save();
    QPen pen(Qt::black);
    // The pen is at least 0.1 mm wide, so a frame with zero width still shows.
    pen.setWidthF(std::max(0.1, o.frame.widthMm) * dpm);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (o.kind) {
    case ObjectKind::Line:
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case ObjectKind::Frame:
        painter.drawRect(r);
        break;
    case ObjectKind::Image: {
        QImage image;
        // The image is scaled to fit while keeping its aspect ratio, anchored at the top left.
        // Data that fails to load draws nothing.
        if (image.loadFromData(o.image) && !image.isNull()) {
            const QSizeF size = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(r.topLeft(), size), image);
        }
        break;
    }
    case ObjectKind::Barcode:
        paintBarcode(painter, text, r);
        break;
    case ObjectKind::Text: {
        QFont font(o.font.family);
        // Points become pixels: 10 pt is 10 × 25.4 / 72 ≈ 3.53 mm, about 83 dots at 600 dpi. The
        // size is never below one pixel.
        font.setPixelSize(
            std::max(1, static_cast<int>(std::lround(o.font.sizePt * 25.4 / 72.0 * dpm))));
        font.setBold(o.font.bold);
        font.setItalic(o.font.italic);
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (o.cellWidthMm > 0) {
            // One character in the middle of each box of the form.
            const double cell = o.cellWidthMm * dpm;
            // Characters past the object's width are still drawn, in further boxes to the right.
            for (qsizetype i = 0; i < text.size(); ++i)
                painter.drawText(
                    QRectF(r.left() + static_cast<double>(i) * cell, r.top(), cell, r.height()),
                    Qt::AlignCenter, text.mid(i, 1));
        } else {
            // A little room between a frame and the text, as on a ruled form.
            const double pad = std::min(0.7 * dpm, r.width() / 4);
            painter.drawText(r.adjusted(pad, 0, -pad, 0), alignmentFlags(o), text);
        }
        if (o.frame.any()) {
            // The frame pen is set again because the black text pen replaced it.
            painter.setPen(pen);
            if (o.frame.left)
                painter.drawLine(r.topLeft(), r.bottomLeft());
            if (o.frame.top)
                painter.drawLine(r.topLeft(), r.topRight());
            if (o.frame.right)
                painter.drawLine(r.topRight(), r.bottomRight());
            if (o.frame.bottom)
                painter.drawLine(r.bottomLeft(), r.bottomRight());
        }
        break;
    }
    }
    painter.restore();
}

void PreparedReport::paintPage(QPainter &painter, int pageIndex, double dotsPerMm,
                               QPointF originDots) const
{
    // An index out of range paints nothing.
    if (pageIndex < 0 || pageIndex >= pageCount())
        return;
    for (const PlacedObject &p : pages[static_cast<std::size_t>(pageIndex)].objects)
        paintObject(painter, p.object, p.text, p.object.rectMm, dotsPerMm, originDots);
}

QString PreparedReport::plainText() const
{
    QStringList lines;
    // The text of every text object, page by page in placement order, one per line.
    for (const PreparedPage &page : pages)
        for (const PlacedObject &p : page.objects)
            if (p.object.kind == ObjectKind::Text)
                lines << p.text;
    return lines.join(QLatin1Char('\n'));
}

PreparedReport prepareReport(const ReportTemplate &tpl, const ReportData &data,
                             const RenderOptions &options)
{
    return Layout(tpl, data, options).run();
}

} // namespace lx::report
