#pragma once
// A tool-bar command of the report windows: named (tests and the icon theme
// find it by name), with its key working anywhere inside its window.

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QToolBar>

namespace lx::ui {

inline QAction *AddToolAction(QToolBar *bar, QWidget *window, const char *name,
                              const QString &caption, const QString &icon,
                              const QKeySequence &key = {})
{
    QAction *a = bar->addAction(QIcon::fromTheme(icon), caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    window->addAction(a);
    return a;
}

} // namespace lx::ui
