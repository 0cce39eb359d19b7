// The offset dialog "Установка смещения": what it shows and what it stores.
#include "app/ini_values.h"
#include "certificates/report/ui/setup_printer.h"
#include "tests/support/modal_watchdog.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using lx::TIniValues;
using lx::ui::TfrSetupPrinter;

class SetupPrinter : public ::testing::Test
{
protected:
    // Members are constructed in declaration order, so registry exists before settings is built.
    lx::test::PrivateRegistry registry;
    // settings works on lx::kMainKey, the key the dialog reads LNLeft and LNTop from and writes
    // them to.
    TIniValues settings{lx::kMainKey};
};

TEST_F(SetupPrinter, ShowsItsTextsAndTheStoredOffsets)
{
    settings.WriteInteger("LNLeft", -3);
    settings.WriteInteger("LNTop", 5);
    // The dialog loads the stored −3 and 5 into its spin boxes when it is constructed.
    TfrSetupPrinter dialog;
    EXPECT_EQ(dialog.windowTitle(), "Установка смещения");
    EXPECT_EQ(dialog.seLeft->value(), -3);
    EXPECT_EQ(dialog.seTop->value(), 5);
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("По горизонтали"));
    EXPECT_TRUE(labels.contains("По вертикали"));
    EXPECT_EQ(labels.count("мм"), 2);
    EXPECT_TRUE(labels.contains("Внимание! Настраивается для каждого пользователя!"));
    EXPECT_EQ(dialog.btOK->text(), "OK");
}

TEST_F(SetupPrinter, MissingValuesShowZero)
{
    // With no stored values, both spin boxes start at 0.
    TfrSetupPrinter dialog;
    EXPECT_EQ(dialog.seLeft->value(), 0);
    EXPECT_EQ(dialog.seTop->value(), 0);
}

TEST_F(SetupPrinter, OkStoresBothValuesSetOrTyped)
{
    settings.WriteInteger("LNLeft", 2);
    settings.WriteInteger("LNTop", 2);
    TfrSetupPrinter dialog;
    dialog.seLeft->setValue(-3);
    // Typed into the field.
    auto *typed = dialog.seTop->findChild<QLineEdit *>();
    ASSERT_NE(typed, nullptr);
    // Selecting all before typing makes "5" replace the stored 2 rather than add to it. OK stores
    // the typed value too.
    typed->selectAll();
    QTest::keyClicks(typed, "5");
    dialog.btOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.ReadInteger("LNLeft", 99), -3);
    EXPECT_EQ(settings.ReadInteger("LNTop", 99), 5);
}

TEST_F(SetupPrinter, ClosingWithoutOkKeepsTheStoredValues)
{
    settings.WriteInteger("LNLeft", 4);
    TfrSetupPrinter dialog;
    dialog.seLeft->setValue(-7);
    dialog.seTop->setValue(9);
    // Rejecting writes nothing: LNLeft stays 4 and LNTop is never created.
    dialog.reject();
    EXPECT_EQ(settings.ReadInteger("LNLeft", 99), 4);
    EXPECT_FALSE(settings.ValueExists("LNTop"));
}

TEST_F(SetupPrinter, RunsModallyAndStoresOnOk)
{
    lx::test::ModalWatchdog watchdog;
    bool seen = false;
    // The zero-delay timer fires inside exec()'s event loop. It finds the modal dialog, sets the
    // values and clicks OK, so exec() returns.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TfrSetupPrinter *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        dialog->seLeft->setValue(12);
        dialog->seTop->setValue(-1);
        dialog->btOK->click();
    });
    TfrSetupPrinter dialog;
    dialog.exec();
    EXPECT_TRUE(seen);
    // The watchdog's closed() list must be empty, so OK alone ended the dialog.
    EXPECT_TRUE(watchdog.closed().isEmpty());
    EXPECT_EQ(settings.ReadInteger("LNLeft", 99), 12);
    EXPECT_EQ(settings.ReadInteger("LNTop", 99), -1);
}

} // namespace
