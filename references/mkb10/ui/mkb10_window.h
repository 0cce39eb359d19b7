#pragma once
// TfrmMKB10, "Классификатор МКБ-10": the single-instance MDI child that shows
// the ICD-10 classifier read-only as a tree (classes, blocks, codes) over the
// session's transaction.

#include "references/mkb10/mkb10_tree.h"

#include <QWidget>

class QLabel;
class QMdiSubWindow;
class QTreeWidget;
class QTreeWidgetItem;

namespace lx {
class TDM;
}

namespace lx::ui {

class TDMm;

// The key of the window in the window registry.
inline constexpr const char *kMkb10WindowKey = "TfrmMKB10";

class TfrmMKB10 : public QWidget
{
    Q_OBJECT

public:
    // Tree columns: the row indicator, then the four of the classifier.
    enum Column { ColIndicator, ColName, ColClass, ColBlock, ColCode, ColumnCount };

    TfrmMKB10(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);

    // Reads the tree again (qryklMKB10); the current row is kept when it is
    // still there. A database error is shown and leaves the tree empty.
    void Reopen();

    QTreeWidget *cxdbTrMKB10;
    QLabel *Band;

    // The item of a row ID, or null when the tree does not show it.
    QTreeWidgetItem *ItemOf(std::int64_t id) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fill(const std::vector<Mkb10TreeRow> &rows);
    void markCurrent(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void onMdiActivated(QMdiSubWindow *sub);
    QMdiSubWindow *subWindow() const;

    TDM &m_dm;
    TDMm &m_dmm;
    bool m_placed = false;
    bool m_active = false;
};

// Binds "Классификатор МКБ-10" (actMKB10): brings the window to the front or
// creates it, sets its caption and reads the tree again.
void BindMkb10Window(TDMm &dmm);

} // namespace lx::ui
