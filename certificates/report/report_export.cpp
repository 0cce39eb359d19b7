/*
 * Writes a prepared report to a PDF file or to an XLSX workbook. writePdf paints each page through
 * PreparedReport::paintPage at 600 dots per inch into a QSaveFile, so the target changes only on
 * commit. writeXlsx flattens the placed text objects into rows, keyed by band instance and
 * vertical position, and maps each object's left edge to a column. It then writes the cells with
 * libxlsxwriter into a temporary file that is renamed over the target. Each failure path removes
 * what was half made and throws lx::Error.
 */
#include "certificates/report/report_export.h"

#include "common/errors.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <cmath>
#include <map>
#include <set>
#include <system_error>
#include <unistd.h>

namespace lx::report {

void writePdf(const PreparedReport &report, const std::filesystem::path &file)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(). If an
    // exception leaves before that, the existing file is not replaced.
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly))
        throw lx::Error("Не удалось записать " + file.string() + ": " +
                        out.errorString().toStdString());
    {
        // The writer and painter live in this inner scope, so the PDF is finished and the writer
        // destroyed before commit() runs.
        QPdfWriter writer(&out);
        constexpr int kDpi = 600;
        writer.setResolution(kDpi);
        writer.setCreator(QStringLiteral("Lanerix"));
        const PageSetup &p = report.page;
        // Margins are zero because prepareReport already adds the page's left margin and the top
        // offsets to every object position.
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(p.widthMm, p.heightMm), QPageSize::Millimeter),
            p.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
            QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            throw lx::Error("Не удалось начать PDF " + file.string());
        // Dots per millimetre: 600 / 25.4 ≈ 23.62, so an object 10 mm wide spans about 236 dots.
        const double dpm = kDpi / 25.4;
        // A report with no pages still yields one blank page, because paintPage draws nothing for
        // an index past the last page.
        for (int i = 0; i < std::max(1, report.pageCount()); ++i) {
            // The first page exists once the painter has begun, so new pages are added only
            // between pages.
            if (i > 0)
                writer.newPage();
            report.paintPage(painter, i, dpm);
        }
        painter.end();
    }
    if (!out.commit())
        throw lx::Error("Не удалось записать " + file.string() + ": " +
                        out.errorString().toStdString());
}

namespace {

// One text cell waiting to be placed. x is the object's left edge in millimetres, mapped to a
// column later. number says whether the cell is written as a number or as a string.
struct Cell
{
    double x;
    QString text;
    bool number;
};

// Text that is a whole or decimal number goes into the sheet as a number, so
// the totals can be summed again there.
bool isNumber(const QString &text)
{
    // Codes stay text: a leading zero ("01") or a long number (a certificate's) is kept as typed.
    static const QRegularExpression re(QStringLiteral(R"(^-?(?:0|[1-9]\d{0,8})(?:[.,]\d+)?$)"));
    // Up to nine integer digits with no leading zero, plus an optional fraction after a point or
    // comma. "0", "-12,50" and "123456789" match, while "01" and "1234567890" stay text.
    return re.match(text).hasMatch();
}

// Gives up a half-made workbook: its memory and its temporary file.
[[noreturn]] void abandonXlsx(lxw_workbook *wb, const std::filesystem::path &temp,
                              const std::string &text)
{
    // The workbook is freed without being closed, so nothing more is written. Removal errors go
    // into ec and are ignored, since the temporary file may not exist yet.
    lxw_workbook_free(wb);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    throw lx::Error(text);
}

} // namespace

QString ValidSheetName(const QString &title)
{
    QString name;
    // Each forbidden character, and each control character below U+0020, becomes "_". So "Отчет:
    // закрытые ЛН" gives "Отчет_ закрытые ЛН".
    for (const QChar c : title)
        name += QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20 ? QChar(u'_') : c;
    // Blanks and apostrophes at either end go, whichever comes first.
    auto tidy = [](QString &n) {
        // Repeats until a pass changes nothing. So "' a '" loses its apostrophes on the first pass
        // and the uncovered blanks on the second, leaving "a".
        for (QString before; before != n;) {
            before = n;
            n = n.trimmed();
            if (n.startsWith(QLatin1Char('\'')))
                n.remove(0, 1);
            if (n.endsWith(QLatin1Char('\'')))
                n.chop(1);
        }
    };
    tidy(name);
    // Length is counted in UTF-16 units here.
    if (name.size() > kMaxSheetNameLength) {
        // Never half of a character that takes two UTF-16 units.
        qsizetype n = kMaxSheetNameLength;
        // If unit 31 would be the first half of a surrogate pair, cutting at 30 keeps the pair
        // whole.
        if (name.at(n - 1).isHighSurrogate())
            --n;
        name.truncate(n);
        // Tidied again, because the cut may leave a blank or an apostrophe at the new end.
        tidy(name);
    }
    return name.isEmpty() ? QStringLiteral("Лист1") : name;
}

void writeXlsx(const PreparedReport &report, const std::filesystem::path &file,
               const QString &sheetName)
{
    // Rows: the bands in print order, one row for each line of a band; the page
    // header once, page footers never.
    std::vector<std::vector<Cell>> rows;
    std::set<long> columnsAt; // left edges in tenths of a millimetre
    bool headerDone = false;
    for (const PreparedPage &page : report.pages) {
        // Within a page, cells are grouped by band instance and by top rounded to half a
        // millimetre. Objects whose tops round to the same value share one row. The map orders
        // lines by instance, then by top.
        std::map<std::pair<int, long>, std::vector<Cell>> lines; // (band, top) -> cells
        for (const PlacedObject &p : page.objects) {
            // Only text objects are exported, and page footers never are.
            if (p.object.kind != ObjectKind::Text || p.bandKind == BandKind::PageFooter)
                continue;
            // headerDone is set after the first page, so only that page's header objects are
            // exported.
            if (p.bandKind == BandKind::PageHeader && headerDone)
                continue;
            const QString text = p.text.trimmed();
            // Values with a date format stay text even when they look like numbers.
            const bool number =
                isNumber(text) && !p.object.format.startsWith(QLatin1String("date"));
            lines[{p.bandInstance, std::lround(p.object.rectMm.y() * 2)}].push_back(
                Cell{p.object.rectMm.x(), text, number});
            // Left edges are rounded to 0.1 mm. Each distinct edge across the whole report becomes
            // one column, ordered left to right.
            columnsAt.insert(std::lround(p.object.rectMm.x() * 10));
        }
        headerDone = true;
        for (auto &[key, cells] : lines)
            rows.push_back(std::move(cells));
    }
    const std::vector<long> columns(columnsAt.begin(), columnsAt.end());
    // lower_bound finds the cell's own rounded edge, which is always present because every cell's
    // edge was inserted above. For example, edges at 15.0, 40.0 and 80.5 mm give columns 0, 1 and
    // 2.
    auto columnOf = [&](double x) {
        return static_cast<lxw_col_t>(
            std::lower_bound(columns.begin(), columns.end(), std::lround(x * 10)) -
            columns.begin());
    };

    // The temporary name sits next to the target and carries the process id. The later rename
    // stays inside one directory, and two processes do not write the same temporary file.
    const std::filesystem::path temp = file.string() + ".tmp" + std::to_string(getpid());
    lxw_workbook *wb = workbook_new(temp.string().c_str());
    if (!wb)
        throw lx::Error("Не удалось записать " + file.string());
    // A report's title may hold what a sheet name may not ("Отчет: закрытые ЛН").
    const QByteArray sheet = ValidSheetName(sheetName).toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheet.constData());
    if (!ws)
        abandonXlsx(wb, temp,
                    "Не удалось создать лист \"" + sheet.toStdString() + "\" в " + file.string());
    // r advances only past rows that wrote something, so lines whose cells are all empty leave no
    // blank row.
    lxw_row_t r = 0;
    for (const auto &row : rows) {
        bool any = false;
        for (const Cell &c : row) {
            if (c.text.isEmpty())
                continue;
            any = true;
            const lxw_col_t col = columnOf(c.x);
            const lxw_error written =
                c.number
                    ? worksheet_write_number(
                          ws, r, col,
                          QString(c.text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
                          nullptr)
                    : worksheet_write_string(ws, r, col, c.text.toUtf8().constData(), nullptr);
            if (written != LXW_NO_ERROR)
                abandonXlsx(wb, temp,
                            "Не удалось записать ячейку (строка " + std::to_string(r + 1) +
                                ", столбец " + std::to_string(col + 1) + ") в " + file.string() +
                                ": " + lxw_strerror(written));
        }
        if (any)
            ++r;
    }
    // wb is not used after workbook_close. On error only the temporary file is removed.
    const lxw_error err = workbook_close(wb);
    std::error_code ec;
    if (err != LXW_NO_ERROR) {
        std::filesystem::remove(temp, ec);
        throw lx::Error("Не удалось записать " + file.string() + ": " + lxw_strerror(err));
    }
    // The rename puts the finished file in place in one step. Its error is reported after the
    // temporary file is removed.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw lx::Error("Не удалось записать " + file.string() + ": " + ec.message());
    }
}

} // namespace lx::report
