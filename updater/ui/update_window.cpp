#include "updater/ui/update_window.h"

#include "updater/update_engine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace lx::upd {

static QString Q(const std::string &utf8)
{
    // The library's texts break lines with "\r" alone.
    QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

TfrmUpdate::TfrmUpdate(UpdateEngine &engine, QWidget *parent) : QDialog(parent), m_engine(engine)
{
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setMinimumSize(500, 360);

    auto *header = new QLabel(
        QStringLiteral("Обновление базы данных.\nВыберите базу данных, необходимую задачу и "
                       "доступное обновление."),
        this);
    header->setStyleSheet(QStringLiteral("background: white; padding: 8px;"));

    m_pages = new QStackedWidget(this);
    auto *finish = new QWidget(m_pages);
    auto *heading = new QLabel(QStringLiteral("Обновление базы данных:"), finish);
    mmLog = new QPlainTextEdit(finish);
    mmLog->setReadOnly(true);
    mmLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lbMessage = new QLabel(finish);
    QFont bold = lbMessage->font();
    bold.setBold(true);
    lbMessage->setFont(bold);
    lbMessage->setWordWrap(true);
    lbMessage->setFrameShape(QFrame::StyledPanel);
    auto *finishLayout = new QVBoxLayout(finish);
    finishLayout->addWidget(heading);
    finishLayout->addWidget(mmLog, 1);
    finishLayout->addWidget(lbMessage);
    m_pages->addWidget(finish);

    m_wait = new QLabel(this);
    m_wait->hide();

    m_back = new QPushButton(QStringLiteral("< Назад"), this);
    m_next = new QPushButton(QStringLiteral("Далее >"), this);
    m_next->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    // The wizard's other pages are not there yet: only closing does something.
    m_back->setEnabled(false);
    m_next->setEnabled(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_wait);
    layout->addLayout(buttons);
}

TfrmUpdate::~TfrmUpdate()
{
    if (m_hourglass)
        QApplication::restoreOverrideCursor();
}

void TfrmUpdate::AddLogPageLine(const std::string &line)
{
    mmLog->appendPlainText(Q(line));
}

void TfrmUpdate::ClearLogPage()
{
    mmLog->clear();
}

void TfrmUpdate::ScrollLogPageToStart()
{
    mmLog->verticalScrollBar()->setValue(0);
}

void TfrmUpdate::SetStatus(const std::string &text, bool alert)
{
    lbMessage->setText(Q(text));
    lbMessage->setStyleSheet(alert ? QStringLiteral("color: #8b0000;") : QString());
}

void TfrmUpdate::ShowPage(WizardPage page)
{
    if (page != WizardPage::Finish)
        return;
    m_pages->setCurrentIndex(0);
    if (Flags().HostMode && m_engine.Settings.ShowWindow && !isVisible()) {
        show();
        raise();
    }
}

void TfrmUpdate::SetBusy(bool busy)
{
    m_busy = busy;
    m_close->setEnabled(!busy && !Flags().HostMode);
}

void TfrmUpdate::SetHourglass(bool on)
{
    if (on == m_hourglass)
        return;
    m_hourglass = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmUpdate::SetNavigation(bool backNextVisible, bool closeEnabled)
{
    m_back->setVisible(backNextVisible);
    m_next->setVisible(backNextVisible);
    m_close->setText(QStringLiteral("Закрыть"));
    m_close->setEnabled(closeEnabled);
}

void TfrmUpdate::SetNextEnabled(bool enabled)
{
    if (!Flags().HostMode)
        m_next->setEnabled(enabled);
}

void TfrmUpdate::ShowWait(const std::string &text)
{
    m_wait->setText(text.empty() ? QStringLiteral("Пожалуйста, подождите, идут вычисления...")
                                 : Q(text));
    m_wait->show();
    ProcessEvents();
}

void TfrmUpdate::HideWait()
{
    m_wait->hide();
}

void TfrmUpdate::ProcessEvents()
{
    QCoreApplication::processEvents();
}

int TfrmUpdate::ExecModal()
{
    m_pages->setCurrentIndex(0);
    return exec();
}

void TfrmUpdate::SetShowInHost(bool show)
{
    if (!show && Flags().HostMode)
        hide();
}

QString TfrmUpdate::logText() const
{
    return mmLog->toPlainText();
}

QString TfrmUpdate::statusText() const
{
    return lbMessage->text();
}

void TfrmUpdate::closeEvent(QCloseEvent *event)
{
    // A run in progress keeps the window open.
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace lx::upd
