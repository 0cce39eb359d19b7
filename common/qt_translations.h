#pragma once
// Qt's own Russian texts for the standard controls (the buttons of message
// boxes, the context menus of text fields, file dialogs), loaded into the
// running application by the program and by the updater's windows.

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace lx {

// Makes Russian the default locale and installs the Russian catalogue of Qt
// into app once; the translator lives as
// long as the application. False when the catalogue is not installed: the
// controls then keep their built-in English texts.
inline bool LoadQtTranslations(QCoreApplication &app)
{
    // Dates, numbers and the dialogs' own formats are Russian whatever the
    // system's locale (a workstation set to English or "C").
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    static const char *const kName = "lanerixQtTranslator";
    if (app.findChild<QTranslator *>(QString::fromLatin1(kName)))
        return true;
    auto *translator = new QTranslator(&app);
    translator->setObjectName(QString::fromLatin1(kName));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(russian, QStringLiteral("qt"), QStringLiteral("_"), folder) &&
        !translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

} // namespace lx
