#pragma once
// The designer's page: bands one under another, each under a caption strip,
// their objects drawn by the report painter with the template's own texts.
// Mouse: a click selects an object (or the band under it), dragging moves it,
// dragging its lower right handle resizes it. Arrow keys move by 0.5 mm (with
// Shift: resize), Delete removes the object.

#include "certificates/report/ui/template_editing.h"

#include <QWidget>

namespace lx::ui {

class TDesignCanvas : public QWidget
{
    Q_OBJECT

public:
    TDesignCanvas(TTemplateEditing &edit, QWidget *parent = nullptr);

    void SetZoom(double zoom);
    double DotsPerMm() const;
    // Where a band's area and an object are on the canvas, in pixels.
    QRectF BandArea(int band) const;
    QRectF ObjectArea(ObjectRef ref) const;
    // Handle size in pixels of the resize grip of the selected object.
    static constexpr int kHandle = 7;
    static constexpr int kCaption = 16;

    void Relayout();

Q_SIGNALS:
    // The selection or the selected object's place changed.
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double bandTop(int band) const;
    double leftPx() const;

    TTemplateEditing &m_edit;
    double m_zoom = 1.0;
    enum class Drag { None, Move, Resize } m_drag = Drag::None;
    QPointF m_pressPx;
    QRectF m_startRect;
};

} // namespace lx::ui
