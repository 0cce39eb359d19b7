/*
 * Edits a list of data set definitions in a modal dialog: a list of sets on the left, and the
 * name, SQL and parameter grid of the chosen set on the right. The dialog works on its own copy,
 * m_sets. m_row is the set whose fields the editors show, and takeOver writes those editors back
 * into that set before another set is shown or added, or the list is read. show fills the editors
 * from a set while m_loading is set, so takeOver does nothing during loading. Edit runs the dialog
 * and, on acceptance, replaces the caller's vector with DataSets, which drops sets left without a
 * name.
 */
#include "certificates/report/ui/data_sets_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lx::ui {

using report::ParamType;

namespace {

// A combo box's index is cast to ParamType and back, so the order of these captions must follow
// the enum's values.
const QStringList kTypeCaptions{QStringLiteral("Текст"), QStringLiteral("Целое"),
                                QStringLiteral("Дата")};

} // namespace

TfrmDataSets::TfrmDataSets(std::vector<report::DataSetDef> sets, QWidget *parent)
    : QDialog(parent), m_sets(std::move(sets))
{
    setObjectName(QStringLiteral("frmDataSets"));
    setWindowTitle(QStringLiteral("Наборы данных"));
    resize(800, 520);

    lbSets = new QListWidget(this);
    lbSets->setObjectName(QStringLiteral("lbSets"));
    btAdd = new QPushButton(QStringLiteral("Добавить"), this);
    btDelete = new QPushButton(QStringLiteral("Удалить"), this);
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    mmSql = new QPlainTextEdit(this);
    mmSql->setObjectName(QStringLiteral("mmSql"));
    mmSql->setPlaceholderText(QStringLiteral("select ... from BD_HL where LN_DATE between "
                                             ":DATE_FROM and :DATE_TO"));
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mmSql->setFont(mono);
    grdParams = new QTableWidget(0, 3, this);
    grdParams->setObjectName(QStringLiteral("grdParams"));
    grdParams->setHorizontalHeaderLabels(
        {QStringLiteral("Параметр"), QStringLiteral("Тип"), QStringLiteral("Подпись")});
    grdParams->horizontalHeader()->setStretchLastSection(true);
    btAddParam = new QPushButton(QStringLiteral("Добавить параметр"), this);
    btDeleteParam = new QPushButton(QStringLiteral("Удалить параметр"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btOK = buttons->button(QDialogButtonBox::Ok);
    btOK->setText(QStringLiteral("OK"));
    btCancel = buttons->button(QDialogButtonBox::Cancel);
    btCancel->setText(QStringLiteral("Отмена"));

    auto *left = new QVBoxLayout;
    left->addWidget(lbSets);
    auto *leftButtons = new QHBoxLayout;
    leftButtons->addWidget(btAdd);
    leftButtons->addWidget(btDelete);
    left->addLayout(leftButtons);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Имя"), this));
    right->addWidget(edName);
    right->addWidget(new QLabel(QStringLiteral("SQL"), this));
    right->addWidget(mmSql, 2);
    right->addWidget(new QLabel(QStringLiteral("Параметры"), this));
    right->addWidget(grdParams, 1);
    auto *paramButtons = new QHBoxLayout;
    paramButtons->addWidget(btAddParam);
    paramButtons->addWidget(btDeleteParam);
    paramButtons->addStretch();
    right->addLayout(paramButtons);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // List rows mirror m_sets by index: every method relies on row i of lbSets being m_sets[i].
    for (const auto &s : m_sets)
        lbSets->addItem(s.name);
    // Changing row first saves the editors into the set shown so far (m_row), then loads the new
    // row; row -1 clears and disables the editors.
    connect(lbSets, &QListWidget::currentRowChanged, this, [this](int row) {
        takeOver();
        show(row);
    });
    connect(btAdd, &QPushButton::clicked, this, &TfrmDataSets::AddDataSet);
    connect(btDelete, &QPushButton::clicked, this, &TfrmDataSets::DeleteDataSet);
    connect(btAddParam, &QPushButton::clicked, this, &TfrmDataSets::AddParameter);
    // Removes the grid row only; the set's parameters change when takeOver next reads the grid.
    connect(btDeleteParam, &QPushButton::clicked, this, [this] {
        if (grdParams->currentRow() >= 0)
            grdParams->removeRow(grdParams->currentRow());
    });
    // Mirrors the typed name into the list entry as the user types; textEdited is not emitted by
    // setText, so loading a set in show does not rewrite the list.
    connect(edName, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_row >= 0)
            lbSets->item(m_row)->setText(text.trimmed());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // With sets, row 0 becomes current and the row handler already shows it; with none, the row
    // stays -1 and no signal fires, so the explicit show is what disables the editors.
    lbSets->setCurrentRow(m_sets.empty() ? -1 : 0);
    show(lbSets->currentRow());
}

void TfrmDataSets::show(int row)
{
    m_loading = true;
    // Rows out of range, such as -1 from an empty list, mean that no set is shown.
    m_row = (row >= 0 && row < int(m_sets.size())) ? row : -1;
    const bool any = m_row >= 0;
    for (QWidget *w : std::initializer_list<QWidget *>{edName, mmSql, grdParams, btAddParam,
                                                       btDeleteParam, btDelete})
        w->setEnabled(any);
    // The grid is emptied in both branches, so no rows of the previous set remain.
    grdParams->setRowCount(0);
    if (!any) {
        edName->clear();
        mmSql->clear();
        m_loading = false;
        return;
    }
    const auto &s = m_sets[std::size_t(m_row)];
    edName->setText(s.name);
    mmSql->setPlainText(s.sql);
    // Each parameter gets a fresh row from AddParameter, which creates the two items and the type
    // combo that the next lines fill.
    for (const auto &p : s.parameters) {
        AddParameter();
        const int r = grdParams->rowCount() - 1;
        grdParams->item(r, 0)->setText(p.name);
        qobject_cast<QComboBox *>(grdParams->cellWidget(r, 1))->setCurrentIndex(int(p.type));
        grdParams->item(r, 2)->setText(p.caption);
    }
    m_loading = false;
}

void TfrmDataSets::takeOver()
{
    // Does nothing while show is filling the editors, and when no set is shown, as after
    // AddDataSet or DeleteDataSet cleared m_row.
    if (m_loading || m_row < 0 || m_row >= int(m_sets.size()))
        return;
    auto &s = m_sets[std::size_t(m_row)];
    s.name = edName->text().trimmed();
    s.sql = mmSql->toPlainText().trimmed();
    s.parameters.clear();
    for (int r = 0; r < grdParams->rowCount(); ++r) {
        report::ParameterDef p;
        // A parameter is named as the SQL writes it, with or without the colon.
        p.name = grdParams->item(r, 0)->text().trimmed().toUpper();
        if (p.name.startsWith(QLatin1Char(':')))
            p.name.remove(0, 1);
        // Rows with no name, a bare ":" included, are dropped rather than stored.
        if (p.name.isEmpty())
            continue;
        // currentIndex is -1 only for a combo with nothing selected; max turns that into the first
        // type.
        p.type = static_cast<ParamType>(
            std::max(0, qobject_cast<QComboBox *>(grdParams->cellWidget(r, 1))->currentIndex()));
        p.caption = grdParams->item(r, 2)->text().trimmed();
        s.parameters.push_back(p);
    }
}

// Sets whose trimmed name is empty are left out, so clearing a set's name removes it from the
// result.
std::vector<report::DataSetDef> TfrmDataSets::DataSets()
{
    takeOver();
    std::vector<report::DataSetDef> out;
    for (const auto &s : m_sets)
        if (!s.name.isEmpty())
            out.push_back(s);
    return out;
}

void TfrmDataSets::AddDataSet()
{
    takeOver();
    report::DataSetDef s;
    // The default name counts the existing sets: with two sets the new one is "ds3".
    s.name = QStringLiteral("ds%1").arg(m_sets.size() + 1);
    m_sets.push_back(s);
    lbSets->addItem(s.name);
    m_row = -1; // nothing shown to take over: the new set is shown next
    // The resulting currentRowChanged calls takeOver, which returns at once because m_row is -1,
    // and then show loads the new set.
    lbSets->setCurrentRow(int(m_sets.size()) - 1);
}

void TfrmDataSets::DeleteDataSet()
{
    const int row = m_row;
    if (row < 0)
        return;
    // m_sets is erased before takeItem. When takeItem moves the current row, the handler's
    // takeOver is skipped because m_row is -1, and the index it shows already points at the right
    // set.
    m_row = -1;
    m_sets.erase(m_sets.begin() + row);
    delete lbSets->takeItem(row);
    // Shows the row the list made current after the removal, or clears the editors when no set is
    // left.
    show(lbSets->currentRow());
}

void TfrmDataSets::AddParameter()
{
    const int r = grdParams->rowCount();
    grdParams->insertRow(r);
    grdParams->setItem(r, 0, new QTableWidgetItem);
    // After setCellWidget the grid owns the combo; it starts at index 0, the first type.
    auto *type = new QComboBox(grdParams);
    type->addItems(kTypeCaptions);
    grdParams->setCellWidget(r, 1, type);
    grdParams->setItem(r, 2, new QTableWidgetItem);
}

bool TfrmDataSets::Edit(std::vector<report::DataSetDef> &sets, QWidget *parent)
{
    // The dialog edits a copy; the caller's vector changes only on acceptance.
    TfrmDataSets dialog(sets, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    sets = dialog.DataSets();
    return true;
}

} // namespace lx::ui
