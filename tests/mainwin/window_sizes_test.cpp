// Windows open at a useful size: the main window's first start fills the
// screen's available area, a working window without a stored placement fills
// the frame's free area, and a stored placement still wins over both.

#include "app/ini_values.h"
#include "app/ui/win_restorer_qt.h"
#include "app/win_restorer.h"
#include "tests/mainwin/shell_fixture.h"
#include "tests/mainwin/test_child.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

namespace {

using lx::test::ShellFixture;
using lx::test::TestChild;

class WindowSizes : public ShellFixture
{
protected:
    void StorePlacement(const std::string &className, int state, int left, int top, int width,
                        int height)
    {
        lx::TIniValues ini(lx::TWinRestorer::KeyPathFor(className));
        ini.WriteInteger("_WindowState", state);
        ini.WriteInteger("_Left", left);
        ini.WriteInteger("_Top", top);
        ini.WriteInteger("_Width", width);
        ini.WriteInteger("_Height", height);
    }

    QMdiSubWindow *OpenChild()
    {
        QWidget *w = dmm->ShowMdiWindow("A", [] { return new TestChild(QStringLiteral("A")); });
        return w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
    }
};

TEST_F(WindowSizes, FirstStartFillsTheScreensAvailableArea)
{
    window->show();
    const QRect avail = window->screen()->availableGeometry();
    // The frame the platform adds stays inside the area as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == avail; }, 2000))
        << "window " << window->frameGeometry().width() << "x" << window->frameGeometry().height()
        << ", screen " << avail.width() << "x" << avail.height();
}

TEST_F(WindowSizes, StoredPlacementOfTheMainWindowWins)
{
    StorePlacement("TfrmMainLPU", 2, 30, 40, 700, 500);
    window->show();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), QSize(700, 500));
}

TEST_F(WindowSizes, ChildWithoutStoredPlacementFillsTheFrame)
{
    window->show();
    QMdiSubWindow *sub = OpenChild();
    ASSERT_NE(sub, nullptr);
    const QRect free = window->MdiArea()->viewport()->rect();
    EXPECT_EQ(sub->geometry(), free);
}

TEST_F(WindowSizes, ChildWithStoredPlacementKeepsIt)
{
    window->show();
    TestChild probe(QStringLiteral("probe"));
    StorePlacement(lx::ui::TQtPlacedWindow(&probe).ClassName(), 2, 10, 20, 300, 200);
    QMdiSubWindow *sub = OpenChild();
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(sub->size(), window->MdiArea()->viewport()->size());
}

} // namespace
