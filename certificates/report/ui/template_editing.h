#pragma once
// What the designer does to a template, without widgets: the selection (a band
// or an object in a band), moving and resizing in millimetres, adding and
// deleting objects and bands, and the "modified" mark. The designer window
// binds mouse and property panel to these; tests call them directly.

#include "certificates/report/report_template.h"

#include <QPointF>
#include <QRectF>

#include <optional>

namespace lx::ui {

// An object's address in the template.
struct ObjectRef
{
    int band = -1;
    int object = -1;
    bool operator==(const ObjectRef &) const = default;
};

class TTemplateEditing
{
public:
    explicit TTemplateEditing(report::ReportTemplate tpl = {});

    const report::ReportTemplate &Template() const { return m_tpl; }
    report::ReportTemplate &Template() { return m_tpl; }
    void SetTemplate(report::ReportTemplate tpl);
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // ---- selection
    int SelectedBand() const { return m_band; }
    std::optional<ObjectRef> SelectedObject() const;
    report::ReportObject *Selected();
    report::Band *SelectedBandPtr();
    void SelectBand(int band);
    void SelectObject(ObjectRef ref);
    void ClearSelection();

    // ---- objects (rect in mm inside the band, as the template keeps it)
    // Places the selected object; sizes below kMinSizeMm are raised to it and
    // the place is kept on the page (x from 0 to the printable width).
    void SetSelectedRect(const QRectF &rectMm);
    void MoveSelectedBy(QPointF deltaMm);
    // Adds an object of the kind to the selected band (the first band when
    // none is selected) and selects it. False when the template has no band.
    bool AddObject(report::ObjectKind kind);
    bool DeleteSelectedObject();
    // Any other change to the selected object (text, font, frame…).
    void ChangeSelected(const std::function<void(report::ReportObject &)> &change);

    // ---- bands
    // Adds a band after the selected one (at the end when none) and selects it.
    void AddBand(report::BandKind kind);
    bool DeleteSelectedBand();
    void ChangeSelectedBand(const std::function<void(report::Band &)> &change);

    // ---- data sets
    void SetDataSets(std::vector<report::DataSetDef> dataSets);

    // Width of the page between its margins: objects are placed within it.
    double PrintableWidthMm() const;

    static constexpr double kMinSizeMm = 1.0;

private:
    bool valid(ObjectRef ref) const;
    QRectF keptOnPage(QRectF rect) const;

    report::ReportTemplate m_tpl;
    int m_band = -1;
    int m_object = -1;
    bool m_modified = false;
};

// Rounds a length in mm to the designer's step (0.1 mm), so typed and dragged
// places read back as typed.
double RoundMm(double mm);

// A caption for a band kind, as the designer lists it.
QString BandKindCaption(report::BandKind kind);
QString ObjectKindCaption(report::ObjectKind kind);

} // namespace lx::ui
