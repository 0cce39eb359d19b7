// The structured address dialog's widgets (offscreen): the lists and fields
// show the behaviour, typing goes through the rules, OK writes and Cancel does not.
#include "tests/address/address_fixture.h"

#include "address/ui/addr_full_dialog.h"
#include "app/ini_values.h"
#include "tests/support/modal_watchdog.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace addrtest;
using lx::address::TAddressFields;
using lx::ui::TfrmAddrFull;

namespace {

// Sets only the codes from kLesnaya and house 3; the other listed fields get no text here.
TAddressFields lesnayaRecord()
{
    TAddressFields r{"kodreg",       "kodrai",      "kodtow",           "kodnas", "koduli",
                     "a_index",      "a_country",   "a_region",         "a_area", "a_City",
                     "a_settlement", "a_Street",    "a_Home",           "a_korp", "a_build",
                     "a_Flat",       "LPU_ADDRESS", "LPU_ADDRESS_KLADR"};
    r.SetText("kodreg", kLesnaya.reg);
    r.SetText("kodrai", kLesnaya.rai);
    r.SetText("kodtow", kLesnaya.tow);
    r.SetText("kodnas", kLesnaya.nas);
    r.SetText("koduli", kLesnaya.uli);
    r.SetText("a_Home", "3");
    return r;
}

// Types text key by key, as a keyboard would (Cyrillic letters included).
void type(QWidget *w, const QString &text)
{
    for (QChar ch : text) {
        // Key code 0 with the character as the event text, so the widget receives the typed text
        // rather than a known key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

class AddrFullDialog : public AddressTest
{
protected:
    TfrmAddrFull &dialog()
    {
        // The previous dialog is destroyed first, and the binding is connected before the new one
        // is built.
        dlg.reset();
        binding().SetConnected(true);
        dlg = std::make_unique<TfrmAddrFull>(*qv);
        return *dlg;
    }
    void TearDown() override
    {
        // The dialog goes before the fixture's own teardown, since it was built on *qv.
        dlg.reset();
        AddressTest::TearDown();
    }
    std::unique_ptr<TfrmAddrFull> dlg;
};

TEST_F(AddrFullDialog, ShowsTheRecordAndChoosingARegionClearsTheRest)
{
    TfrmAddrFull &d = dialog();
    TAddressFields r = lesnayaRecord();
    ASSERT_TRUE(d.FormShow(r, "LPU_ADDRESS", "LPU_ADDRESS_KLADR"));
    EXPECT_EQ(d.cxStreet->currentText(), QStringLiteral("Лесная ул"));
    // With no village in the record, the village list sits on its first entry, which is blank.
    EXPECT_EQ(d.cxWilage->currentIndex(), 0);
    EXPECT_EQ(d.cxWilage->itemText(0), QString());
    EXPECT_EQ(d.edHouse->text(), QStringLiteral("3"));
    EXPECT_EQ(d.cxKLADR->text(), QStringLiteral("#50001002000000100"));
    EXPECT_EQ(d.cxAddrFull->toPlainText(),
              QStringLiteral(", Московская обл, Балашихинский р-н, Купавна г, Лесная ул, дом 3"));
    EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral("Адрес КЛАДР (версия от '")));

    const int moscow = d.cxRegion->findText(QStringLiteral("Москва г"));
    ASSERT_GE(moscow, 0);
    d.cxRegion->setCurrentIndex(moscow);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand to run the dialog's handler.
    Q_EMIT d.cxRegion->activated(moscow);
    for (QComboBox *c : {d.cxRaion, d.cxCity, d.cxWilage, d.cxStreet}) {
        EXPECT_EQ(c->currentIndex(), 0) << c->objectName().toStdString();
        EXPECT_EQ(c->currentText(), QString());
    }
    // The street list is expected to hold two entries, the blank first one included.
    EXPECT_EQ(d.cxStreet->count(), 2);
    for (QLineEdit *e : {d.edHouse, d.edKorpus, d.edBuild, d.edFlat})
        EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
    // Choosing the region also fills the postcode field.
    EXPECT_EQ(d.edIndex->text(), QStringLiteral("101000"));
    EXPECT_EQ(d.cxKLADR->text(),
              QStringLiteral("#77") + QString(13, QLatin1Char('0')) + QStringLiteral("00"));
}

TEST_F(AddrFullDialog, HouseTakesSlashAndRefusesALatinLetter)
{
    TfrmAddrFull &d = dialog();
    TAddressFields r = lesnayaRecord();
    r.SetText("a_Home", "");
    ASSERT_TRUE(d.FormShow(r, "LPU_ADDRESS", "LPU_ADDRESS_KLADR"));
    // The slash is kept and the Latin b is dropped from the house number.
    type(d.edHouse, QStringLiteral("5/1b"));
    EXPECT_EQ(d.edHouse->text(), QStringLiteral("5/1"));
    // The corpus field drops the slash but keeps the Cyrillic letter.
    type(d.edKorpus, QStringLiteral("2/А"));
    EXPECT_EQ(d.edKorpus->text(), QStringLiteral("2А"));
    EXPECT_TRUE(d.cxAddrFull->toPlainText().endsWith(QStringLiteral(", дом 5/1, к. 2А")))
        << d.cxAddrFull->toPlainText().toStdString();
}

TEST_F(AddrFullDialog, OkWritesTheRecordAndCancelDoesNot)
{
    // Both buttons run the same steps, each on a fresh dialog and record.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        TfrmAddrFull &d = dialog();
        TAddressFields r = lesnayaRecord();
        r.SetText("a_Home", "");
        lx::test::ModalWatchdog watchdog;
        // The timer fires inside Execute's modal loop, so the typing and the click happen while
        // Execute is still blocked.
        QTimer::singleShot(0, &d, [&d, ok] {
            type(d.edHouse, QStringLiteral("12"));
            type(d.edKorpus, QStringLiteral("2"));
            type(d.edBuild, QStringLiteral("1"));
            (ok ? d.btOK : d.btCancel)->click();
        });
        // "&Да" runs the house lookup: 12к2стр1 has a postcode of its own.
        const bool accepted = d.Execute(r, "LPU_ADDRESS", "LPU_ADDRESS_KLADR");
        EXPECT_EQ(accepted, ok);
        // On OK the corpus and building numbers land in a_korp as 2,1 and the building also in
        // a_build; Cancel leaves these fields empty.
        EXPECT_EQ(r.Text("a_korp"), ok ? "2,1" : "");
        EXPECT_EQ(r.Text("a_build"), ok ? "1" : "");
        EXPECT_EQ(r.Text("a_index"), ok ? "142455" : "");
        EXPECT_EQ(r.Text("LPU_ADDRESS"),
                  ok ? ", Московская обл, Балашихинский р-н, Купавна г, Лесная ул, дом 12, к. 2, "
                       "стр. 1"
                     : "");
        // editCalls counts the record's edits: one on OK, none on Cancel.
        EXPECT_EQ(r.editCalls, ok ? 1 : 0);
        // Closing empties the lists.
        EXPECT_EQ(d.cxRegion->count(), 0);
        EXPECT_TRUE(watchdog.closed().isEmpty());
    }
}

TEST_F(AddrFullDialog, RefusesToOpenWithoutTheAddressDatabase)
{
    // The path setting names a file that does not exist before the binding is made.
    lx::TIniValues(lx::kMainKey).WriteString("DataAddr", (dir / "missing.fdb").string());
    binding();
    lx::ui::InstallAddressDialog(*qv);
    TAddressFields r = lesnayaRecord();
    qv->EditAddress(r, "LPU_ADDRESS", "LPU_ADDRESS_KLADR");
    qv->EditAddress(r, "LPU_ADDRESS", "LPU_ADDRESS_KLADR");
    // The connection failure is reported once, while each of the two EditAddress calls adds the
    // path message.
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{
                  "Нет связи с адресной базой! Проверьте настройки пути к базе данных.",
                  "Необходимо в меню Сервис->Настройки определить путь к адресной базе.",
                  "Необходимо в меню Сервис->Настройки определить путь к адресной базе."}));
    // Neither call edits the record.
    EXPECT_EQ(r.editCalls, 0);
    EXPECT_EQ(r.Text("LPU_ADDRESS"), "");
}

} // namespace
