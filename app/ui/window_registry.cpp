/*
 * Keeps one process-wide map from key to weak window pointer, so a closed window reads as null and
 * its entry is removed when it is destroyed.
 */
#include "app/ui/window_registry.h"

namespace lx::ui {

TWindowRegistry &TWindowRegistry::Instance()
{
    static TWindowRegistry registry;
    return registry;
}

QWidget *TWindowRegistry::Find(const QString &key) const
{
    const auto it = m_windows.constFind(key);
    return it == m_windows.cend() ? nullptr : it->data();
}

void TWindowRegistry::Register(const QString &key, QWidget *window)
{
    m_windows.insert(key, window);
    // Removes the entry only if it still holds this window or a dead pointer, so destroying a
    // replaced window does not drop the window that succeeded it.
    QObject::connect(window, &QObject::destroyed, [this, key, window](QObject *) {
        const auto it = m_windows.find(key);
        if (it != m_windows.end() && (it->isNull() || it->data() == window))
            m_windows.erase(it);
    });
}

QStringList TWindowRegistry::OpenKeys() const
{
    QStringList keys;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it)
        if (!it->isNull())
            keys << it.key();
    return keys;
}

} // namespace lx::ui
