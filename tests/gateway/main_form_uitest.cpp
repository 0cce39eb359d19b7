// The gateway window offscreen: its pages and test mode, the enabling rule of
// "Отправить в Vaskor", the status panel after uploads against the fake fund
// gateway, and a receipt page that names remote resources.
#include "common/messages.h"
#include "encoding/encoding.h"
#include "gateway/ui/main_form.h"
#include "gateway/ui/proxy_dialog.h"
#include "gateway/ui/receipt_browser.h"
#include "tests/gateway/fake_fund_gateway.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using namespace lx;
using lx::gateway::ui::TMainForm;

namespace {

class GatewayWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        setenv("LANERIX_CERTSTORE_DIR", (dir / "stores").c_str(), 1);
        setenv("LANERIX_NO_KEYRING", "1", 1);
    }
    std::unique_ptr<TMainForm> open(const QStringList &args = {
                                        QStringLiteral("/opt/lanerix/lanerix")})
    {
        auto w = std::make_unique<TMainForm>(messages, args);
        w->transport().addresses = fund.addresses();
        w->transport().lastUpload.reset();
        return w;
    }
    // Everything the rule asks for, the output file included.
    void fillReady(TMainForm &w)
    {
        if (w.cbProv->count() == 0)
            w.cbProv->addItem(QStringLiteral("gost"), 1);
        w.cbProv->setCurrentIndex(0);
        w.ePrivCert->setText(QStringLiteral("ГБУЗ Больница"));
        w.ePubCert->setText(QStringLiteral("Vaskor"));
        std::ofstream(dir / "F4.xml") << "<F4REPORT/>";
        std::ofstream(dir / "F4.ef4") << "signed";
        w.eFileIn->setText(QString::fromStdString((dir / "F4.xml").string()));
        w.eFileOut->setText(QString::fromStdString((dir / "F4.ef4").string()));
    }

    test::PrivateRegistry registry;
    test::TempDir dir;
    test::FakeFundGateway fund;
    RecordingMessages messages;
};

TEST_F(GatewayWindow, ThreePagesAndTheDirectionFollowTheCommandLine)
{
    auto w = open();
    ASSERT_EQ(w->ExPageControl1->count(), 3);
    EXPECT_EQ(w->ExPageControl1->tabText(0), QStringLiteral("Подписать и зашифровать"));
    EXPECT_EQ(w->ExPageControl1->tabText(1), QStringLiteral("Отправленные отчеты"));
    EXPECT_EQ(w->ExPageControl1->tabText(2), QStringLiteral("Проверить квитанцию"));
    EXPECT_EQ(w->ExPageControl1->currentIndex(), 0);
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("АРМ подписания и шифрования электронных документов (1.0.2.17)"));
    EXPECT_FALSE(w->testMode());
    EXPECT_TRUE(w->rbWork->isChecked());
    EXPECT_TRUE(w->rbWork->parentWidget()->isEnabled());
    EXPECT_EQ(w->dataFolder(), dir / "xdg" / "Vaskor" / "ZOZ" / "F4");
    EXPECT_TRUE(fs::is_directory(w->dataFolder()));

    // The joined command line decides: a path holding "-test" switches it on too.
    auto t = open({QStringLiteral("/opt/my-test/lanerix")});
    EXPECT_TRUE(t->testMode());
    EXPECT_TRUE(t->rbTest->isChecked());
    EXPECT_FALSE(t->rbTest->parentWidget()->isEnabled());
    EXPECT_TRUE(t->windowTitle().endsWith(QStringLiteral(" - тестовый режим !!!")));
}

TEST_F(GatewayWindow, SendIsEnabledOnlyWithEveryFieldAndAnExistingOutputFile)
{
    auto w = open();
    fillReady(*w);
    w->UpdateActions();
    EXPECT_TRUE(w->acSend->isEnabled());
    EXPECT_TRUE(w->acDo->isEnabled());

    struct Gap
    {
        const char *name;
        std::function<void(TMainForm &)> make;
        bool signStillEnabled;
    };
    const Gap gaps[] = {
        {"no provider selected", [](TMainForm &f) { f.cbProv->setCurrentIndex(-1); }, false},
        {"no personal certificate", [](TMainForm &f) { f.ePrivCert->clear(); }, false},
        {"no authority certificate", [](TMainForm &f) { f.ePubCert->clear(); }, false},
        {"no input file", [](TMainForm &f) { f.eFileIn->clear(); }, false},
        {"no output file name", [](TMainForm &f) { f.eFileOut->clear(); }, false},
        {"output file missing", [this](TMainForm &) { fs::remove(dir / "F4.ef4"); }, true},
    };
    for (const Gap &g : gaps) {
        fillReady(*w);
        g.make(*w);
        w->UpdateActions();
        EXPECT_FALSE(w->acSend->isEnabled()) << g.name;
        EXPECT_EQ(w->acDo->isEnabled(), g.signStillEnabled) << g.name;
    }
}

TEST_F(GatewayWindow, StatusPanelTellsTheUploadsOutcome)
{
    auto w = open();
    fillReady(*w);
    w->Send();
    const std::string id = "7700-0001-12345-01-0000000001";
    EXPECT_EQ(w->statusText->text().toStdString(),
              "Отчет отправлен в " + fund.url("work-f4/") + ". Присвоен номер " + id + ".");
    EXPECT_TRUE(fs::exists(w->dataFolder() / "ARC" / id / "F4.ef4"));
    EXPECT_FALSE(w->connectionIcon->toolTip().isEmpty());
    EXPECT_EQ(w->connectionIcon->toolTip(), QStringLiteral("Подключено."));

    // The reports page shows the new report.
    w->ExPageControl1->setCurrentIndex(1);
    ASSERT_EQ(w->gRep->rowCount(), 1);
    EXPECT_EQ(w->gRep->item(0, 0)->text().toStdString(), id);
    EXPECT_EQ(w->gRep->item(0, 4)->text(), QStringLiteral("Обрабатывается."));
    w->ExPageControl1->setCurrentIndex(0);

    fund.answerUploadsWith(test::FakeFundGateway::errorPage("Неверная подпись"));
    w->transport().lastUpload.reset();
    w->Send();
    EXPECT_EQ(w->statusText->text(), QStringLiteral("Неверная подпись"));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(w->dataFolder() / "ARC"), fs::directory_iterator()),
        1);
}

TEST_F(GatewayWindow, WithoutAConnectionTheNetworkCommandsDisappear)
{
    auto w = open();
    gateway::GatewayAddresses dead;
    dead.workF4Base = dead.workDocBase = dead.testF4Base = dead.testDocBase = "http://127.0.0.1:1/";
    w->transport().addresses = dead;
    fillReady(*w);
    unsetenv("http_proxy");
    unsetenv("https_proxy");
    // No proxy in the environment: the proxy dialog is asked, and cancelled.
    int dialogs = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<gateway::ui::TGetProxyDlg *>(top); d && d->isVisible()) {
                ++dialogs;
                d->reject();
            }
    });
    closer.start(20);
    w->Send();
    closer.stop();
    EXPECT_EQ(dialogs, 1);
    w->UpdateActions();
    EXPECT_FALSE(w->acSend->isVisible());
    EXPECT_FALSE(w->acLoadCert->isVisible());
    EXPECT_FALSE(w->acLoadKvit->isVisible());
    EXPECT_EQ(w->connectionIcon->toolTip(), QStringLiteral("Не подключено."));
}

TEST_F(GatewayWindow, AReceiptPageLoadsNothingRemote)
{
    gateway::ui::TReceiptBrowser browser;
    browser.ShowHtml("<html><body><p>Квитанция</p><img src=\"" + fund.url("logo.png") +
                     "\"><link rel=\"stylesheet\" href=\"" + fund.url("style.css") +
                     "\"><script>document.write('x')</script></body></html>");
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Квитанция")));
    EXPECT_FALSE(browser.toPlainText().contains(QStringLiteral("document.write")));
    QApplication::processEvents();
    EXPECT_TRUE(fund.requests().empty());
    EXPECT_FALSE(browser.openLinks());
}

TEST_F(GatewayWindow, AReceiptPageIsReadInItsCodePage)
{
    gateway::ui::TReceiptBrowser browser;
    struct Page
    {
        std::string bytes;
        const char *shown;
    };
    for (const Page &p :
         {Page{enc::utf8ToCp1251("<p>Принят без замечаний</p>"), "Принят без замечаний"},
          Page{"<html><head><meta charset=\"windows-1251\"></head><body>" +
                   enc::utf8ToCp1251("Квитанция") + "</body></html>",
               "Квитанция"},
          Page{"<p>Обнаружена ошибка</p>", "Обнаружена ошибка"}}) {
        browser.ShowHtml(p.bytes);
        EXPECT_EQ(browser.toPlainText().trimmed(), QString::fromUtf8(p.shown));
    }
    browser.ShowHtml({});
    EXPECT_TRUE(browser.toPlainText().isEmpty());
}

} // namespace

// A finished register file handed over from the certificate window: it lands
// in the fields, recognised, and without automatic mode nothing leaves.
TEST(GatewayHandOver, RegisterFileFillsTheFieldsAndIsRecognised)
{
    test::PrivateRegistry registry;
    test::TempDir dir;
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    setenv("LANERIX_CERTSTORE_DIR", (dir / "stores").c_str(), 1);
    setenv("LANERIX_NO_KEYRING", "1", 1);
    test::FakeFundGateway fund;
    RecordingMessages messages;
    TMainForm w(messages, {QStringLiteral("/opt/lanerix/lanerix")});
    w.transport().addresses = fund.addresses();
    w.ExPageControl1->setCurrentIndex(2);

    const fs::path file = dir / "OUTPUT" / "L_1027700000001_2026_12_13_01.xml";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LPU><ROWSET/></LPU>\n";
    w.TakeRegisterFile(file, false);

    EXPECT_EQ(w.ExPageControl1->currentIndex(), 0);
    EXPECT_EQ(w.eFileIn->text().toStdString(), file.string());
    EXPECT_EQ(w.eFileOut->text().toStdString(),
              (dir / "OUTPUT" / "L_1027700000001_2026_12_13_01.eln").string());
    EXPECT_EQ(w.eKindDoc->text(), QStringLiteral("Реестр листков нетрудоспособности"));
    EXPECT_TRUE(fund.uploads().empty());
    EXPECT_FALSE(fs::exists(dir / "OUTPUT" / "L_1027700000001_2026_12_13_01.eln"));
}
