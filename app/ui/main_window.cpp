/*
 * Builds the MDI main window around the actions of the command module: the constructor lays out
 * the menus, tool bars and status bar from TDMm's actions, then attaches itself to TDMm.
 * Availability is recomputed when a menu opens, through TDMm::UpdateActions, rather than kept
 * current here. A show that does not come from the window system restores the placement, refreshes
 * title and status from the session, creates the program folders and updates the actions. Closing
 * saves the placement and closes the children in creation order; Closed is emitted only when none
 * of them stayed open.
 */
#include "app/ui/main_window.h"

#include "app/build_info.h"
#include "app/command_line.h"
#include "app/main_window_text.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/qt_messages.h"
#include "app/ui/win_restorer_qt.h"
#include "platform/platform.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace lx::ui {

TfrmMainLPU::TfrmMainLPU(TDM &dm, TDMm &dmm, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_dmm(dmm), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMainLPU"));
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(m_mdi);
    // A start size only: showEvent then fills the available area on a first start and restores any
    // stored placement.
    resize(1024, 700);

    buildMenus();
    buildToolBars();
    buildStatusBar();
    // Every command is reachable by its key even when it sits in no menu.
    addActions(m_dmm.Actions());
    // Attached last, after every menu, tool bar and status panel exists.
    m_dmm.AttachMainWindow(this);
}

TfrmMainLPU::~TfrmMainLPU() = default;

void TfrmMainLPU::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Both helpers name the menu and connect its aboutToShow to UpdateActions, so enabled states
    // are fresh whenever it opens; they differ only in whether the parent is the bar or a menu.
    auto addMenu = [this](QMenuBar *b, const QString &title, const char *name) {
        QMenu *m = b->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        connect(m, &QMenu::aboutToShow, &m_dmm, &TDMm::UpdateActions);
        return m;
    };
    auto addSubMenu = [this](QMenu *parentMenu, const QString &title, const char *name) {
        QMenu *m = parentMenu->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        connect(m, &QMenu::aboutToShow, &m_dmm, &TDMm::UpdateActions);
        return m;
    };
    TDMm &d = m_dmm;

    mnuFile = addMenu(bar, QStringLiteral("&Файл"), "mnuFile");
    mnuFile->addAction(d.WindowClose1);
    mnuFile->addAction(d.actPrint);
    mnuFile->addSeparator();
    mnuFile->addAction(d.actReAccess);
    mnuFile->addSeparator();
    mnuFile->addAction(d.actExit);

    mnuEdit = addMenu(bar, QStringLiteral("&Правка"), "mnuEdit");
    mnuEdit->addActions({d.EditCut1, d.EditCopy1, d.EditPaste1, d.EditUndo1, d.SearchFind1});

    mnuReferences = addMenu(bar, QStringLiteral("Справочники"), "mnuReferences");
    mnuReferences->addActions({d.actBdEmpl, d.actInshrds0, d.actInshrds1, d.actKlProf, d.actKlCsDis,
                               d.actDopKlCsDis, d.actTypeRelative, d.actViolete, d.actStatusDis,
                               d.actMKB10});

    mnuWork = addMenu(bar, QStringLiteral("Учетная работа"), "mnuWork");
    mnuWork->addActions({d.actListN, d.actCrypto});

    mnuReports = addMenu(bar, QStringLiteral("Отчеты"), "mnuReports");
    // Both report submenus hold the same two actions; what they act on is the report kind set when
    // a submenu opens, 2 here and 3 below. Qt runs slots in connection order, so addSubMenu's
    // UpdateActions runs first and the lambda's second call sees the new kind.
    mnuClosedLN = addSubMenu(mnuReports, QStringLiteral("Отчет по закрытым ЛН"), "mnuClosedLN");
    mnuClosedLN->addActions({d.actRepPrint, d.actRepEdit});
    connect(mnuClosedLN, &QMenu::aboutToShow, this, [this] {
        m_dmm.SetReportKind(2);
        m_dmm.UpdateActions();
    });
    mnuForm16 = addSubMenu(mnuReports, QStringLiteral("Форма  16-ВН"), "mnuForm16");
    mnuForm16->addActions({d.actRepPrint, d.actRepEdit});
    connect(mnuForm16, &QMenu::aboutToShow, this, [this] {
        m_dmm.SetReportKind(3);
        m_dmm.UpdateActions();
    });

    mnuService = addMenu(bar, QStringLiteral("Сервис"), "mnuService");
    mnuSettings = addSubMenu(mnuService, QStringLiteral("Настройки"), "mnuSettings");
    mnuSettings->addActions({d.actLPU, d.actCheckKladr});
    mnuDatabase = addSubMenu(mnuService, QStringLiteral("База Данных"), "mnuDatabase");
    mnuDatabase->addActions({d.actBackUp, d.actRestore});
    mnuAddressBase =
        addSubMenu(mnuService, QStringLiteral("Настройка адресной базы"), "mnuAddressBase");
    mnuAddressBase->addActions({d.actPathAddrBase, d.actnLoadAddr});
    // On top of addMenu's UpdateActions, the handler sets the enabled state of the three submenus
    // themselves, which no action covers.
    connect(mnuService, &QMenu::aboutToShow, this, &TfrmMainLPU::mnuServiceAboutToShow);

    mnuWindow = addMenu(bar, QStringLiteral("&Окно"), "mnuWindow");
    mnuWindow->addActions({d.WindowCascade1, d.WindowTileHorizontal1, d.WindowTileVertical1,
                           d.WindowMinimizeAll1, d.WindowArrange1});
    mnuWindowList = addSubMenu(mnuWindow, QStringLiteral("Список окон"), "mnuWindowList");
    // The list is rebuilt on every opening, so it always shows the current children and titles.
    connect(mnuWindowList, &QMenu::aboutToShow, this, &TfrmMainLPU::mnuWindowListAboutToShow);

    mnuHelp = addMenu(bar, QStringLiteral("&Справка"), "mnuHelp");
    mnuHelp->addActions({d.actHelp, d.actHistory, d.acCheckVer, d.actHelpCrypto});
}

void TfrmMainLPU::buildToolBars()
{
    TDMm &d = m_dmm;
    tbStandard = addToolBar(QStringLiteral("Стандартная"));
    tbStandard->setObjectName(QStringLiteral("Standard"));
    tbStandard->addAction(d.actExit);
    tbStandard->addAction(d.WindowClose1);
    btnPrint = new QToolButton(tbStandard);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setDefaultAction(d.actPrint);
    // Clicking the button runs actPrint; its arrow drops the menu with the print variants.
    btnPrint->setPopupMode(QToolButton::MenuButtonPopup);
    auto *printMenu = new QMenu(btnPrint);
    printMenu->setObjectName(QStringLiteral("mnuPrintDrop"));
    printMenu->addActions({d.actPrint, d.actPrintEdit, d.actPrintSetup});
    // This menu is not made by addMenu, so it needs its own UpdateActions connection.
    connect(printMenu, &QMenu::aboutToShow, &m_dmm, &TDMm::UpdateActions);
    btnPrint->setMenu(printMenu);
    tbStandard->addWidget(btnPrint);
    tbStandard->addSeparator();
    tbStandard->addActions({d.EditCut1, d.EditCopy1, d.EditPaste1, d.EditUndo1});
    tbStandard->addSeparator();
    tbStandard->addActions({d.actSendShl, d.actSendShlAuto, d.actLoadXML});

    tbDataSets = addToolBar(QStringLiteral("Данные"));
    tbDataSets->setObjectName(QStringLiteral("DataSets"));
    tbDataSets->addActions({d.DataSetFirst1, d.DataSetPrior1, d.DataSetNext1, d.DataSetLast1,
                            d.DataSetInsert1, d.DataSetDelete1, d.DataSetEdit1, d.DataSetPost1,
                            d.DataSetCancel1, d.DataSetRefresh1});
}

// Replaces QMainWindow's default list of tool bar toggles with the edit and data-set commands;
// UpdateActions runs first so the entries show their current state.
QMenu *TfrmMainLPU::createPopupMenu()
{
    TDMm &d = m_dmm;
    d.UpdateActions();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuToolBars"));
    menu->addActions({d.EditCut1, d.EditCopy1, d.EditPaste1, d.EditUndo1});
    menu->addSeparator();
    menu->addActions({d.DataSetFirst1, d.DataSetPrior1, d.DataSetNext1, d.DataSetLast1,
                      d.DataSetInsert1, d.DataSetDelete1, d.DataSetEdit1, d.DataSetPost1,
                      d.DataSetCancel1, d.DataSetRefresh1});
    return menu;
}

void TfrmMainLPU::buildStatusBar()
{
    DatabasePanel = new QLabel(this);
    DatabasePanel->setObjectName(QStringLiteral("stbDatabase"));
    // A database location and a user name are data, not markup.
    DatabasePanel->setTextFormat(Qt::PlainText);
    UserPanel = new QLabel(this);
    UserPanel->setObjectName(QStringLiteral("stbUser"));
    UserPanel->setTextFormat(Qt::PlainText);
    SelectedRowsPanel = new QLabel(this);
    SelectedRowsPanel->setObjectName(QStringLiteral("stbSelectedRows"));
    SelectedRowsPanel->setFixedWidth(kSelectedRowsPanelWidth);
    statusBar()->addWidget(DatabasePanel);
    // The user panel takes the width the other two panels leave.
    statusBar()->addWidget(UserPanel, 1);
    statusBar()->addWidget(SelectedRowsPanel);
}

// Made once with this window as parent, then reused by every call, so it keeps its state between
// uses.
QFileDialog *TfrmMainLPU::OpenDialog1()
{
    if (!m_openDialog) {
        m_openDialog = new QFileDialog(this);
        m_openDialog->setObjectName(QStringLiteral("OpenDialog1"));
        m_openDialog->setFileMode(QFileDialog::ExistingFile);
    }
    return m_openDialog;
}

void TfrmMainLPU::SetSelectedRowsText(const QString &text)
{
    SelectedRowsPanel->setText(text);
}

void TfrmMainLPU::RefreshTitleAndStatus()
{
    // The title is built from the session's LpuName, the build's file version and the test-mode
    // switch.
    const std::string title = MainWindowTitle(m_dm.LpuName, build::kFileVersion, TestModeSwitch());
    setWindowTitle(QString::fromStdString(title));

    const std::string db = DatabasePanelText(m_dm.BASE().params().database, m_dm.DbVersionText);
    DatabasePanel->setText(QString::fromStdString(db));
    // Six pixels a character is too narrow for most fonts: the panel is at
    // least as wide as its text needs, so the version is never cut.
    DatabasePanel->setMinimumWidth(0);
    DatabasePanel->setMaximumWidth(QWIDGETSIZE_MAX);
    DatabasePanel->setFixedWidth(
        std::max(DatabasePanelWidth(db), DatabasePanel->sizeHint().width()));
    UserPanel->setText(QString::fromStdString(UserPanelText(m_dm.UserName)));
    ReportLine("title: " + title);
}

void TfrmMainLPU::CreateProgramFolders()
{
    // Each name is matched case-insensitively inside the program folder, so an existing folder
    // spelled differently is reused. The error-code form never throws: an existing folder is no
    // error, and a failure is left unreported.
    for (const char *name : {"BACKUP", "OUTPUT"}) {
        const auto folder = platform::findCaseInsensitive(m_dm.ProgramFolder, name);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
}

void TfrmMainLPU::FillAvailableArea()
{
    const QScreen *s = screen();
    // Without a screen the window keeps its current geometry.
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    setGeometry(avail);
    // The window manager's frame comes on top of the geometry: once it is
    // known, the frame is kept inside the available area too.
    QTimer::singleShot(0, this, [this, avail] {
        const QRect frame = frameGeometry();
        const QRect inner = geometry();
        // No frame reported, or a maximized or minimized window, leaves the geometry alone.
        if (frame == inner || isMaximized() || isMinimized())
            return;
        setGeometry(avail.adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                                   inner.right() - frame.right(), inner.bottom() - frame.bottom()));
    });
}

void TfrmMainLPU::RestorePlacement()
{
    m_dmm.Restorer().Restore(this, kWinRestorerAll);
}

void TfrmMainLPU::SavePlacement()
{
    m_dmm.Restorer().Save(this, kWinRestorerAll);
}

void TfrmMainLPU::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring from minimized; only a
    // show() call runs the setup, so the placement is not restored again on each un-minimize.
    if (event->spontaneous())
        return;
    // The first start (nothing stored yet) fills the screen's available area.
    if (!m_dmm.Restorer().HasPlacement(this))
        FillAvailableArea();
    RestorePlacement();
    RefreshTitleAndStatus();
    CreateProgramFolders();
    m_dmm.UpdateActions();
}

bool TfrmMainLPU::CloseAllChildren()
{
    // subWindowList returns a list of its own, so closing children inside the loop does not
    // disturb the iteration. Each close() sends the child a close event, which the child may
    // ignore.
    for (QMdiSubWindow *w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        w->close();
    // The area's list is read again afterwards; any child still in it makes the result false.
    return m_mdi->subWindowList().isEmpty();
}

void TfrmMainLPU::DiscardAllChildren()
{
    // Saved here because closeEvent, which also saves, does not run on this path: hide() sends no
    // close event.
    SavePlacement();
    // Deleting sends no close event, so the children's own close handling is skipped.
    for (QMdiSubWindow *w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        delete w;
    hide();
}

void TfrmMainLPU::closeEvent(QCloseEvent *event)
{
    // Saved before the children are asked, so the placement is kept even when a child refuses and
    // the program stays open.
    SavePlacement();
    // A child that refuses to close (unsaved work it asks about) keeps the
    // program open.
    if (!CloseAllChildren()) {
        event->ignore();
        return;
    }
    event->accept();
    // Emitted only after every child has gone and the close is accepted.
    Q_EMIT Closed();
}

void TfrmMainLPU::mnuServiceAboutToShow()
{
    m_dmm.UpdateActions();
    const bool enabled = m_dmm.ServiceSubmenusEnabled();
    // Set through each submenu's menuAction, which is what greys out the entry in "Сервис".
    for (QMenu *m : {mnuSettings, mnuDatabase, mnuAddressBase})
        m->menuAction()->setEnabled(enabled);
}

void TfrmMainLPU::mnuWindowListAboutToShow()
{
    // clear() deletes the actions made at the last opening, so entries do not pile up.
    mnuWindowList->clear();
    QMdiSubWindow *active = m_mdi->activeSubWindow();
    for (QMdiSubWindow *w : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        QAction *a = mnuWindowList->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == active);
        // The QPointer becomes null if the child is destroyed between opening the menu and
        // choosing its entry; a minimized child is first returned to normal size, then activated.
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (!w)
                return;
            if (w->isMinimized())
                w->showNormal();
            m_mdi->setActiveSubWindow(w);
        });
    }
}

} // namespace lx::ui
