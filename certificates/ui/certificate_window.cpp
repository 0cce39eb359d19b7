/*
 * Puts the certificate editor core into an MDI child window. TfrmHL owns a TCertificateEditor and
 * registers itself as its observer and host. It forwards list notifications to
 * TCertificateListModel and switches between the grid page and the form page when the editor's
 * state changes. User commands run through Guarded, whether they come from the context menu, keys,
 * double clicks or IDataSetView, so a std::exception becomes an error message instead of reaching
 * Qt's event loop. The editor is active only while its sub-window is active in the MDI area. On
 * close, a pending edit is posted first, then the editor is deactivated and the session committed.
 */
#include "certificates/ui/certificate_window.h"

#include "app/command_line.h"
#include "app/rights.h"
#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "app/ui/win_restorer_qt.h"
#include "app/ui/window_registry.h"
#include "certificates/ui/certificate_form.h"
#include "certificates/ui/certificate_list_model.h"
#include "certificates/ui/error_window.h"
#include "certificates/ui/form_controls.h"
#include "certificates/ui/grid_selection_order.h"
#include "common/messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace lx::ui {

namespace {

constexpr const char *kCaption = "Внимание";

} // namespace

// ---------------------------------------------------------------- the grid

void TCertificateGrid::keyboardSearch(const QString &search)
{
    // With no find callback there is nothing to search with, and empty input is ignored.
    if (!find || search.isEmpty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A key that arrives later than the platform's keyboard input interval starts a new prefix,
    // while faster keys extend it. Typing "a" then "b" quickly searches "ab"; typing them slowly
    // searches "a", then "b" alone.
    if (now - m_lastKey > QApplication::keyboardInputInterval())
        m_search.clear();
    m_lastKey = now;
    m_search += search;
    // The search uses the current column and starts at the current row; with no current index it
    // uses column 0 from row 0.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const int from = currentIndex().isValid() ? currentIndex().row() : 0;
    int row = find(column, m_search, from);
    // This wraps around: a miss from the current row gets one more search from the top. The retry
    // is skipped when the first search already started at 0.
    if (row < 0 && from > 0)
        row = find(column, m_search, 0);
    if (row >= 0)
        setCurrentIndex(model()->index(row, column));
}

// ---------------------------------------------------------------- TfrmHL

TfrmHL::TfrmHL(TDM &dm, TDMm &dmm, QWidget *parent) : QWidget(parent), m_dm(dm), m_dmm(dmm)
{
    setObjectName(QStringLiteral("frmHL"));
    setWindowTitle(QStringLiteral("Лист нетрудоспособности"));
    setAttribute(Qt::WA_DeleteOnClose);
    // ConfirmFindings calls this; Ask returns true only for the ignore button.
    ShowErrorList = [this](const std::vector<std::string> &findings) {
        return TfrmErrorHL::Ask(findings, this);
    };
    // The program-wide sender is copied once, when the window is built. A window created before
    // OnlineSender is set keeps an empty SendCertificate, and its ExchangeCommand sends nothing.
    if (OnlineSender())
        SendCertificate = [this](const std::string &op) { OnlineSender()(*this, op); };

    // The editor must exist before the model and the form, because both hold a reference to it.
    // OpenList runs only at the end of the constructor, after m_model exists, since the observer
    // callbacks dereference m_model.
    m_editor = std::make_unique<TCertificateEditor>(m_dm.Transact(), *this, m_dm.Messages(),
                                                    sessionUser());
    m_editor->SetObserver(this);

    grdHL = new TCertificateGrid(this);
    grdHL->setObjectName(QStringLiteral("grdHL"));
    m_model = new TCertificateListModel(*m_editor, this);
    grdHL->setModel(m_model);
    // setModel gives the grid a new selection model, so TSelectionOrder can only attach to it
    // after that call.
    m_selectionOrder = new TSelectionOrder(grdHL->selectionModel(), this);
    grdHL->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHL->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdHL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHL->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each row is the font height plus 6 pixels; a 16-pixel font gives 22-pixel rows.
    grdHL->verticalHeader()->setDefaultSectionSize(grdHL->fontMetrics().height() + 6);
    grdHL->horizontalHeader()->setStretchLastSection(true);
    // The filter takes Ctrl+Del and Ctrl or Alt with Enter before anything else sees them; see
    // eventFilter.
    grdHL->installEventFilter(this);
    // A failing search shows its error and returns -1, which keyboardSearch treats as no match.
    grdHL->find = [this](int column, const QString &prefix, int from) {
        int row = -1;
        Guarded([&] {
            row =
                m_editor->FindPrefix(static_cast<std::size_t>(column), prefix.toStdString(), from);
        });
        return row;
    };

    m_form = new TCertificateForm(*m_editor, this);
    // The form reports its failures through the same Guarded path as the window's own commands.
    m_form->setErrorHandler([this](const std::function<void()> &f) { return Guarded(f); });
    scrForm = new QScrollArea(this);
    scrForm->setObjectName(QStringLiteral("scrForm"));
    scrForm->setWidget(m_form);
    scrForm->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrForm->setBackgroundRole(QPalette::Dark);

    // The stack holds the grid and the form; StateChanged chooses which one is visible.
    Pages = new QStackedWidget(this);
    Pages->addWidget(grdHL);
    Pages->addWidget(scrForm);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Pages);

    // The list's context menu.
    pmGrid = new QMenu(this);
    actInsert = pmGrid->addAction(QStringLiteral("В&ставить"), this, [this] { InsertRecord(); });
    actEdit = pmGrid->addAction(QStringLiteral("&Редакция"), this, [this] { EditRecord(); });
    actDelete = pmGrid->addAction(QStringLiteral("&Удалить"), this, [this] { DeleteRecord(); });
    actDeleteSelected = pmGrid->addAction(QStringLiteral("&Удалить выделенные записи"), this,
                                          [this] { DeleteSelectedRecords(); });
    // In the widget context the shortcut belongs to the menu only; on the grid, eventFilter
    // handles Ctrl+Del.
    actDeleteSelected->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
    actDeleteSelected->setShortcutContext(Qt::WidgetShortcut);
    pmGrid->addSeparator();
    // These actions belong to the command module and are shared with it; the menu only lists them.
    pmGrid->addActions({m_dmm.actSendShl, m_dmm.actSendShlAuto, m_dmm.actLoadXML});
    // Enabled states are recomputed right before the menu opens, so they match the current row and
    // selection.
    connect(pmGrid, &QMenu::aboutToShow, this, [this] { updateMenu(); });
    connect(grdHL, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmGrid->popup(grdHL->viewport()->mapToGlobal(pos)); });

    connect(grdHL, &QAbstractItemView::doubleClicked, this, [this] {
        // An operator only reads.
        if (m_editor->CanModify())
            EditRecord();
    });
    connect(grdHL->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // CurrentChanged sets m_syncing while it moves the grid to the editor's row.
                // Without this check, that move would be sent back into SetCurrent.
                if (!m_syncing && current.isValid())
                    Guarded([&] { m_editor->SetCurrent(current.row()); });
            });
    connect(grdHL->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateSelectionCount(); });

    connect(m_form, &TCertificateForm::barcodeDoubleClicked, this,
            [this] { RunSaveChecks(false); });
    connect(m_form, &TCertificateForm::exchangeCommand, this,
            [this](const QString &op) { ExchangeCommand(op.toStdString()); });

    // With no MDI area, showEvent alone activates the window.
    if (QMdiArea *area = m_dmm.MdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, &TfrmHL::onMdiActivated);

    // Create: open the list.
    Guarded([this] { m_editor->OpenList(); });
    // Sets the main window's selection counter and the menu states for the freshly opened list.
    updateSelectionCount();
}

TfrmHL::~TfrmHL()
{
    // Detaches first, because m_editor is destroyed after this body has run. This keeps editor
    // callbacks from reaching the window while it is being taken apart.
    m_editor->SetObserver(nullptr);
    // Clears the selected-rows text that updateSelectionCount wrote to the main window.
    if (TfrmMainLPU *main = m_dmm.MainWindow())
        main->SetSelectedRowsText(QString());
}

EditorUser TfrmHL::sessionUser() const
{
    // The result is a snapshot of the session and its rights, taken at the time of the call;
    // Activate takes a new one each time.
    EditorUser u;
    u.userId = m_dm.UserId;
    u.userRole = m_dm.UserRole;
    u.userName = m_dm.UserName;
    u.lpuId = m_dm.LpuId;
    u.debug = DebugSwitch();
    u.mayEdit = HasRight(m_dm, Right::EditCertificates);
    u.mayOfferOwnDoctorData = HasRight(m_dm, Right::OfferOwnDoctorData);
    return u;
}

bool TfrmHL::Guarded(const std::function<void()> &f)
{
    try {
        // An exception derived from std::exception that leaves the session's Guard is shown
        // through ShowError and turns into false. Other exception types pass through.
        m_dm.Guard([&] { f(); });
        return true;
    } catch (const std::exception &e) {
        m_dmm.ShowError(e.what());
        return false;
    }
}

QMdiSubWindow *TfrmHL::subWindow() const
{
    // Hosted in an MDI area, the parent is the sub-window; otherwise the cast yields null.
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

// ---------------------------------------------------------------- lifecycle

void TfrmHL::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The saved placement is restored only on the first show, so later shows keep the user's own
    // moves.
    if (!m_placed) {
        m_placed = true;
        m_dmm.Restorer().Restore(this);
    }
    // The window activates on show when it is the active sub-window, or when there is no MDI area
    // at all.
    if (!m_active && (!m_dmm.MdiArea() || m_dmm.MdiArea()->activeSubWindow() == subWindow()))
        Activate();
}

void TfrmHL::onMdiActivated(QMdiSubWindow *sub)
{
    // Another sub-window becoming active, or null when none is, deactivates this one.
    if (sub && sub == subWindow()) {
        if (!m_active)
            Activate();
    } else if (m_active) {
        Deactivate();
    }
}

void TfrmHL::Activate()
{
    m_active = true;
    // The user is refreshed on every activation, so rights changed in the session take effect
    // here.
    m_editor->SetUser(sessionUser());
    Guarded([this] { m_editor->Activate(); });
    updateSelectionCount();
}

void TfrmHL::Deactivate()
{
    m_active = false;
    Guarded([this] { m_editor->Deactivate(); });
}

void TfrmHL::closeEvent(QCloseEvent *event)
{
    // Close query: the placement is kept.
    m_dmm.Restorer().Save(this);
    // A pending edit must post first. If posting fails because of findings, a conflict or an
    // error, the close is refused and the form stays open.
    if (m_editor->Editing() && !PostRecord()) {
        event->ignore();
        return;
    }
    // Both steps share one Guarded call: if Deactivate throws, the commit is skipped, yet the
    // close still goes ahead.
    Guarded([this] {
        m_editor->Deactivate();
        CommitRetaining();
    });
    m_active = false;
    event->accept();
}

// ---------------------------------------------------------------- host

void TfrmHL::CommitRetaining()
{
    m_dm.TryCommit(false);
}

bool TfrmHL::ConfirmFindings(const std::vector<std::string> &findings)
{
    return ShowErrorList ? ShowErrorList(findings) : false;
}

void TfrmHL::SetReportKind(int kind)
{
    m_dmm.SetReportKind(kind);
}

// ---------------------------------------------------------------- observer

void TfrmHL::ListAboutToReset()
{
    m_model->listAboutToReset();
}

void TfrmHL::ListReset()
{
    // A reset drops the grid's selection, so the counter and the menu are refreshed.
    m_model->listReset();
    updateSelectionCount();
}

void TfrmHL::RowsAboutToBeAppended(int first, int last)
{
    m_model->rowsAboutToBeAppended(first, last);
}

void TfrmHL::RowsAppended()
{
    m_model->rowsAppended();
}

void TfrmHL::CurrentChanged()
{
    const int row = m_editor->Current();
    // The grid moves only when it shows a different row. It keeps the current column, or column 0
    // if there is none, and selects the whole row.
    if (row >= 0 && grdHL->currentIndex().row() != row) {
        // While this flag is set, the currentRowChanged handler does not hand the row back to the
        // editor.
        m_syncing = true;
        const int column = std::max(0, grdHL->currentIndex().column());
        grdHL->selectionModel()->setCurrentIndex(m_model->index(row, column),
                                                 QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
        m_syncing = false;
    }
    // With no record, the form keeps its last contents.
    if (m_editor->HasRecord())
        m_form->refresh();
}

void TfrmHL::StateChanged()
{
    // The edit panel is visible exactly while a record is inserted or edited,
    // unless a register file is loading or a service answer is being applied.
    if (m_editor->Loading() || m_editor->Applying())
        return;
    // Entering edit mode shows the form scrolled to its top, with the focus in the number field;
    // leaving it returns the focus to the grid.
    if (m_editor->Editing()) {
        Pages->setCurrentWidget(scrForm);
        m_form->refresh();
        m_form->refreshBarcode();
        scrForm->ensureVisible(0, 0);
        m_form->focusNumber();
    } else {
        Pages->setCurrentWidget(grdHL);
        grdHL->setFocus();
    }
    // The tool bar's actions depend on the edit state, so they are updated after each switch.
    m_dmm.UpdateActions();
}

void TfrmHL::RecordChanged()
{
    // In browse mode the form is hidden, and StateChanged refreshes it when editing starts.
    if (m_editor->Editing())
        m_form->refresh();
}

void TfrmHL::ControlsChanged()
{
    if (m_editor->Editing())
        m_form->refresh();
}

void TfrmHL::BarcodeChanged()
{
    m_form->refreshBarcode();
}

// ---------------------------------------------------------------- data set

DataSetState TfrmHL::dataSetState() const
{
    DataSetState s;
    s.active = true;
    // An empty list has current row -1, so both bof and eof are set.
    s.empty = m_editor->RowCount() == 0;
    const int row = m_editor->Current();
    s.bof = row <= 0;
    // eof needs the last row read and nothing left to fetch. With 10 rows read, current row 9 and
    // CanFetchMore true, eof is false, so Next and Last stay usable.
    s.eof = s.empty || (row >= m_editor->RowCount() - 1 && !m_editor->CanFetchMore());
    s.canModify = m_editor->CanModify();
    s.editing = m_editor->Editing();
    return s;
}

void TfrmHL::dataSetCommand(DataSetCommand command)
{
    switch (command) {
    case DataSetCommand::First:
        Guarded([this] { m_editor->SetCurrent(0); });
        break;
    case DataSetCommand::Prior:
        Guarded([this] { m_editor->SetCurrent(std::max(0, m_editor->Current() - 1)); });
        break;
    case DataSetCommand::Next:
        Guarded([this] { m_editor->SetCurrent(m_editor->Current() + 1); });
        break;
    case DataSetCommand::Last:
        Guarded([this] {
            // Fetches batches of 16 times kBatch until FetchMore reports none, which reads the
            // whole list before jumping to its last row.
            while (m_editor->FetchMore(TCertificateEditor::kBatch * 16) > 0) {
            }
            m_editor->SetCurrent(m_editor->RowCount() - 1);
        });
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
        Guarded([this] {
            // The list is reopened and the same row index restored. If rows shifted, a different
            // record becomes current.
            const int row = m_editor->Current();
            m_editor->OpenList();
            m_editor->SetCurrent(row);
        });
        break;
    }
    // Runs after every command, including those whose Guarded call failed.
    m_dmm.UpdateActions();
}

bool TfrmHL::ShowsEditPanel() const
{
    return Pages->currentWidget() == scrForm;
}

// ---------------------------------------------------------------- commands

void TfrmHL::InsertRecord()
{
    Guarded([this] { m_editor->Insert(); });
}

void TfrmHL::EditRecord()
{
    Guarded([this] { m_editor->Edit(); });
}

bool TfrmHL::PostRecord()
{
    // The form must accept its typed dates before posting; an invalid date stops the post here.
    if (m_editor->Editing() && !m_form->AcceptTypedDates())
        return false;
    bool saved = false;
    Guarded([&] {
        // Only conflicts are caught here. A Deleted conflict is rethrown to Guarded and shown as
        // an error. In every conflict case saved stays false, so closeEvent refuses to close.
        try {
            saved = m_editor->Post();
        } catch (const ECertificateConflict &e) {
            // Another workstation was first: the typed values stay in the
            // form; the user may take the stored certificate with his changes
            // put over it, or go on editing.
            if (e.kind() == ECertificateConflict::Kind::Deleted)
                throw;
            // Yes rebases the edit onto the stored certificate; No leaves the edit as it was.
            // Either way, the record is not saved here.
            if (m_dm.Messages().show(
                    std::string(e.what()) + "\r\nЗагрузить сохранённый ЛН и перенести в него Ваши "
                                            "изменения?",
                    kCaption, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes)
                m_editor->RebaseOnStored();
        }
    });
    return saved;
}

void TfrmHL::CancelRecord()
{
    Guarded([this] { m_editor->Cancel(); });
}

std::vector<int> TfrmHL::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &i : grdHL->selectionModel()->selectedRows())
        rows.push_back(i.row());
    // selectedRows follows selection order, so the rows are sorted to give ascending order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::int64_t> TfrmHL::SelectedIds() const
{
    std::vector<std::int64_t> ids;
    for (int r : SelectedRows())
        ids.push_back(m_editor->Row(r).id);
    return ids;
}

std::vector<std::int64_t> TfrmHL::SelectedIdsInSelectionOrder() const
{
    std::vector<std::int64_t> ids;
    // TSelectionOrder's rows come in the order the user selected them.
    for (int r : m_selectionOrder->Rows())
        ids.push_back(m_editor->Row(r).id);
    return ids;
}

void TfrmHL::DeleteRecord()
{
    std::vector<int> rows = SelectedRows();
    // With no selection, the current row is deleted; with no current row either, DeleteRows
    // receives an empty list.
    if (rows.empty() && m_editor->Current() >= 0)
        rows.push_back(m_editor->Current());
    Guarded([&] { m_editor->DeleteRows(rows); });
    updateSelectionCount();
}

void TfrmHL::DeleteSelectedRecords()
{
    // Deleting removes rows, so the counter and the menu are refreshed afterwards.
    Guarded([this] { m_editor->DeleteSelectedRows(SelectedRows()); });
    updateSelectionCount();
}

CheckOutcome TfrmHL::RunSaveChecks(bool printing)
{
    // Fix is the default and the result when the checks throw, so an error never counts as
    // passing.
    CheckOutcome outcome = CheckOutcome::Fix;
    if (!Guarded([&] { outcome = m_editor->RunSaveChecks(printing); }))
        return CheckOutcome::Fix;
    return outcome;
}

std::function<void(TfrmHL &, const std::string &)> &TfrmHL::OnlineSender()
{
    // A function-local static: one sender for the whole program, empty until it is set.
    static std::function<void(TfrmHL &, const std::string &)> sender;
    return sender;
}

void TfrmHL::ExchangeCommand(const std::string &operation)
{
    IMessages &m = m_dm.Messages();
    // Closing asks twice.
    if (operation == "closeLn") {
        if (m.show("Вы уверены, что хотите закрыть ЛН?", kCaption, MsgIcon::Question,
                   MsgButtons::YesNo) != MsgResult::Yes)
            return;
        // This question is worded the other way round: Yes abandons the operation, and only No
        // goes on.
        if (m.show("Операция необратима. Отказаться от продолжения?", kCaption, MsgIcon::Question,
                   MsgButtons::YesNo) == MsgResult::Yes)
            return;
    }
    // A record with findings is not sent, whichever button closed the list.
    if (RunSaveChecks(false) != CheckOutcome::Passed)
        return;
    // A failure while sending is shown through Guarded.
    if (SendCertificate)
        Guarded([&] { SendCertificate(operation); });
}

// ---------------------------------------------------------------- selection, menu, keys

void TfrmHL::updateSelectionCount()
{
    // Counts whole selected rows; with zero, the main window's text is cleared.
    const int n = static_cast<int>(grdHL->selectionModel()->selectedRows().size());
    if (TfrmMainLPU *main = m_dmm.MainWindow())
        main->SetSelectedRowsText(n == 0 ? QString() : QString::number(n));
    updateMenu();
}

void TfrmHL::updateMenu()
{
    // Insert needs the right to modify and browse mode; Edit and Delete also need a current row.
    const bool browsing = !m_editor->Editing();
    const bool modify = m_editor->CanModify() && browsing;
    const bool hasRow = m_editor->Current() >= 0;
    actInsert->setEnabled(modify);
    actEdit->setEnabled(modify && hasRow);
    // Deleting the selection needs browse mode and at least two selected rows.
    actDelete->setEnabled(modify && hasRow);
    // Not tied to a role.
    actDeleteSelected->setEnabled(browsing && SelectedRows().size() >= 2);
}

bool TfrmHL::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdHL) {
        // ShortcutOverride comes before KeyPress. Accepting it keeps application shortcuts from
        // claiming these keys, so the KeyPress then reaches this filter.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool ctrlDel =
                key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier);
            // Plain Enter is left to the grid; only Return or Enter held with Ctrl or Alt opens
            // the edit.
            const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                               (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (event->type() == QEvent::ShortcutOverride) {
                // The grid answers these keys itself, not the tool bar.
                if (ctrlDel || enter) {
                    event->accept();
                    return true;
                }
            } else if (ctrlDel) {
                // The menu states may be stale, so they are recomputed first. With two or more
                // rows selected, the selection is deleted; otherwise DeleteRecord takes the
                // selection or the current row.
                updateMenu();
                if (actDeleteSelected->isEnabled())
                    DeleteSelectedRecords();
                else if (actDelete->isEnabled())
                    DeleteRecord();
                return true;
            } else if (enter) {
                // The key is consumed even when editing is not allowed.
                if (m_editor->CanModify())
                    EditRecord();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- binding

void BindCertificateEditor(TDMm &dmm)
{
    // Without a session the command does nothing.
    dmm.SetCommand(dmm.actListN, [&dmm] {
        TDM *dm = dmm.Session();
        if (!dm)
            return;
        dmm.ShowMdiWindow(kCertificateEditorKey,
                          [dm, &dmm]() -> QWidget * { return new TfrmHL(*dm, dmm); });
    });
}

} // namespace lx::ui
