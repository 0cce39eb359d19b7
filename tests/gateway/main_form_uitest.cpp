// The gateway window offscreen: its pages and test mode, the enabling rule of
// "Отправить в Vaskor", the status panel after uploads against the fake fund
// gateway, and a receipt page that names remote resources.
#include "common/messages.h"
#include "encoding/encoding.h"
#include "gateway/ui/main_form.h"
#include "gateway/ui/proxy_dialog.h"
#include "gateway/ui/receipt_browser.h"
#include "gateway_fixture.h"
#include "tests/gateway/fake_fund_gateway.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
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

// Each test gets its own registry, temporary folder, fake fund gateway and recorder of the
// window's messages; members are built in declaration order before SetUp runs, so dir already
// exists when SetUp points the environment into it.
class GatewayWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any window is created, since the first test expects the window's data folder
        // under dir/xdg; overwrite is 1 so a value from the surrounding environment cannot leak
        // in.
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        setenv("LANERIX_CERTSTORE_DIR", (dir / "stores").c_str(), 1);
        setenv("LANERIX_NO_KEYRING", "1", 1);
    }
    // The default command line is one program path without "-test", so the window opens in work
    // mode; every address goes to the fake, and clearing lastUpload lets the first upload go
    // without the spacing wait the window arms at creation.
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
        // The provider item is added only once, so repeated calls in one test do not pile up
        // entries; index 0 restores a selection a gap cleared.
        if (w.cbProv->count() == 0)
            w.cbProv->addItem(QStringLiteral("gost"), 1);
        w.cbProv->setCurrentIndex(0);
        w.ePrivCert->setText(QStringLiteral("ГБУЗ Больница"));
        w.ePubCert->setText(QStringLiteral("Vaskor"));
        // Both files are rewritten on each call, which brings F4.ef4 back after the gap that
        // removes it.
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
    // The direction set by the command line is locked: the radio group is disabled in test mode
    // but enabled in work mode.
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
    // Each gap breaks one requirement after fillReady; signStillEnabled is true only for the
    // missing output file, so signing needs every field but not an existing output, while sending
    // needs that file too.
    const Gap gaps[] = {
        {"no provider selected", [](TMainForm &f) { f.cbProv->setCurrentIndex(-1); }, false},
        {"no personal certificate", [](TMainForm &f) { f.ePrivCert->clear(); }, false},
        {"no authority certificate", [](TMainForm &f) { f.ePubCert->clear(); }, false},
        {"no input file", [](TMainForm &f) { f.eFileIn->clear(); }, false},
        {"no output file name", [](TMainForm &f) { f.eFileOut->clear(); }, false},
        {"output file missing", [this](TMainForm &) { fs::remove(dir / "F4.ef4"); }, true},
    };
    for (const Gap &g : gaps) {
        // Refilling first makes each gap the only missing piece, so one case cannot mask another.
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
    // With no page set, the fake answers with an identifier page carrying its first fresh
    // identifier, which the next line spells out.
    w->Send();
    const std::string id = "7700-0001-12345-01-0000000001";
    EXPECT_EQ(w->statusText->text().toStdString(),
              "Отчет отправлен в " + fund.url("work-f4/") + ". Присвоен номер " + id + ".");
    // A successful upload archives the signed file under ARC/<identifier> in the data folder.
    EXPECT_TRUE(fs::exists(w->dataFolder() / "ARC" / id / "F4.ef4"));
    EXPECT_FALSE(w->connectionIcon->toolTip().isEmpty());
    EXPECT_EQ(w->connectionIcon->toolTip(), QStringLiteral("Подключено."));

    // The reports page shows the new report.
    w->ExPageControl1->setCurrentIndex(1);
    ASSERT_EQ(w->gRep->rowCount(), 1);
    EXPECT_EQ(w->gRep->item(0, 0)->text().toStdString(), id);
    EXPECT_EQ(w->gRep->item(0, 4)->text(), QStringLiteral("Обрабатывается."));
    w->ExPageControl1->setCurrentIndex(0);

    // From here every upload gets the fake's error page, whose text the status panel must show as
    // it is; lastUpload is cleared again to skip the spacing wait.
    fund.answerUploadsWith(test::FakeFundGateway::errorPage("Неверная подпись"));
    w->transport().lastUpload.reset();
    w->Send();
    EXPECT_EQ(w->statusText->text(), QStringLiteral("Неверная подпись"));
    // Still one archive folder: the rejected upload is not archived.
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
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        unsetenv(name);
    // No proxy in the environment: the proxy dialog is asked, and cancelled.
    int dialogs = 0;
    QTimer closer;
    // Send blocks while the dialog is modal, so a 20 ms timer polls the top-level widgets from
    // inside that loop, counts each visible proxy dialog and rejects it; a rejected dialog is no
    // longer visible, so it is counted once.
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
    // Without a connection the network actions are hidden, not only disabled.
    EXPECT_FALSE(w->acSend->isVisible());
    EXPECT_FALSE(w->acLoadCert->isVisible());
    EXPECT_FALSE(w->acLoadKvit->isVisible());
    EXPECT_EQ(w->connectionIcon->toolTip(), QStringLiteral("Не подключено."));
}

// ---- while a request runs

// The commands that send or change the list, each with whether it is enabled.
std::vector<std::pair<std::string, bool>> listAndSendCommands(TMainForm &w)
{
    // Each entry is named by object name, or by text for sort actions, so a failing check names
    // the culprit; the tab bar stands for switching pages.
    std::vector<std::pair<std::string, bool>> c;
    for (QAction *a : {w.acDo, w.acSend, w.acLoadKvit, w.acLoadCert, w.acDelCurRec, w.ArcRec_Arc,
                       w.ArcRec_Res, w.acGreedRefresh})
        c.emplace_back(a->objectName().toStdString(), a->isEnabled());
    for (QAction *a : w.sortItems)
        c.emplace_back("sort " + a->text().toStdString(), a->isEnabled());
    c.emplace_back("pages", w.ExPageControl1->tabBar()->isEnabled());
    return c;
}

TEST_F(GatewayWindow, ASecondSendDuringTheSpacingWaitUploadsNothing)
{
    // The spacing is taken when the window is built, so unsetting it right after open leaves this
    // window waiting 200 ms and later tests unaffected.
    setenv("LANERIX_GATEWAY_SPACING_MS", "200", 1);
    auto w = open();
    unsetenv("LANERIX_GATEWAY_SPACING_MS");
    fillReady(*w);
    // As after the window's creation: the upload waits its spacing first.
    w->transport().lastUpload = gateway::TGatewayTransport::Clock::now();
    w->UpdateActions();
    ASSERT_TRUE(w->acSend->isEnabled());

    std::vector<std::pair<std::string, bool>> during;
    // A zero timer fires only if the send runs events while it waits, so during stays empty
    // otherwise; inside, every command's state is captured and the send is tried twice more.
    QTimer::singleShot(0, w.get(), [&] {
        during = listAndSendCommands(*w);
        EXPECT_TRUE(w->busy());
        // What an impatient clerk does: the command and its button again.
        w->acSend->trigger();
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == w->acSend->text())
                b->click();
    });
    w->acSend->trigger();

    ASSERT_FALSE(during.empty()) << "the window ran no events while it waited";
    for (const auto &[name, enabled] : during)
        EXPECT_FALSE(enabled) << name << " is enabled while a request runs";
    // The two extra attempts made no upload of their own.
    EXPECT_EQ(fund.uploads().size(), 1u);
    EXPECT_FALSE(w->busy());
    w->UpdateActions();
    EXPECT_TRUE(w->acSend->isEnabled());
    EXPECT_TRUE(w->ExPageControl1->tabBar()->isEnabled());
}

TEST_F(GatewayWindow, AListRebuiltDuringAStateQueryGetsTheResultInTheQueriedRow)
{
    // xdg-open stands in for the browser that shows the state page.
    fs::create_directories(dir / "bin");
    {
        // The fake xdg-open appends its first argument to dir/opened, so the test can read which
        // URL the window tried to show.
        std::ofstream script(dir / "bin" / "xdg-open");
        script << "#!/bin/sh\necho \"$1\" >> '" << (dir / "opened").string() << "'\n";
    }
    // owner_all makes the script executable, and prefixing PATH puts it ahead of any real xdg-open
    // until PATH is restored after the query.
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", ((dir / "bin").string() + ":" + path).c_str(), 1);

    auto w = open();
    const std::string first = "7700-0001-12345-01-0000000001";
    const std::string second = "7700-0001-12345-01-0000000002";
    const fs::path arc = w->dataFolder() / "ARC";
    for (const std::string &id : {first, second}) {
        fs::create_directories(arc / id);
        std::ofstream(arc / id / "F4.xml") << "<F4REPORT/>";
        std::ofstream(arc / id / "F4.ef4") << "signed";
        std::ofstream(arc / id / (id + ".inf")) << "org";
    }
    // Only the second report has a state page, and it is an error page.
    fund.setStatePages(second, {test::FakeFundGateway::errorStatePage()});
    w->FillReportList();
    ASSERT_EQ(w->gRep->rowCount(), 2);
    w->gRep->setCurrentCell(1, 0);
    w->UpdateActions();
    ASSERT_TRUE(w->acLoadKvit->isEnabled());

    std::vector<std::pair<std::string, bool>> during;
    // While the query waits, every captured state must be disabled; deleting the first report and
    // rebuilding moves the queried one from row 1 to row 0.
    QTimer::singleShot(0, w.get(), [&] {
        during = listAndSendCommands(*w);
        // The commands are refused while the query runs ...
        w->acDelCurRec->trigger();
        w->sortItems[0]->trigger();
        w->acLoadKvit->trigger();
        // ... but the list may still change under it: the first report is
        // gone, the queried one moves up.
        fs::remove_all(arc / first);
        w->FillReportList();
    });
    w->acLoadKvit->trigger();
    // PATH is restored right after the query so the fake xdg-open does not outlive this test.
    setenv("PATH", path.c_str(), 1);

    ASSERT_FALSE(during.empty()) << "the window ran no events while it waited";
    for (const auto &[name, enabled] : during)
        EXPECT_FALSE(enabled) << name << " is enabled while a request runs";
    // The streamed text is built only when the check fails, so front() is reached only when a
    // message was shown.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    // One state request only: the triggers made during the query added none.
    EXPECT_EQ(fund.countRequests("statusreport"), 1);
    ASSERT_EQ(w->gRep->rowCount(), 1);
    EXPECT_EQ(w->gRep->item(0, 0)->text().toStdString(), second);
    EXPECT_EQ(w->gRep->item(0, 4)->text().toStdString(), gateway::kStateErrors);
    // The error state leaves a .err file in the report's archive folder.
    EXPECT_TRUE(fs::exists(arc / second / (second + ".err")));
    std::ifstream opened(dir / "opened");
    std::string url;
    std::getline(opened, url);
    // The browser is handed the work gateway's state page URL for the queried identifier.
    EXPECT_EQ(url, fund.url("work-f4/vaskor/statusreport?id=") + second);
}

// ---- outside text

TEST_F(GatewayWindow, TheStatusPanelShowsOutsideTextAsItIs)
{
    auto w = open();
    // Markup plus an image on the fake: as plain text nothing is rendered or fetched, and the
    // label shows it word for word.
    const QString text = QStringLiteral("<b>Ошибка</b> <img src=\"") +
                         QString::fromStdString(fund.url("x.png")) + QStringLiteral("\">");
    w->ShowStatus(text);
    EXPECT_EQ(w->statusText->textFormat(), Qt::PlainText);
    EXPECT_EQ(w->statusText->text(), text);
}

TEST_F(GatewayWindow, AReceiptPageLoadsNothingRemote)
{
    gateway::ui::TReceiptBrowser browser;
    // The page names an image and a stylesheet on the fake and holds a script; none may be fetched
    // or run.
    browser.ShowHtml("<html><body><p>Квитанция</p><img src=\"" + fund.url("logo.png") +
                     "\"><link rel=\"stylesheet\" href=\"" + fund.url("style.css") +
                     "\"><script>document.write('x')</script></body></html>");
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Квитанция")));
    EXPECT_FALSE(browser.toPlainText().contains(QStringLiteral("document.write")));
    // Events are processed so any load the browser queued would reach the fake before requests()
    // is checked.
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
    // Three forms of Russian text: cp1251 bytes without a declaration, cp1251 with a meta charset,
    // and the UTF-8 of the source literal; each must show the same words.
    for (const Page &p :
         {Page{enc::utf8ToCp1251("<p>Принят без замечаний</p>"), "Принят без замечаний"},
          Page{"<html><head><meta charset=\"windows-1251\"></head><body>" +
                   enc::utf8ToCp1251("Квитанция") + "</body></html>",
               "Квитанция"},
          Page{"<p>Обнаружена ошибка</p>", "Обнаружена ошибка"}}) {
        browser.ShowHtml(p.bytes);
        EXPECT_EQ(browser.toPlainText().trimmed(), QString::fromUtf8(p.shown));
    }
    // Empty input clears the previous page instead of keeping it.
    browser.ShowHtml({});
    EXPECT_TRUE(browser.toPlainText().isEmpty());
}

} // namespace

// ---- damaged input

// A window that can really sign: the institution's key and the fund's
// certificate in the stores, a provider chosen.
class GatewayWindowSigning : public lx::testing::GatewayFixture
{
protected:
    void SetUp() override
    {
        // The base fixture sets up first, since dir and the priv and pub values used by open come
        // from it.
        GatewayFixture::SetUp();
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        setenv("LANERIX_NO_KEYRING", "1", 1);
        installStandard();
    }
    std::unique_ptr<TMainForm> open()
    {
        auto w = std::make_unique<TMainForm>(messages,
                                             QStringList{QStringLiteral("/opt/lanerix/lanerix")});
        w->transport().addresses = fund.addresses();
        w->transport().lastUpload.reset();
        // The window signs with the fixture's settings; a provider named gost is added only if the
        // window does not already list one.
        w->settings().priv = priv;
        w->settings().pub = pub;
        if (w->cbProv->findText(QStringLiteral("gost")) < 0)
            w->cbProv->addItem(QStringLiteral("gost"), 1);
        w->cbProv->setCurrentIndex(w->cbProv->findText(QStringLiteral("gost")));
        w->ePrivCert->setText(QStringLiteral("ГБУЗ Больница"));
        w->ePubCert->setText(QStringLiteral("Vaskor"));
        return w;
    }
    static QString qs(const fs::path &p) { return QString::fromStdString(p.string()); }

    test::PrivateRegistry registry;
    test::FakeFundGateway fund;
};

TEST_F(GatewayWindowSigning, ADamagedRegisterIsNeitherSignedNorSent)
{
    auto w = open();
    // A Form 4 report was recognised and signed before: its kind and gateway
    // must not carry over to the next file.
    const fs::path form4 = dir / "F4.xml";
    lx::testing::writeFile(form4, "<F4REPORT><R1>" + std::string(200, '1') + "</R1></F4REPORT>");
    w->eFileIn->setText(qs(form4));
    // Recognition and signing both succeed, so the window holds a Form 4 kind from this file
    // before the damaged one arrives.
    ASSERT_TRUE(w->RecognizeDocument(qs(form4)));
    ASSERT_TRUE(w->SignAndEncrypt()) << w->statusText->text().toStdString();
    ASSERT_TRUE(fs::exists(dir / "F4.ef4"));

    const fs::path reg = dir / "OUTPUT" / "L_1027700000001_2026_12_13_01.xml";
    const fs::path out = dir / "OUTPUT" / "L_1027700000001_2026_12_13_01.eln";
    fs::create_directories(reg.parent_path());
    // The register stops after the first ROW's code and trailing spaces, with no closing tags.
    lx::testing::writeFile(reg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LPU><ROWSET>"
                                "<ROW><LN_CODE>9000000001</LN_CODE>" +
                                    std::string(200, ' '));
    // true turns automatic mode on; the checks below show the damaged file still yields no output
    // and no upload.
    w->TakeRegisterFile(reg, true);
    ASSERT_FALSE(messages.shown.empty());
    // rfind at position 0 matches only when the message starts with the prefix.
    EXPECT_EQ(messages.shown.back().text.rfind("Ошибка открытия файла: ", 0), 0u)
        << messages.shown.back().text;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(fund.uploads().empty());
    EXPECT_EQ(w->eKindDoc->text(), QStringLiteral("Форма 4"));

    // By hand: signing is refused, and so is sending an output left from before.
    const auto shown = messages.shown.size();
    EXPECT_FALSE(w->SignAndEncrypt());
    EXPECT_FALSE(fs::exists(out));
    lx::testing::writeFile(out, "signed earlier");
    w->Send();
    EXPECT_TRUE(fund.uploads().empty());
    // Each refusal, of signing and of sending, shows exactly one message.
    EXPECT_EQ(messages.shown.size(), shown + 2);
}

// A finished register file handed over from the certificate window: it lands
// in the fields, recognised, and without automatic mode nothing leaves.
TEST(GatewayHandOver, RegisterFileFillsTheFieldsAndIsRecognised)
{
    // Without a fixture the environment is set by hand before the fake and the window exist; the
    // tab is moved to 2 to show the handover returns to the first page.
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
    // false keeps automatic mode off, so the file is only placed in the fields and recognised.
    w.TakeRegisterFile(file, false);

    EXPECT_EQ(w.ExPageControl1->currentIndex(), 0);
    EXPECT_EQ(w.eFileIn->text().toStdString(), file.string());
    // The output name is the input's with the extension .eln, in the same folder.
    EXPECT_EQ(w.eFileOut->text().toStdString(),
              (dir / "OUTPUT" / "L_1027700000001_2026_12_13_01.eln").string());
    EXPECT_EQ(w.eKindDoc->text(), QStringLiteral("Реестр листков нетрудоспособности"));
    EXPECT_TRUE(fund.uploads().empty());
    EXPECT_FALSE(fs::exists(dir / "OUTPUT" / "L_1027700000001_2026_12_13_01.eln"));
}
