/*
 * Shows a reference book as a read-only table, with an editor panel that replaces the table while
 * a row is edited or inserted. TReferenceListModel reads cells straight from the book; the book
 * reports its changes to the window through the observer methods, which map them onto the model's
 * begin and end calls. Commands from the main window arrive through dataSetCommand, and each book
 * call that can fail runs through Guarded, which shows the error and returns false. m_syncing
 * keeps the grid selection and the book's current row from echoing each other. Leaving the MDI
 * window and closing it both try a commit; closing first posts any pending edit.
 */
#include "references/ui/reference_window.h"

#include "app/rights.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/win_restorer_qt.h"
#include "references/ui/reference_editor_panel.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace lx::ui {

// ---------------------------------------------------------------- the model

TReferenceListModel::TReferenceListModel(TReferenceBook &book, QObject *parent)
    : QAbstractTableModel(parent), m_book(book)
{
    // Pointers into Decl().fields stay valid only while that field list is not changed.
    for (const ReferenceField &f : m_book.Decl().fields)
        if (f.inGrid)
            m_columns.push_back(&f);
}

int TReferenceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_book.RowCount();
}

int TReferenceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TReferenceListModel::data(const QModelIndex &index, int role) const
{
    // An index outside the loaded rows or the grid's columns yields an empty variant.
    if (!index.isValid() || index.row() >= m_book.RowCount() || index.column() >= columnCount())
        return {};
    const ReferenceField &f = *m_columns[static_cast<std::size_t>(index.column())];
    // A field may show a different column in the grid, named by gridColumn.
    const std::string &column = f.gridColumn.empty() ? f.name : f.gridColumn;
    const fb::Value &v = m_book.Cell(index.row(), column);
    // Check fields answer only the check-state role, so the cell has no text.
    if (f.kind == FieldKind::Check) {
        if (role == Qt::CheckStateRole) {
            const auto *i = std::get_if<std::int64_t>(&v);
            return i && *i > 0 ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    }
    if (f.kind == FieldKind::Choice && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
        // A value that matches no choice falls through and shows its raw text.
        if (const auto *i = std::get_if<std::int64_t>(&v))
            for (const ReferenceChoice &c : f.choices)
                if (c.value == *i)
                    return QString::fromStdString(c.text);
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromStdString(TReferenceBook::ValueText(v));
    return {};
}

QVariant TReferenceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount())
        return QString::fromStdString(m_columns[static_cast<std::size_t>(section)]->caption);
    // The row indicator marks the current row.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section == m_book.Current() ? QStringLiteral("▶") : QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TReferenceListModel::flags(const QModelIndex &index) const
{
    // Read-only: rows are edited in the editor panel.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool TReferenceListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_book.CanFetchMore();
}

void TReferenceListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // Fetching runs under the guard when one is set, so a failed fetch is shown rather than thrown
    // into the view.
    if (guard)
        guard([this] { m_book.FetchMore(); });
    else
        m_book.FetchMore();
}

int TReferenceListModel::ColumnOf(const QString &field) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (QString::fromStdString(m_columns[i]->name) == field)
            return static_cast<int>(i);
    // -1 means the field has no grid column.
    return -1;
}

// ---------------------------------------------------------------- the window

T_Reference::T_Reference(TDM &dm, TDMm &dmm, std::unique_ptr<TReferenceBook> book, bool openNow,
                         QWidget *parent)
    : QWidget(parent), m_dm(dm), m_dmm(dmm), m_book(std::move(book))
{
    // The window deletes itself on close, and the book, held by unique_ptr, goes with it; the
    // destructor detaches the observer first.
    setAttribute(Qt::WA_DeleteOnClose);
    m_book->SetObserver(this);
    m_book->SetCommit([this] { m_dm.TryCommit(false); });

    m_model = new TReferenceListModel(*m_book, this);
    m_model->guard = [this](const std::function<void()> &f) { return Guarded(f); };

    gdRefer = new QTableView(this);
    gdRefer->setObjectName(QStringLiteral("gdRefer"));
    gdRefer->setModel(m_model);
    gdRefer->setSelectionBehavior(QAbstractItemView::SelectRows);
    gdRefer->setSelectionMode(QAbstractItemView::SingleSelection);
    gdRefer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdRefer->horizontalHeader()->setStretchLastSection(true);
    // Column customisation: move columns, hide and show them from the header.
    gdRefer->horizontalHeader()->setSectionsMovable(true);
    gdRefer->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gdRefer->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &T_Reference::showColumnMenu);
    // Row indicator and row sizing.
    gdRefer->verticalHeader()->setVisible(true);
    gdRefer->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gdRefer->verticalHeader()->setDefaultSectionSize(gdRefer->fontMetrics().height() + 6);

    cxDBVG = new TReferenceEditorPanel(*m_book, this);
    cxDBVG->guard = [this](const std::function<void()> &f) { return Guarded(f); };

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(gdRefer);
    m_pages->addWidget(cxDBVG);

    dxStatusBar = new QStatusBar(this);
    dxStatusBar->setSizeGripEnabled(false);
    StatusPanel = new QLabel(dxStatusBar);
    StatusPanel->setTextFormat(Qt::PlainText);
    dxStatusBar->addWidget(StatusPanel, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pages);
    layout->addWidget(dxStatusBar);

    connect(gdRefer, &QAbstractItemView::doubleClicked, this, [this] { GridDoubleClick(); });
    // m_syncing stops the echo: CurrentChanged moves the grid's selection, which fires this
    // signal, and without the flag SetCurrent would be called again.
    connect(gdRefer->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_syncing && current.isValid())
                    m_book->SetCurrent(current.row());
            });
    if (QMdiArea *area = m_dmm.MdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, &T_Reference::onMdiActivated);

    // With openNow false the list stays closed until Reopen, which calls openList when the book is
    // not open.
    if (openNow)
        openList();
}

T_Reference::~T_Reference()
{
    m_book->SetObserver(nullptr);
}

bool T_Reference::Guarded(const std::function<void()> &f)
{
    try {
        // Only std::exception is caught; anything else passes through Guarded.
        m_dm.Guard([&] { f(); });
        return true;
    } catch (const std::exception &e) {
        m_dmm.ShowError(e.what());
        return false;
    }
}

void T_Reference::openList()
{
    Guarded([this] {
        // Read-only is set inside the same guard and is skipped if Open throws.
        m_book->Open();
        // Roles above 1 only read: after the list opens no change is allowed.
        m_book->SetReadOnly(!HasRight(m_dm, Right::EditReferenceBooks));
    });
    // The editors take what the columns hold, known once the list opened.
    cxDBVG->ApplyLimits();
}

bool T_Reference::Reopen()
{
    // A pending edit is posted first; if posting fails, the refresh is abandoned.
    if (m_book->Editing() && !PostRecord())
        return false;
    if (m_book->IsOpen())
        return Guarded([this] { m_book->Reopen(); });
    openList();
    return m_book->IsOpen();
}

QMdiSubWindow *T_Reference::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void T_Reference::SetFieldVisible(const QString &name, bool visible)
{
    const int column = m_model->ColumnOf(name);
    if (column >= 0)
        gdRefer->setColumnHidden(column, !visible);
    cxDBVG->SetRowVisible(name, visible);
}

bool T_Reference::EditorShown() const
{
    return m_pages->currentWidget() == cxDBVG;
}

// Columns are keyed by the model's logical index, so moving header sections does not affect them.
void T_Reference::showColumnMenu(const QPoint &pos)
{
    QMenu menu(this);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString name =
            QString::fromStdString(m_model->m_columns[static_cast<std::size_t>(c)]->name);
        // A column the book hides (the organisations' OGRN) is not offered.
        if (!cxDBVG->RowVisible(name) && cxDBVG->Editor(name))
            continue;
        QAction *a = menu.addAction(m_model->headerData(c, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!gdRefer->isColumnHidden(c));
        connect(a, &QAction::toggled, this,
                [this, c](bool on) { gdRefer->setColumnHidden(c, !on); });
    }
    menu.exec(gdRefer->horizontalHeader()->viewport()->mapToGlobal(pos));
}

// ---------------------------------------------------------------- lifecycle

void T_Reference::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The saved placement is restored only on the first show.
    if (!m_placed) {
        m_placed = true;
        m_dmm.Restorer().Restore(this);
    }
    // Showing marks the window active when there is no MDI area or when its own subwindow is the
    // active one.
    if (!m_active && (!m_dmm.MdiArea() || m_dmm.MdiArea()->activeSubWindow() == subWindow()))
        m_active = true;
}

void T_Reference::onMdiActivated(QMdiSubWindow *sub)
{
    if (sub && sub == subWindow())
        Activate();
    else if (m_active)
        Deactivate();
}

void T_Reference::Activate()
{
    m_active = true;
}

void T_Reference::Deactivate()
{
    m_active = false;
    m_dm.TryCommit(false);
}

void T_Reference::closeEvent(QCloseEvent *event)
{
    // Close query: the placement is kept.
    m_dmm.Restorer().Save(this);
    // A pending edit is saved; when that fails the window stays open with the
    // row in editing, so nothing typed is lost.
    if (m_book->Editing() && !PostRecord()) {
        event->ignore();
        return;
    }
    m_dm.TryCommit(false);
    m_active = false;
    event->accept();
}

// ---------------------------------------------------------------- observer

void T_Reference::ListAboutToReset()
{
    // These observer methods rely on the book calling them in pairs around each change, as the
    // model's begin and end calls require.
    m_model->beginResetModel();
}

void T_Reference::ListReset()
{
    m_model->endResetModel();
}

void T_Reference::RowsAboutToBeInserted(int first, int last)
{
    m_model->beginInsertRows({}, first, last);
}

void T_Reference::RowsInserted()
{
    m_model->endInsertRows();
}

void T_Reference::RowsAboutToBeRemoved(int first, int last)
{
    m_model->beginRemoveRows({}, first, last);
}

void T_Reference::RowsRemoved()
{
    m_model->endRemoveRows();
}

void T_Reference::RowChanged(int row)
{
    // With no columns, both ends of the range use column 0.
    Q_EMIT m_model->dataChanged(m_model->index(row, 0),
                                m_model->index(row, std::max(0, m_model->columnCount() - 1)));
}

void T_Reference::CurrentChanged()
{
    const int row = m_book->Current();
    // The whole vertical header is refreshed because the previous current row is not known here.
    Q_EMIT m_model->headerDataChanged(Qt::Vertical, 0, std::max(0, m_model->rowCount() - 1));
    // A row of -1 leaves the grid selection alone; otherwise the current column is kept and only
    // the row changes.
    if (row >= 0 && gdRefer->currentIndex().row() != row) {
        m_syncing = true;
        const int column = std::max(0, gdRefer->currentIndex().column());
        gdRefer->selectionModel()->setCurrentIndex(m_model->index(row, column),
                                                   QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
        m_syncing = false;
    }
}

void T_Reference::StateChanged()
{
    // The editor is visible exactly while a row is edited or inserted; it
    // takes the focus and covers the list.
    if (m_book->Editing()) {
        // The panel is loaded only on the switch, so a repeated StateChanged during editing does
        // not wipe typed text.
        if (m_pages->currentWidget() != cxDBVG) {
            cxDBVG->Load();
            m_pages->setCurrentWidget(cxDBVG);
            cxDBVG->raise();
            cxDBVG->FocusFirst();
        }
    } else if (m_pages->currentWidget() != gdRefer) {
        m_pages->setCurrentWidget(gdRefer);
        gdRefer->setFocus();
    }
    m_dmm.UpdateActions();
}

void T_Reference::FieldChanged(const std::string &name)
{
    cxDBVG->LoadField(QString::fromStdString(name));
}

// ---------------------------------------------------------------- data set

DataSetState T_Reference::dataSetState() const
{
    DataSetState s;
    s.active = m_book->IsOpen();
    s.empty = m_book->RowCount() == 0;
    const int row = m_book->Current();
    // A current row of 0 or -1 counts as bof. With 5 rows and current row 4, eof holds only if no
    // more rows can be fetched.
    s.bof = row <= 0;
    s.eof = s.empty || (row >= m_book->RowCount() - 1 && !m_book->CanFetchMore());
    s.canModify = m_book->CanModify();
    s.editing = m_book->Editing();
    return s;
}

void T_Reference::dataSetCommand(DataSetCommand command)
{
    switch (command) {
    case DataSetCommand::First:
        m_book->SetCurrent(0);
        break;
    case DataSetCommand::Prior:
        m_book->SetCurrent(m_book->Current() - 1);
        break;
    case DataSetCommand::Next:
        // At the last loaded row, more rows are fetched before stepping forward.
        if (m_book->Current() + 1 >= m_book->RowCount())
            Guarded([this] { m_book->FetchMore(); });
        m_book->SetCurrent(m_book->Current() + 1);
        break;
    case DataSetCommand::Last:
        // Everything is fetched so the last row really is the last; an empty list gives
        // SetCurrent(-1).
        Guarded([this] { m_book->FetchAll(); });
        m_book->SetCurrent(m_book->RowCount() - 1);
        break;
    case DataSetCommand::Insert:
        InsertRecord();
        break;
    case DataSetCommand::Delete:
        DeleteRecord();
        break;
    case DataSetCommand::Edit:
        EditRecord();
        break;
    case DataSetCommand::Post:
        PostRecord();
        break;
    case DataSetCommand::Cancel:
        CancelRecord();
        break;
    case DataSetCommand::Refresh:
        Reopen();
        break;
    }
    m_dmm.UpdateActions();
}

void T_Reference::InsertRecord()
{
    m_book->Insert();
}

void T_Reference::EditRecord()
{
    m_book->Edit();
}

bool T_Reference::PostRecord()
{
    // With no row in editing there is nothing to post, which counts as success.
    if (!m_book->Editing())
        return true;
    bool saved = false;
    Guarded([&] {
        // Flush first so the line edits' latest text is posted. A refusal or exception leaves
        // saved false.
        cxDBVG->Flush();
        saved = m_book->Post();
    });
    return saved;
}

void T_Reference::CancelRecord()
{
    m_book->Cancel();
}

void T_Reference::DeleteRecord()
{
    Guarded([this] { m_book->Delete(); });
}

void T_Reference::GridDoubleClick()
{
    // A read-only book does not start editing.
    if (m_book->CanModify() && !m_book->Editing())
        EditRecord();
}

} // namespace lx::ui
