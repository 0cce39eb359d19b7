#pragma once
// TfrmDataSets: the template's data sets in the designer. Each has a name, its
// SQL on the certificate database (empty for a set the program supplies, such
// as "frxqryHL") and the parameters the SQL names, asked before the report runs.

#include "certificates/report/report_template.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QPushButton;

namespace lx::ui {

class TfrmDataSets : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDataSets(std::vector<report::DataSetDef> sets, QWidget *parent = nullptr);

    QListWidget *lbSets;
    QLineEdit *edName;
    QPlainTextEdit *mmSql;
    QTableWidget *grdParams;
    QPushButton *btAdd, *btDelete, *btAddParam, *btDeleteParam, *btOK, *btCancel;

    // The sets as edited (the fields of the shown set taken over).
    std::vector<report::DataSetDef> DataSets();
    void AddDataSet();
    void DeleteDataSet();
    void AddParameter();

    // Shows the dialog modally; true (with sets replaced) on "OK".
    static bool Edit(std::vector<report::DataSetDef> &sets, QWidget *parent);

private:
    void show(int row);
    void takeOver();

    std::vector<report::DataSetDef> m_sets;
    int m_row = -1;
    bool m_loading = false;
};

} // namespace lx::ui
