// Icons of the commands: every tool-bar button shows a picture, from the
// installed icon theme when there is one and from our own fallback when the
// theme is missing; the captions stay in the tooltips and the menus.

#include "app/ui/command_icons.h"
#include "tests/mainwin/shell_fixture.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

using lx::test::ShellFixture;

class CommandIcons : public ShellFixture
{
};

QString plainText(const QAction *a)
{
    QString t = a->text();
    return t.remove(QLatin1Char('&'));
}

TEST_F(CommandIcons, EveryToolBarButtonHasAPictureAndItsCaptionAsTooltip)
{
    int buttons = 0;
    for (QToolBar *bar : {window->tbStandard, window->tbDataSets}) {
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            // The print drop-down sits in the tool bar as a widget.
            QAction *command = a;
            if (auto *wa = qobject_cast<QWidgetAction *>(a))
                if (auto *button = qobject_cast<QToolButton *>(wa->defaultWidget()))
                    command = button->defaultAction();
            ASSERT_NE(command, nullptr);
            ++buttons;
            EXPECT_FALSE(command->icon().isNull()) << command->objectName().toStdString();
            EXPECT_FALSE(command->toolTip().isEmpty()) << command->objectName().toStdString();
            EXPECT_FALSE(plainText(command).isEmpty()) << command->objectName().toStdString();
        }
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    EXPECT_EQ(buttons, 20);
    // A tooltip given by the command itself is kept.
    EXPECT_EQ(dmm->actExit->toolTip(), QStringLiteral("Выход их системы"));
    EXPECT_EQ(dmm->DataSetRefresh1->toolTip(), QStringLiteral("Обновить"));
    EXPECT_EQ(dmm->DataSetRefresh1->text(), QStringLiteral("О&бновить"));
}

TEST_F(CommandIcons, InstalledThemeSuppliesThePictures)
{
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("edit-copy")))
        << "no freedesktop icon theme is installed (scripts/install-deps.sh)";
    EXPECT_EQ(dmm->EditCopy1->icon().name(), QStringLiteral("edit-copy"));
    EXPECT_EQ(dmm->DataSetNext1->icon().name(), QStringLiteral("go-next"));
}

TEST_F(CommandIcons, MissingThemeNeverLeavesABlankButton)
{
    const QString theme = QIcon::themeName();
    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({folder.path().c_str()});
    QIcon::setThemeName(QStringLiteral("lanerix-no-such-theme"));
    QStringList blank;
    for (QAction *a : dmm->Actions()) {
        const QString name = lx::ui::CommandThemeName(a->objectName());
        if (name.isEmpty())
            continue;
        const QIcon icon = lx::ui::CommandIcon(name, plainText(a));
        if (icon.isNull() || icon.pixmap(24, 24).isNull())
            blank << a->objectName();
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
    EXPECT_TRUE(blank.isEmpty()) << blank.join(u' ').toStdString();
}

} // namespace
