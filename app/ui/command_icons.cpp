/*
 * Gives the command module's actions their icons. SetCommandIcons first calls ChooseIconTheme,
 * then walks the module's actions. Each action whose object name appears in the ThemeNames table
 * gets an icon from CommandIcon, which tries three sources in turn: the theme icon of that name, a
 * QStyle standard pixmap mapped from the same name, and a drawn letter tile. Actions missing from
 * the table are left untouched. Both lookup tables are function-local statics, built once on first
 * use and shared by every later call.
 */
#include "app/ui/command_icons.h"

#include "app/ui/command_module.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStyle>

namespace lx::ui {

namespace {

// Icon names of the desktop icon theme, by action.
const QHash<QString, QString> &ThemeNames()
{
    // Keys are the object names given to actions by TDMm::make, so renaming an action there drops
    // its icon without any error. Several actions share one theme name; for example, actPrint and
    // actRepPrint both map to document-print.
    static const QHash<QString, QString> names{
        {QStringLiteral("WindowClose1"), QStringLiteral("window-close")},
        {QStringLiteral("actPrint"), QStringLiteral("document-print")},
        {QStringLiteral("actReAccess"), QStringLiteral("system-log-out")},
        {QStringLiteral("actExit"), QStringLiteral("application-exit")},
        {QStringLiteral("EditCut1"), QStringLiteral("edit-cut")},
        {QStringLiteral("EditCopy1"), QStringLiteral("edit-copy")},
        {QStringLiteral("EditPaste1"), QStringLiteral("edit-paste")},
        {QStringLiteral("EditUndo1"), QStringLiteral("edit-undo")},
        {QStringLiteral("SearchFind1"), QStringLiteral("edit-find")},
        {QStringLiteral("actBdEmpl"), QStringLiteral("system-users")},
        {QStringLiteral("actListN"), QStringLiteral("x-office-document")},
        {QStringLiteral("actCrypto"), QStringLiteral("security-high")},
        {QStringLiteral("actRepPrint"), QStringLiteral("document-print")},
        {QStringLiteral("actRepEdit"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("actLPU"), QStringLiteral("preferences-system")},
        {QStringLiteral("actBackUp"), QStringLiteral("document-save")},
        {QStringLiteral("actRestore"), QStringLiteral("document-revert")},
        {QStringLiteral("actPathAddrBase"), QStringLiteral("folder")},
        {QStringLiteral("actnLoadAddr"), QStringLiteral("document-open")},
        {QStringLiteral("actHelp"), QStringLiteral("help-contents")},
        {QStringLiteral("actHistory"), QStringLiteral("document-open-recent")},
        {QStringLiteral("acCheckVer"), QStringLiteral("system-software-update")},
        {QStringLiteral("actHelpCrypto"), QStringLiteral("help-browser")},
        {QStringLiteral("actPrintEdit"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("actPrintSetup"), QStringLiteral("document-page-setup")},
        {QStringLiteral("actSendShl"), QStringLiteral("document-send")},
        {QStringLiteral("actSendShlAuto"), QStringLiteral("mail-send-receive")},
        {QStringLiteral("actLoadXML"), QStringLiteral("document-open")},
        {QStringLiteral("DataSetFirst1"), QStringLiteral("go-first")},
        {QStringLiteral("DataSetPrior1"), QStringLiteral("go-previous")},
        {QStringLiteral("DataSetNext1"), QStringLiteral("go-next")},
        {QStringLiteral("DataSetLast1"), QStringLiteral("go-last")},
        {QStringLiteral("DataSetInsert1"), QStringLiteral("list-add")},
        {QStringLiteral("DataSetDelete1"), QStringLiteral("list-remove")},
        {QStringLiteral("DataSetEdit1"), QStringLiteral("document-properties")},
        {QStringLiteral("DataSetPost1"), QStringLiteral("document-save")},
        {QStringLiteral("DataSetCancel1"), QStringLiteral("process-stop")},
        {QStringLiteral("DataSetRefresh1"), QStringLiteral("view-refresh")},
    };
    return names;
}

// The style's own picture for a theme name, where it has a fitting one.
bool StandardPixmapFor(const QString &themeName, QStyle::StandardPixmap &out)
{
    // This table is keyed by theme name, not by action name. Names with no entry here, such as
    // edit-cut, edit-find or preferences-system, go straight from a missing theme icon to the
    // letter tile.
    static const QHash<QString, QStyle::StandardPixmap> pixmaps{
        {QStringLiteral("window-close"), QStyle::SP_TitleBarCloseButton},
        {QStringLiteral("application-exit"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("system-log-out"), QStyle::SP_BrowserReload},
        {QStringLiteral("x-office-document"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("document-save"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("document-open"), QStyle::SP_DialogOpenButton},
        {QStringLiteral("document-revert"), QStyle::SP_DialogResetButton},
        {QStringLiteral("folder"), QStyle::SP_DirIcon},
        {QStringLiteral("help-contents"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("help-browser"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("document-open-recent"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("go-first"), QStyle::SP_MediaSkipBackward},
        {QStringLiteral("go-previous"), QStyle::SP_ArrowBack},
        {QStringLiteral("go-next"), QStyle::SP_ArrowForward},
        {QStringLiteral("go-last"), QStyle::SP_MediaSkipForward},
        {QStringLiteral("list-add"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("list-remove"), QStyle::SP_TrashIcon},
        {QStringLiteral("process-stop"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("view-refresh"), QStyle::SP_BrowserReload},
        {QStringLiteral("document-send"), QStyle::SP_ArrowUp},
        {QStringLiteral("mail-send-receive"), QStyle::SP_ArrowUp},
        {QStringLiteral("security-high"), QStyle::SP_VistaShield},
    };
    // The result is returned through out together with a flag, so a missing name can be told apart
    // from any enum value.
    const auto it = pixmaps.constFind(themeName);
    if (it == pixmaps.cend())
        return false;
    out = *it;
    return true;
}

// Draws a 24×24 tile showing the caption's first letter or digit in upper case. For example,
// "Сотрудники" gives "С", while a caption with no letter or digit, such as "...", gives a bullet.
QIcon LetterIcon(const QString &caption)
{
    QString letter;
    // Punctuation and spaces are skipped, so " (печать)" still yields "П".
    for (const QChar ch : caption)
        if (ch.isLetterOrNumber()) {
            letter = ch.toUpper();
            break;
        }
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 90, 140), 1.5));
    p.setBrush(QColor(225, 235, 250));
    // The rectangle is inset by 1.5 px, so the 1.5 px pen ends at about 23.25 px and stays inside
    // the 24 px pixmap.
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(QColor(30, 50, 90));
    p.drawText(pm.rect(), Qt::AlignCenter, letter.isEmpty() ? QStringLiteral("•") : letter);
    // The painter is ended before the pixmap is wrapped in an icon, so the drawing is complete
    // when QIcon copies it.
    p.end();
    return QIcon(pm);
}

} // namespace

void ChooseIconTheme(const QString &preferred)
{
    if (preferred.isEmpty())
        return;
    // A desktop theme that knows the common edit icons is kept.
    if (!QIcon::themeName().isEmpty() && QIcon::hasThemeIcon(QStringLiteral("edit-copy")))
        return;
    // Without a desktop platform theme Qt looks only in its resources: the
    // freedesktop folders (XDG_DATA_DIRS, then the user's own) are added.
    QStringList paths = QIcon::themeSearchPaths();
    // Folders that are already listed or do not exist are skipped, so calling this again does not
    // grow the search list.
    QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    dataDirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    for (const QString &dir : std::as_const(dataDirs)) {
        const QString icons = dir + QStringLiteral("/icons");
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    // The theme name is set only after the search paths, so the theme is looked up in the extended
    // list.
    QIcon::setThemeName(preferred);
    // hicolor is added only when no fallback theme is set yet; a fallback chosen earlier is kept.
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

// For example, "edit-cut" with no theme installed has no standard pixmap either, so the result is
// the letter tile drawn from the caption.
QIcon CommandIcon(const QString &themeName, const QString &caption)
{
    // An empty name skips the theme lookup but still reaches the standard-pixmap table, where it
    // finds nothing.
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName)) {
        const QIcon icon = QIcon::fromTheme(themeName);
        if (!icon.isNull())
            return icon;
    }
    QStyle::StandardPixmap sp;
    if (StandardPixmapFor(themeName, sp)) {
        const QIcon icon = QApplication::style()->standardIcon(sp);
        // An icon with no available sizes has no pixmaps to draw, so it is treated as missing and
        // the letter tile is used instead.
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
    }
    return LetterIcon(caption);
}

QString CommandThemeName(const QString &actionName)
{
    return ThemeNames().value(actionName);
}

void SetCommandIcons(TDMm &dmm)
{
    // The theme is chosen before any lookup, so hasThemeIcon below already sees the added search
    // paths.
    ChooseIconTheme();
    for (QAction *a : dmm.Actions()) {
        const auto it = ThemeNames().constFind(a->objectName());
        if (it == ThemeNames().cend())
            continue;
        // Ampersand mnemonic markers are stripped, so "&Поиск..." becomes "Поиск..." for both the
        // letter and the tooltip. A hint set by make differs from the caption and is kept as the
        // tooltip.
        QString caption = a->text();
        caption.remove(QLatin1Char('&'));
        a->setIcon(CommandIcon(*it, caption));
        // The tool bars show the picture; the caption stays in the tooltip.
        if (a->toolTip().isEmpty() || a->toolTip() == caption)
            a->setToolTip(caption);
    }
}

} // namespace lx::ui
