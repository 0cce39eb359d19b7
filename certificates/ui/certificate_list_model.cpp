/*
 * Shows the editor's rows as a flat, read-only Qt table. Row counts and cell text are read from
 * the editor on every call, while column layout and captions come from CertificateListColumns.
 * Rows arrive lazily: the view calls canFetchMore and fetchMore, which pull a batch into the
 * editor. The editor then reports the change back through the begin/end hooks in the header, and
 * those calls must bracket every change to its row list.
 */
#include "certificates/ui/certificate_list_model.h"

#include "certificates/certificate_editor.h"

namespace lx::ui {

TCertificateListModel::TCertificateListModel(TCertificateEditor &editor, QObject *parent)
    : QAbstractTableModel(parent), m_editor(editor)
{}

int TCertificateListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would be a child of a row, and a flat table has none, so only the top level
    // reports rows.
    return parent.isValid() ? 0 : m_editor.RowCount();
}

int TCertificateListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(CertificateListColumns().size());
}

QVariant TCertificateListModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index that outlived its row, for example one the view still holds while a reset
    // is running.
    if (!index.isValid() || index.row() >= m_editor.RowCount())
        return {};
    const auto column = static_cast<std::size_t>(index.column());
    const ListColumn &c = CertificateListColumns()[column];
    const std::string text = ListCellText(m_editor.Row(index.row()), column);
    // A check column answers only CheckStateRole, where "1" is checked and any other text
    // unchecked; it returns no display text, so nothing is drawn beside the box.
    if (c.kind == ListColumn::Check) {
        if (role == Qt::CheckStateRole)
            return text == "1" ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // The tooltip repeats the cell text so a clipped cell can still be read in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromStdString(text);
    return {};
}

QVariant TCertificateListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and out-of-range sections fall back to Qt's default, which
    // numbers the rows.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(CertificateListColumns()[static_cast<std::size_t>(section)].caption);
}

Qt::ItemFlags TCertificateListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Read-only: editing happens in the edit panel.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool TCertificateListModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level can grow, and only while the editor has unread rows.
    return !parent.isValid() && m_editor.CanFetchMore();
}

void TCertificateListModel::fetchMore(const QModelIndex &parent)
{
    // The new rows reach the view through rowsAboutToBeAppended and rowsAppended, which the editor
    // calls.
    if (!parent.isValid())
        m_editor.FetchMore(TCertificateEditor::kBatch);
}

} // namespace lx::ui
