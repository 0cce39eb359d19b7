/*
 * Shows KL_MKB10 as a read-only tree in an MDI child. Reopen reads the rows through the session
 * with ReadMkb10Tree, fill turns them into items and links each under its parent, and the
 * selection goes back to the row ID that was current before. A ▶ in the first column marks the
 * current row. The window restores its placement the first time it is shown and saves it on close,
 * and it commits the session's transaction when it is closed or when another sub-window takes the
 * focus from it.
 */
#include "references/mkb10/ui/mkb10_window.h"

#include "app/session.h"
#include "app/ui/command_module.h"
#include "app/ui/win_restorer_qt.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <unordered_map>

namespace lx::ui {

namespace {

// The row's ID is stored under this role in the indicator column; ItemOf and Reopen find rows by
// it.
constexpr int kIdRole = Qt::UserRole;

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

TfrmMKB10::TfrmMKB10(TDM &dm, TDMm &dmm, QWidget *parent) : QWidget(parent), m_dm(dm), m_dmm(dmm)
{
    setObjectName(QStringLiteral("frmMKB10"));
    setWindowTitle(QStringLiteral("Классификатор МКБ-10"));
    setAttribute(Qt::WA_DeleteOnClose);

    Band = new QLabel(QStringLiteral("Справочник МКБ-10"), this);
    Band->setAlignment(Qt::AlignCenter);
    Band->setFrameShape(QFrame::StyledPanel);

    cxdbTrMKB10 = new QTreeWidget(this);
    cxdbTrMKB10->setObjectName(QStringLiteral("cxdbTrMKB10"));
    cxdbTrMKB10->setColumnCount(ColumnCount);
    cxdbTrMKB10->setHeaderLabels({QString(), QStringLiteral("Наименование"),
                                  QStringLiteral("No класса"), QStringLiteral("No блока"),
                                  QStringLiteral("Код")});
    // The expand marks stand in the name column; the first one is the row indicator.
    cxdbTrMKB10->setTreePosition(ColName);
    cxdbTrMKB10->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxdbTrMKB10->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxdbTrMKB10->setSelectionMode(QAbstractItemView::SingleSelection);
    cxdbTrMKB10->setUniformRowHeights(true);
    cxdbTrMKB10->header()->setStretchLastSection(false);
    cxdbTrMKB10->header()->setSectionResizeMode(ColIndicator, QHeaderView::Fixed);
    cxdbTrMKB10->setColumnWidth(ColIndicator, 14);
    cxdbTrMKB10->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    cxdbTrMKB10->setStyleSheet(
        QStringLiteral("QTreeWidget::item:selected { color: navy; background: #FFFFE0; }"));
    connect(cxdbTrMKB10, &QTreeWidget::currentItemChanged, this, &TfrmMKB10::markCurrent);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Band);
    layout->addWidget(cxdbTrMKB10);

    if (QMdiArea *area = m_dmm.MdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, &TfrmMKB10::onMdiActivated);
}

void TfrmMKB10::Reopen()
{
    // The ID is taken before clear() deletes the items; with no current item nothing is kept, and
    // the first top-level item is chosen later.
    QTreeWidgetItem *current = cxdbTrMKB10->currentItem();
    const QVariant keep = current ? current->data(ColIndicator, kIdRole) : QVariant();
    cxdbTrMKB10->clear();
    try {
        // Any std::exception thrown while reading is shown through ShowError, and the method
        // returns with the tree already cleared, so the tree stays empty.
        fill(m_dm.Guard([this] { return ReadMkb10Tree(m_dm.Transact()); }));
    } catch (const std::exception &e) {
        m_dmm.ShowError(e.what());
        return;
    }
    QTreeWidgetItem *again = keep.isValid() ? ItemOf(keep.toLongLong()) : nullptr;
    // If the kept ID is no longer in the tree, the first top-level item becomes current, or none
    // when the tree is empty.
    cxdbTrMKB10->setCurrentItem(again ? again : cxdbTrMKB10->topLevelItem(0));
}

void TfrmMKB10::fill(const std::vector<Mkb10TreeRow> &rows)
{
    // Every row first, then the links: a row may come before its parent.
    std::unordered_map<std::int64_t, QTreeWidgetItem *> items;
    std::vector<QTreeWidgetItem *> made;
    made.reserve(rows.size());
    for (const Mkb10TreeRow &r : rows) {
        auto *item = new QTreeWidgetItem;
        item->setData(ColIndicator, kIdRole, QVariant::fromValue<qlonglong>(r.id));
        item->setText(ColName, qs(r.name));
        item->setText(ColClass, r.noClass ? QString::number(*r.noClass) : QString());
        item->setText(ColBlock, qs(r.noBlock));
        item->setText(ColCode, qs(r.code));
        items.emplace(r.id, item);
        made.push_back(item);
    }
    QList<QTreeWidgetItem *> roots;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto parent = items.find(rows[i].parent);
        // A row whose parent is not among the read rows, such as a class whose PARENT 0 names no
        // read row, or a row that names itself as parent, is shown at the top level.
        if (parent == items.end() || rows[i].parent == rows[i].id)
            roots.append(made[i]);
        else
            parent->second->addChild(made[i]);
    }
    cxdbTrMKB10->addTopLevelItems(roots);
}

QTreeWidgetItem *TfrmMKB10::ItemOf(std::int64_t id) const
{
    // Walks every item of the tree depth first, so the cost grows with the number of rows.
    for (QTreeWidgetItemIterator it(cxdbTrMKB10); *it; ++it)
        if ((*it)->data(ColIndicator, kIdRole).toLongLong() == id)
            return *it;
    return nullptr;
}

void TfrmMKB10::markCurrent(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // Only one row carries the mark: the arrow moves from the previous current item to the new
    // one.
    if (previous)
        previous->setText(ColIndicator, QString());
    if (current)
        current->setText(ColIndicator, QStringLiteral("▶"));
}

QMdiSubWindow *TfrmMKB10::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void TfrmMKB10::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Placement is restored on the first show only.
    if (!m_placed) {
        m_placed = true;
        m_dmm.Restorer().Restore(this);
    }
    m_active = true;
}

void TfrmMKB10::onMdiActivated(QMdiSubWindow *sub)
{
    // m_active tells whether this window was the active sub-window; a commit happens only on the
    // change from it to another sub-window or to none.
    const bool mine = sub && sub == subWindow();
    // Leaving the window commits the session's transaction.
    if (m_active && !mine)
        m_dm.TryCommit(false);
    m_active = mine;
}

void TfrmMKB10::closeEvent(QCloseEvent *event)
{
    m_dmm.Restorer().Save(this);
    m_dm.TryCommit(false);
    m_active = false;
    event->accept();
}

void BindMkb10Window(TDMm &dmm)
{
    dmm.SetCommand(dmm.actMKB10, [&dmm] {
        // Without a session the command does nothing.
        TDM *dm = dmm.Session();
        if (!dm)
            return;
        QWidget *w =
            dmm.ShowMdiWindow(QString::fromLatin1(kMkb10WindowKey),
                              [dm, &dmm]() -> QWidget * { return new TfrmMKB10(*dm, dmm); });
        // Whether the window was created now or was already open, it gets its caption and reads
        // the tree again; a widget of another type under the key is left alone.
        if (auto *frm = qobject_cast<TfrmMKB10 *>(w)) {
            frm->setWindowTitle(QStringLiteral("Классификатор МКБ-10"));
            frm->Reopen();
        }
    });
}

} // namespace lx::ui
