#pragma once
// The order in which the rows of a grid were selected: rows picked one by one
// keep the order of the clicks, a range comes top to bottom, a row deselected
// and picked again moves to the end. The selection model stays the authority
// on which rows are selected; this only remembers their order.

#include <QItemSelection>
#include <QObject>

#include <cstdint>
#include <utility>
#include <vector>

class QItemSelectionModel;

namespace lx::ui {

class TSelectionOrder : public QObject
{
    Q_OBJECT

public:
    explicit TSelectionOrder(QItemSelectionModel *selection, QObject *parent = nullptr);

    // The selected rows, in the order they were selected.
    std::vector<int> Rows() const;

private:
    void changed(const QItemSelection &selected, const QItemSelection &deselected);
    void forget();

    QItemSelectionModel *m_selection;
    // (row, mark) in the order of selection; an entry counts while the row's
    // current mark is the same (a later selection of the row gives it a new one).
    std::vector<std::pair<int, std::uint64_t>> m_order;
    std::vector<std::uint64_t> m_mark; // by row; 0 = not selected
    std::uint64_t m_next = 0;
    std::size_t m_live = 0;
};

} // namespace lx::ui
