/*
 * Builds the Qt progress dialog and links it to a TVProgress. TfrmProgr is the IProgressView: the
 * component opens it through RunModal, copies its state into it through Refresh, reports events
 * through Stopped and ProtocolCleared, and closes it through EndModal. In the other direction, the
 * window calls StopRun, SetProtVisible, SaveProtocol and ClearProtocol through the pointer set by
 * Bind. A one-second timer keeps the times moving between refreshes. TQtProgress owns both objects
 * and binds them.
 */
#include "common/ui/progress_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace lx::ui {

namespace {

// QProgressBar takes int, so 64-bit positions saturate instead of wrapping. For example,
// 5000000000 becomes 2147483647 and keeps the bar's range ordered.
int clampInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Puts the caption in column 0 and the value in column 1 of the row. The object name lets
// LabelText find the value label; plain text keeps values from being read as markup.
QLabel *valueLabel(QGridLayout *grid, int row, const char *caption, const char *name,
                   const char *initial)
{
    grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
    auto *label = new QLabel(QString::fromUtf8(initial));
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QString::fromLatin1(name));
    grid->addWidget(label, row, 1);
    return label;
}

} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the usual close buttons,
// so the window closes only through its own buttons and Escape.
TfrmProgr::TfrmProgr(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral(" Индикатор процесса"));
    setModal(true);
    auto *top = new QVBoxLayout(this);

    auto *gauge = new QGroupBox(QStringLiteral(" Индикатор "));
    auto *gaugeLayout = new QVBoxLayout(gauge);
    m_bar = new QProgressBar;
    m_bar->setTextVisible(false);
    gaugeLayout->addWidget(m_bar);
    gaugeLayout->addWidget(new QWidget); // room for additional bars
    top->addWidget(gauge);

    auto *valuesRow = new QHBoxLayout;
    auto *values = new QGroupBox(QStringLiteral(" Значения "));
    auto *vg = new QGridLayout(values);
    m_beg = valueLabel(vg, 0, "Начальное:", "PosBeg", "0");
    m_cur = valueLabel(vg, 1, "Текущее:", "PosCurrent", "0");
    m_end = valueLabel(vg, 2, "Конечное:", "PosEnd", "0");
    auto *times = new QGroupBox(QStringLiteral(" Время "));
    auto *tg = new QGridLayout(times);
    m_elapsed = valueLabel(tg, 0, "Текущее:", "Elapsed", "000:00:00");
    m_total = valueLabel(tg, 1, "Конечное:", "Total", "000:00:00");
    m_remaining = valueLabel(tg, 2, "Осталось:", "Remaining", "000:00:00");
    valuesRow->addWidget(values);
    valuesRow->addWidget(times);
    top->addLayout(valuesRow);

    auto *status = new QGroupBox(QStringLiteral(" Статус "));
    auto *sl = new QVBoxLayout(status);
    m_status = new QLabel(QStringLiteral("Текущее действие"));
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setTextFormat(Qt::PlainText);
    sl->addWidget(m_status);
    top->addWidget(status);

    auto *buttons = new QHBoxLayout;
    m_stop = new QPushButton(QStringLiteral("Остановить "));
    m_close = new QPushButton(QStringLiteral("Закрыть       "));
    m_protButton = new QPushButton(QStringLiteral("Протокол"));
    // Both start disabled. RunModal enables Stop when the component allows stopping, and Stopped
    // enables Close.
    m_stop->setEnabled(false);
    m_close->setEnabled(false);
    m_protButton->setCheckable(true);
    m_protButton->setChecked(true);
    // With autoDefault off, Enter does not press Stop or Close by accident.
    for (QPushButton *b : {m_stop, m_close, m_protButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);

    m_protGroup = new QGroupBox(QStringLiteral(" Протокол "));
    auto *pl = new QVBoxLayout(m_protGroup);
    m_protocol = new QPlainTextEdit;
    m_protocol->setReadOnly(true);
    m_protocol->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The edit's own context menu is replaced by protocolMenu.
    m_protocol->setContextMenuPolicy(Qt::CustomContextMenu);
    pl->addWidget(m_protocol);
    top->addWidget(m_protGroup, 1);

    auto *bar = new QStatusBar;
    bar->setSizeGripEnabled(false);
    bar->addWidget(new QLabel, 1);
    m_panelLines = new QLabel(QStringLiteral("Строк: 0"));
    m_panelLines->setObjectName(QStringLiteral("Lines"));
    m_panelStatus = new QLabel;
    m_panelStatus->setObjectName(QStringLiteral("PanelStatus"));
    // The status repeats what an operation read (a file's, a server's text).
    m_panelStatus->setTextFormat(Qt::PlainText);
    bar->addWidget(m_panelLines, 1);
    bar->addWidget(m_panelStatus, 3);
    top->addWidget(bar);

    // The component throttles its refreshes, so the timer ticks the times every 1000 ms even when
    // no refresh comes.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TfrmProgr::UpdateTimes);
    // Stop only asks the component. The buttons switch later, when the component calls Stopped.
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_progress)
            m_progress->StopRun();
    });
    // Close ends exec with kProgressStopped, the same result as Escape.
    connect(m_close, &QPushButton::clicked, this, [this] { done(kProgressStopped); });
    connect(m_protButton, &QPushButton::toggled, this, [this](bool on) {
        if (m_progress)
            m_progress->SetProtVisible(on);
        showProtocol(on);
    });
    connect(m_protocol, &QWidget::customContextMenuRequested, this, &TfrmProgr::protocolMenu);
    resize(460, 520);
}

QString TfrmProgr::LabelText(const char *name) const
{
    const auto *label = findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// Resets buttons, protocol and counter on every run, because one dialog can serve several runs.
int TfrmProgr::RunModal(const std::function<void()> &start)
{
    m_stop->setEnabled(m_progress && m_progress->StopEnabled());
    m_stop->setDown(false);
    m_close->setEnabled(false);
    m_protButton->setChecked(true);
    showProtocol(true);
    m_protocol->clear();
    m_panelLines->setText(QStringLiteral("Строк: 0"));
    m_timer->start();
    // The operation starts once the window is on screen.
    QTimer::singleShot(0, this, [start] { start(); });
    const int result = exec();
    m_timer->stop();
    return result;
}

void TfrmProgr::EndModal(int result)
{
    m_timer->stop();
    done(result);
}

void TfrmProgr::Refresh(const TVProgress &p, std::size_t firstNewLine)
{
    // The range is min(begin, end) to end, so begin greater than end (for example 10 to 0) gives
    // 0..0 instead of an inverted range. The value is clamped into that range: current 150 with
    // range 0..100 shows 100.
    m_bar->setRange(clampInt(std::min(p.PosBeg(), p.PosEnd())), clampInt(p.PosEnd()));
    m_bar->setValue(
        clampInt(std::clamp(p.PosCurrent(), std::min(p.PosBeg(), p.PosEnd()), p.PosEnd())));
    m_beg->setText(QString::number(p.PosBeg()));
    m_cur->setText(QString::number(p.PosCurrent()));
    m_end->setText(QString::number(p.PosEnd()));
    UpdateTimes();
    const QString status = QString::fromStdString(p.Status());
    m_status->setText(status);
    m_panelStatus->setText(status);
    const auto &lines = p.Protocol();
    // Only lines from firstNewLine on are added, joined into one appendPlainText call. Moving the
    // cursor to the end keeps the newest line in view.
    if (firstNewLine < lines.size()) {
        QStringList added;
        for (std::size_t i = firstNewLine; i < lines.size(); ++i)
            added << QString::fromStdString(lines[i]);
        m_protocol->appendPlainText(added.join(QLatin1Char('\n')));
        m_protocol->moveCursor(QTextCursor::End);
    }
    // The counter is updated only while the protocol is shown or WriteProtIfInvisible is set.
    // Otherwise showProtocol has cleared it.
    if (p.ProtVisible() || p.WriteProtIfInvisible)
        m_panelLines->setText(QStringLiteral("Строк: ") + QString::number(lines.size()));
    // The operation runs in the main thread, so this is where repaints and Stop or Escape clicks
    // get processed. StopRun can therefore be entered from inside Refresh.
    QCoreApplication::processEvents();
}

// Does nothing until Bind has given a component; the timer can fire before that.
void TfrmProgr::UpdateTimes()
{
    if (!m_progress)
        return;
    const TProgressTimes t = m_progress->Times();
    m_elapsed->setText(QString::fromStdString(FormatProgressTime(t.elapsed)));
    m_total->setText(QString::fromStdString(FormatProgressTime(t.total)));
    m_remaining->setText(QString::fromStdString(FormatProgressTime(t.remaining)));
}

void TfrmProgr::ProtocolCleared()
{
    m_protocol->clear();
    m_panelLines->setText(QStringLiteral("Строк: 0"));
}

// Stopping the timer freezes the times. Stop stays pressed and disabled, and Close becomes the
// only way out, with result 2.
void TfrmProgr::Stopped()
{
    m_timer->stop();
    m_stop->setDown(true);
    m_stop->setEnabled(false);
    m_close->setEnabled(true);
}

// Escape and close requests stop the component first, so the callback sees the stop, and then end
// exec with 2.
void TfrmProgr::reject()
{
    if (m_progress)
        m_progress->StopRun();
    done(kProgressStopped);
}

// Escape goes straight to reject rather than through QDialog's own key handling.
void TfrmProgr::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returns early only when nothing would change on a visible window; before the first show, the
// layout is always applied. The group's height is read before hiding so that the window can shrink
// by it, though never below its minimum size. An empty document still has one block, hence the
// minus one: empty shows 0, three lines show 3.
void TfrmProgr::showProtocol(bool visible)
{
    if (visible == m_protGroup->isVisible() && isVisible())
        return;
    const int h = m_protGroup->sizeHint().height();
    m_protGroup->setVisible(visible);
    m_protButton->setChecked(visible);
    if (visible) {
        m_panelLines->setText(QStringLiteral("Строк: ") +
                              QString::number(m_protocol->blockCount() -
                                              (m_protocol->document()->isEmpty() ? 1 : 0)));
        resize(width(), height() + 1);
    } else {
        if (!m_progress || !m_progress->WriteProtIfInvisible)
            m_panelLines->clear();
        resize(width(), std::max(minimumSizeHint().height(), height() - h));
    }
}

// The fourth entry has no handler, so choosing it leaves the menu with no effect. The Save dialog
// proposes Prot.txt with a txt suffix. SaveProtocol's false result is not shown to the user. Clear
// goes through the component, which owns the lines.
void TfrmProgr::protocolMenu(const QPoint &pos)
{
    QMenu menu(this);
    QAction *save = menu.addAction(QStringLiteral("Сохранить..."));
    QAction *clear = menu.addAction(QStringLiteral("Очистить"));
    QAction *all = menu.addAction(QStringLiteral("Выделить всё"));
    menu.addAction(QStringLiteral("Отменить")); // does nothing: the protocol is read-only
    QAction *chosen = menu.exec(m_protocol->mapToGlobal(pos));
    if (chosen == save && m_progress) {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("Текстовые файлы (*.txt);;Всее файлы (*.*)"));
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.selectFile(QStringLiteral("Prot.txt"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            m_progress->SaveProtocol(dialog.selectedFiles().front().toStdString());
    } else if (chosen == clear && m_progress) {
        m_progress->ClearProtocol();
    } else if (chosen == all) {
        m_protocol->selectAll();
    }
}

// m_window is declared before m_progress, so the window exists when its address is handed to the
// component; Bind then closes the loop.
TQtProgress::TQtProgress(IMessages &messages, QWidget *parent)
    : m_window(parent), m_progress(messages, &m_window)
{
    m_window.Bind(&m_progress);
}

} // namespace lx::ui
