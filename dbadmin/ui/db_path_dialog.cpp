/*
 * Lets the user place the address database in a local file or on a server, test the connection,
 * and store the result under DataAddr. The constructor splits the stored string into mode, server
 * and path, and ConnectionString joins the fields again for TestConnection and btOKClick. The
 * server search runs on m_worker: it gathers announced and configured candidates, probes them, and
 * hands each list change and the final finishSearch to the GUI thread as queued calls, so only
 * that thread touches the widgets. Searching reports true while m_worker is joinable, and
 * finishSearch or the destructor joins it. AddressDbLocation and InstallLocationDialog tie the
 * dialog to the address binding.
 */
#include "dbadmin/ui/db_path_dialog.h"

#include "address/qv_address.h"
#include "app/ini_values.h"
#include "common/messages.h"
#include "dbadmin/connection_string.h"
#include "dbadmin/ui/ui_helpers.h"
#include "platform/platform.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace lx::ui {

using dbadmin_ui::kCaption;
using dbadmin_ui::q;
using dbadmin_ui::WaitCursor;

TfrmDBPath::TfrmDBPath(IMessages &messages, TIniValues &settings, const std::string &connection,
                       fb::ConnectParams testParams, QWidget *parent)
    : QDialog(parent), m_messages(messages), m_settings(settings),
      m_testParams(std::move(testParams)), m_remembered(connection)
{
    setWindowTitle(QStringLiteral("Настройка адресной БД"));
    rbLocal = new QRadioButton(QStringLiteral("Локальная "), this);
    rbServer = new QRadioButton(QStringLiteral("Удаленная"), this);
    lbSrc = new QLabel(QStringLiteral("Имя сервера"), this);
    cmbServer = new QComboBox(this);
    cmbServer->setEditable(true);
    cmbServer->setToolTip(QString::fromUtf8(kServerSearchHint));
    btnSearch = new QToolButton(this);
    btnSearch->setText(QStringLiteral("..."));
    btnSearch->setToolTip(QStringLiteral("Найти доступные серверы в сети"));
    auto *pathLabel = new QLabel(QStringLiteral("Путь к БД"), this);
    edFileDB = new QLineEdit(this);
    btnBrowse = new QToolButton(this);
    btnBrowse->setText(QStringLiteral("..."));
    btOK = new QPushButton(QStringLiteral("&Да"), this);
    btCancel = new QPushButton(QStringLiteral("&Отмена"), this);
    btTest = new QPushButton(QStringLiteral("&Тест БД"), this);
    btTest->setDefault(true);
    btOK->setAutoDefault(false);
    btCancel->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    auto *modes = new QHBoxLayout;
    modes->addWidget(rbLocal);
    modes->addWidget(rbServer);
    grid->addLayout(modes, 0, 0, 1, 2);
    grid->addWidget(lbSrc, 1, 0, 1, 2);
    grid->addWidget(cmbServer, 2, 0);
    grid->addWidget(btnSearch, 2, 1);
    grid->addWidget(pathLabel, 3, 0, 1, 2);
    grid->addWidget(edFileDB, 4, 0);
    grid->addWidget(btnBrowse, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btTest);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // By default the announced hosts are gathered within 2000 ms. StartSearch copies this function
    // when it starts, so a replacement must be set before that.
    AnnouncedSource = [] { return dbadmin::AnnouncedHosts(std::chrono::milliseconds(2000)); };

    // Opening: the mode and fields of the stored string.
    const dbadmin::DbLocation l = dbadmin::SplitConnection(m_remembered);
    m_local = !l.isLocal(); // so that SetLocalMode sees a change
    SetLocalMode(l.isLocal());
    // A remote string makes its server the only item of the list and its edit text.
    if (!l.isLocal()) {
        cmbServer->addItem(q(l.server));
        cmbServer->setCurrentIndex(0);
        cmbServer->setEditText(q(l.server));
    }
    edFileDB->setText(q(l.path));

    connect(rbLocal, &QRadioButton::clicked, this, [this] { SetLocalMode(true); });
    connect(rbServer, &QRadioButton::clicked, this, [this] { SetLocalMode(false); });
    connect(btTest, &QPushButton::clicked, this, [this] { TestConnection(true); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSearch, &QToolButton::clicked, this, [this] { StartSearch(); });
    connect(btnBrowse, &QToolButton::clicked, this, [this] { browse(); });
}

TfrmDBPath::~TfrmDBPath()
{
    // The probes end within their time limit; what they post afterwards is
    // dropped with this object.
    if (m_worker.joinable())
        m_worker.join();
    if (m_searchCursor)
        QApplication::restoreOverrideCursor();
}

void TfrmDBPath::SetLocalMode(bool local)
{
    // The server text is cleared only on a real change of mode, so applying the same mode again
    // keeps what was typed.
    if (local != m_local) {
        m_local = local;
        cmbServer->setEditText(QString());
    }
    rbLocal->setChecked(local);
    rbServer->setChecked(!local);
    cmbServer->setEnabled(!local);
    // The search button stays off in local mode and while a search runs.
    btnSearch->setEnabled(!local && !Searching());
}

std::string TfrmDBPath::ConnectionString() const
{
    // In local mode the server part is empty; both parts are trimmed before they are joined.
    return dbadmin::ComposeConnection(m_local ? std::string()
                                              : cmbServer->currentText().trimmed().toStdString(),
                                      edFileDB->text().trimmed().toStdString());
}

bool TfrmDBPath::TestConnection(bool reportSuccess)
{
    // Missing fields are reported before any connection attempt; a server name is needed only in
    // remote mode.
    if (!m_local && cmbServer->currentText().trimmed().isEmpty()) {
        m_messages.show(kNoServerNameText, kCaption, MsgIcon::Error);
        return false;
    }
    if (edFileDB->text().trimmed().isEmpty()) {
        m_messages.show(kNoPathText, kCaption, MsgIcon::Error);
        return false;
    }
    bool ok = false;
    {
        // The wait cursor lives only inside this block, so it is gone before the message box
        // opens.
        WaitCursor wait;
        // The test works on a copy with the database replaced, so m_testParams keeps its empty
        // database.
        fb::ConnectParams p = m_testParams;
        p.database = ConnectionString();
        try {
            fb::Database db;
            db.attach(p);
            db.detach();
            ok = true;
        } catch (const std::exception &) {
            ok = false;
        }
    }
    if (!ok)
        m_messages.show(kNoAddressDbText, kCaption, MsgIcon::Information);
    else if (reportSuccess)
        m_messages.show(kAddressDbOkText, kCaption, MsgIcon::Information);
    return ok;
}

void TfrmDBPath::btOKClick()
{
    // A quiet test: only a failure is reported, and nothing is stored unless the test passes.
    if (!TestConnection(false))
        return;
    m_settings.WriteString("DataAddr", ConnectionString());
    accept();
}

void TfrmDBPath::StartSearch()
{
    if (Searching())
        return;
    btnSearch->setEnabled(false);
    lbSrc->setText(QStringLiteral("Поиск..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // m_searchCursor records the override, so finishSearch or the destructor restores the cursor
    // once.
    m_searchCursor = true;
    // The setting is read here: the store belongs to this thread.
    const std::vector<dbadmin::ServerCandidate> configured = dbadmin::ConfiguredServers(m_settings);
    // The worker gets copies of the configured list, the source and the probe callback, so later
    // changes to the members do not affect a running search.
    m_worker = std::thread([this, configured, announced = AnnouncedSource, probe = OnProbe] {
        std::vector<dbadmin::ServerCandidate> candidates;
        if (announced)
            candidates = announced();
        // Announced hosts come first, then the configured ones.
        candidates.insert(candidates.end(), configured.begin(), configured.end());
        dbadmin::ServerSearchSink sink;
        // Each widget change is queued to this object, so it runs in the GUI thread and not in the
        // worker.
        sink.cleared = [this] {
            QMetaObject::invokeMethod(
                this, [this] { cmbServer->clear(); }, Qt::QueuedConnection);
        };
        sink.found = [this](const std::string &name) {
            QMetaObject::invokeMethod(
                this, [this, n = q(name)] { cmbServer->addItem(n); }, Qt::QueuedConnection);
        };
        dbadmin::SearchServers(candidates, sink, "3050", dbadmin::SearchLimits{}, probe);
        // finishSearch is posted after every found call, so queued delivery runs it after all of
        // them.
        QMetaObject::invokeMethod(
            this, [this] { finishSearch(); }, Qt::QueuedConnection);
    });
}

void TfrmDBPath::finishSearch()
{
    // By now the worker has posted its last call; joining it makes Searching false again.
    if (m_worker.joinable())
        m_worker.join();
    if (m_searchCursor)
        QApplication::restoreOverrideCursor();
    m_searchCursor = false;
    // The list pops up only when it has entries and the dialog is visible.
    if (cmbServer->count() > 0 && isVisible())
        cmbServer->showPopup();
    lbSrc->setText(QStringLiteral("Имя сервера"));
    // The search button comes back only in server mode.
    btnSearch->setEnabled(!m_local);
    Q_EMIT SearchFinished();
}

void TfrmDBPath::browse()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), edFileDB->text());
    if (!file.isEmpty())
        edFileDB->setText(file);
}

std::string AddressDbLocation(TIniValues &settings, const std::filesystem::path &programFolder)
{
    // An empty setting is replaced by the default file, found without regard to case under the
    // program folder, and written back, so later reads find it.
    std::string value = settings.ReadString("DataAddr", "");
    if (value.empty()) {
        value = platform::findCaseInsensitive(programFolder, "DataBase\\QVADDRESS\\ADDRESS.FDB")
                    .string();
        settings.WriteString("DataAddr", value);
    }
    return value;
}

void InstallLocationDialog(address::TQvAddress &binding, const std::filesystem::path &programFolder)
{
    // programFolder is captured by value. Each call runs the dialog modally and returns true only
    // when it is closed with OK.
    binding.LocationDialog = [programFolder](address::TQvAddress &a) {
        // The test connection is made as the binding's own (user, password,
        // character set, dialect).
        fb::ConnectParams params = a.DataModule().Params;
        // The database is cleared here; TestConnection sets it from the fields on each test.
        params.database.clear();
        TfrmDBPath dialog(a.Messages(), a.Settings(),
                          AddressDbLocation(a.Settings(), programFolder), params,
                          QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    };
}

} // namespace lx::ui
