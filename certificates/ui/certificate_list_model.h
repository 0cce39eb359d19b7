#pragma once
// The grid's model over the editor's list: read-only, rows fetched in
// batches as the view scrolls (canFetchMore/fetchMore), so a table of any size
// opens with one screen of rows.

#include <QAbstractTableModel>

namespace lx {
class TCertificateEditor;
}

namespace lx::ui {

class TCertificateListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TCertificateListModel(TCertificateEditor &editor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The editor tells the model about its list through these.
    void listAboutToReset() { beginResetModel(); }
    void listReset() { endResetModel(); }
    void rowsAboutToBeAppended(int first, int last) { beginInsertRows({}, first, last); }
    void rowsAppended() { endInsertRows(); }

private:
    TCertificateEditor &m_editor;
};

} // namespace lx::ui
