#pragma once
// The command module TDMm: every command of the main window as an action, the
// update handler that sets each action's visibility and availability from the
// role and the state of the windows, the current report choice, and the
// single-instance working windows. Created first at start-up and freed last.

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QWidget;

namespace lx {
class TDM;
}

namespace lx::ui {

class IDataSetView;
class TfrmAccess;
class TfrmMainLPU;
class TWinRestorerQt;

class TDMm : public QObject
{
    Q_OBJECT

public:
    explicit TDMm(QObject *parent = nullptr);
    ~TDMm() override;

    // The session, once it exists, and the main window, once it is created.
    void AttachSession(TDM *dm);
    void AttachMainWindow(TfrmMainLPU *window);
    TDM *Session() const { return m_dm; }
    TfrmMainLPU *MainWindow() const;
    QMdiArea *MdiArea() const;

    // "&Файл"
    QAction *WindowClose1, *actPrint, *actReAccess, *actExit;
    // "&Правка"
    QAction *EditCut1, *EditCopy1, *EditPaste1, *EditUndo1, *SearchFind1;
    // "Справочники"
    QAction *actBdEmpl, *actInshrds0, *actInshrds1, *actKlProf, *actKlCsDis, *actDopKlCsDis,
        *actTypeRelative, *actViolete, *actStatusDis, *actMKB10;
    // "Учетная работа"
    QAction *actListN, *actCrypto;
    // "Отчеты"
    QAction *actRepPrint, *actRepEdit;
    // "Сервис"
    QAction *actLPU, *actCheckKladr, *actBackUp, *actRestore, *actPathAddrBase, *actnLoadAddr;
    // "&Окно"
    QAction *WindowCascade1, *WindowTileHorizontal1, *WindowTileVertical1, *WindowMinimizeAll1,
        *WindowArrange1;
    // "&Справка"
    QAction *actHelp, *actHistory, *acCheckVer, *actHelpCrypto;
    // Outside the menus
    QAction *actPrintEdit, *actPrintSetup, *actSendShl, *actSendShlAuto, *actLoadXML;
    // "DataSets"
    QAction *DataSetFirst1, *DataSetPrior1, *DataSetNext1, *DataSetLast1, *DataSetInsert1,
        *DataSetDelete1, *DataSetEdit1, *DataSetPost1, *DataSetCancel1, *DataSetRefresh1;

    // Every action, in the order above.
    QList<QAction *> Actions() const { return m_actions; }
    QAction *Action(const QString &objectName) const;

    // Report choice: 0 none, 1 "LN.fr3", 2 "ClosedLN.fr3", 3 "Form16BH.fr3".
    int ReportKind() const { return m_reportKind; }
    void SetReportKind(int kind);
    QString TemplateName() const;
    // Set while a print run checks the certificate.
    bool PrintChecking = false;

    // State of the toggle "Проверять версию КЛАДР при работе с программой".
    bool CheckKladrVersion() const;

    // Replaces what a command does (the later windows bind themselves here).
    // Until then a command tells the user that it is not available yet.
    void SetCommand(QAction *action, std::function<void()> run);

    // Brings the working window of the key to the front, or creates it with
    // create() as an MDI child of the main window. Returns the window.
    QWidget *ShowMdiWindow(const QString &key, const std::function<QWidget *()> &create);

    // The active MDI child (or the last active one while a dialog is up).
    QMdiSubWindow *CurrentChild() const;
    // The same for a working window that is not an MDI child (the gateway
    // window): pending window messages run first, then the window is created
    // when needed, shown and brought to the front.
    QWidget *ShowTopLevelWindow(const QString &key, const std::function<QWidget *()> &create);

    // The data-bound view of the active MDI child, or null.
    IDataSetView *ActiveDataSetView() const;
    int MdiChildCount() const;

    // Whether "Настройки", "База Данных" and "Настройка адресной базы" are
    // enabled when "Сервис" opens.
    bool ServiceSubmenusEnabled() const;

    // Runs every update handler (also done on a timer and when menus open).
    void UpdateActions();

    // Re-login ("Перезайти в систему").
    void actReAccessExecute();

    // Seams for the shell and the login window: opening a file with the
    // desktop's program, showing the login window modally (returns true on
    // "Вход"), and the connection dialog of the "БД" button.
    std::function<bool(const std::string &)> ShellOpen;
    std::function<bool(TfrmAccess &)> RunAccessWindow;
    std::function<void(QWidget *parent)> ConnectionDialog;

    // The window placement store (default flags 14).
    TWinRestorerQt &Restorer() const { return *m_restorer; }

    // Shows an error the way the program's default handler does.
    void ShowError(const std::string &text) const;

private:
    QAction *make(const char *name, const QString &caption, const QKeySequence &key = {},
                  const QString &hint = {});
    void notAvailable(QAction *action) const;
    void run(QAction *action);
    void openHelpFile(const std::string &fileName, bool reportFailure);
    void dataSet(int command);
    void tile(Qt::Orientation orientation);
    void arrangeIcons();
    bool editorShowsList() const;
    void updateEditActions();
    void updateDataSetActions();

    TDM *m_dm = nullptr;
    QPointer<TfrmMainLPU> m_main;
    QList<QAction *> m_actions;
    QHash<QAction *, std::function<void()>> m_commands;
    int m_reportKind = 0;
    bool m_clipboardHasText = false;
    QTimer *m_updateTimer;
    std::unique_ptr<TWinRestorerQt> m_restorer;
};

} // namespace lx::ui
