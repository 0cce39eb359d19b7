#pragma once
// The one application object of the updater's window tests (offscreen), and
// a way to act on a modal dialog once the code under test has opened it.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace lx::test {

inline QApplication &OffscreenApp()
{
    // The tests' main made it (tests/support/qt_test_main.cpp).
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return *app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "updater_tests";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return app;
}

// Runs drive on the modal dialog of type T as soon as it is up (the caller
// then opens it). A dialog of another type fails the test and is closed.
template <class T> void WhenModal(std::function<void(T &)> drive)
{
    QTimer::singleShot(0, [drive] {
        QWidget *w = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<T *>(w);
        if (!dialog) {
            ADD_FAILURE() << "expected a modal " << T::staticMetaObject.className() << ", found "
                          << (w ? w->windowTitle().toStdString() : std::string("none"));
            if (w)
                w->close();
            return;
        }
        drive(*dialog);
    });
}

} // namespace lx::test
