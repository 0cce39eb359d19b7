/*
 * Runs the database update wizard window: a header, eight pages in pcMain whose indices follow
 * WizardPage, and a button panel with Back, Next, Close and Help actions. Next and Back move
 * between pages and hand the work to UpdateEngine (saving users, connecting, building and
 * preparing updates, running them), with errors reported in message boxes. The public setters,
 * such as ShowPage, SetStatus, AddLogPageLine, SetBusy and SetNextEnabled, only change the view.
 * Button state comes from one place, UpdateButtons, which combines m_busy, m_nextEnabled, the
 * current page and the engine's error count. In host mode the window shows only the log page and
 * every navigation action stays disabled. The user list lives in m_engine.Users, and the databases
 * live in m_registry, which is saved after each edit.
 */
#include "updater/ui/update_window.h"

#include "common/errors.h"
#include "updater/library_messages.h"
#include "updater/ui/connection_property.h"
#include "updater/ui/controls/button_panel.h"
#include "updater/ui/controls/params_dialog.h"
#include "updater/ui/wait_window.h"
#include "updater/update_engine.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace lx::upd {

static QString Q(const std::string &utf8)
{
    // The library's texts break lines with "\r" alone.
    QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

static std::string S(const QString &text)
{
    // toStdString gives UTF-8, which Q reads back.
    return text.toStdString();
}

static QLabel *BoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

static QListWidget *OneColumnList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QWidget *TfrmUpdate::MakePage(const QString &heading, QLabel **infoBar)
{
    // Pages are appended to pcMain in the order they are made, so the order of the blocks in the
    // constructor fixes each page's WizardPage index.
    auto *page = new QWidget(pcMain);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(BoldLabel(heading, page));
    if (infoBar) {
        *infoBar = new QLabel(page);
        // The database's caption is the user's text, not markup.
        (*infoBar)->setTextFormat(Qt::PlainText);
        (*infoBar)->setFrameShape(QFrame::StyledPanel);
        // Every info bar is listed so that PageShown and FillUpdateList can show the database
        // caption on all of them at once. The caller adds the bar to the layout below its list.
        m_infoBars.append(*infoBar);
    }
    pcMain->addWidget(page);
    return page;
}

TfrmUpdate::TfrmUpdate(UpdateEngine &engine, QWidget *parent) : QDialog(parent), m_engine(engine)
{
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *header = new QWidget(this);
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    // Q turns the "\r\n" in this text into a line break.
    auto *headerText = new QLabel(Q("Обновление базы данных.\r\nВыберите базу данных, необходимую "
                                    "задачу и доступное обновление."),
                                  header);
    auto *logo = new QLabel(header);
    logo->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(40));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(headerText, 1);
    headerLayout->addWidget(logo);

    pcMain = new QStackedWidget(this);
    pcMain->setMinimumSize(500, 260);

    // 0 tshStart
    {
        QWidget *page =
            MakePage(QStringLiteral("Добро пожаловать в программу обновления."), nullptr);
        auto *text = new QLabel(
            QStringLiteral(
                "Это программа поможет Вам в пошаговом режиме произвести обновление "
                "имеющихся у Вас информационных баз данных. Так же перед обновлением Вам "
                "будет предложено создать резервную копию базы данных и ее файловой "
                "копии."),
            page);
        text->setWordWrap(true);
        page->layout()->addWidget(text);
        page->layout()->addWidget(
            new QLabel(QStringLiteral("Нажмите \"Далее\" для продолжения."), page));
        static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    }
    // 1 tshUserList
    {
        QWidget *page = MakePage(
            QStringLiteral("Сформируйте список дополнительных пользователей для обновления:"),
            nullptr);
        aiAddUser = new QAction(QStringLiteral("Добавить пользователя"), this);
        aiEditUser = new QAction(QStringLiteral("Редактировать пользователя"), this);
        aiDeleteUser = new QAction(QStringLiteral("Удалить пользователя"), this);
        auto *tools = new QToolBar(page);
        for (QAction *a : {aiAddUser, aiEditUser, aiDeleteUser}) {
            a->setToolTip(a->text());
            tools->addAction(a);
        }
        aiAddUser->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
        aiEditUser->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        aiDeleteUser->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
        lstUsers = OneColumnList(page);
        page->layout()->addWidget(tools);
        page->layout()->addWidget(lstUsers);
        connect(aiAddUser, &QAction::triggered, this, &TfrmUpdate::AddUser);
        connect(aiEditUser, &QAction::triggered, this, &TfrmUpdate::EditUser);
        connect(aiDeleteUser, &QAction::triggered, this, &TfrmUpdate::DeleteUser);
        connect(lstUsers, &QListWidget::itemDoubleClicked, this, &TfrmUpdate::EditUser);
    }
    // 2 tshSelectBase
    {
        QWidget *page = MakePage(QStringLiteral("Выберите базу данных для обновления:"), nullptr);
        lstDatabase = OneColumnList(page);
        page->layout()->addWidget(lstDatabase);
        aiDBRegister = new QAction(QStringLiteral("Зарегистрировать базу данных"), this);
        aiDBUnregistrer = new QAction(QStringLiteral("Удалить регистрационную информацию"), this);
        aiDBInfo = new QAction(QStringLiteral("Регистрационная информация"), this);
        auto *menu = new QMenu(lstDatabase);
        menu->addAction(aiDBRegister);
        menu->addAction(aiDBUnregistrer);
        menu->addSeparator();
        menu->addAction(aiDBInfo);
        lstDatabase->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu pops up at the clicked point, mapped to screen coordinates.
        connect(lstDatabase, &QWidget::customContextMenuRequested, menu,
                [this, menu](const QPoint &at) { menu->popup(lstDatabase->mapToGlobal(at)); });
        // The context menu alone hides the commands: a first-time user sees buttons.
        auto button = [page](const QString &text, const char *name, QAction *action) {
            auto *b = new QPushButton(text, page);
            b->setObjectName(QString::fromLatin1(name));
            b->setToolTip(action->text());
            connect(b, &QPushButton::clicked, action, &QAction::trigger);
            // The button follows its action's enabled state, so disabling aiDBUnregistrer also
            // disables its button.
            connect(action, &QAction::changed, b,
                    [b, action] { b->setEnabled(action->isEnabled()); });
            return b;
        };
        btnDBAdd = button(QStringLiteral("Добавить…"), "btnDBAdd", aiDBRegister);
        btnDBDelete = button(QStringLiteral("Удалить…"), "btnDBDelete", aiDBUnregistrer);
        btnDBInfo = button(QStringLiteral("Свойства…"), "btnDBInfo", aiDBInfo);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(btnDBAdd);
        buttons->addWidget(btnDBDelete);
        buttons->addWidget(btnDBInfo);
        buttons->addStretch(1);
        static_cast<QVBoxLayout *>(page->layout())->addLayout(buttons);
        connect(aiDBRegister, &QAction::triggered, this, &TfrmUpdate::RegisterDatabase);
        connect(aiDBUnregistrer, &QAction::triggered, this, &TfrmUpdate::UnregisterDatabase);
        connect(aiDBInfo, &QAction::triggered, this, &TfrmUpdate::DatabaseInfo);
        connect(lstDatabase, &QListWidget::currentRowChanged, this,
                [this](int row) { aiDBUnregistrer->setEnabled(row >= 0); });
        // A double-click on a database acts as Next, as it does on the task and update lists.
        connect(lstDatabase, &QListWidget::itemDoubleClicked, this, &TfrmUpdate::Next);
        aiDBUnregistrer->setEnabled(false);
    }
    // 3 tshSelectTask
    {
        QLabel *info = nullptr;
        QWidget *page =
            MakePage(QStringLiteral("Выберите необходимую задачу для обновления:"), &info);
        lstTask = OneColumnList(page);
        page->layout()->addWidget(lstTask);
        page->layout()->addWidget(info);
        connect(lstTask, &QListWidget::itemDoubleClicked, this, &TfrmUpdate::Next);
    }
    // 4 tshSelectUpdate
    {
        QLabel *info = nullptr;
        QWidget *page = MakePage(QStringLiteral("Выберите необходимое обновление:"), &info);
        auto *stack = new QStackedWidget(page);
        lstUpdate = OneColumnList(stack);
        lbNoUpdates = BoldLabel(QStringLiteral("Нет доступных обновлений."), stack);
        lbNoUpdates->setAlignment(Qt::AlignCenter);
        // Page 0 of the stack is the "no updates" label and page 1 is the list; FillUpdateList
        // switches between them.
        stack->addWidget(lbNoUpdates);
        stack->addWidget(lstUpdate);
        cbPackageUpdating = new QCheckBox(QStringLiteral("Пакетная обработка"), page);
        cbShowGlobalUpdates =
            new QCheckBox(QStringLiteral("Показывать неверсионные обновления"), page);
        cbShowGlobalUpdates->setChecked(true);
        auto *boxes = new QHBoxLayout;
        boxes->addWidget(cbPackageUpdating);
        boxes->addWidget(cbShowGlobalUpdates);
        boxes->addStretch(1);
        page->layout()->addWidget(stack);
        static_cast<QVBoxLayout *>(page->layout())->addLayout(boxes);
        page->layout()->addWidget(info);
        connect(lstUpdate, &QListWidget::itemDoubleClicked, this, &TfrmUpdate::Next);
        // Either box rebuilds the update list, without writing to the log.
        connect(cbPackageUpdating, &QCheckBox::clicked, this, &TfrmUpdate::CheckBoxClicked);
        connect(cbShowGlobalUpdates, &QCheckBox::clicked, this, &TfrmUpdate::CheckBoxClicked);
    }
    // 5 tshCheck
    {
        QLabel *info = nullptr;
        QWidget *page = MakePage(QStringLiteral("Проверка перед обновлением:"), &info);
        lstCheck = OneColumnList(page);
        page->layout()->addWidget(lstCheck);
        page->layout()->addWidget(info);
    }
    // 6 tshPrepare
    {
        QLabel *info = nullptr;
        QWidget *page = MakePage(QStringLiteral("Все готово к обновлению базы данных."), &info);
        auto *warning = new QLabel(Q("ВНИМАНИЕ:\r\nПеред обновлением настоятельно рекомендуется "
                                     "создать резервную копию базы данных.\r\nТак же настоятельно "
                                     "рекомендуется создать файловую копию базы данных."),
                                   page);
        warning->setWordWrap(true);
        chbCreateBackup = new QCheckBox(
            QStringLiteral("Создать резервную копию базы данных перед обновлением. "), page);
        chbCreateBackup->setChecked(true);
        // The backup box stays checked and disabled, so SyncSettings always passes
        // WizardCreateBackup as true.
        chbCreateBackup->setEnabled(false);
        cbAutoRestoreDB = new QCheckBox(
            QStringLiteral(
                "Восстанавливать базу данных из резервной копии при ошибках обновления."),
            page);
        cbAutoRestoreDB->setChecked(true);
        chbCreateFileCopy = new QCheckBox(
            QStringLiteral("Создать файловую копию базы данных перед обновлением. "), page);
        for (QWidget *w : std::initializer_list<QWidget *>{warning, chbCreateBackup,
                                                           cbAutoRestoreDB, chbCreateFileCopy})
            page->layout()->addWidget(w);
        static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
        page->layout()->addWidget(info);
    }
    // 7 tshFinish
    {
        QWidget *page = MakePage(QStringLiteral("Обновление базы данных:"), nullptr);
        mmLog = new QPlainTextEdit(page);
        mmLog->setReadOnly(true);
        mmLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        lbMessage = BoldLabel(QString(), page);
        // Engine and server messages, shown as they are.
        lbMessage->setTextFormat(Qt::PlainText);
        lbMessage->setWordWrap(true);
        lbMessage->setFrameShape(QFrame::StyledPanel);
        page->layout()->addWidget(mmLog);
        page->layout()->addWidget(lbMessage);
    }

    aiBack = new QAction(QStringLiteral("< Назад"), this);
    aiNext = new QAction(QStringLiteral("Далее >"), this);
    aiClose = new QAction(QStringLiteral("Закрыть"), this);
    aiHelp = new QAction(QStringLiteral("Помощь"), this);
    pnlButtons = new TqvButtonPanel(this);
    pnlButtons->SetAlign(TAlign::alBottom);
    // Back, Next and Close use the panel's default end alignment; only Help sits at the beginning,
    // and it starts hidden and disabled.
    pnlButtons->AddButton()->SetAction(aiBack);
    TqvButtonItem *next = pnlButtons->AddButton();
    next->SetAction(aiNext);
    next->SetDefault(true);
    pnlButtons->AddButton()->SetAction(aiClose);
    pnlButtons->AddButton(QString(), TqvButtonAlignment::baBegin)->SetAction(aiHelp);
    aiHelp->setEnabled(false);
    aiHelp->setVisible(false);
    connect(aiBack, &QAction::triggered, this, &TfrmUpdate::Back);
    connect(aiNext, &QAction::triggered, this, &TfrmUpdate::Next);
    // close() on a visible dialog goes through reject(), so the busy check there also keeps this
    // button from closing a running update.
    connect(aiClose, &QAction::triggered, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addWidget(pcMain, 1);
    layout->addWidget(pnlButtons);

    FillUserRows(0);
    pcMain->setCurrentIndex(0);
    UpdateButtons();
}

TfrmUpdate::~TfrmUpdate()
{
    // The override cursor is restored if the window goes while SetHourglass still has it on, so
    // the count of set and restored cursors stays matched.
    if (m_hourglass)
        QApplication::restoreOverrideCursor();
}

WizardPage TfrmUpdate::CurrentPage() const
{
    // The cast relies on the stack's page order matching WizardPage.
    return static_cast<WizardPage>(pcMain->currentIndex());
}

// --- what the engine shows ---------------------------------------------------------------

void TfrmUpdate::AddLogPageLine(const std::string &line)
{
    mmLog->appendPlainText(Q(line));
}

void TfrmUpdate::ClearLogPage()
{
    mmLog->clear();
}

void TfrmUpdate::ScrollLogPageToStart()
{
    mmLog->verticalScrollBar()->setValue(0);
}

void TfrmUpdate::SetStatus(const std::string &text, bool alert)
{
    lbMessage->setText(Q(text));
    // An alert turns the text dark red; any other call clears the colour again.
    lbMessage->setStyleSheet(alert ? QStringLiteral("color: #8b0000;") : QString());
}

void TfrmUpdate::ClearCheckList()
{
    lstCheck->clear();
}

void TfrmUpdate::AddCheckRow(int code, const std::string &text)
{
    // Code 0 shows an information icon, a positive code a critical one and a negative code a
    // warning. The code is also kept in the item's UserRole.
    const QStyle::StandardPixmap icon = code == 0  ? QStyle::SP_MessageBoxInformation
                                        : code > 0 ? QStyle::SP_MessageBoxCritical
                                                   : QStyle::SP_MessageBoxWarning;
    auto *item = new QListWidgetItem(style()->standardIcon(icon), Q(text), lstCheck);
    item->setData(Qt::UserRole, code);
}

void TfrmUpdate::ShowPage(WizardPage page)
{
    if (Flags().HostMode) {
        // The host sees the log page only, and only when it asked for it.
        if (page != WizardPage::Finish)
            return;
        pcMain->setCurrentIndex(static_cast<int>(page));
        // The window appears only if the settings ask for it, and raise() brings it to the front
        // when it does.
        if (m_engine.Settings.ShowWindow && !isVisible()) {
            show();
            raise();
        }
        return;
    }
    pcMain->setCurrentIndex(static_cast<int>(page));
    // Each page shown starts with Next allowed, so a caller that wants Next disabled must call
    // SetNextEnabled after ShowPage.
    m_nextEnabled = true;
    PageShown(page);
    UpdateButtons();
}

void TfrmUpdate::SetBusy(bool busy)
{
    m_busy = busy;
    UpdateButtons();
}

void TfrmUpdate::SetHourglass(bool on)
{
    // Repeated calls with the same state are ignored, so each override cursor set is restored
    // exactly once.
    if (on == m_hourglass)
        return;
    m_hourglass = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmUpdate::SetNavigation(bool backNextVisible, bool closeEnabled)
{
    aiBack->setVisible(backNextVisible);
    aiNext->setVisible(backNextVisible);
    // Close gets its caption back each time, whatever another step may have set it to.
    aiClose->setText(QStringLiteral("Закрыть"));
    aiClose->setEnabled(closeEnabled);
}

void TfrmUpdate::SetNextEnabled(bool enabled)
{
    // In host mode UpdateButtons keeps Next disabled anyway, so the request is dropped.
    if (Flags().HostMode)
        return;
    m_nextEnabled = enabled;
    UpdateButtons();
}

void TfrmUpdate::ShowWait(const std::string &text)
{
    TqvWaitWindow::ShowWait(Q(text));
}

void TfrmUpdate::HideWait()
{
    TqvWaitWindow::HideWait();
}

void TfrmUpdate::ProcessEvents()
{
    QCoreApplication::processEvents();
}

int TfrmUpdate::ExecModal()
{
    ShowPage(WizardPage::Start);
    FillUserRows(0);
    // The users-file warning is queued until exec's event loop runs, so the wizard is on screen
    // before the box appears.
    if (!m_engine.UsersFileError.empty())
        QTimer::singleShot(
            0, this, [this] { WarningBox(m_engine.MessageBoxes(), m_engine.UsersFileError); });
    return exec();
}

void TfrmUpdate::SetShowInHost(bool show)
{
    // This only ever hides the window; ShowPage is what shows it in host mode.
    if (!show && Flags().HostMode)
        hide();
}

QString TfrmUpdate::logText() const
{
    return mmLog->toPlainText();
}

QString TfrmUpdate::statusText() const
{
    return lbMessage->text();
}

void TfrmUpdate::reject()
{
    // A run in progress keeps the window open.
    if (m_busy || m_engine.Busy)
        return;
    if (!Flags().HostMode) {
        try {
            // Outside host mode the engine closes the wizard first. A failure there is reported,
            // and the window still closes.
            m_engine.CloseWizard();
        } catch (const std::exception &e) {
            ErrorBox(m_engine.MessageBoxes(), e.what());
        }
    }
    QDialog::reject();
}

// --- pages -------------------------------------------------------------------------------

void TfrmUpdate::UpdateButtons()
{
    if (Flags().HostMode) {
        // The host drives the engine; the window only shows the log.
        aiBack->setEnabled(false);
        aiNext->setEnabled(false);
        aiClose->setEnabled(false);
        return;
    }
    const WizardPage page = CurrentPage();
    // Engine errors block Next only on the check and finish pages. Example: with ErrorCount 2,
    // Next is disabled on Check but enabled on Prepare.
    const bool errors =
        m_engine.ErrorCount > 0 && (page == WizardPage::Check || page == WizardPage::Finish);
    aiBack->setEnabled(!m_busy && page != WizardPage::Start);
    aiNext->setEnabled(!m_busy && m_nextEnabled && !errors);
    aiClose->setEnabled(!m_busy);
}

void TfrmUpdate::PageShown(WizardPage page)
{
    const QString caption = Q(m_engine.DatabaseCaption);
    // The database caption can change after a connect, so every page refreshes all info bars.
    for (QLabel *info : m_infoBars)
        info->setText(caption);
    switch (page) {
    case WizardPage::UserList:
        if (lstUsers->count() > 0)
            lstUsers->setCurrentRow(0);
        break;
    case WizardPage::SelectBase:
        // The list is rebuilt from the saved registry each time the page opens. clear() leaves no
        // current row, so the remembered row is chosen again, clamped: a remembered row 5 with 3
        // databases selects row 2.
        LoadDatabaseList();
        if (lstDatabase->currentRow() < 0 && lstDatabase->count() > 0)
            lstDatabase->setCurrentRow(std::clamp(m_rememberedRow, 0, lstDatabase->count() - 1));
        lstDatabase->setFocus();
        break;
    case WizardPage::SelectTask:
        FillTaskList();
        if (lstTask->currentRow() < 0 && lstTask->count() > 0)
            lstTask->setCurrentRow(0);
        break;
    case WizardPage::SelectUpdate:
        if (lstUpdate->currentRow() < 0 && lstUpdate->count() > 0)
            lstUpdate->setCurrentRow(0);
        break;
    default:
        break;
    }
    // The batch box is shown only while there are updates to run.
    cbPackageUpdating->setVisible(lstUpdate->count() > 0);
}

void TfrmUpdate::SyncSettings()
{
    UpdateSettings &s = m_engine.Settings;
    // The page checkboxes are copied into the engine settings before each step and before every
    // rebuild of the update list.
    s.PackageUpdating = cbPackageUpdating->isChecked();
    s.ShowGlobalUpdates = cbShowGlobalUpdates->isChecked();
    s.WizardCreateBackup = chbCreateBackup->isChecked();
    s.WizardAutoRestore = cbAutoRestoreDB->isChecked();
    s.WizardCreateFileCopy = chbCreateFileCopy->isChecked();
}

void TfrmUpdate::Next()
{
    // Nothing moves while a step is running.
    if (m_busy || m_engine.Busy)
        return;
    SyncSettings();
    try {
        switch (CurrentPage()) {
        case WizardPage::UserList:
            try {
                m_engine.SaveUsers();
            } catch (const lx::Error &e) {
                // The users stay for this session; the wizard goes on.
                WarningBox(m_engine.MessageBoxes(), e.what());
            }
            ShowPage(WizardPage::SelectBase);
            break;
        case WizardPage::SelectBase: {
            const std::tm now = m_engine.Now();
            char stamp[64];
            // tm_mon counts from 0 and tm_year from 1900, so both are shifted; a tm_mon of 0
            // prints as "01".
            std::snprintf(stamp, sizeof stamp, "%02d.%02d.%04d %02d:%02d:%02d", now.tm_mday,
                          now.tm_mon + 1, now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
            // Each run starts the log with a blank line, a heading with the time stamp and a rule.
            m_engine.WriteLog("");
            m_engine.WriteLog(std::string("Новое обновление ") + stamp);
            m_engine.WriteLog("======================================");
            const int row = lstDatabase->currentRow();
            // The engine receives the row even when it is -1; only a real row is remembered for
            // the next visit.
            m_engine.Settings.SelectedDatabase = row;
            if (row >= 0)
                m_rememberedRow = row;
            // On success the engine turns to the task page.
            m_engine.Connect("", "", "SYSDBA");
            break;
        }
        case WizardPage::SelectTask:
            // The page stays put when no task is chosen, since FillUpdateList then reports that
            // and returns false.
            if (FillUpdateList(true))
                ShowPage(WizardPage::SelectUpdate);
            break;
        case WizardPage::SelectUpdate: {
            QListWidgetItem *item = lstUpdate->currentItem();
            // Rows hold the engine's update index in UserRole; no current row passes -1.
            m_engine.Settings.SelectedUpdate = item ? item->data(Qt::UserRole).toInt() : -1;
            m_engine.PrepareUpdate(-1, false);
            break;
        }
        case WizardPage::Check:
            m_engine.BlockingMessages();
            break;
        case WizardPage::Prepare:
            // Batch mode is taken from the checkbox at the moment the run starts and is written to
            // the log.
            m_engine.Settings.BatchRun = cbPackageUpdating->isChecked();
            m_engine.WriteLog(m_engine.Settings.BatchRun ? "Режим пакетного обновления = Да"
                                                         : "Режим пакетного обновления = Нет");
            if (m_engine.Settings.BatchRun)
                m_engine.RunBatch();
            else
                m_engine.RunUpdate();
            break;
        case WizardPage::Finish:
            // From the finish page, Next starts over with the task that is still chosen. The
            // nested Next rebuilds the update list and goes to the update page, and it has already
            // refreshed the buttons, hence the return.
            ShowPage(WizardPage::SelectTask);
            Next();
            return;
        case WizardPage::Start:
            ShowPage(WizardPage::UserList);
            break;
        }
    } catch (const std::exception &e) {
        // Any std::exception from a step is shown, and the buttons are refreshed below either way.
        ErrorBox(m_engine.MessageBoxes(), e.what());
    }
    UpdateButtons();
}

void TfrmUpdate::Back()
{
    if (m_busy || m_engine.Busy)
        return;
    switch (CurrentPage()) {
    case WizardPage::Start:
        return;
    case WizardPage::Prepare:
        // Back from the prepare page skips the check page when batch mode is on or the check list
        // is empty.
        ShowPage(cbPackageUpdating->isChecked() || lstCheck->count() == 0 ? WizardPage::SelectUpdate
                                                                          : WizardPage::Check);
        return;
    case WizardPage::Finish:
        ShowPage(WizardPage::SelectTask);
        return;
    default:
        // Every other page steps back to the page before it in pcMain order.
        ShowPage(static_cast<WizardPage>(pcMain->currentIndex() - 1));
    }
}

void TfrmUpdate::FillTaskList()
{
    lstTask->clear();
    try {
        // If reloading fails, the error is shown and whatever Tasks still holds is listed.
        m_engine.ReloadTasks();
    } catch (const std::exception &e) {
        ErrorBox(m_engine.MessageBoxes(), e.what());
    }
    for (const auto &t : m_engine.Tasks)
        lstTask->addItem(Q(t.DisplayName));
}

bool TfrmUpdate::FillUpdateList(bool log)
{
    const int row = lstTask->currentRow();
    // A missing or stale task row is refused with a message, and the caller stays on its page.
    if (row < 0 || row >= static_cast<int>(m_engine.Tasks.size())) {
        ErrorBox(m_engine.MessageBoxes(), "Задача не выбрана.");
        return false;
    }
    m_engine.Settings.Task = m_engine.Tasks[static_cast<size_t>(row)].Task;
    SyncSettings();
    const WizardUpdateList list = m_engine.BuildWizardUpdateList(log);
    cbPackageUpdating->setEnabled(list.BatchEnabled);
    lstUpdate->clear();
    for (const auto &r : list.Rows)
        (new QListWidgetItem(Q(r.Text), lstUpdate))->setData(Qt::UserRole, r.Index);
    if (lstUpdate->count() > 0)
        lstUpdate->setCurrentRow(0);
    // lstUpdate was created inside the page's stack, so its parent is that stack.
    auto *stack = static_cast<QStackedWidget *>(lstUpdate->parentWidget());
    stack->setCurrentWidget(lstUpdate->count() > 0 ? static_cast<QWidget *>(lstUpdate)
                                                   : lbNoUpdates);
    // The batch box also needs the engine to allow it, not just a non-empty list.
    cbPackageUpdating->setVisible(list.BatchVisible && lstUpdate->count() > 0);
    for (QLabel *info : m_infoBars)
        info->setText(Q(m_engine.DatabaseCaption));
    return true;
}

void TfrmUpdate::CheckBoxClicked()
{
    try {
        FillUpdateList(false);
    } catch (const std::exception &e) {
        ErrorBox(m_engine.MessageBoxes(), e.what());
    }
    // Global updates cannot be toggled while batch mode is checked.
    cbShowGlobalUpdates->setEnabled(!cbPackageUpdating->isChecked());
}

// --- the connection registry ---------------------------------------------------------------

void TfrmUpdate::LoadDatabaseList()
{
    lstDatabase->clear();
    try {
        m_registry = ConnectionRegistry::Load();
    } catch (const std::exception &e) {
        // A failed load leaves an empty registry, so list rows and m_registry.Databases stay index
        // for index. Register, Unregister and DatabaseInfo each change both together to keep that.
        m_registry = {};
        ErrorBox(m_engine.MessageBoxes(), e.what());
    }
    for (const auto &db : m_registry.Databases)
        lstDatabase->addItem(Q(db.Caption));
}

void TfrmUpdate::SaveDatabaseList()
{
    // The current row is saved as the registry's base index with every save.
    m_registry.BaseIndex = lstDatabase->currentRow();
    try {
        m_registry.Save();
    } catch (const std::exception &e) {
        ErrorBox(m_engine.MessageBoxes(), e.what());
    }
}

void TfrmUpdate::RegisterDatabase()
{
    RegisteredDatabase db;
    if (EditConnection(this, QStringLiteral("Новое соединение"), db)) {
        m_registry.Add(db);
        lstDatabase->addItem(Q(db.Caption));
        lstDatabase->setCurrentRow(lstDatabase->count() - 1);
        lstDatabase->setFocus();
    }
    // The registry is saved after the dialog whether or not a connection was added.
    SaveDatabaseList();
}

void TfrmUpdate::UnregisterDatabase()
{
    const int row = lstDatabase->currentRow();
    if (row >= 0 && QuestionBox(m_engine.MessageBoxes(), "Удалить выбранное соединение?", 1)) {
        m_registry.Remove(row);
        // takeItem hands the item back to the caller, so it is deleted here.
        delete lstDatabase->takeItem(row);
    }
    SaveDatabaseList();
}

void TfrmUpdate::DatabaseInfo()
{
    const int row = lstDatabase->currentRow();
    if (row >= 0 && row < static_cast<int>(m_registry.Databases.size())) {
        // The dialog edits a copy; the registry and the row text change only when it is accepted.
        RegisteredDatabase db = m_registry.Databases[static_cast<size_t>(row)];
        if (EditConnection(this, QString(), db)) {
            m_registry.Replace(row, db);
            lstDatabase->item(row)->setText(Q(db.Caption));
        }
    }
    SaveDatabaseList();
}

// --- users -------------------------------------------------------------------------------

void TfrmUpdate::FillUserRows(int select)
{
    lstUsers->clear();
    for (const auto &[name, password] : m_engine.Users)
        lstUsers->addItem(Q(name));
    if (lstUsers->count() > 0)
        lstUsers->setCurrentRow(std::clamp(select, 0, lstUsers->count() - 1));
    // Edit and Delete are enabled only while there is a user to act on.
    aiEditUser->setEnabled(lstUsers->count() > 0);
    aiDeleteUser->setEnabled(lstUsers->count() > 0);
}

bool TfrmUpdate::UserDialog(std::string &name, std::string &password)
{
    TqvParamsDialog dialog;
    dialog.Title = QStringLiteral("Пользователь");
    dialog.HeaderCaption = QStringLiteral("Параметры");
    dialog.HeaderDescription = QStringLiteral("Введите имя пользователя и пароль");
    dialog.HeaderImageAppIcon = true;
    dialog.LabelPosition = TqvLabelPosition::llAbove;
    dialog.LabelWidth = 100;
    dialog.DialogHeight = 250;
    TqvParameter user;
    user.Caption = QStringLiteral("Имя пользователя:");
    user.Required = true;
    user.Value = Q(name);
    // The password parameter is copied from the user one, so it is required too.
    TqvParameter pass = user;
    pass.Caption = QStringLiteral("Пароль:");
    pass.PasswordChar = QLatin1Char('*');
    pass.Value = Q(password);
    dialog.Params = {user, pass};
    if (!dialog.Execute(this))
        return false;
    // Both values come back trimmed, so blanks around a name or password are dropped.
    name = S(dialog.Params[0].Value.toString().trimmed());
    password = S(dialog.Params[1].Value.toString().trimmed());
    return true;
}

static UserList::iterator FindUser(UserList &users, const std::string &name)
{
    // Names match exactly, case included.
    return std::find_if(users.begin(), users.end(), [&](const auto &u) { return u.first == name; });
}

void TfrmUpdate::AddUser()
{
    std::string name, password;
    if (!UserDialog(name, password))
        return;
    UserList &users = m_engine.Users;
    if (FindUser(users, name) != users.end()) {
        WarningBox(m_engine.MessageBoxes(),
                   "Пользователь '" + name + "' уже присутствует в списке.");
        return;
    }
    // The new user goes to the end of the list and is selected there.
    users.emplace_back(name, password);
    FillUserRows(static_cast<int>(users.size()) - 1);
}

void TfrmUpdate::EditUser()
{
    const int row = lstUsers->currentRow();
    UserList &users = m_engine.Users;
    if (row < 0 || row >= static_cast<int>(users.size()))
        return;
    const std::string oldName = users[static_cast<size_t>(row)].first;
    const std::string oldPassword = users[static_cast<size_t>(row)].second;
    std::string name = oldName, password = oldPassword;
    // A cancelled dialog, or one that changed nothing, leaves the list as it was.
    if (!UserDialog(name, password) || (name == oldName && password == oldPassword))
        return;
    if (name == oldName) {
        // Only the password changed, and the list shows names only, so it needs no refill.
        users[static_cast<size_t>(row)].second = password;
        return;
    }
    // A new name already in the list would leave two entries for one user.
    if (FindUser(users, name) != users.end()) {
        WarningBox(m_engine.MessageBoxes(),
                   "Пользователь '" + name + "' уже присутствует в списке.");
        return;
    }
    // A renamed user moves to the end of the list. Example: renaming A in [A, B, C] gives [B, C,
    // A'], and the selection stays on row 0, now B.
    users.erase(users.begin() + row);
    users.emplace_back(name, password);
    FillUserRows(row);
}

void TfrmUpdate::DeleteUser()
{
    const int row = lstUsers->currentRow();
    UserList &users = m_engine.Users;
    if (row < 0 || row >= static_cast<int>(users.size()))
        return;
    if (!QuestionBox(m_engine.MessageBoxes(),
                     "Удалить пользователя '" + users[static_cast<size_t>(row)].first + "'?"))
        return;
    users.erase(users.begin() + row);
    // After a delete, the selection goes back to the first user.
    FillUserRows(0);
}

} // namespace lx::upd
