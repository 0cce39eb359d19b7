/*
 * Draws a report template's page and lets the user select, move and resize its objects with the
 * mouse and the keys. Every pixel position is computed from the template and the zoom when needed.
 * DotsPerMm turns millimetres into pixels, bandTop stacks the bands with a caption strip above
 * each, and BandArea and ObjectArea build on these. The canvas keeps no copy of the template: it
 * reads and changes it only through the shared TTemplateEditing, and it emits changed after each
 * change of selection or geometry. Relayout sets the fixed widget size from the page and the
 * bands; the constructor and SetZoom call it, and any other change of page or band heights needs
 * it before the size follows.
 */
#include "certificates/report/ui/design_canvas.h"

#include "certificates/report/report_render.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace lx::ui {

namespace {

// Used to turn the screen's logical dots per inch into dots per millimetre.
constexpr double kMmPerInch = 25.4;
constexpr double kKeyStepMm = 0.5;
// Empty room round the page, in pixels.
constexpr int kBorder = 12;

} // namespace

TDesignCanvas::TDesignCanvas(TTemplateEditing &edit, QWidget *parent)
    : QWidget(parent), m_edit(edit)
{
    setObjectName(QStringLiteral("designCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    Relayout();
}

void TDesignCanvas::SetZoom(double zoom)
{
    // Zoom is kept between a quarter and six times; the layout is redone because every pixel size
    // scales with it.
    m_zoom = std::clamp(zoom, 0.25, 6.0);
    Relayout();
}

double TDesignCanvas::DotsPerMm() const
{
    // Example: at 96 logical DPI and zoom 1, 96 / 25.4 gives about 3.78 pixels per millimetre.
    return logicalDpiX() / kMmPerInch * m_zoom;
}

double TDesignCanvas::leftPx() const
{
    // Shared left edge of every band: the border plus the page's left margin in pixels.
    return kBorder + m_edit.Template().page.leftMm * DotsPerMm();
}

double TDesignCanvas::bandTop(int band) const
{
    const auto &bands = m_edit.Template().bands;
    // Starts below the border and the top margin, then adds the caption and height of each earlier
    // band; the final kCaption puts the result below this band's own caption. Example at 1 px/mm,
    // with a 10 mm top margin and a first band of 30 mm: band 0 starts at 12+10+16=38 and band 1
    // at 22+16+30+16=84.
    double y = kBorder + m_edit.Template().page.topMm * DotsPerMm();
    for (int i = 0; i < band && i < int(bands.size()); ++i)
        y += kCaption + bands[std::size_t(i)].heightMm * DotsPerMm();
    return y + kCaption;
}

QRectF TDesignCanvas::BandArea(int band) const
{
    const auto &bands = m_edit.Template().bands;
    if (band < 0 || band >= int(bands.size()))
        return {};
    // Every band spans the printable width; its caption strip lies above the rectangle, outside
    // it.
    return QRectF(leftPx(), bandTop(band), m_edit.PrintableWidthMm() * DotsPerMm(),
                  bands[std::size_t(band)].heightMm * DotsPerMm());
}

QRectF TDesignCanvas::ObjectArea(ObjectRef ref) const
{
    const auto &bands = m_edit.Template().bands;
    if (ref.band < 0 || ref.band >= int(bands.size()))
        return {};
    const auto &objects = bands[std::size_t(ref.band)].objects;
    if (ref.object < 0 || ref.object >= int(objects.size()))
        return {};
    // Object rectangles are in millimetres relative to their band's top-left corner, so they are
    // scaled and then offset by the band's origin.
    const QRectF mm = objects[std::size_t(ref.object)].rectMm;
    const double d = DotsPerMm();
    return QRectF(leftPx() + mm.x() * d, bandTop(ref.band) + mm.y() * d, mm.width() * d,
                  mm.height() * d);
}

void TDesignCanvas::Relayout()
{
    const auto &page = m_edit.Template().page;
    const int n = int(m_edit.Template().bands.size());
    // bandTop with the band count runs past all bands, and subtracting kCaption removes the
    // caption it adds for a band that does not exist.
    const double bandsBottom = bandTop(n) - kCaption;
    // The canvas is at least one page tall, and taller when the bands plus the bottom margin reach
    // further. kBorder is subtracted because bandsBottom already includes the top border, which
    // the 2 * kBorder below adds back.
    const double pageHeight = std::max(page.pageHeightMm() * DotsPerMm(),
                                       bandsBottom + page.bottomMm * DotsPerMm() - kBorder);
    setFixedSize(int(std::ceil(page.pageWidthMm() * DotsPerMm())) + 2 * kBorder,
                 int(std::ceil(pageHeight)) + 2 * kBorder);
    update();
}

void TDesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().dark());
    const auto &tpl = m_edit.Template();
    const double d = DotsPerMm();
    // The white page fills the widget inside the border, so it grows with the bands as Relayout
    // sized it.
    p.fillRect(QRectF(kBorder, kBorder, width() - 2 * kBorder, height() - 2 * kBorder), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const auto selected = m_edit.SelectedObject();
    for (int b = 0; b < int(tpl.bands.size()); ++b) {
        const report::Band &band = tpl.bands[std::size_t(b)];
        const QRectF area = BandArea(b);
        const QRectF caption(area.left(), area.top() - kCaption, area.width(), kCaption);
        // A caption is highlighted only when the band itself is selected, not one of its objects.
        const bool bandSelected = m_edit.SelectedBand() == b && !selected;
        p.fillRect(caption, bandSelected ? QColor(0xc8, 0xd8, 0xf0) : QColor(0xe8, 0xe8, 0xe8));
        p.setPen(Qt::darkGray);
        QString title = BandKindCaption(band.kind);
        // Title example: the kind caption, then ": name" when the name differs from it, then "
        // (dataSet)" when a data set is set.
        if (!band.name.isEmpty() && band.name != title)
            title += QStringLiteral(": ") + band.name;
        if (!band.dataSet.isEmpty())
            title += QStringLiteral(" (") + band.dataSet + QLatin1Char(')');
        QFont small = font();
        small.setPixelSize(kCaption - 5);
        p.setFont(small);
        p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DashLine));
        p.drawRect(area);
        for (const report::ReportObject &o : band.objects)
            report::paintObject(p, o, o.text, o.rectMm, d, area.topLeft());
    }

    if (selected) {
        const QRectF r = ObjectArea(*selected);
        p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 1, 1));
        // The filled square centred on the lower right corner is the resize handle;
        // mousePressEvent accepts clicks in a square twice as large around that corner.
        p.fillRect(QRectF(r.right() - kHandle / 2.0, r.bottom() - kHandle / 2.0, kHandle, kHandle),
                   QColor(0x20, 0x60, 0xd0));
    }
}

void TDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const QPointF at = event->position();
    // Each press starts with no drag; only a hit below sets Move or Resize.
    m_drag = Drag::None;
    // The selected object's grip first, then objects from the top-most down.
    if (const auto sel = m_edit.SelectedObject()) {
        const QRectF r = ObjectArea(*sel);
        const QRectF grip(r.right() - kHandle, r.bottom() - kHandle, 2 * kHandle, 2 * kHandle);
        if (grip.contains(at)) {
            m_drag = Drag::Resize;
            m_pressPx = at;
            // The rectangle at the press is kept, and mouseMoveEvent applies the whole offset
            // since the press to it, so the steps do not add up rounding errors.
            m_startRect = m_edit.Selected()->rectMm;
            return;
        }
    }
    const auto &bands = m_edit.Template().bands;
    // Later bands, and later objects within a band, are painted over earlier ones, so the loops
    // run backwards.
    for (int b = int(bands.size()) - 1; b >= 0; --b) {
        const auto &objects = bands[std::size_t(b)].objects;
        for (int o = int(objects.size()) - 1; o >= 0; --o) {
            // Flat lines get a few pixels to be caught by.
            if (ObjectArea({b, o}).adjusted(-3, -3, 3, 3).contains(at)) {
                m_edit.SelectObject({b, o});
                m_drag = Drag::Move;
                m_pressPx = at;
                m_startRect = m_edit.Selected()->rectMm;
                update();
                Q_EMIT changed();
                return;
            }
        }
    }
    int hitBand = -1;
    // A click on a band's caption strip or area selects the band; a click anywhere else clears the
    // selection.
    for (int b = 0; b < int(bands.size()); ++b)
        if (BandArea(b).adjusted(0, -kCaption, 0, 0).contains(at))
            hitBand = b;
    if (hitBand >= 0)
        m_edit.SelectBand(hitBand);
    else
        m_edit.ClearSelection();
    update();
    Q_EMIT changed();
}

void TDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // Without a drag in progress, moving only sets the cursor: the diagonal resize cursor over the
    // selected object's grip, the arrow elsewhere.
    if (m_drag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        bool onGrip = false;
        if (const auto sel = m_edit.SelectedObject()) {
            const QRectF r = ObjectArea(*sel);
            onGrip = QRectF(r.right() - kHandle, r.bottom() - kHandle, 2 * kHandle, 2 * kHandle)
                         .contains(event->position());
        }
        setCursor(onGrip ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        return;
    }
    // Example at 4 px/mm: a drag of 20 px to the right gives 5 mm, added to the position for Move
    // or to the width for Resize.
    const QPointF deltaMm = (event->position() - m_pressPx) / DotsPerMm();
    QRectF r = m_startRect;
    if (m_drag == Drag::Move)
        r.translate(deltaMm);
    else
        r.setSize(r.size() + QSizeF(deltaMm.x(), deltaMm.y()));
    m_edit.SetSelectedRect(r);
    update();
    Q_EMIT changed();
}

void TDesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_drag = Drag::None;
}

void TDesignCanvas::keyPressEvent(QKeyEvent *event)
{
    // Without a selected object, keys go to the base handler, which passes them on to the parent.
    const report::ReportObject *o = m_edit.Selected();
    if (!o) {
        QWidget::keyPressEvent(event);
        return;
    }
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-kKeyStepMm, 0};
        break;
    case Qt::Key_Right:
        step = {kKeyStepMm, 0};
        break;
    case Qt::Key_Up:
        step = {0, -kKeyStepMm};
        break;
    case Qt::Key_Down:
        step = {0, kKeyStepMm};
        break;
    case Qt::Key_Delete:
        // Returns at once, so o is not read after the object is deleted.
        m_edit.DeleteSelectedObject();
        update();
        Q_EMIT changed();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    QRectF r = o->rectMm;
    // With Shift the same step changes the size instead of the position; Shift+Left, for example,
    // makes the object 0.5 mm narrower.
    if (event->modifiers() & Qt::ShiftModifier)
        r.setSize(r.size() + QSizeF(step.x(), step.y()));
    else
        r.translate(step);
    m_edit.SetSelectedRect(r);
    update();
    Q_EMIT changed();
}

} // namespace lx::ui
