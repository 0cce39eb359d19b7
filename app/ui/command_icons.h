#pragma once
// Icons of the commands: a picture from the desktop's icon theme for every
// command that has a tool-bar button or a menu icon, with a picture of our
// own when the theme lacks it, so that no button is ever left blank.

#include <QIcon>
#include <QString>

namespace lx::ui {

class TDMm;

// The icon theme the program asks first. Without a desktop theme set (a bare
// window system, the offscreen platform) the installed freedesktop theme is
// chosen; an empty name keeps whatever the desktop set.
void ChooseIconTheme(const QString &preferred = QStringLiteral("Adwaita"));

// The theme's icon of that name, else the fallback: a standard picture of the
// style or, failing that, the command's first letter drawn in a square.
QIcon CommandIcon(const QString &themeName, const QString &caption);

// The theme name of an action's icon (by the action's object name); empty
// for commands without one.
QString CommandThemeName(const QString &actionName);

// Gives every command of the module its icon; menus keep their texts and the
// tool bars show the texts as tooltips.
void SetCommandIcons(TDMm &dmm);

} // namespace lx::ui
