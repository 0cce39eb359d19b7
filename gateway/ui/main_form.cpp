/*
 * Main window of a program that signs, encrypts and sends report files and checks the receipts
 * that come back. It has three tabs: signing, the list of sent reports and the receipt check.
 * Actions are built first, and the pages turn some of them into buttons. The constructor creates
 * transport, crypto and archive helpers, which share the message sink and a status callback.
 * m_rows mirrors the report table row by row and is rebuilt from the archive folder. m_busy, set
 * through BusyScope around each gateway request, and a 200 ms timer calling UpdateActions decide
 * which commands are enabled; closing only hides the single window, and its settings are written
 * when it is destroyed at quit.
 */
#include "gateway/ui/main_form.h"

#include "common/messages.h"
#include "exchange/ui/cert_dialog.h"
#include "gateway/crypto_providers.h"
#include "gateway/document_kind.h"
#include "gateway/receipt_view.h"
#include "gateway/ui/proxy_dialog.h"
#include "gateway/ui/proxy_keyring.h"
#include "gateway/ui/receipt_browser.h"
#include "platform/platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <ctime>
#include <utility>

namespace fs = std::filesystem;

namespace lx::gateway::ui {

namespace {

const QString kCaption = QStringLiteral("АРМ подписания и шифрования электронных документов");
// The companion program's version; no companion is installed beside this one.
const QString kCompanionVersion = QStringLiteral("1.0.2.17");

// Converts to a QString through fromStdString, which reads the bytes as UTF-8; s below converts
// the other way.
QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// The provider box shows names people recognise; the technical name is kept
// in this role (an item without it is its own name).
constexpr int kProviderNameRole = Qt::UserRole + 1;

// Reads the technical provider name from kProviderNameRole of the current item; an item added
// without that role yields its visible text instead.
std::string ProviderNameOf(const QComboBox *box)
{
    const QVariant name = box->currentData(kProviderNameRole);
    return (name.isValid() ? name.toString() : box->currentText()).toStdString();
}

std::string s(const QString &t)
{
    return t.toStdString();
}

// The button mirrors the action: a click triggers it, and every change of the action's enabled or
// visible state is copied to the button, so UpdateActions steers buttons and menu entries alike.
// Text and tooltip are copied only once, at creation.
QPushButton *buttonFor(QAction *action, QWidget *parent)
{
    auto *b = new QPushButton(action->text(), parent);
    b->setToolTip(action->toolTip());
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, b, [b, action] {
        b->setEnabled(action->isEnabled());
        b->setVisible(action->isVisible());
    });
    return b;
}

} // namespace

// The window is busy for as long as one request to the gateway runs; the
// commands follow at once, not at the next idle update.
class TMainForm::BusyScope
{
public:
    // Sets m_busy and re-evaluates the commands at once; the destructor clears the flag on every
    // exit from the scope, including early returns and an exception leaving it.
    explicit BusyScope(TMainForm &window) : m_window(window)
    {
        m_window.m_busy = true;
        m_window.UpdateActions();
    }
    ~BusyScope()
    {
        m_window.m_busy = false;
        m_window.UpdateActions();
    }
    // Not copyable: each copy's destructor would clear m_busy again, ending the busy state before
    // the request does.
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    TMainForm &m_window;
};

// Given to the transport as its wait. It keeps handling events in slices of up to 50 ms until d
// has elapsed, so the window repaints and reacts during pauses; it runs at least one slice even
// for a zero duration. Events handled here can reach the window's commands, which check m_busy for
// that reason.
void TMainForm::waitResponsive(std::chrono::milliseconds d)
{
    QElapsedTimer t;
    t.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (t.elapsed() < d.count());
}

// The order matters: settings are loaded before the data folder and the helpers are set up from
// them, actions exist before the pages that make buttons from them, and the status bar exists
// before SetConnected sets its icon.
TMainForm::TMainForm(IMessages &messages, const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), m_messages(messages), m_year(currentYear())
{
    setObjectName(QStringLiteral("MainForm"));
    // Every helper reports progress through this callback into the status panel; ShowStatus
    // ignores calls made before the status label exists.
    auto status = [this](const std::string &t) { ShowStatus(q(t)); };
    m_transport = std::make_unique<TGatewayTransport>(m_http, m_messages, status, &waitResponsive);
    m_crypto = std::make_unique<TCryptoOperations>(m_messages, status);

    // 1. Settings and the data folder.
    LoadSettings();
    m_dataFolder = DataFolder(m_settings.activeMode);
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, and the failure is not acted on;
    // a missing archive folder later just gives an empty report list.
    fs::create_directories(m_dataFolder, ec);
    // The archive helper gets a callback that lets pending events run whenever it calls it.
    m_archive = std::make_unique<TArchiveOperations>(m_dataFolder, m_messages, status,
                                                     [] { QApplication::processEvents(); });
    m_transport->addresses = m_settings.addresses;
    m_transport->archiveFolder = ArchiveFolder(m_dataFolder);
    m_transport->kvitExt = m_settings.kvitExt;

    // 2. Test mode from the joined command line.
    QString joined;
    // Arguments are joined with blanks and searched for "-test" as a substring, so any argument
    // containing it also selects test mode: a path such as C:\my-tests\a.xml does.
    for (const QString &a : arguments)
        joined += QLatin1Char(' ') + a;
    m_testMode = joined.contains(QStringLiteral("-test"));
    m_transport->testFlag = m_testMode;

    ExPageControl1 = new QTabWidget(this);
    ExPageControl1->setObjectName(QStringLiteral("ExPageControl1"));
    setCentralWidget(ExPageControl1);
    buildActions();
    buildSignPage();
    buildReportsPage();
    buildReceiptPage();
    // In test mode the direction group is disabled with "test" checked, so it cannot be switched
    // to the working direction; otherwise the user chooses.
    rbTest->setChecked(m_testMode);
    rbWork->setChecked(!m_testMode);
    rbTest->parentWidget()->setEnabled(!m_testMode);
    connect(ExPageControl1, &QTabWidget::currentChanged, this, &TMainForm::pageChanged);

    // Status bar: the connection icon (its menu on a right click) and the text.
    connectionIcon = new QLabel(this);
    connectionIcon->setObjectName(QStringLiteral("connectionIcon"));
    connectionIcon->setFixedWidth(24);
    // The filter catches a right click on the icon and shows the connection menu (see
    // eventFilter).
    connectionIcon->installEventFilter(this);
    statusText = new QLabel(this);
    statusText->setObjectName(QStringLiteral("statusText"));
    // The panel shows the gateway's answers: never as markup.
    statusText->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(connectionIcon);
    statusBar()->addWidget(statusText, 1);
    // The icon reads "not connected" until a check succeeds.
    SetConnected(false);

    // 4. Caption with the companion version.
    QString caption = kCaption + QStringLiteral(" (") + kCompanionVersion + QLatin1Char(')');
    if (m_testMode)
        caption += QStringLiteral(" - тестовый режим !!!");
    setWindowTitle(caption);

    // 5. Report list, last upload, user agent.
    FillReportList();
    m_transport->lastUpload = TGatewayTransport::Clock::now();
    // The HTTP user agent carries the companion version.
    m_http.setUserAgent("Mozilla/3.0 (compatible; Vaskor ZOZ " + s(kCompanionVersion) + ")");

    // Providers and certificate fields (the window's showing).
    const ProviderList providers = ListProviders(m_settings.provName);
    // Each item shows the display name and keeps the provider type as its default data (read by
    // currentData() when saving). It also keeps the technical name in kProviderNameRole and a
    // technical description as its tooltip.
    for (const auto &p : providers.items) {
        cbProv->addItem(q(ProviderDisplayName(p)), p.type);
        cbProv->setItemData(cbProv->count() - 1, q(p.name), kProviderNameRole);
        cbProv->setItemData(cbProv->count() - 1, q(ProviderTechnicalText(p)), Qt::ToolTipRole);
    }
    // The index comes from ListProviders, which was given the saved provider name.
    cbProv->setCurrentIndex(providers.selected);
    ePrivCert->setText(q(m_settings.priv.displayText()));
    ePubCert->setText(q(m_settings.pub.displayText()));

    ExPageControl1->setCurrentIndex(0);
    // 6. A receipt given as the first argument.
    if (arguments.size() > 1 && !m_testMode && arguments[1].contains(q(m_settings.kvitExt))) {
        eFileSigned->setText(arguments[1]);
        ExPageControl1->setCurrentIndex(2);
        CheckReceipt();
    }

    // The enabling rule is re-evaluated whenever the window is idle.
    m_idle = new QTimer(this);
    m_idle->setInterval(200);
    connect(m_idle, &QTimer::timeout, this, &TMainForm::UpdateActions);
    m_idle->start();
    UpdateActions();
}

// The settings are written only here; ShowGatewayWindow deletes the window when the application is
// about to quit, and closing only hides it.
TMainForm::~TMainForm()
{
    SaveSettings();
}

// With a proxy host configured, the password comes from the keyring; if the keyring has none, the
// value from the settings stays. Geometry is restored only when both saved sizes are positive,
// else the window gets 900 by 600.
void TMainForm::LoadSettings()
{
    m_settings = gateway::LoadSettings(m_year);
    if (!m_settings.proxy.host.empty())
        m_settings.proxy.password = readProxyPassword().value_or(m_settings.proxy.password);
    m_http.setProxy(m_settings.proxy);
    if (m_settings.width > 0 && m_settings.height > 0)
        setGeometry(m_settings.left, m_settings.top, m_settings.width, m_settings.height);
    else
        resize(900, 600);
}

void TMainForm::SaveSettings()
{
    m_settings.left = geometry().x();
    m_settings.top = geometry().y();
    m_settings.width = geometry().width();
    m_settings.height = geometry().height();
    m_settings.proxy = m_http.proxy();
    // Without a selected provider, the previously saved name and type are kept.
    if (cbProv && cbProv->currentIndex() >= 0) {
        m_settings.provName = ProviderNameOf(cbProv);
        m_settings.provType = cbProv->currentData().toInt();
    }
    // Errors are shown, not thrown, because this runs from the destructor, where an escaping
    // exception would end the program. If saving the settings fails, the proxy password is not
    // written either.
    try {
        gateway::SaveSettings(m_settings);
        writeProxyPassword(m_settings.proxy.password);
    } catch (const std::exception &e) {
        m_messages.show(e.what(), "Внимание", MsgIcon::Warning);
    }
}

void TMainForm::buildActions()
{
    // Each action is owned by the window and added to it, so a shortcut such as Delete works while
    // the window has focus; without a hint, the tooltip repeats the text.
    auto make = [this](const char *name, const QString &text, const QString &hint = {}) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint.isEmpty() ? text : hint);
        addAction(a);
        return a;
    };
    acDo = make("acDo", QStringLiteral("Подписать и зашифровать"),
                QStringLiteral("Подписать и зашифровать выбранный файл"));
    acSend = make("acSend", QStringLiteral("Отправить в Vaskor"),
                  QStringLiteral("Отправить успешно подписанный и зашифрованный отчет на шлюз "
                                 "приема отчетности Vaskor"));
    acLoadCert =
        make("acLoadCert", QStringLiteral("Установить сертификат уполномоченного лица Vaskor"));
    acProxy = make("acProxy", QStringLiteral("Настройки прокси-сервера"));
    acTestConn = make("acTestConn", QStringLiteral("Тестировать подключение"));
    acShowSrc = make("acShowSrc", QStringLiteral("Показать исходный файл"));
    acLoadKvit = make("acLoadKvit", QStringLiteral("Обновить информацию об отчете"),
                      QStringLiteral("Обновляет информацию по выделенной строке в списке "
                                     "отправленных отчетов."));
    acShowFinalXml = make("acShowFinalXml", QStringLiteral("Показать принятый отчет"));
    acCheckSign = make("acCheckSign", QStringLiteral("Проверить"));
    acPrint = make("acPrint", QStringLiteral("Печать"));
    // Printing starts disabled. Only a receipt page shown by CheckReceipt, or the known-errors
    // outcome of LoadKvit, enables it.
    acPrint->setEnabled(false);
    acDelCurRec = make("acDelCurRec", QStringLiteral("Удалить выделенные отчеты"));
    acDelCurRec->setShortcut(QKeySequence::Delete);
    ArcRec_Arc = make("ArcRec_Arc", QStringLiteral("Архивация"));
    ArcRec_Res = make("ArcRec_Res", QStringLiteral("Восстановление"));
    acGreedRefresh = make("acGreedRefresh", QStringLiteral("Обновить"));

    // The lambda drops the success flag that SignAndEncrypt returns.
    connect(acDo, &QAction::triggered, this, [this] { SignAndEncrypt(); });
    connect(acSend, &QAction::triggered, this, &TMainForm::Send);
    connect(acLoadCert, &QAction::triggered, this, &TMainForm::LoadCertificates);
    connect(acProxy, &QAction::triggered, this, &TMainForm::editProxy);
    // Checks the connection on demand and reports the result in a message box; TestConnection also
    // updates the status icon.
    connect(acTestConn, &QAction::triggered, this, [this] {
        m_messages.show(TestConnection() ? "Подключено." : "Не подключено.", "Внимание",
                        MsgIcon::Information);
    });
    connect(acShowSrc, &QAction::triggered, this, &TMainForm::showSource);
    connect(acLoadKvit, &QAction::triggered, this, &TMainForm::LoadKvit);
    connect(acShowFinalXml, &QAction::triggered, this, &TMainForm::showFinalXml);
    connect(acCheckSign, &QAction::triggered, this, &TMainForm::CheckReceipt);
    connect(acPrint, &QAction::triggered, this, &TMainForm::print);
    connect(acDelCurRec, &QAction::triggered, this, &TMainForm::deleteSelected);
    connect(ArcRec_Arc, &QAction::triggered, this, &TMainForm::backup);
    connect(ArcRec_Res, &QAction::triggered, this, &TMainForm::restore);
    connect(acGreedRefresh, &QAction::triggered, this, &TMainForm::FillReportList);

    // Menu of the connection icon, opened by eventFilter.
    pmCon = new QMenu(this);
    pmCon->setObjectName(QStringLiteral("pmCon"));
    pmCon->addActions({acTestConn, acProxy});
}

void TMainForm::buildSignPage()
{
    // Page 0. Each field call adds a label row, then an edit row with a "..." button in column 1
    // when a chooser is given; field advances row itself, so the order of the calls is the order
    // on the page.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *grid = new QGridLayout(page);
    int row = 0;
    auto field = [&](const QString &label, QLineEdit *&edit, const char *name, bool readOnly,
                     std::function<void()> choose) {
        grid->addWidget(new QLabel(label, page), row++, 0, 1, 2);
        edit = new QLineEdit(page);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(readOnly);
        grid->addWidget(edit, row, 0);
        if (choose) {
            auto *b = new QToolButton(page);
            b->setText(QStringLiteral("..."));
            connect(b, &QToolButton::clicked, this, choose);
            grid->addWidget(b, row, 1);
        }
        ++row;
    };
    grid->addWidget(new QLabel(QStringLiteral("Криптопровайдер"), page), row++, 0, 1, 2);
    cbProv = new QComboBox(page);
    cbProv->setObjectName(QStringLiteral("cbProv"));
    grid->addWidget(cbProv, row++, 0, 1, 2);
    field(QStringLiteral("Личный сертификат"), ePrivCert, "ePrivCert", true,
          [this] { choosePrivate(true); });
    field(QStringLiteral("Сертификат уполномоченного лица Vaskor"), ePubCert, "ePubCert", true,
          [this] { choosePrivate(false); });
    field(QStringLiteral("Файл для подписи и шифрования"), eFileIn, "eFileIn", false,
          [this] { chooseFileIn(); });
    // The output path has no chooser; TakeRegisterFile and RecognizeDocument fill it.
    field(QStringLiteral("Выходной файл"), eFileOut, "eFileOut", false, {});
    field(QStringLiteral("Вид подписываемого документа"), eKindDoc, "eKindDoc", true, {});

    auto *direction = new QGroupBox(QStringLiteral("Направление отправки"), page);
    direction->setObjectName(QStringLiteral("rgDirection"));
    auto *dl = new QHBoxLayout(direction);
    rbTest = new QRadioButton(QStringLiteral("тестовое"), direction);
    rbWork = new QRadioButton(QStringLiteral("рабочее"), direction);
    dl->addWidget(rbTest);
    dl->addWidget(rbWork);
    grid->addWidget(direction, row++, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    for (QAction *a : {acDo, acSend, acLoadCert, acProxy})
        buttons->addWidget(buttonFor(a, page));
    grid->addLayout(buttons, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    ExPageControl1->addTab(page, QStringLiteral("Подписать и зашифровать"));
}

void TMainForm::buildReportsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto *layout = new QVBoxLayout(page);
    // Page 1: seven read-only columns with whole-row, extended selection. Table row i always shows
    // m_rows[i], and currentRow and deleteSelected rely on that; sorting is done on m_rows, which
    // is then redrawn.
    gRep = new QTableWidget(0, 7, page);
    gRep->setObjectName(QStringLiteral("gRep"));
    QStringList headers;
    for (const auto &h : reportListHeaders())
        headers << q(h);
    gRep->setHorizontalHeaderLabels(headers);
    const int widths[7] = {239, 206, 218, 112, 130, 60, 166};
    for (int c = 0; c < 7; ++c)
        gRep->setColumnWidth(c, widths[c]);
    gRep->setSelectionBehavior(QAbstractItemView::SelectRows);
    gRep->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gRep->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double click triggers acLoadKvit, so it obeys the action's enabled state: a disabled
    // action ignores trigger, so nothing happens while busy or without a row.
    connect(gRep, &QTableWidget::cellDoubleClicked, acLoadKvit, &QAction::trigger);

    pmRep = new QMenu(this);
    pmRep->setObjectName(QStringLiteral("pmRep"));
    QMenu *sort = pmRep->addMenu(QStringLiteral("Сортировка"));
    // Only the first five columns are offered, matching SortReportList's range of 0 to 4.
    const char *sortNames[] = {"Идентификатор файла", "Исходный файл", "Организация",
                               "Дата отправки", "Состояние"};
    for (int c = 0; c < 5; ++c) {
        QAction *a = sort->addAction(QString::fromUtf8(sortNames[c]));
        a->setCheckable(true);
        // c is captured by value, so each item sorts its own column.
        connect(a, &QAction::triggered, this, [this, c] { SortReportList(c); });
        sortItems << a;
    }
    QMenu *backupMenu = pmRep->addMenu(QStringLiteral("Резервное копирование и восстановление"));
    backupMenu->addActions({ArcRec_Arc, ArcRec_Res});
    pmRep->addAction(acDelCurRec);
    connect(gRep, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmRep->popup(gRep->viewport()->mapToGlobal(p)); });

    layout->addWidget(gRep);
    auto *buttons = new QHBoxLayout;
    for (QAction *a : {acShowSrc, acLoadKvit, acShowFinalXml})
        buttons->addWidget(buttonFor(a, page));
    buttons->addStretch();
    layout->addLayout(buttons);
    ExPageControl1->addTab(page, QStringLiteral("Отправленные отчеты"));
}

void TMainForm::buildReceiptPage()
{
    // Page 2: the signed receipt file, its check and printing, and the browser that shows the
    // decoded receipt.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Подписанный файл"), page));
    auto *line = new QHBoxLayout;
    eFileSigned = new QLineEdit(page);
    eFileSigned->setObjectName(QStringLiteral("eFileSigned"));
    auto *choose = new QToolButton(page);
    choose->setText(QStringLiteral("..."));
    connect(choose, &QToolButton::clicked, this, &TMainForm::chooseFileSigned);
    line->addWidget(eFileSigned);
    line->addWidget(choose);
    line->addWidget(buttonFor(acCheckSign, page));
    line->addWidget(buttonFor(acPrint, page));
    layout->addLayout(line);
    WebBrowser1 = new TReceiptBrowser(page);
    layout->addWidget(WebBrowser1, 1);
    ExPageControl1->addTab(page, QStringLiteral("Проверить квитанцию"));
}

// The label is checked for null because helpers may report before the status bar is built in the
// constructor.
void TMainForm::ShowStatus(const QString &text)
{
    if (statusText)
        statusText->setText(text);
}

// Stores m_connected and swaps the icon between the style's apply and cancel images at 16 by 16
// pixels.
void TMainForm::SetConnected(bool connected)
{
    m_connected = connected;
    const auto icon = connected ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton;
    connectionIcon->setPixmap(style()->standardIcon(icon).pixmap(16, 16));
    connectionIcon->setToolTip(connected ? QStringLiteral("Подключено.")
                                         : QStringLiteral("Не подключено."));
}

// Checks the gateway of the run's mode (m_testMode), not the direction chosen with the radio
// buttons.
bool TMainForm::TestConnection()
{
    const bool ok = m_transport->CheckConnection(m_testMode);
    SetConnected(ok);
    return ok;
}

// ready needs a selected, named provider, both certificates and both paths. Send also needs the
// output file to exist on disk, so it becomes enabled only once signing has written it. The
// receipt check, source display and final report stay available while busy; everything that talks
// to the gateway or changes the list, and the tab bar, is disabled.
void TMainForm::UpdateActions()
{
    const bool ready = cbProv->currentIndex() >= 0 && !cbProv->currentText().isEmpty() &&
                       !ePrivCert->text().isEmpty() && !ePubCert->text().isEmpty() &&
                       !eFileIn->text().isEmpty() && !eFileOut->text().isEmpty();
    // While a request runs, nothing may send again or change the list it
    // will write its result into.
    const bool idle = !m_busy;
    acDo->setEnabled(idle && ready);
    // With the error_code form, a path that cannot be examined counts as absent instead of
    // throwing.
    std::error_code ec;
    acSend->setEnabled(idle && ready && fs::exists(s(eFileOut->text()), ec));
    acCheckSign->setEnabled(!eFileSigned->text().isEmpty());
    bool haveResult = false;
    // The final report counts as present when either the packed or the unpacked file lies in the
    // report's folder, for example archive/ID/ID.zip or archive/ID/ID.xml.
    if (const ReportRow *row = currentRow()) {
        const fs::path folder = m_transport->archiveFolder / row->id;
        haveResult = fs::exists(folder / (row->id + ".zip"), ec) ||
                     fs::exists(folder / (row->id + ".xml"), ec);
    }
    acShowFinalXml->setEnabled(haveResult);
    acLoadKvit->setEnabled(idle && currentRow() != nullptr);
    acShowSrc->setEnabled(currentRow() != nullptr);
    acDelCurRec->setEnabled(idle && currentRow() != nullptr);
    for (QAction *a : {acLoadCert, acProxy, acTestConn, ArcRec_Arc, ArcRec_Res, acGreedRefresh})
        a->setEnabled(idle);
    for (QAction *a : std::as_const(sortItems))
        a->setEnabled(idle);
    ExPageControl1->tabBar()->setEnabled(idle);
    // m_networkHidden is only ever set, by a failed connection attempt in Send, so the network
    // commands then stay hidden for the rest of the window's life.
    for (QAction *a : {acLoadCert, acSend, acLoadKvit})
        a->setVisible(!m_networkHidden);
}

// Leaving the receipt tab clears its page and file field; entering the reports tab rebuilds the
// list from disk.
void TMainForm::pageChanged(int index)
{
    ShowStatus({});
    if (index != 2) {
        WebBrowser1->ShowHtml({});
        eFileSigned->clear();
    }
    if (index == 1)
        FillReportList();
}

// On success it stores the kind's extension in the settings, shows the kind's caption and replaces
// the output path with the one the recognition derived. On failure the fields keep their old
// values and the reason is shown.
bool TMainForm::RecognizeDocument(const QString &path)
{
    const Recognition r = gateway::RecognizeDocument(s(path), s(eFileOut->text()));
    if (!r.kind) {
        m_messages.show(r.error, "Внимание", MsgIcon::Information);
        return false;
    }
    m_settings.encExt = r.kind->ext;
    eKindDoc->setText(QString::fromUtf8(r.kind->caption));
    eFileOut->setText(q(r.fileOut));
    return true;
}

// Unlike RecognizeDocument, it leaves the output path as it is.
bool TMainForm::inputParses()
{
    // The input may have changed on disk or in the field since it was chosen:
    // what is signed and sent is read whole once more, and its kind decides.
    const Recognition r = gateway::RecognizeDocument(s(eFileIn->text()), s(eFileOut->text()));
    if (!r.kind) {
        m_messages.show(r.error, "Внимание", MsgIcon::Information);
        return false;
    }
    m_settings.encExt = r.kind->ext;
    eKindDoc->setText(QString::fromUtf8(r.kind->caption));
    return true;
}

// Fills the sign page with a file given from elsewhere and derives the output name by swapping the
// extension: report.xml gives report.eln, which recognition may still replace. With automatic set,
// a successful signing is followed by sending.
void TMainForm::TakeRegisterFile(const std::filesystem::path &file, bool automatic)
{
    if (m_busy) {
        // The fields belong to the request that runs.
        m_messages.show("Идет обмен со шлюзом Vaskor. Файл \"" + file.string() +
                            "\" можно выбрать для отправки после его окончания.",
                        "Внимание", MsgIcon::Information);
        return;
    }
    ExPageControl1->setCurrentIndex(0);
    eFileIn->setText(q(file.string()));
    std::filesystem::path out = file;
    out.replace_extension(".eln");
    eFileOut->setText(q(out.string()));
    // A file that is not recognised goes no further: the previous kind's
    // extension and gateway are not for it.
    if (!RecognizeDocument(eFileIn->text()))
        return;
    if (automatic && SignAndEncrypt())
        Send();
}

// Rebuilds m_rows from the archive folder and redraws the table, which resets the selection; a
// sort chosen earlier is not applied again here.
void TMainForm::FillReportList()
{
    m_rows =
        gateway::FillReportList(m_transport->archiveFolder, m_settings.srcExt, m_settings.kvitExt);
    showRows();
}

// Setting the count to zero first drops all old items; each cell then gets a fresh item from
// ReportRow::column.
void TMainForm::showRows()
{
    gRep->setRowCount(0);
    gRep->setRowCount(static_cast<int>(m_rows.size()));
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
        for (int c = 0; c < 7; ++c)
            gRep->setItem(r, c,
                          new QTableWidgetItem(q(m_rows[static_cast<std::size_t>(r)].column(c))));
}

// The list is read from disk again before sorting, so the sort applies to the current archive
// contents. Clicking a checked item unchecks it but still sorts by its column.
void TMainForm::SortReportList(int column)
{
    // Each item toggles its own mark; a newly marked item unmarks the others.
    QAction *item = sortItems.value(column);
    if (item && item->isChecked())
        for (QAction *other : sortItems)
            if (other != item)
                other->setChecked(false);
    FillReportList();
    gateway::SortReportList(m_rows, column);
    showRows();
}

// Null when there is no current row or the row lies beyond m_rows. The pointer stays valid only
// until m_rows is rebuilt.
const ReportRow *TMainForm::currentRow() const
{
    const int r = gRep ? gRep->currentRow() : -1;
    return r >= 0 && r < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(r)]
                                                         : nullptr;
}

// The store and the reference are edited in copies, so a cancelled chooser leaves the settings
// unchanged; the chosen store goes into the reference only on success.
void TMainForm::choosePrivate(bool personal)
{
    CertificateReference &ref = personal ? m_settings.priv : m_settings.pub;
    int store = ref.store;
    CertificateReference chosen = ref;
    if (!exchange::ChooseCertificate(store, chosen, m_messages, this))
        return;
    chosen.store = store;
    ref = chosen;
    (personal ? ePrivCert : ePubCert)->setText(q(ref.displayText()));
}

void TMainForm::chooseFileIn()
{
    // With srcExt "xml", the filter reads "xml (*.xml)".
    const QString ext = q(m_settings.srcExt);
    const QString path = QFileDialog::getOpenFileName(
        this, {}, {}, ext + QStringLiteral(" (*.") + ext + QLatin1Char(')'));
    if (path.isEmpty())
        return;
    eFileIn->setText(path);
    RecognizeDocument(path);
}

// The previous page, printing and status are cleared first, even if the dialog is then cancelled;
// the dialog opens in the archive folder.
void TMainForm::chooseFileSigned()
{
    WebBrowser1->ShowHtml({});
    acPrint->setEnabled(false);
    ShowStatus({});
    const QString ext = q(m_settings.kvitExt);
    const QString path =
        QFileDialog::getOpenFileName(this, {}, q(m_transport->archiveFolder.string()),
                                     ext + QStringLiteral(" (*.") + ext + QLatin1Char(')'));
    if (!path.isEmpty())
        eFileSigned->setText(path);
}

// Re-reads the input through inputParses, then stores the selected provider in the settings before
// signing, so the settings saved later hold the provider that was used.
bool TMainForm::SignAndEncrypt()
{
    if (m_busy || !inputParses())
        return false;
    m_settings.provName = ProviderNameOf(cbProv);
    m_settings.provType = cbProv->currentData().toInt();
    return m_crypto->SignAndEncryptFile({s(eFileIn->text()), s(eFileOut->text()),
                                         m_settings.provName, m_settings.provType, m_settings.priv,
                                         m_settings.pub});
}

// Used both by editProxy and as the transport's callback; proxy is changed only when the dialog is
// accepted.
bool TMainForm::editProxyDialog(ProxySettings &proxy)
{
    TGetProxyDlg dlg(proxy, this);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    proxy = dlg.values();
    return true;
}

void TMainForm::Send()
{
    if (m_busy || !inputParses())
        return;
    BusyScope busy(*this);
    // Taken now: the fields may change while the connection check and the
    // spacing let events run.
    const TGatewayTransport::UploadRequest request{s(eFileIn->text()), s(eFileOut->text()),
                                                   m_settings.encExt, rbTest->isChecked(),
                                                   s(ePrivCert->text())};
    // The transport may ask for new proxy settings through the dialog. If it still gets no
    // connection, the network commands are hidden, but Upload below is called all the same; the
    // icon then shows the transport's last connection state.
    if (!m_transport->EnsureConnection(m_testMode,
                                       [this](ProxySettings &p) { return editProxyDialog(p); })) {
        m_networkHidden = true;
        UpdateActions();
    }
    SetConnected(m_transport->lastConnected());
    const auto r = m_transport->Upload(request);
    // The list is refreshed only after a successful upload.
    if (r.ok)
        FillReportList();
}

// The busy state covers only the query; it ends before the result is applied, so the receipt check
// and the opening of pages run with the commands enabled again.
void TMainForm::LoadKvit()
{
    const ReportRow *current = currentRow();
    if (!current || m_busy)
        return;
    // A copy: the list may be rebuilt while the query waits between polls.
    const ReportRow row = *current;
    using Outcome = TGatewayTransport::StateOutcome;
    TGatewayTransport::StateResult r;
    {
        BusyScope busy(*this);
        r = m_transport->QueryState(row.id, row.type, row.state, rbTest->isChecked());
    }
    // The new state goes to whichever row now has this identifier.
    if (!r.state.empty())
        setRowState(row.id, r.state);
    // A stored or fresh receipt is opened on the receipt tab and checked. Known errors enable
    // printing, clear the receipt field, open the page in the system's handler and lower the
    // window behind it; other errors only open the page.
    switch (r.outcome) {
    case Outcome::StoredReceipt:
    case Outcome::Receipt:
        eFileSigned->setText(q(r.receiptFile.string()));
        ExPageControl1->setCurrentIndex(2);
        CheckReceipt();
        break;
    case Outcome::KnownErrors:
        acPrint->setEnabled(true);
        eFileSigned->clear();
        platform::shellOpen(r.url);
        lower();
        break;
    case Outcome::Errors:
        platform::shellOpen(r.url);
        break;
    default:
        break;
    }
}

void TMainForm::setRowState(const std::string &id, const std::string &state)
{
    // The row is found again by its identifier; a report deleted meanwhile
    // has no row to update.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id != id)
            continue;
        m_rows[i].state = state;
        // Column 4 is the state; table row i shows m_rows[i], so the same index finds its cell.
        if (QTableWidgetItem *item = gRep->item(static_cast<int>(i), 4))
            item->setText(q(state));
    }
}

// The previous page is cleared first, so a failed decryption or a receipt without a page leaves an
// empty page with printing disabled.
void TMainForm::CheckReceipt()
{
    WebBrowser1->ShowHtml({});
    acPrint->setEnabled(false);
    ShowStatus({});
    const auto zip = m_crypto->DecryptAndVerifyReceipt(s(eFileSigned->text()));
    if (!zip)
        return;
    if (const auto page = receiptPageText(*zip)) {
        WebBrowser1->ShowHtml(*page);
        acPrint->setEnabled(true);
    }
}

// On success the public-certificate field is refreshed from the settings the transport was given.
void TMainForm::LoadCertificates()
{
    if (m_busy)
        return;
    BusyScope busy(*this);
    if (m_transport->LoadCertificates(m_year, m_settings))
        ePubCert->setText(q(m_settings.pub.displayText()));
}

// The source is looked for at archive/ID/source; a missing row and a failed open both give the
// same message.
void TMainForm::showSource()
{
    const ReportRow *row = currentRow();
    if (!row || !platform::shellOpen((m_transport->archiveFolder / row->id / row->source).string()))
        m_messages.show("Файл не найден.", "Внимание", MsgIcon::Information);
}

// When only the zip exists, it is unpacked first and an unpacking error goes to the status panel;
// the existence check afterwards decides whether the xml can be opened.
void TMainForm::showFinalXml()
{
    const ReportRow *row = currentRow();
    if (!row)
        return;
    const fs::path folder = m_transport->archiveFolder / row->id;
    const fs::path xml = folder / (row->id + ".xml");
    std::error_code ec;
    if (!fs::exists(xml, ec)) {
        const std::string error = UnpackReceipt(folder / (row->id + ".zip"), row->type);
        if (!error.empty())
            ShowStatus(q(error));
    }
    if (!fs::exists(xml, ec) || !platform::shellOpen(xml.string()))
        m_messages.show("Файл не найден.", "Внимание", MsgIcon::Information);
}

// Prints the receipt browser's page on the printer chosen in the dialog; nothing happens on
// cancel.
void TMainForm::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        WebBrowser1->print(&printer);
}

// The new proxy is applied at once and tested. It is kept even when the test fails, and is written
// to the settings only by SaveSettings.
void TMainForm::editProxy()
{
    ProxySettings proxy = m_http.proxy();
    if (!editProxyDialog(proxy))
        return;
    ShowStatus(QStringLiteral("Проверка подключения к Internet ..."));
    m_http.setProxy(proxy);
    if (TestConnection()) {
        ShowStatus(QStringLiteral("Подключение к Internet установлено."));
    } else {
        ShowStatus(QStringLiteral("Не удается подключиться к Internet."));
        m_messages.show("Не удается подключиться к Internet.", "Внимание", MsgIcon::Error);
    }
}

// The current time is passed to the archive helper with the request.
void TMainForm::backup()
{
    m_archive->Backup(std::time(nullptr));
}

// The file chooser is passed as a callback, so the helper asks for a backup file only when it
// needs one; an empty choice becomes nullopt. The list is rebuilt afterwards in every case.
void TMainForm::restore()
{
    m_archive->Restore(
        [this]() -> std::optional<fs::path> {
            const QString path = QFileDialog::getOpenFileName(this, {}, q(m_dataFolder.string()),
                                                              QStringLiteral("zip (*.zip)"));
            return path.isEmpty() ? std::nullopt : std::optional<fs::path>(s(path));
        },
        std::time(nullptr));
    FillReportList();
}

// Identifiers are gathered from the rows whose column-0 item is selected; row r of the table is
// taken to be m_rows[r]. An empty selection passes an empty list.
void TMainForm::deleteSelected()
{
    std::vector<std::string> ids;
    for (int r = 0; r < gRep->rowCount(); ++r)
        if (gRep->item(r, 0) && gRep->item(r, 0)->isSelected())
            ids.push_back(m_rows[static_cast<std::size_t>(r)].id);
    m_archive->DeleteReports(ids);
    FillReportList();
}

// The provider is taken into the settings now, since the window may stay hidden for the rest of
// the run; ignoring the event keeps the window object alive.
void TMainForm::closeEvent(QCloseEvent *event)
{
    // One window per run: closing hides it; the settings are written at the end.
    if (cbProv->currentIndex() >= 0) {
        m_settings.provName = ProviderNameOf(cbProv);
        m_settings.provType = cbProv->currentData().toInt();
    }
    event->ignore();
    hide();
}

// The menu opens at a fixed point 5 pixels from the left and 70 above the window's bottom, not at
// the cursor; the press is consumed.
bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == connectionIcon && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        pmCon->popup(mapToGlobal(QPoint(5, height() - 70)));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

namespace {
// Becomes null when the window is deleted, so CurrentGatewayWindow never returns a deleted window.
QPointer<TMainForm> s_window;
}

TMainForm *CurrentGatewayWindow()
{
    return s_window.data();
}

// Creates the single window on first use with the application's arguments, so a receipt argument
// is handled once, and deletes it when the application is about to quit, which runs SaveSettings.
// Later calls only show, raise and activate it.
TMainForm *ShowGatewayWindow(IMessages &messages)
{
    QPointer<TMainForm> &window = s_window;
    if (!window) {
        window = new TMainForm(messages, QCoreApplication::arguments());
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window.data(),
                         [] { delete window.data(); });
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace lx::gateway::ui
