#pragma once
// TfrmPreview: the prepared pages of a report on screen, with zoom and page
// navigation, printing through the printer dialog, export to PDF and, for the
// reports that offer it, to XLSX. Screen, printer and PDF all draw through the
// one page painter, so what is previewed is what prints.

#include <QDialog>
#include <QSizeF>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPainter;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QComboBox;

namespace lx::ui {

// The pages of a prepared report, as the preview draws them.
class IPreviewPages
{
public:
    virtual ~IPreviewPages() = default;
    virtual int PageCount() const = 0;
    virtual QSizeF PageSizeMm(int page) const = 0;
    // Paints page `page` (0-based) filling `target`, a rectangle in the
    // painter's device coordinates of the page's size at the device's resolution.
    virtual void PaintPage(QPainter &painter, int page, const QRectF &target) const = 0;
};

class TPageView;

class TfrmPreview : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPreview(std::shared_ptr<const IPreviewPages> pages, QWidget *parent = nullptr);
    ~TfrmPreview() override;

    QAction *actPrint, *actPdf, *actXlsx, *actZoomIn, *actZoomOut, *actFitWidth, *actWholePage,
        *actFirst, *actPrior, *actNext, *actLast, *actClose;
    QSpinBox *sePage;
    QLabel *lbPages;
    QComboBox *cbZoom;

    int PageCount() const;
    const IPreviewPages *Pages() const { return m_pages.get(); }
    int CurrentPage() const { return m_page; }
    void ShowPage(int page);
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    // Shows the current page at the width of the view (or whole in it).
    void FitWidth();
    void FitWholePage();

    // frxRep1PrintReport: asked before printing; false cancels the print.
    std::function<bool()> BeforePrint;
    // The printer dialog; replaceable for tests. True when the user chose to print.
    std::function<bool(QPrinter &printer, QWidget *parent)> AskPrinter;
    // Asks for a file name to save to (title, filter); empty when cancelled.
    std::function<QString(const QString &title, const QString &filter)> AskFileName;
    // Export to XLSX, offered when set; gets the chosen file name.
    std::function<void(const QString &file)> ExportXlsx;
    // Reports a failure of the window's own commands.
    std::function<void(const QString &text)> ShowError;

    // The commands, as the tool bar runs them. True when something was printed / written.
    bool PrintReport();
    bool ExportPdf();
    bool ExportPdfTo(const QString &file);
    bool ExportXlsxFile();
    // Paints the pages of the printer's range onto it.
    void PrintTo(QPrinter &printer) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Runs a tool-bar command; what it throws goes to ShowError.
    void runCommand(const std::function<void()> &command);
    void updateState();
    void zoomChosen(int index);

    std::shared_ptr<const IPreviewPages> m_pages;
    QScrollArea *m_scroll;
    TPageView *m_view;
    int m_page = 0;
    double m_zoom = 1.0;
    enum class Fit { None, Width, Page } m_fit = Fit::Width;
};

} // namespace lx::ui
