#pragma once
// The main window TfrmMainLPU: an MDI frame with the menus and tool bars of
// the command module, and a status bar with the database, the user and the
// number of selected certificate rows.

#include <QMainWindow>

class QFileDialog;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;

namespace lx {
class TDM;
}

namespace lx::ui {

class TDMm;

class TfrmMainLPU : public QMainWindow
{
    Q_OBJECT

public:
    TfrmMainLPU(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);
    ~TfrmMainLPU() override;

    QMdiArea *MdiArea() const { return m_mdi; }

    // Status-bar panels.
    QLabel *DatabasePanel, *UserPanel, *SelectedRowsPanel;
    void SetSelectedRowsText(const QString &text);

    // Menus and tool bars.
    QMenu *mnuFile, *mnuEdit, *mnuReferences, *mnuWork, *mnuReports, *mnuClosedLN, *mnuForm16,
        *mnuService, *mnuSettings, *mnuDatabase, *mnuAddressBase, *mnuWindow, *mnuWindowList,
        *mnuHelp;
    QToolBar *tbStandard, *tbDataSets;
    QToolButton *btnPrint;
    // The open-file dialog of "Загрузка РЛН" (made on first use).
    QFileDialog *OpenDialog1();

    // What showing the window does: title, status bar, program folders.
    void RefreshTitleAndStatus();
    void CreateProgramFolders();
    void RestorePlacement();
    // The placement of the first start: the screen's available area.
    void FillAvailableArea();
    void SavePlacement();

    // Closes every MDI child in creation order; false when one stays open.
    bool CloseAllChildren();
    // The end asked by a signal: saves the placement and destroys every child
    // without its close query, so nothing is posted or committed on the way
    // out; the session then rolls back what was open.
    void DiscardAllChildren();

    // The tool bars' context menu: the edit and data-set commands.
    QMenu *createPopupMenu() override;

    // Handlers of the menus that change state when they open.
    void mnuServiceAboutToShow();
    void mnuWindowListAboutToShow();

Q_SIGNALS:
    // The window has closed: the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolBars();
    void buildStatusBar();

    TDM &m_dm;
    TDMm &m_dmm;
    QMdiArea *m_mdi;
    QFileDialog *m_openDialog = nullptr;
};

} // namespace lx::ui
