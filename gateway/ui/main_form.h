#pragma once
// "АРМ подписания и шифрования электронных документов": the gateway window.
// It binds the plain classes of gateway/ (settings, cryptography, transport,
// archive, recognition, report list) to three pages and a status bar.

#ifndef Q_MOC_RUN
#include "gateway/archive_backup.h"
#include "gateway/crypto_operations.h"
#include "gateway/gateway_config.h"
#include "gateway/gateway_transport.h"
#include "gateway/http_client.h"
#include "gateway/report_list.h"
#endif

#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QTimer;

namespace lx {
class IMessages;
}

namespace lx::gateway::ui {

class TReceiptBrowser;

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // arguments: the program's command line, the program path first.
    TMainForm(IMessages &messages, const QStringList &arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- behaviour, called by the handlers and by tests
    void LoadSettings();
    void SaveSettings();
    void UpdateActions();
    void ShowStatus(const QString &text);
    // False (after the message) when the file has no kind: it then keeps the
    // previous kind and output name, and nothing may be signed or sent from it.
    bool RecognizeDocument(const QString &path);
    void FillReportList();
    void SortReportList(int column);
    bool SignAndEncrypt();
    void Send();
    void LoadKvit();
    void CheckReceipt();
    void LoadCertificates();
    bool TestConnection();
    void SetConnected(bool connected);
    // While a request to the gateway runs (the polls, the upload spacing) the
    // window handles events, but the commands that send or change the list are
    // disabled.
    bool busy() const { return m_busy; }

    // A finished register file arrives: the input field takes it, the output
    // field the same path with ".eln", and the document is recognised; in
    // automatic mode it is then signed and encrypted, and sent.
    void TakeRegisterFile(const std::filesystem::path &file, bool automatic);

    bool testMode() const { return m_testMode; }
    const std::filesystem::path &dataFolder() const { return m_dataFolder; }
    GatewaySettings &settings() { return m_settings; }
    TGatewayTransport &transport() { return *m_transport; }
    // Lets pending window events run for the given time (the waits of the
    // transport); the window stays responsive.
    static void waitResponsive(std::chrono::milliseconds d);

    // ---- widgets (object names as the commands and fields are known)
    QTabWidget *ExPageControl1 = nullptr;
    QComboBox *cbProv = nullptr;
    QLineEdit *ePrivCert = nullptr, *ePubCert = nullptr, *eFileIn = nullptr, *eFileOut = nullptr,
              *eKindDoc = nullptr, *eFileSigned = nullptr;
    QRadioButton *rbTest = nullptr, *rbWork = nullptr;
    QTableWidget *gRep = nullptr;
    TReceiptBrowser *WebBrowser1 = nullptr;
    QLabel *connectionIcon = nullptr, *statusText = nullptr;
    QMenu *pmRep = nullptr, *pmCon = nullptr;
    QAction *acDo = nullptr, *acSend = nullptr, *acLoadCert = nullptr, *acProxy = nullptr,
            *acTestConn = nullptr, *acShowSrc = nullptr, *acLoadKvit = nullptr,
            *acShowFinalXml = nullptr, *acCheckSign = nullptr, *acPrint = nullptr,
            *acDelCurRec = nullptr, *ArcRec_Arc = nullptr, *ArcRec_Res = nullptr,
            *acGreedRefresh = nullptr;
    QList<QAction *> sortItems;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSignPage();
    void buildReportsPage();
    void buildReceiptPage();
    void buildActions();
    void pageChanged(int index);
    void choosePrivate(bool personal);
    void chooseFileIn();
    void chooseFileSigned();
    void showSource();
    void showFinalXml();
    void print();
    void editProxy();
    void backup();
    void restore();
    void deleteSelected();
    const ReportRow *currentRow() const;
    void showRows();
    bool editProxyDialog(ProxySettings &proxy);
    bool inputParses();
    void setRowState(const std::string &id, const std::string &state);
    class BusyScope;

    IMessages &m_messages;
    GatewaySettings m_settings;
    std::filesystem::path m_dataFolder;
    bool m_testMode = false;
    bool m_networkHidden = false;
    bool m_connected = false;
    bool m_busy = false;
    int m_year = 0;
    std::vector<ReportRow> m_rows;
    HttpClient m_http;
    std::unique_ptr<TGatewayTransport> m_transport;
    std::unique_ptr<TCryptoOperations> m_crypto;
    std::unique_ptr<TArchiveOperations> m_archive;
    QTimer *m_idle = nullptr;
};

// The one gateway window of the run: created at first use, shown and raised
// afterwards; destroyed (settings written) when the application ends.
TMainForm *ShowGatewayWindow(IMessages &messages);

// That window, or nullptr before its first use.
TMainForm *CurrentGatewayWindow();

} // namespace lx::gateway::ui
