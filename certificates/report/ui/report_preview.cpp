/*
 * Shows a report's prepared pages in a dialog and sends the same pages to a printer or a PDF file.
 * Every path draws through IPreviewPages::PaintPage: TPageView paints the current page at a pixel
 * size derived from the zoom and the screen DPI, while PrintTo paints each page of the printer's
 * range at the printer's resolution. The dialog keeps the current page, the zoom and the fit mode.
 * Every change goes through updateState, which recomputes a fitted zoom, resizes the view and
 * refreshes the spin box, the zoom combo and the actions. Prompts and error display go through
 * replaceable function members, so tests can swap AskPrinter, AskFileName and ShowError.
 */
#include "certificates/report/ui/report_preview.h"

#include "certificates/report/ui/tool_actions.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace lx::ui {

namespace {

constexpr double kMmPerInch = 25.4;
// Bounds for every zoom, whether stepped, chosen or fitted: SetZoom and updateState both clamp
// into 0.1 to 8.0.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
// The fixed factors listed in the zoom combo; the two fit entries are appended after them.
const double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};

// The printer's page for a report page: its size and orientation, the whole
// sheet addressable (the template carries its own margins).
void setPrinterPage(QPrinter &printer, QSizeF mm)
{
    // A page wider than tall prints landscape. QPageSize gets the portrait form and the
    // orientation turns it, so 297x210 mm becomes a 210x297 page set to landscape.
    const bool landscape = mm.width() > mm.height();
    const QSizeF portrait = landscape ? mm.transposed() : mm;
    printer.setPageSize(QPageSize(portrait, QPageSize::Millimeter));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Zero margins, so painting from the origin starts at the sheet's corner; this matches
    // setFullPage in PrintTo.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

// The current page drawn at the window's zoom on a white sheet.
class TPageView : public QWidget
{
public:
    // Keeps only a reference to the pages; the dialog holds them through its shared_ptr while this
    // child widget exists.
    TPageView(const IPreviewPages &pages, QWidget *parent) : QWidget(parent), m_pages(pages)
    {
        setObjectName(QStringLiteral("pageView"));
    }

    // Fixing the widget's size makes the scroll area's scroll bars follow the zoomed page; update
    // schedules the repaint.
    void show(int page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        setFixedSize(pixelSize());
        update();
    }

    QSize pixelSize() const
    {
        // With no page (index -1 or past the end), the view shrinks to 1x1 rather than to zero
        // size.
        if (m_page < 0 || m_page >= m_pages.PageCount())
            return {1, 1};
        const QSizeF mm = m_pages.PageSizeMm(m_page);
        // Screen pixels per millimetre at this zoom: at 96 DPI and zoom 1.0 this is 96 / 25.4 ≈
        // 3.78, so a 210 mm wide page is about 794 px.
        const double dotsPerMm = logicalDpiX() / kMmPerInch * m_zoom;
        // Rounded to the nearest pixel and kept at least 1 px in each direction.
        return QSize(std::max(1, int(std::lround(mm.width() * dotsPerMm))),
                     std::max(1, int(std::lround(mm.height() * dotsPerMm))));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The white fill comes first, so an empty view still shows a blank sheet.
        p.fillRect(rect(), Qt::white);
        if (m_page < 0 || m_page >= m_pages.PageCount())
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The page fills the whole widget, whose size pixelSize set, so the zoom comes from the
        // target rectangle alone.
        m_pages.PaintPage(p, m_page, QRectF(QPointF(0, 0), QSizeF(size())));
    }

private:
    const IPreviewPages &m_pages;
    // -1 means nothing to draw until show() gives a page.
    int m_page = -1;
    double m_zoom = 1.0;
};

// Builds the toolbar, the scrolled page view and the default hooks, then shows page 0 fitted to
// the width.
TfrmPreview::TfrmPreview(std::shared_ptr<const IPreviewPages> pages, QWidget *parent)
    : QDialog(parent), m_pages(std::move(pages))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 800);

    // The default printer prompt allows a page range, which PrintTo reads back through fromPage
    // and toPage.
    AskPrinter = [](QPrinter &printer, QWidget *parent) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        return dialog.exec() == QDialog::Accepted;
    };
    // The default file prompt; an empty result means cancelled, and the export commands then do
    // nothing.
    AskFileName = [this](const QString &title, const QString &filter) {
        return QFileDialog::getSaveFileName(this, title, QString(), filter);
    };
    ShowError = [this](const QString &text) {
        QMessageBox::warning(this, QStringLiteral("Внимание"), text);
    };

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    // Every action goes through AddToolAction, so its shortcut works anywhere inside this window.
    auto add = [this, bar](const char *name, const QString &caption, const QString &icon,
                           const QKeySequence &key = {}) {
        return AddToolAction(bar, this, name, caption, icon, key);
    };
    actPrint = add("actPrint", QStringLiteral("Печать"), QStringLiteral("document-print"),
                   QKeySequence::Print);
    actPdf = add("actPdf", QStringLiteral("Экспорт в PDF"), QStringLiteral("application-pdf"));
    actXlsx =
        add("actXlsx", QStringLiteral("Экспорт в XLSX"), QStringLiteral("x-office-spreadsheet"));
    bar->addSeparator();
    actZoomOut = add("actZoomOut", QStringLiteral("Уменьшить"), QStringLiteral("zoom-out"),
                     QKeySequence::ZoomOut);
    cbZoom = new QComboBox(bar);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    // Each step is shown as a whole percentage and stores its factor as item data; for example,
    // 0.75 shows as "75%".
    for (double z : kZoomSteps)
        cbZoom->addItem(QString::number(int(z * 100)) + QLatin1Char('%'), z);
    // Negative data marks the fit entries. zoomChosen tells them apart by these values, and
    // updateState selects them by their place as the last two items.
    cbZoom->addItem(QStringLiteral("По ширине"), -1.0);
    cbZoom->addItem(QStringLiteral("Страница целиком"), -2.0);
    bar->addWidget(cbZoom);
    actZoomIn = add("actZoomIn", QStringLiteral("Увеличить"), QStringLiteral("zoom-in"),
                    QKeySequence::ZoomIn);
    actFitWidth = add("actFitWidth", QStringLiteral("По ширине"), QStringLiteral("zoom-fit-width"));
    actWholePage =
        add("actWholePage", QStringLiteral("Страница целиком"), QStringLiteral("zoom-fit-best"));
    bar->addSeparator();
    actFirst = add("actFirst", QStringLiteral("Первая страница"), QStringLiteral("go-first"),
                   QKeySequence(Qt::CTRL | Qt::Key_Home));
    actPrior = add("actPrior", QStringLiteral("Предыдущая страница"), QStringLiteral("go-previous"),
                   QKeySequence(Qt::Key_PageUp));
    sePage = new QSpinBox(bar);
    sePage->setObjectName(QStringLiteral("sePage"));
    bar->addWidget(sePage);
    lbPages = new QLabel(bar);
    lbPages->setObjectName(QStringLiteral("lbPages"));
    bar->addWidget(lbPages);
    actNext = add("actNext", QStringLiteral("Следующая страница"), QStringLiteral("go-next"),
                  QKeySequence(Qt::Key_PageDown));
    actLast = add("actLast", QStringLiteral("Последняя страница"), QStringLiteral("go-last"),
                  QKeySequence(Qt::CTRL | Qt::Key_End));
    bar->addSeparator();
    actClose = add("actClose", QStringLiteral("Закрыть"), QStringLiteral("window-close"));

    // The view gets this dialog as parent and is then handed to the scroll area as its widget.
    m_view = new TPageView(*m_pages, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll);

    // The commands that reach outside the window (the print check, the
    // printer, files) are reported here: no exception leaves a slot.
    connect(actPrint, &QAction::triggered, this, [this] { runCommand([this] { PrintReport(); }); });
    connect(actPdf, &QAction::triggered, this, [this] { runCommand([this] { ExportPdf(); }); });
    connect(actXlsx, &QAction::triggered, this,
            [this] { runCommand([this] { ExportXlsxFile(); }); });
    // A step multiplies or divides by 1.25 and leaves fit mode through SetZoom: 100% goes to 125%,
    // then to 156%.
    connect(actZoomIn, &QAction::triggered, this, [this] { SetZoom(m_zoom * 1.25); });
    connect(actZoomOut, &QAction::triggered, this, [this] { SetZoom(m_zoom / 1.25); });
    connect(actFitWidth, &QAction::triggered, this, &TfrmPreview::FitWidth);
    connect(actWholePage, &QAction::triggered, this, &TfrmPreview::FitWholePage);
    connect(actFirst, &QAction::triggered, this, [this] { ShowPage(0); });
    connect(actPrior, &QAction::triggered, this, [this] { ShowPage(m_page - 1); });
    connect(actNext, &QAction::triggered, this, [this] { ShowPage(m_page + 1); });
    connect(actLast, &QAction::triggered, this, [this] { ShowPage(PageCount() - 1); });
    connect(actClose, &QAction::triggered, this, &QDialog::reject);
    // The spin box counts from 1 and pages from 0. updateState blocks this signal while it sets
    // the value, so setting it does not call back into ShowPage.
    connect(sePage, &QSpinBox::valueChanged, this, [this](int value) { ShowPage(value - 1); });
    // activated comes only from a user's choice, not from updateState setting the index.
    connect(cbZoom, &QComboBox::activated, this, &TfrmPreview::zoomChosen);

    // ShowPage clamps the page and refreshes; FitWidth then sizes from the viewport, and resize
    // and show events refit it later.
    ShowPage(0);
    FitWidth();
}

TfrmPreview::~TfrmPreview() = default;

int TfrmPreview::PageCount() const
{
    return m_pages->PageCount();
}

void TfrmPreview::ShowPage(int page)
{
    const int count = PageCount();
    // Clamped into the page range, so a next step on the last page stays put. With no pages the
    // index stays 0, and updateState passes -1 to the view instead.
    m_page = count == 0 ? 0 : std::clamp(page, 0, count - 1);
    updateState();
    // Every page change scrolls back to the top of the page.
    m_scroll->verticalScrollBar()->setValue(0);
}

void TfrmPreview::SetZoom(double zoom)
{
    // An explicit zoom ends fitting, so later resizes keep this zoom.
    m_fit = Fit::None;
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    updateState();
}

void TfrmPreview::FitWidth()
{
    m_fit = Fit::Width;
    updateState();
}

void TfrmPreview::FitWholePage()
{
    m_fit = Fit::Page;
    updateState();
}

void TfrmPreview::zoomChosen(int index)
{
    const double z = cbZoom->itemData(index).toDouble();
    // The fit entries' data values -1 and -2 are exact doubles, so equality tells them apart from
    // the percentages.
    if (z == -1.0)
        FitWidth();
    else if (z == -2.0)
        FitWholePage();
    else
        SetZoom(z);
}

void TfrmPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only a fitted zoom depends on the window's size.
    if (m_fit != Fit::None)
        updateState();
}

void TfrmPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The commands set after construction (XLSX) show from the first look on.
    updateState();
}

void TfrmPreview::updateState()
{
    const int count = PageCount();
    // The fitted zoom leaves 24 px of room each way. For example, an 876 px viewport at 96 DPI
    // gives 852 / (210 × 3.78) ≈ 1.07 for a 210 mm page width.
    if (m_fit != Fit::None && count > 0) {
        const QSizeF mm = m_pages->PageSizeMm(m_page);
        const double dotsPerMm = logicalDpiX() / kMmPerInch;
        const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
        double z = room.width() / (mm.width() * dotsPerMm);
        // Whole-page fit takes the smaller of the width and height ratios, so the page fits both
        // ways.
        if (m_fit == Fit::Page)
            z = std::min(z, room.height() / (mm.height() * dotsPerMm));
        m_zoom = std::clamp(z, kMinZoom, kMaxZoom);
    }
    // With no pages the view gets -1 and draws only a blank sheet.
    m_view->show(count == 0 ? -1 : m_page, m_zoom);

    // Blocked so that setting the range and the value does not re-enter ShowPage.
    const QSignalBlocker block(sePage);
    // With no pages both range and value are 0; otherwise the range is 1 to the page count.
    sePage->setRange(count == 0 ? 0 : 1, std::max(count, 0));
    sePage->setValue(count == 0 ? 0 : m_page + 1);
    lbPages->setText(QStringLiteral(" из ") + QString::number(count) + QLatin1Char(' '));
    const QSignalBlocker blockZoom(cbZoom);
    // The fit modes pick the last two items. A free zoom passes -1, which clears the selection,
    // and its percentage goes to setEditText.
    cbZoom->setCurrentIndex(m_fit == Fit::Width  ? cbZoom->count() - 2
                            : m_fit == Fit::Page ? cbZoom->count() - 1
                                                 : -1);
    if (m_fit == Fit::None)
        cbZoom->setEditText(QString::number(std::lround(m_zoom * 100)) + QLatin1Char('%'));

    const bool any = count > 0;
    actPrint->setEnabled(any);
    actPdf->setEnabled(any);
    // Visible only while ExportXlsx is set.
    actXlsx->setVisible(bool(ExportXlsx));
    // At page 0 the back moves are off and at the last page the forward moves are off; with no
    // pages (m_page 0, count 0) all four are off.
    actFirst->setEnabled(m_page > 0);
    actPrior->setEnabled(m_page > 0);
    actNext->setEnabled(m_page + 1 < count);
    actLast->setEnabled(m_page + 1 < count);
}

void TfrmPreview::runCommand(const std::function<void()> &command)
{
    QString text;
    try {
        // A command that returns normally shows nothing; a thrown error reaches ShowError only
        // when that hook is set.
        command();
        return;
    } catch (const std::exception &e) {
        text = QString::fromStdString(e.what());
    } catch (...) {
        // Anything not derived from std::exception gets a generic message.
        text = QStringLiteral("Неизвестная ошибка");
    }
    if (ShowError)
        ShowError(text);
}

void TfrmPreview::PrintTo(QPrinter &printer) const
{
    const int count = PageCount();
    if (count == 0)
        return;
    // Printer page numbers count from 1, and 0 means unset: an unset start becomes the first page
    // and an unset end the last. A range of 2 to 5 in a 3-page report becomes indices 1 to 2 after
    // clamping.
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? printer.toPage() - 1 : count - 1;
    from = std::clamp(from, 0, count - 1);
    // The end is clamped to at least the start, so the loop prints one page or more.
    to = std::clamp(to, from, count - 1);

    // Full-page mode, together with the zero margins set next, makes device coordinates start at
    // the sheet's corner.
    printer.setFullPage(true);
    // The first page's size is set before begin(), because the painter opens on that page; each
    // later page sets its own size before newPage.
    setPrinterPage(printer, m_pages->PageSizeMm(from));
    QPainter painter;
    // A failed start is thrown, and the caller reports it.
    if (!painter.begin(&printer))
        throw std::runtime_error("Не удалось начать печать");
    for (int page = from; page <= to; ++page) {
        const QSizeF mm = m_pages->PageSizeMm(page);
        if (page > from) {
            setPrinterPage(printer, mm);
            printer.newPage();
        }
        // The target in printer device units: at 1200 DPI, for instance, a 210 mm width is about
        // 9921 units.
        const double dotsPerMm = printer.resolution() / kMmPerInch;
        m_pages->PaintPage(painter, page,
                           QRectF(0, 0, mm.width() * dotsPerMm, mm.height() * dotsPerMm));
    }
    painter.end();
}

bool TfrmPreview::PrintReport()
{
    // With nothing to print this returns false before BeforePrint is asked.
    if (PageCount() == 0)
        return false;
    // BeforePrint can cancel the print; when it is unset, printing goes on.
    if (BeforePrint && !BeforePrint())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // The dialog's range starts as the whole report, with the first page's size and orientation
    // preset.
    printer.setFromTo(1, PageCount());
    setPrinterPage(printer, m_pages->PageSizeMm(0));
    // An unset prompt or a declined dialog cancels without an error.
    if (!AskPrinter || !AskPrinter(printer, this))
        return false;
    try {
        PrintTo(printer);
    } catch (const std::exception &e) {
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

bool TfrmPreview::ExportPdf()
{
    if (PageCount() == 0)
        return false;
    QString file = AskFileName(QStringLiteral("Экспорт в PDF"), QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty())
        return false;
    // A name without an extension gets ".pdf"; a name with any other extension is kept as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    return ExportPdfTo(file);
}

bool TfrmPreview::ExportPdfTo(const QString &file)
{
    // Written beside the target and renamed over it, so a failed export never
    // leaves half a file under the chosen name.
    const QString part = file + QStringLiteral(".part");
    {
        // The printer lives only in this scope, so it is gone before the rename.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part);
        try {
            PrintTo(printer);
        } catch (const std::exception &) {
            // The partial file is removed, and the message names the chosen file rather than the
            // ".part" one.
            QFile::remove(part);
            ShowError(QStringLiteral("Не удалось записать файл ") + file);
            return false;
        }
    }
    std::error_code ec;
    // This overload of rename reports failure through ec instead of throwing.
    std::filesystem::rename(part.toStdString(), file.toStdString(), ec);
    if (ec) {
        QFile::remove(part);
        ShowError(QStringLiteral("Не удалось записать файл ") + file);
        return false;
    }
    return true;
}

bool TfrmPreview::ExportXlsxFile()
{
    if (!ExportXlsx)
        return false;
    QString file = AskFileName(QStringLiteral("Экспорт в XLSX"), QStringLiteral("Excel (*.xlsx)"));
    if (file.isEmpty())
        return false;
    // The same extension rule as for PDF, with ".xlsx".
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".xlsx");
    try {
        // The writing itself is up to the ExportXlsx hook; what it throws is shown here.
        ExportXlsx(file);
    } catch (const std::exception &e) {
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

} // namespace lx::ui
