#pragma once
// T_Reference, the common window of the reference books: the list of the
// book's table (read-only grid with a row indicator, column customisation
// and row sizing) and the one-row editor, shown exactly while a row is
// edited or inserted. The main window's data-set commands act on it; roles
// above 1 only read. A book is a small descendant that hands in its book
// core (declaration and rules) and sets its caption.

#include "app/ui/dataset_view.h"
#include "references/reference_book.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMdiSubWindow;
class QStackedWidget;
class QStatusBar;
class QTableView;

namespace lx {
class TDM;
}

namespace lx::ui {

class TDMm;
class TReferenceEditorPanel;

// The grid's model: the book's rows read in batches as the view scrolls.
class TReferenceListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TReferenceListModel(TReferenceBook &book, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The column of a field, -1 when the grid does not show it.
    int ColumnOf(const QString &field) const;

    // Errors of reading more rows go here.
    std::function<bool(const std::function<void()> &)> guard;

private:
    friend class T_Reference;
    TReferenceBook &m_book;
    std::vector<const ReferenceField *> m_columns;
};

class T_Reference : public QWidget, public IDataSetView, public IReferenceObserver
{
    Q_OBJECT

public:
    // openNow: open the list at once (the books with a list parameter open it
    // when their command has set the parameter).
    T_Reference(TDM &dm, TDMm &dmm, std::unique_ptr<TReferenceBook> book, bool openNow,
                QWidget *parent = nullptr);
    ~T_Reference() override;

    TReferenceBook &Book() { return *m_book; }
    QTableView *gdRefer;
    TReferenceEditorPanel *cxDBVG;
    QStatusBar *dxStatusBar;
    QLabel *StatusPanel;
    TReferenceListModel *Model() const { return m_model; }

    // IDataSetView
    DataSetState dataSetState() const override;
    void dataSetCommand(DataSetCommand command) override;

    // The commands, as the tool bar, the keys and the double click run them.
    void InsertRecord();
    void EditRecord();
    bool PostRecord();
    void CancelRecord();
    void DeleteRecord();
    // Reads the list again (the parameters may have changed); a pending edit
    // is saved first, and nothing is reopened when that save fails.
    bool Reopen();
    // Double click on a list row.
    void GridDoubleClick();

    // Hides or shows a field's list column and editor row.
    void SetFieldVisible(const QString &name, bool visible);
    bool EditorShown() const;

    // Runs f and shows a failure the way the program does (database errors
    // translated by the session).
    bool Guarded(const std::function<void()> &f);

    void Activate();
    void Deactivate();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    TDM &m_dm;
    TDMm &m_dmm;

private:
    // IReferenceObserver
    void ListAboutToReset() override;
    void ListReset() override;
    void RowsAboutToBeInserted(int first, int last) override;
    void RowsInserted() override;
    void RowsAboutToBeRemoved(int first, int last) override;
    void RowsRemoved() override;
    void RowChanged(int row) override;
    void CurrentChanged() override;
    void StateChanged() override;
    void FieldChanged(const std::string &name) override;

    void openList();
    void showColumnMenu(const QPoint &pos);
    void onMdiActivated(QMdiSubWindow *sub);
    QMdiSubWindow *subWindow() const;

    std::unique_ptr<TReferenceBook> m_book;
    TReferenceListModel *m_model;
    QStackedWidget *m_pages;
    bool m_placed = false;
    bool m_active = false;
    bool m_syncing = false;
};

} // namespace lx::ui
