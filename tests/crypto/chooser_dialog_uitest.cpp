// The certificate chooser, offscreen.
#include "common/messages.h"
#include "exchange/ui/cert_details_dialog.h"
#include "exchange/ui/cert_dialog.h"
#include "gateway/certificate_lookup.h"
#include "test_pki.h"
#include "tests/support/modal_watchdog.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace lx;
using namespace lx::testing;

namespace {

// Missing items read as an empty string, so checks on the placeholder row compare against "".
std::string cell(QTableWidget *grid, int row, int col)
{
    const QTableWidgetItem *item = grid->item(row, col);
    return item ? item->text().toStdString() : std::string();
}

// A certificate signed with ECDSA, for the GOST filter.
certs::Certificate ecCertificate()
{
    // Builds a self-signed P-256 certificate signed with SHA-256, a non-GOST algorithm, so the
    // GOST checkbox filters it out while an unchecked box lets it through.
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 0x55);
    X509_gmtime_adj(X509_getm_notBefore(x), 0);
    // Valid from now for one day (86400 seconds), so only the algorithm, not the dates, can decide
    // whether it is shown.
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_NAME *name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("Обычный"), -1, -1, 0);
    // The issuer is set to its own subject, so the certificate is self-signed by the same key
    // passed to X509_sign below.
    X509_set_issuer_name(x, name);
    X509_set_pubkey(x, key);
    X509_sign(x, key, EVP_sha256());
    // X509_set_pubkey takes its own reference to the key, so freeing the local reference here
    // leaves the certificate's public key intact.
    EVP_PKEY_free(key);
    return certs::Certificate(x);
}

class Chooser : public ::testing::Test
{
protected:
    // Runs after the fixture members are built, so the temporary directory already exists.
    // Pointing the store directory inside it gives each test empty stores.
    void SetUp() override { setenv("LANERIX_CERTSTORE_DIR", (dir / "stores").c_str(), 1); }

    // The CA and the institution are built once for the whole suite and shared read-only by every
    // test; TearDownTestSuite deletes them.
    static void SetUpTestSuite()
    {
        CertSpec caSpec;
        caSpec.subject = {{"CN", "Тестовый УЦ"}, {"O", "Test CA"}};
        caSpec.ca = true;
        s_ca = new Party(makeParty(caSpec, nullptr));
        CertSpec inst;
        inst.subject = {
            {"CN", "Иванов И.И."}, {"O", "ООО \"Ромашка\""}, {"1.2.643.3.131.1.1", "007712345678"}};
        // The leading zero byte is kept, which is why the grid and the chosen reference show
        // "00A105" rather than "A105".
        inst.serial = {0x00, 0xA1, 0x05};
        inst.notBefore = 1893499200; // 2030-01-01 12:00:00 UTC
        inst.notAfter = 1907748005;  // 2030-06-15 10:00:05 UTC
        // Signed by the CA party, so the issuer column shows the CA's common name.
        s_inst = new Party(makeParty(inst, s_ca));
    }
    static void TearDownTestSuite()
    {
        delete s_inst;
        delete s_ca;
    }

    // The private key goes to a file whose path is stored beside the certificate in the personal
    // store. That link is what the key check later reports as present.
    void installInstitution()
    {
        writeFile(dir / "inst.key", pemKey(s_inst->key.get()));
        certs::CertStore::open(certs::kStoreMy).add(s_inst->cert, dir / "inst.key");
    }

    // A details or chooser dialog the test fails to close ends the test in seconds.
    lx::test::ModalWatchdog watchdog;
    TempDir dir;
    RecordingMessages messages;
    static inline Party *s_ca = nullptr;
    static inline Party *s_inst = nullptr;
};

// An empty store still yields one row with blank cells. Confirming it gives a reference carrying
// only the store index.
TEST_F(Chooser, EmptyStoreShowsOneEmptyRowAndOkGivesEmptyTexts)
{
    exchange::TGetCertDlg dlg(certs::kStoreAddressBook, messages);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Выбор сертификата"));
    EXPECT_EQ(dlg.tabs()->count(), 8);
    EXPECT_EQ(dlg.tabs()->currentIndex(), certs::kStoreAddressBook);
    ASSERT_EQ(dlg.grid()->rowCount(), 1);
    EXPECT_EQ(cell(dlg.grid(), 0, exchange::ColSubject), "");
    const auto ref = dlg.chosen();
    EXPECT_EQ(ref.store, certs::kStoreAddressBook);
    EXPECT_TRUE(ref.subject.empty() && ref.organisation.empty() && ref.issuer.empty() &&
                ref.serial.empty());
}

// Each case opens a fresh dialog, and ticking or clearing the GOST box refills the grid before the
// button and the note are checked.
TEST_F(Chooser, AnEmptyStoreSaysSoAndLeavesNothingToConfirm)
{
    installInstitution();
    // The root store gets only the EC certificate, so it is empty under the GOST filter and
    // non-empty without it.
    certs::CertStore::open(certs::kStoreRoot).add(ecCertificate());
    const struct
    {
        const char *name;
        int store;
        bool gostOnly;
        bool empty;
        const char *says; // the beginning of the note, when empty
    } cases[] = {
        {"nothing in the store", certs::kStoreAddressBook, true, true,
         "В этом хранилище нет сертификатов ГОСТ"},
        {"nothing at all, filter off", certs::kStoreAddressBook, false, true,
         "В этом хранилище нет сертификатов."},
        {"only a foreign algorithm", certs::kStoreRoot, true, true,
         "В этом хранилище нет сертификатов ГОСТ"},
        {"the foreign one shown", certs::kStoreRoot, false, false, ""},
        {"the institution's", certs::kStoreMy, true, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exchange::TGetCertDlg dlg(c.store, messages);
        dlg.cbGost()->setChecked(c.gostOnly);
        ASSERT_NE(dlg.btOK(), nullptr);
        ASSERT_NE(dlg.lbEmpty(), nullptr);
        EXPECT_EQ(dlg.btOK()->isEnabled(), !c.empty);
        EXPECT_EQ(dlg.lbEmpty()->isHidden(), !c.empty);
        if (c.empty)
            EXPECT_TRUE(dlg.lbEmpty()->text().startsWith(QString::fromUtf8(c.says)))
                << dlg.lbEmpty()->text().toStdString();
        // A double click on the empty row chooses nothing.
        dlg.grid()->cellDoubleClicked(0, 0);
        // The signal is emitted directly, without a mouse event. The dialog is accepted only when
        // the row holds a real certificate.
        EXPECT_EQ(dlg.result() == QDialog::Accepted, !c.empty);
    }
}

TEST_F(Chooser, RowShowsTheSevenColumnsAndKeepsTheAlgorithmHidden)
{
    installInstitution();
    exchange::TGetCertDlg dlg(certs::kStoreMy, messages);
    QTableWidget *g = dlg.grid();
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), QStringLiteral("Выдан(кому)"));
    EXPECT_EQ(cell(g, 0, exchange::ColSubject), "Иванов И.И.");
    // No OU: the organisation begins with a blank; the quotes of O are gone.
    EXPECT_EQ(cell(g, 0, exchange::ColOrganisation), " ООО Ромашка");
    EXPECT_EQ(cell(g, 0, exchange::ColInn), "007712345678");
    EXPECT_EQ(cell(g, 0, exchange::ColIssuer), "Тестовый УЦ");
    EXPECT_EQ(cell(g, 0, exchange::ColValidFrom), "01.01.2030 12:00:00");
    EXPECT_EQ(cell(g, 0, exchange::ColValidTo), "15.06.2030 10:00:05");
    // The serial is shown as uppercase hex of the raw bytes.
    EXPECT_EQ(cell(g, 0, exchange::ColSerial), "00A105");
    EXPECT_EQ(cell(g, 0, exchange::ColAlgorithm), "1.2.643.2.2.3");
    // The algorithm column is filled so the GOST filter can use it, but it stays hidden. Columns
    // below kVisibleColumns remain visible.
    EXPECT_TRUE(g->isColumnHidden(exchange::ColAlgorithm));
    for (int c = 0; c < exchange::kVisibleColumns; ++c)
        EXPECT_FALSE(g->isColumnHidden(c));
}

TEST_F(Chooser, GostFilterHidesOtherAlgorithmsUntilCleared)
{
    installInstitution();
    certs::CertStore::open(certs::kStoreMy).add(ecCertificate());
    exchange::TGetCertDlg dlg(certs::kStoreMy, messages);
    // The GOST filter is on by default, and the second checkbox starts unticked and hidden.
    EXPECT_TRUE(dlg.cbGost()->isChecked());
    EXPECT_FALSE(dlg.cbVaskor()->isChecked());
    EXPECT_TRUE(dlg.cbVaskor()->isHidden());
    EXPECT_EQ(dlg.grid()->rowCount(), 1);
    dlg.cbGost()->setChecked(false);
    ASSERT_EQ(dlg.grid()->rowCount(), 2);
    // Row order is not asserted, so the two subjects are compared as a set.
    std::set<std::string> subjects{cell(dlg.grid(), 0, 0), cell(dlg.grid(), 1, 0)};
    EXPECT_EQ(subjects, (std::set<std::string>{"Иванов И.И.", "Обычный"}));
}

TEST_F(Chooser, RequirementsFilterWhenSwitchedOn)
{
    installInstitution();
    exchange::TGetCertDlg dlg(certs::kStoreMy, messages);
    // The issuer has no INN attribute, so the second choice keeps nothing.
    dlg.cbVaskor()->setChecked(true);
    // When nothing passes the filter, the grid falls back to the single blank row.
    EXPECT_EQ(cell(dlg.grid(), 0, exchange::ColSubject), "");
}

TEST_F(Chooser, ChangingTheTabRefillsFromThatStore)
{
    installInstitution();
    certs::CertStore::open(certs::kStoreRoot).add(s_ca->cert);
    exchange::TGetCertDlg dlg(certs::kStoreMy, messages);
    // Setting the tab index alone refills the grid and moves storeIndex to the new store.
    dlg.tabs()->setCurrentIndex(certs::kStoreRoot);
    EXPECT_EQ(cell(dlg.grid(), 0, exchange::ColSubject), "Тестовый УЦ");
    EXPECT_EQ(dlg.storeIndex(), certs::kStoreRoot);
}

TEST_F(Chooser, DoubleClickConfirmsAReferenceTheGatewayFindsAgain)
{
    installInstitution();
    exchange::TGetCertDlg dlg(certs::kStoreMy, messages);
    // The dialog must be shown so that visualItemRect returns real viewport geometry for the mouse
    // events.
    dlg.show();
    QTableWidget *g = dlg.grid();
    const QRect r = g->visualItemRect(g->item(0, 0));
    // The first click selects the row, so the double click confirms a selected row.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const auto ref = dlg.chosen();
    EXPECT_EQ(ref.store, certs::kStoreMy);
    EXPECT_EQ(ref.subject, "Иванов И.И.");
    EXPECT_EQ(ref.organisation, " ООО Ромашка");
    EXPECT_EQ(ref.issuer, "Тестовый УЦ");
    EXPECT_EQ(ref.serial, "00A105");
    // Looking the certificate up by issuer and serial in the chosen store must find the very
    // certificate installed, as the matching thumbprints show.
    const auto found =
        gateway::FindCertificate(certs::CertStore::open(ref.store), ref.issuer, ref.serial);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->cert.thumbprint(), s_inst->cert.thumbprint());
}

TEST_F(Chooser, CheckPrivateKeyTellsWhetherOneIsLinked)
{
    installInstitution();
    // The CA certificate is added without a key path, so checking it reports no private key.
    certs::CertStore::open(certs::kStoreRoot).add(s_ca->cert);
    exchange::TGetCertDlg dlg(certs::kStoreMy, messages);
    dlg.actCheckKey()->trigger();
    dlg.tabs()->setCurrentIndex(certs::kStoreRoot);
    dlg.actCheckKey()->trigger();
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Есть закрытый ключ.", "Нет закрытого ключа."}));
    // An empty row matches nothing and shows nothing.
    dlg.tabs()->setCurrentIndex(certs::kStoreTrust);
    dlg.actCheckKey()->trigger();
    // The trust store is empty, so the third trigger adds no message and the count stays at two.
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(Chooser, ShowCertificateOpensTheDetails)
{
    installInstitution();
    exchange::TGetCertDlg dlg(certs::kStoreMy, messages);
    std::string shownSerial;
    // A zero-delay timer fires inside the modal loop of the details dialog, reads the value in the
    // row labelled with the serial number and rejects the dialog so that trigger() returns. If no
    // details dialog appears, shownSerial stays empty.
    QTimer::singleShot(0, [&] {
        auto *details =
            qobject_cast<exchange::TCertDetailsDlg *>(QApplication::activeModalWidget());
        if (details) {
            for (int i = 0; i < details->fields()->rowCount(); ++i)
                if (details->fields()->item(i, 0)->text() == QStringLiteral("Серийный номер"))
                    shownSerial = details->fields()->item(i, 1)->text().toStdString();
            details->reject();
        }
    });
    dlg.actShow()->trigger();
    EXPECT_EQ(shownSerial, "00A105");
}

TEST_F(Chooser, CancelChangesNothing)
{
    installInstitution();
    int store = certs::kStoreMy;
    gateway::CertificateReference ref;
    ref.subject = "было";
    // Rejects whatever modal dialog ChooseCertificate opens, simulating Cancel.
    QTimer::singleShot(0, [] {
        if (auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            w->reject();
    });
    // On cancel the function returns false and leaves both in/out arguments exactly as passed.
    EXPECT_FALSE(exchange::ChooseCertificate(store, ref, messages));
    EXPECT_EQ(store, certs::kStoreMy);
    EXPECT_EQ(ref.subject, "было");
}

} // namespace
