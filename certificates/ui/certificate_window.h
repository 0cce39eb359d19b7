#pragma once
// TfrmHL, "Лист нетрудоспособности": the single-instance MDI child in which
// certificates are listed, created, edited, closed and deleted. Two faces over
// one data set: the list, and the edit panel shown exactly while a record is
// inserted or edited. The behaviour is the editor core's; this class binds it
// to the grid, the form, the command module and the session.

#include "app/ui/certificate_editor_view.h"
#include "app/ui/dataset_view.h"
#include "certificates/certificate_editor.h"

#include <QTableView>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMdiSubWindow;
class QMenu;
class QScrollArea;
class QStackedWidget;

namespace lx {
class TDM;
}

namespace lx::ui {

class TCertificateForm;
class TCertificateListModel;
class TDMm;
class TSelectionOrder;

// The grid: read-only rows, incremental search over the rows read so far and
// on into the rest of the list.
class TCertificateGrid : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;
    std::function<int(int column, const QString &prefix, int from)> find;
    void keyboardSearch(const QString &search) override;

private:
    QString m_search;
    qint64 m_lastKey = 0;
};

class TfrmHL : public QWidget,
               public IDataSetView,
               public ICertificateEditorView,
               public ICertificateEditorObserver,
               public ICertificateEditorHost
{
    Q_OBJECT

public:
    TfrmHL(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);
    ~TfrmHL() override;

    TCertificateEditor &Editor() { return *m_editor; }
    TCertificateForm *Form() const { return m_form; }
    TCertificateGrid *grdHL;
    QStackedWidget *Pages;
    QScrollArea *scrForm;
    QMenu *pmGrid;
    QAction *actInsert, *actEdit, *actDelete, *actDeleteSelected;

    // IDataSetView
    DataSetState dataSetState() const override;
    void dataSetCommand(DataSetCommand command) override;
    // ICertificateEditorView
    bool ShowsEditPanel() const override;

    // Rows selected in the grid, in ascending order, and their IDs.
    std::vector<int> SelectedRows() const;
    std::vector<std::int64_t> SelectedIds() const;
    // IDs of the selected rows in the order they were selected (the register
    // commands write the file in this order).
    std::vector<std::int64_t> SelectedIdsInSelectionOrder() const;

    // The commands, as the menu, the tool bar and the keys run them.
    void InsertRecord();
    void EditRecord();
    bool PostRecord();
    void CancelRecord();
    void DeleteRecord();
    void DeleteSelectedRecords();
    // The save checks without saving (printing, the exchange commands).
    CheckOutcome RunSaveChecks(bool printing);
    bool ErrorMark() const { return m_editor->ErrorMark(); }
    // Commands of the hidden "Электронный ЛН" menu: "createLn", "updateLn", "closeLn".
    void ExchangeCommand(const std::string &operation);

    // The window "Ошибки заполнения ЛН"; replaceable for tests.
    std::function<bool(const std::vector<std::string> &)> ShowErrorList;
    // Sends the checked certificate (set by the online exchange); unset: nothing is sent.
    std::function<void(const std::string &operation)> SendCertificate;
    // The program's online sending, taken as SendCertificate by every window
    // created after it is set (the exchange binding sets it).
    static std::function<void(TfrmHL &, const std::string &operation)> &OnlineSender();

    void Activate();
    void Deactivate();
    bool Active() const { return m_active; }

    // Runs f and shows a failure the way the program does.
    bool Guarded(const std::function<void()> &f);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ICertificateEditorObserver
    void ListAboutToReset() override;
    void ListReset() override;
    void RowsAboutToBeAppended(int first, int last) override;
    void RowsAppended() override;
    void CurrentChanged() override;
    void StateChanged() override;
    void RecordChanged() override;
    void BarcodeChanged() override;
    void ControlsChanged() override;
    // ICertificateEditorHost
    void CommitRetaining() override;
    bool ConfirmFindings(const std::vector<std::string> &findings) override;
    void SetReportKind(int kind) override;

    EditorUser sessionUser() const;
    void updateSelectionCount();
    void updateMenu();
    void onMdiActivated(QMdiSubWindow *sub);
    QMdiSubWindow *subWindow() const;

    TDM &m_dm;
    TDMm &m_dmm;
    std::unique_ptr<TCertificateEditor> m_editor;
    TCertificateListModel *m_model;
    TCertificateForm *m_form;
    TSelectionOrder *m_selectionOrder;
    bool m_active = false;
    bool m_placed = false;
    bool m_syncing = false;
};

// Binds the command "Учет ЛН" (actListN) to the editor window.
void BindCertificateEditor(TDMm &dmm);

} // namespace lx::ui
