#include "app/ui/hint_time.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace lx::ui {

namespace {

// Qt keeps the duration per widget; each widget gets it when it is polished,
// unless it has chosen its own.
class HintTimeFilter : public QObject
{
public:
    HintTimeFilter(int ms, QObject *parent) : QObject(parent), m_ms(ms) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->toolTipDuration() < 0)
                w->setToolTipDuration(m_ms);
        }
        return false;
    }

private:
    int m_ms;
};

} // namespace

void SetHintHidePause(QApplication &app, int ms)
{
    app.installEventFilter(new HintTimeFilter(ms, &app));
}

} // namespace lx::ui
