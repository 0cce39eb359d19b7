#pragma once
// The program-wide references to the single-instance working windows. A window
// is known under a key (its class name); the entry clears itself when the
// window is destroyed.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace lx::ui {

class TWindowRegistry
{
public:
    static TWindowRegistry &Instance();

    // The open window of that key, or null.
    QWidget *Find(const QString &key) const;
    template <class T> T *FindAs(const QString &key) const { return dynamic_cast<T *>(Find(key)); }

    // Remembers the window under the key (replacing a closed one).
    void Register(const QString &key, QWidget *window);

    // Keys of the open windows.
    QStringList OpenKeys() const;

private:
    QHash<QString, QPointer<QWidget>> m_windows;
};

} // namespace lx::ui
