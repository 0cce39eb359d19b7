// Qt's own controls speak Russian once the program has loaded the catalogue:
// the buttons of every kind of question box, and a text field's context menu.

#include "app/ui/qt_messages.h"
#include "common/qt_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drops mnemonic ampersands, so a button text like "&Да" compares as "Да". It removes every
// ampersand, not only the first.
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

struct ButtonsCase
{
    const char *name;
    lx::MsgButtons buttons;
    QStringList texts; // in the order the box lays them out
};

class QuestionBoxButtons : public ::testing::TestWithParam<ButtonsCase>
{
protected:
    // The catalogue is loaded before each case; a failed load ends the case at once.
    void SetUp() override { ASSERT_TRUE(lx::LoadQtTranslations(*qApp)); }
};

TEST_P(QuestionBoxButtons, ReadInRussian)
{
    QStringList seen;
    bool found = false;
    // Reads the open box and closes it with its escape button.
    QTimer::singleShot(0, qApp, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // If the active modal widget is not a message box, nothing is read, found stays false and
        // the assertion after show fails.
        if (!box)
            return;
        found = true;
        for (QAbstractButton *b : box->buttons())
            seen << plain(b->text());
        box->done(QMessageBox::Cancel);
    });
    lx::ui::QtMessages messages;
    // show blocks in the box's own loop. The zero-delay timer fires inside that loop, while the
    // box is open.
    messages.show("Удалить запись?", "Внимание", lx::MsgIcon::Question, GetParam().buttons);
    ASSERT_TRUE(found) << "no message box was shown";
    // Sorting both lists makes the check ignore the order in which the box laid out its buttons.
    seen.sort();
    QStringList expected = GetParam().texts;
    expected.sort();
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, QuestionBoxButtons,
    ::testing::Values(ButtonsCase{"YesNo", lx::MsgButtons::YesNo, {"Да", "Нет"}},
                      ButtonsCase{
                          "YesNoCancel", lx::MsgButtons::YesNoCancel, {"Да", "Нет", "Отмена"}},
                      ButtonsCase{"OkCancel", lx::MsgButtons::OkCancel, {"OK", "Отмена"}},
                      ButtonsCase{"Ok", lx::MsgButtons::Ok, {"OK"}}),
    [](const ::testing::TestParamInfo<ButtonsCase> &info) { return info.param.name; });

// A message often carries outside text (a gateway's answer, a fund's refusal,
// a file's line): it is shown as it is, never rendered as markup.
TEST(StandardTexts, AMessageBoxShowsItsTextAsItIs)
{
    // The text mixes tags, an entity and a remote image. Shown as plain text, all of them must
    // come through as literal characters.
    const QString text =
        QStringLiteral("Отказ: <b>ЛН</b> &amp; <img src=\"http://127.0.0.1:9/x.png\">");
    // Starts as AutoText, so the format check also fails if no box was ever read.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, qApp, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        format = box->textFormat();
        shown = box->text();
        box->done(QMessageBox::Ok);
    });
    lx::ui::QtMessages messages;
    messages.show(text.toStdString(), "Внимание", lx::MsgIcon::Information, lx::MsgButtons::Ok);
    EXPECT_EQ(format, Qt::PlainText);
    // Equal text shows that "&amp;" was not turned into "&" and the tags were not stripped.
    EXPECT_EQ(shown, text);
}

TEST(StandardTexts, TextFieldMenuIsRussian)
{
    ASSERT_TRUE(lx::LoadQtTranslations(*qApp));
    QLineEdit edit;
    // createStandardContextMenu gives the caller ownership of the menu, so the unique_ptr deletes
    // it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << plain(a->text()).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Копировать"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Вставить"))) << texts.join(u'|').toStdString();
}

TEST(StandardTexts, LoadingTwiceInstallsOneCatalogue)
{
    ASSERT_TRUE(lx::LoadQtTranslations(*qApp));
    ASSERT_TRUE(lx::LoadQtTranslations(*qApp));
    // Counts the translators under the application with this object name. Two loads must still
    // leave exactly one.
    EXPECT_EQ(qApp->findChildren<QTranslator *>(QStringLiteral("lanerixQtTranslator")).size(), 1);
}

TEST(StandardTexts, TheProgramsLocaleIsRussianWhateverTheSystems)
{
    // Saves the default locale so it can be restored at the end and does not affect later tests.
    const QLocale before;
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QDate day(2026, 1, 15);
    for (const QLocale &system : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(system.name().toStdString());
        // Stands in for a system locale. Loading the catalogue must then replace the default with
        // Russian.
        QLocale::setDefault(system);
        ASSERT_TRUE(lx::LoadQtTranslations(*qApp));
        const QLocale now;
        EXPECT_EQ(now.language(), QLocale::Russian);
        EXPECT_EQ(now.territory(), QLocale::Russia);
        EXPECT_EQ(now.toString(day, QLocale::LongFormat),
                  russian.toString(day, QLocale::LongFormat));
        // For each of these three locales the long date differs from the Russian one. So this
        // check proves the format really changed.
        EXPECT_NE(now.toString(day, QLocale::LongFormat),
                  system.toString(day, QLocale::LongFormat));
    }
    QLocale::setDefault(before);
}

} // namespace
