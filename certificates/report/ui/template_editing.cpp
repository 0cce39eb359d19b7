/*
 * The designer's editing model, working on a ReportTemplate it holds by value. The selection is a
 * band index and an object index, both -1 when unset, and every accessor rechecks them against the
 * current vectors. Placement goes through keptOnPage, which rounds to 0.1 mm and clamps x and
 * width into the printable width, so dragged, typed and newly added objects all land on the page.
 * Each change compares before and after and sets the modified mark only on a real difference;
 * SetTemplate clears both the selection and the mark.
 */
#include "certificates/report/ui/template_editing.h"

#include <algorithm>
#include <cmath>

namespace lx::ui {

using report::Band;
using report::BandKind;
using report::ObjectKind;
using report::ReportObject;

double RoundMm(double mm)
{
    // For example, 12.34 becomes 123.4, rounds to 123, and comes back as 12.3.
    return std::round(mm * 10.0) / 10.0;
}

QString BandKindCaption(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle:
        return QStringLiteral("Заголовок отчета");
    case BandKind::PageHeader:
        return QStringLiteral("Заголовок страницы");
    case BandKind::GroupHeader:
        return QStringLiteral("Заголовок группы");
    case BandKind::MasterData:
        return QStringLiteral("Данные");
    case BandKind::GroupFooter:
        return QStringLiteral("Подвал группы");
    case BandKind::Summary:
        return QStringLiteral("Итоги отчета");
    case BandKind::PageFooter:
        return QStringLiteral("Подвал страницы");
    }
    // Returned for a value outside the listed kinds.
    return {};
}

QString ObjectKindCaption(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text:
        return QStringLiteral("Текст");
    case ObjectKind::Line:
        return QStringLiteral("Линия");
    case ObjectKind::Frame:
        return QStringLiteral("Рамка");
    case ObjectKind::Image:
        return QStringLiteral("Рисунок");
    case ObjectKind::Barcode:
        return QStringLiteral("Штрихкод");
    }
    return {};
}

TTemplateEditing::TTemplateEditing(report::ReportTemplate tpl) : m_tpl(std::move(tpl)) {}

void TTemplateEditing::SetTemplate(report::ReportTemplate tpl)
{
    m_tpl = std::move(tpl);
    ClearSelection();
    m_modified = false;
}

// A reference is valid only when both indices lie inside the current vectors.
bool TTemplateEditing::valid(ObjectRef ref) const
{
    return ref.band >= 0 && ref.band < int(m_tpl.bands.size()) && ref.object >= 0 &&
           ref.object < int(m_tpl.bands[std::size_t(ref.band)].objects.size());
}

std::optional<ObjectRef> TTemplateEditing::SelectedObject() const
{
    const ObjectRef ref{m_band, m_object};
    if (!valid(ref))
        return std::nullopt;
    return ref;
}

ReportObject *TTemplateEditing::Selected()
{
    const auto ref = SelectedObject();
    if (!ref)
        return nullptr;
    return &m_tpl.bands[std::size_t(ref->band)].objects[std::size_t(ref->object)];
}

Band *TTemplateEditing::SelectedBandPtr()
{
    if (m_band < 0 || m_band >= int(m_tpl.bands.size()))
        return nullptr;
    return &m_tpl.bands[std::size_t(m_band)];
}

void TTemplateEditing::SelectBand(int band)
{
    m_band = (band >= 0 && band < int(m_tpl.bands.size())) ? band : -1;
    // Selecting a band drops the object selection, and an out-of-range band clears the band as
    // well.
    m_object = -1;
}

void TTemplateEditing::SelectObject(ObjectRef ref)
{
    // An invalid reference clears the selection rather than keeping the old one.
    if (valid(ref)) {
        m_band = ref.band;
        m_object = ref.object;
    } else {
        ClearSelection();
    }
}

void TTemplateEditing::ClearSelection()
{
    m_band = -1;
    m_object = -1;
}

double TTemplateEditing::PrintableWidthMm() const
{
    const auto &p = m_tpl.page;
    // Never below kMinSizeMm, so the clamps in keptOnPage keep a non-empty range even when the
    // margins fill the page.
    return std::max(kMinSizeMm, p.pageWidthMm() - p.leftMm - p.rightMm);
}

QRectF TTemplateEditing::keptOnPage(QRectF rect) const
{
    // Lines may be flat (a zero height or width is what makes them straight).
    const double minSize = kMinSizeMm;
    const double width = PrintableWidthMm();
    // The width is clamped first and then x, so the right edge stays inside: with a printable
    // width of 190, w 40 and x 170, x becomes 150. Height and y are only kept non-negative; the
    // band's height sets no limit.
    double w = RoundMm(std::clamp(rect.width(), 0.0, width));
    double h = RoundMm(std::max(rect.height(), 0.0));
    double x = RoundMm(std::clamp(rect.x(), 0.0, width - w));
    double y = RoundMm(std::max(rect.y(), 0.0));
    // Only a rectangle under 1 mm in both directions is widened, to 1 mm or to the printable width
    // if that is less; a line flat in one direction keeps its shape.
    if (w < minSize && h < minSize)
        w = std::min(minSize, width);
    return {x, y, w, h};
}

void TTemplateEditing::SetSelectedRect(const QRectF &rectMm)
{
    ReportObject *o = Selected();
    if (!o)
        return;
    QRectF r = rectMm;
    // Objects other than lines get at least 1 mm each way; lines may stay flat.
    if (o->kind != ObjectKind::Line) {
        r.setWidth(std::max(r.width(), kMinSizeMm));
        r.setHeight(std::max(r.height(), kMinSizeMm));
    }
    const QRectF kept = keptOnPage(r);
    // An unchanged placement leaves the modified mark as it was.
    if (kept != o->rectMm) {
        o->rectMm = kept;
        m_modified = true;
    }
}

void TTemplateEditing::MoveSelectedBy(QPointF deltaMm)
{
    // Moving goes through SetSelectedRect, so moves are clamped to the page the same way.
    if (const ReportObject *o = Selected())
        SetSelectedRect(o->rectMm.translated(deltaMm));
}

bool TTemplateEditing::AddObject(ObjectKind kind)
{
    if (m_tpl.bands.empty())
        return false;
    // With no valid band selected, the object goes into band 0.
    const int band = (m_band >= 0 && m_band < int(m_tpl.bands.size())) ? m_band : 0;
    Band &b = m_tpl.bands[std::size_t(band)];
    ReportObject o;
    o.kind = kind;
    switch (kind) {
    case ObjectKind::Text:
        // Text starts 5 mm tall, reduced to the band's height but not below 1 mm: a 3 mm band
        // gives 3 mm, and a 0.5 mm band gives 1 mm.
        o.rectMm = QRectF(0, 0, 40, std::min(5.0, std::max(b.heightMm, kMinSizeMm)));
        o.text = QStringLiteral("Текст");
        break;
    case ObjectKind::Line:
        // A line starts flat, 40 mm wide with zero height.
        o.rectMm = QRectF(0, 0, 40, 0);
        break;
    case ObjectKind::Barcode:
        o.rectMm = QRectF(0, 0, 20, 20);
        break;
    default:
        o.rectMm = QRectF(0, 0, 40, 10);
        break;
    }
    o.rectMm = keptOnPage(o.rectMm);
    b.objects.push_back(o);
    m_band = band;
    // The new object is the last in its band and becomes the selection.
    m_object = int(b.objects.size()) - 1;
    m_modified = true;
    return true;
}

bool TTemplateEditing::DeleteSelectedObject()
{
    const auto ref = SelectedObject();
    if (!ref)
        return false;
    auto &objects = m_tpl.bands[std::size_t(ref->band)].objects;
    objects.erase(objects.begin() + ref->object);
    // The band stays selected after its object is removed.
    m_object = -1;
    m_modified = true;
    return true;
}

void TTemplateEditing::ChangeSelected(const std::function<void(ReportObject &)> &change)
{
    ReportObject *o = Selected();
    if (!o)
        return;
    // A copy taken before the change decides whether the mark is set.
    const ReportObject before = *o;
    change(*o);
    if (!(before == *o))
        m_modified = true;
}

void TTemplateEditing::AddBand(BandKind kind)
{
    Band b;
    b.kind = kind;
    b.heightMm = 10;
    b.name = BandKindCaption(kind);
    // A new data band is bound to the first data set, when there is one.
    if (kind == BandKind::MasterData && !m_tpl.dataSets.empty())
        b.dataSet = m_tpl.dataSets.front().name;
    const int at =
        (m_band >= 0 && m_band < int(m_tpl.bands.size())) ? m_band + 1 : int(m_tpl.bands.size());
    m_tpl.bands.insert(m_tpl.bands.begin() + at, b);
    SelectBand(at);
    m_modified = true;
}

bool TTemplateEditing::DeleteSelectedBand()
{
    if (m_band < 0 || m_band >= int(m_tpl.bands.size()))
        return false;
    m_tpl.bands.erase(m_tpl.bands.begin() + m_band);
    ClearSelection();
    m_modified = true;
    return true;
}

void TTemplateEditing::ChangeSelectedBand(const std::function<void(Band &)> &change)
{
    Band *b = SelectedBandPtr();
    if (!b)
        return;
    const Band before = *b;
    change(*b);
    // Whatever the change did, the height is kept non-negative and rounded before the comparison.
    b->heightMm = RoundMm(std::max(b->heightMm, 0.0));
    if (!(before == *b))
        m_modified = true;
}

void TTemplateEditing::SetDataSets(std::vector<report::DataSetDef> dataSets)
{
    // Equal lists leave both the template and the mark untouched.
    if (dataSets == m_tpl.dataSets)
        return;
    m_tpl.dataSets = std::move(dataSets);
    m_modified = true;
}

} // namespace lx::ui
