// Window placement of real widgets (offscreen).

#include "app/ini_values.h"
#include "app/ui/win_restorer_qt.h"
#include "registry/registry.h"
#include "tests/settings/settings_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace lx::test {

// A window class of its own, in a namespace as the program's windows are.
class TfrmPlacementProbe : public QWidget
{
    Q_OBJECT
};

// A second class, so that placement stored for TfrmPlacementProbe can be shown not to reach
// another class.
class TfrmOtherProbe : public QWidget
{
    Q_OBJECT
};

} // namespace lx::test

namespace {

using lx::TIniValues;
using lx::TWinRestorer;
using lx::test::TfrmOtherProbe;
using lx::test::TfrmPlacementProbe;
using lx::ui::TQtPlacedWindow;
using lx::ui::TWinRestorerQt;

// Each test here gets its own registry file, so a placement saved by one test is never seen by
// another.
class WinRestorerQt : public lx::test::RegistryFileTest
{
};

TEST_F(WinRestorerQt, ClassNameIsTheRunTimeClassWithoutNamespace)
{
    // The probe has Q_OBJECT, so its run-time class name comes from its meta-object.
    TfrmPlacementProbe probe;
    QWidget plain;
    // The lx::test namespace is dropped from the probe's name, and a plain QWidget gives its own
    // class name.
    EXPECT_EQ(TQtPlacedWindow(&probe).ClassName(), "TfrmPlacementProbe");
    EXPECT_EQ(TQtPlacedWindow(&plain).ClassName(), "QWidget");
}

TEST_F(WinRestorerQt, NormalWindowRoundTrip)
{
    {
        // The widget is destroyed at the end of this block, so the reads and Restore below see
        // only what Save wrote to the registry.
        TfrmPlacementProbe w;
        w.setGeometry(100, 120, 640, 480);
        TWinRestorerQt().Save(&w);
    }
    TIniValues ini(TWinRestorer::KeyPathFor("TfrmPlacementProbe"));
    EXPECT_EQ(ini.ReadInteger("_Left", -1), 100);
    EXPECT_EQ(ini.ReadInteger("_Top", -1), 120);
    EXPECT_EQ(ini.ReadInteger("_Width", -1), 640);
    EXPECT_EQ(ini.ReadInteger("_Height", -1), 480);
    // A widget neither minimised nor maximised is stored as 2.
    EXPECT_EQ(ini.ReadInteger("_WindowState", -1), 2);

    TfrmPlacementProbe restored;
    // The starting geometry differs from the stored one, so the check below proves that Restore
    // moved and resized the widget.
    restored.setGeometry(0, 0, 200, 150);
    TWinRestorerQt().Restore(&restored);
    EXPECT_EQ(restored.geometry(), QRect(100, 120, 640, 480));
    EXPECT_EQ(restored.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized),
              Qt::WindowNoState);

    // Another class is not affected.
    TfrmOtherProbe other;
    other.setGeometry(5, 6, 300, 200);
    // No placement is stored for this class, so Restore must leave its geometry as set.
    TWinRestorerQt().Restore(&other);
    EXPECT_EQ(other.geometry(), QRect(5, 6, 300, 200));
}

TEST_F(WinRestorerQt, MaximisedAndMinimisedWindowsKeepTheirNormalBounds)
{
    // Maximised is stored as 3 and minimised as 1. In both cases the saved size is the widget's
    // normal geometry, 500 by 350.
    const std::pair<Qt::WindowState, int> cases[] = {{Qt::WindowMaximized, 3},
                                                     {Qt::WindowMinimized, 1}};
    for (const auto &[state, stored] : cases) {
        SCOPED_TRACE(stored);
        {
            TfrmPlacementProbe w;
            w.setGeometry(30, 40, 500, 350);
            w.setWindowState(state);
            TWinRestorerQt().Save(&w);
        }
        TIniValues ini(TWinRestorer::KeyPathFor("TfrmPlacementProbe"));
        EXPECT_EQ(ini.ReadInteger("_WindowState", -1), stored);
        EXPECT_EQ(ini.ReadInteger("_Width", -1), 500);
        EXPECT_EQ(ini.ReadInteger("_Height", -1), 350);

        TfrmPlacementProbe restored;
        restored.setGeometry(0, 0, 100, 100);
        TWinRestorerQt().Restore(&restored);
        EXPECT_TRUE(restored.windowState() & state);
        // Clearing the state reveals the normal geometry that Restore set underneath the maximised
        // or minimised state.
        restored.setWindowState(Qt::WindowNoState);
        EXPECT_EQ(restored.geometry(), QRect(30, 40, 500, 350));
    }
}

TEST_F(WinRestorerQt, UnknownStoredStateLeavesTheWidgetState)
{
    // Neither 0 nor 7 is one of the stored state numbers 1, 2 and 3. Restore must still apply the
    // bounds but keep the state the widget already has.
    for (int stored : {0, 7}) {
        SCOPED_TRACE(stored);
        {
            TIniValues ini(TWinRestorer::KeyPathFor("TfrmPlacementProbe"));
            ini.WriteInteger("_Left", 15);
            ini.WriteInteger("_Top", 25);
            ini.WriteInteger("_Width", 410);
            ini.WriteInteger("_Height", 310);
            ini.WriteInteger("_WindowState", stored);
        }
        TfrmPlacementProbe normal;
        normal.setGeometry(0, 0, 100, 100);
        TWinRestorerQt().Restore(&normal);
        EXPECT_EQ(normal.windowState(), Qt::WindowNoState);
        EXPECT_EQ(normal.geometry(), QRect(15, 25, 410, 310));

        TfrmPlacementProbe maximised;
        maximised.setGeometry(0, 0, 100, 100);
        // A widget that is already maximised stays maximised: an unknown stored state does not
        // force it back to normal.
        maximised.setWindowState(Qt::WindowMaximized);
        TWinRestorerQt().Restore(&maximised);
        EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);
        maximised.setWindowState(Qt::WindowNoState);
        EXPECT_EQ(maximised.geometry(), QRect(15, 25, 410, 310));
    }
}

TEST_F(WinRestorerQt, MdiChildIsPlacedThroughItsSubWindow)
{
    QMdiArea area;
    area.resize(1000, 800);
    // addSubWindow wraps the child in a subwindow owned by the area, which is why the child is not
    // deleted here.
    auto *child = new TfrmPlacementProbe;
    QMdiSubWindow *sub = area.addSubWindow(child);
    sub->setGeometry(20, 30, 400, 300);
    // Save is given the child, yet the stored bounds are the subwindow's (20, 30, 400, 300).
    TWinRestorerQt().Save(child);

    TIniValues ini(TWinRestorer::KeyPathFor("TfrmPlacementProbe"));
    EXPECT_EQ(ini.ReadInteger("_Left", -1), 20);
    EXPECT_EQ(ini.ReadInteger("_Top", -1), 30);
    EXPECT_EQ(ini.ReadInteger("_Width", -1), 400);
    EXPECT_EQ(ini.ReadInteger("_Height", -1), 300);

    auto *second = new TfrmPlacementProbe;
    QMdiSubWindow *sub2 = area.addSubWindow(second);
    sub2->setGeometry(0, 0, 150, 150);
    // Restore on a second child of the same class moves and resizes its subwindow, not the child
    // widget itself.
    TWinRestorerQt().Restore(second);
    EXPECT_EQ(sub2->geometry(), QRect(20, 30, 400, 300));
}

TEST_F(WinRestorerQt, NullWindowIsIgnored)
{
    TWinRestorerQt().Restore(nullptr);
    TWinRestorerQt().Save(nullptr);
    // Neither call may create the forms key, so a null window leaves the registry file without it.
    EXPECT_FALSE(
        lx::reg::Registry::create(file())->keyExists("Software\\VaskorRF\\LANERIX\\FORMS"));
}

} // namespace

#include "win_restorer_qt_test.moc"
