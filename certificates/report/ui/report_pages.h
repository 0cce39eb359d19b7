#pragma once
// A prepared report as the preview's pages: the engine's painter at the
// preview's, the printer's or the PDF's resolution.

#include "certificates/report/report_render.h"
#include "certificates/report/ui/report_preview.h"

namespace lx::ui {

class TPreparedPages : public IPreviewPages
{
public:
    explicit TPreparedPages(report::PreparedReport report) : m_report(std::move(report)) {}
    const report::PreparedReport &Report() const { return m_report; }

    int PageCount() const override { return m_report.pageCount(); }
    QSizeF PageSizeMm(int) const override { return m_report.pageSizeMm(); }
    void PaintPage(QPainter &painter, int page, const QRectF &target) const override
    {
        const double width = m_report.pageSizeMm().width();
        if (width <= 0)
            return;
        m_report.paintPage(painter, page, target.width() / width, target.topLeft());
    }

private:
    report::PreparedReport m_report;
};

} // namespace lx::ui
