#pragma once
// TfrmUpdate: the updater's window. Run on its own it is the update wizard
// (users, database, task, update, check, preparation, log); in host mode it
// shows only the log page while a run is in progress, when the host asks.

#include "updater/connection_registry.h"
#include "updater/update_window.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace lx::upd {

class TqvButtonItem;
class TqvButtonPanel;

class TfrmUpdate : public QDialog, public IUpdateWindow
{
    Q_OBJECT

public:
    explicit TfrmUpdate(UpdateEngine &engine, QWidget *parent = nullptr);
    ~TfrmUpdate() override;

    // IUpdateView
    void AddLogPageLine(const std::string &line) override;
    void ClearLogPage() override;
    void ScrollLogPageToStart() override;
    void SetStatus(const std::string &text, bool alert) override;
    void ClearCheckList() override;
    void AddCheckRow(int code, const std::string &text) override;
    void ShowPage(WizardPage page) override;
    void SetBusy(bool busy) override;
    void SetHourglass(bool on) override;
    void SetNavigation(bool backNextVisible, bool closeEnabled) override;
    void SetNextEnabled(bool enabled) override;
    void ShowWait(const std::string &text) override;
    void HideWait() override;
    void ProcessEvents() override;

    // IUpdateWindow
    int ExecModal() override;
    void SetShowInHost(bool show) override;
    void *Sender() override { return static_cast<QDialog *>(this); }

    QString logText() const;
    QString statusText() const;
    WizardPage CurrentPage() const;

    // The wizard's commands.
    void Next();
    void Back();
    void RegisterDatabase();
    void UnregisterDatabase();
    void DatabaseInfo();
    void AddUser();
    void EditUser();
    void DeleteUser();
    // The update list for the selected task (the task page's "Далее >" with
    // log, the update page's check boxes without).
    bool FillUpdateList(bool log);

    // Pages and lists, named as the window's users know them.
    QStackedWidget *pcMain;
    QListWidget *lstUsers, *lstDatabase, *lstTask, *lstUpdate, *lstCheck;
    QLabel *lbNoUpdates;
    QCheckBox *cbPackageUpdating, *cbShowGlobalUpdates;
    QCheckBox *chbCreateBackup, *cbAutoRestoreDB, *chbCreateFileCopy;
    QPlainTextEdit *mmLog;
    QLabel *lbMessage;
    TqvButtonPanel *pnlButtons;
    QAction *aiBack, *aiNext, *aiClose, *aiHelp;
    QAction *aiAddUser, *aiEditUser, *aiDeleteUser;
    QAction *aiDBRegister, *aiDBUnregistrer, *aiDBInfo;
    // The same three commands as visible buttons under the database list.
    QPushButton *btnDBAdd, *btnDBDelete, *btnDBInfo;

public Q_SLOTS:
    void reject() override;

private:
    QWidget *MakePage(const QString &heading, QLabel **infoBar);
    void PageShown(WizardPage page);
    void UpdateButtons();
    void LoadDatabaseList();
    void SaveDatabaseList();
    void FillUserRows(int select);
    void FillTaskList();
    void SyncSettings();
    bool UserDialog(std::string &name, std::string &password);
    void CheckBoxClicked();

    UpdateEngine &m_engine;
    ConnectionRegistry m_registry;
    int m_rememberedRow = 0;
    QList<QLabel *> m_infoBars;
    bool m_busy = false;
    bool m_hourglass = false;
    bool m_nextEnabled = true;
};

} // namespace lx::upd
