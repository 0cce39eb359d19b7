/*
 * A single "please wait" window for the process, held in a guarded static pointer. ShowWait
 * creates it on first use, centres it on the primary screen and then only replaces its text.
 * HideWait deletes it. The window pairs a looping sheet-copy animation with a plain-text label.
 */
#include "updater/ui/wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace lx::upd {

namespace {

// A sheet travelling from one folder to another.
class CopyAnimation : public QWidget
{
public:
    explicit CopyAnimation(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(272, 60);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // The step cycles 0 to 39, one frame per 50 ms timer tick, so each pass takes two
            // seconds.
            m_step = (m_step + 1) % 40;
            update();
        });
        timer->start(50);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor folder(230, 190, 80);
        p.setBrush(folder);
        p.setPen(folder.darker(140));
        p.drawRect(10, 20, 44, 32);
        p.drawRect(width() - 54, 20, 44, 32);
        // The sheet moves from x 40 at step 0 to width()-70 (202 for the fixed 272 width) at step
        // 39. Its y follows a half-sine arc that rises up to 12 px, highest mid-way.
        const int x = 40 + (width() - 110) * m_step / 39;
        const int y = 20 - static_cast<int>(12 * std::sin(3.14159 * m_step / 39));
        p.setBrush(Qt::white);
        p.setPen(Qt::darkGray);
        p.drawRect(x, y, 20, 26);
    }

private:
    int m_step = 0;
};

QPointer<TqvWaitWindow> &Instance()
{
    // QPointer becomes null once the window is deleted, so the next ShowWait builds a fresh
    // window.
    static QPointer<TqvWaitWindow> window;
    return window;
}

} // namespace

TqvWaitWindow::TqvWaitWindow()
    : QDialog(nullptr,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Пожалуйста, подождите"));
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new CopyAnimation(this), 0, Qt::AlignHCenter);
    layout->addWidget(m_text);
}

QString TqvWaitWindow::Text() const
{
    return m_text->text();
}

void TqvWaitWindow::ShowWait(const QString &text)
{
    auto &window = Instance();
    if (!window) {
        window = new TqvWaitWindow;
        window->adjustSize();
        if (QScreen *screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
        window->show();
    }
    window->m_text->setText(
        text.isEmpty() ? QStringLiteral("Пожалуйста, подождите, идут вычисления...") : text);
    // Pending non-input events are run so the new text is painted during long work, while clicks
    // and keys wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TqvWaitWindow::HideWait()
{
    if (auto &window = Instance())
        delete window.data();
}

TqvWaitWindow *TqvWaitWindow::Current()
{
    return Instance().data();
}

} // namespace lx::upd
