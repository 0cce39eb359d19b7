#include "certificates/ui/grid_selection_order.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

#include <algorithm>

namespace lx::ui {

TSelectionOrder::TSelectionOrder(QItemSelectionModel *selection, QObject *parent)
    : QObject(parent), m_selection(selection)
{
    connect(selection, &QItemSelectionModel::selectionChanged, this, &TSelectionOrder::changed);
    // A reset clears the selection without telling; rows taken out renumber
    // the rest. Either way what was remembered no longer names the same rows.
    if (const QAbstractItemModel *model = selection->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &TSelectionOrder::forget);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TSelectionOrder::forget);
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first) {
                    // Rows fetched at the end leave the others where they were.
                    if (first < static_cast<int>(m_mark.size()))
                        forget();
                });
    }
}

void TSelectionOrder::forget()
{
    m_order.clear();
    m_mark.clear();
    m_live = 0;
}

void TSelectionOrder::changed(const QItemSelection &selected, const QItemSelection &deselected)
{
    for (const QItemSelectionRange &range : deselected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (row < static_cast<int>(m_mark.size()) && m_mark[static_cast<std::size_t>(row)]) {
                m_mark[static_cast<std::size_t>(row)] = 0;
                --m_live;
            }
    for (const QItemSelectionRange &range : selected) {
        if (range.bottom() >= static_cast<int>(m_mark.size()))
            m_mark.resize(static_cast<std::size_t>(range.bottom()) + 1, 0);
        for (int row = range.top(); row <= range.bottom(); ++row) {
            auto &mark = m_mark[static_cast<std::size_t>(row)];
            if (mark)
                continue; // another column of a row already selected
            mark = ++m_next;
            m_order.emplace_back(row, mark);
            ++m_live;
        }
    }
    // Entries of deselected rows are dropped once they outnumber the rest.
    if (m_order.size() > 2 * m_live + 1024) {
        std::erase_if(m_order, [this](const std::pair<int, std::uint64_t> &e) {
            return m_mark[static_cast<std::size_t>(e.first)] != e.second;
        });
    }
}

std::vector<int> TSelectionOrder::Rows() const
{
    const QModelIndexList selectedRows = m_selection->selectedRows();
    std::vector<char> selected;
    for (const QModelIndex &i : selectedRows) {
        const auto row = static_cast<std::size_t>(i.row());
        if (row >= selected.size())
            selected.resize(row + 1, 0);
        selected[row] = 1;
    }
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(selectedRows.size()));
    for (const auto &[row, mark] : m_order) {
        const auto r = static_cast<std::size_t>(row);
        if (r < selected.size() && selected[r] && m_mark[r] == mark) {
            rows.push_back(row);
            selected[r] = 0;
        }
    }
    // Rows selected without a word to us (none expected) follow, top to bottom.
    for (std::size_t r = 0; r < selected.size(); ++r)
        if (selected[r])
            rows.push_back(static_cast<int>(r));
    return rows;
}

} // namespace lx::ui
