/*
 * Lets the user pick a certificate from one of the stores named in kChooserTabs. Each change of
 * tab, GOST filter or requirements choice rebuilds the grid from chooserRows, and m_rows keeps the
 * rows behind it so that the current grid row maps back to a certificate for showing it, checking
 * its private key or building the reference ChooseCertificate returns. The grid's context menu
 * offers the details dialog and the key check.
 */
#include "exchange/ui/cert_dialog.h"

#include "common/messages.h"
#include "exchange/ui/cert_details_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lx::exchange {

namespace {

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

TGetCertDlg::TGetCertDlg(int store, IMessages &messages, QWidget *parent)
    : QDialog(parent), m_messages(messages)
{
    setWindowTitle(QStringLiteral("Выбор сертификата"));
    setObjectName(QStringLiteral("TGetCertDlg"));

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabStores"));
    for (const char *caption : kChooserTabs)
        m_tabs->addTab(QString::fromUtf8(caption));
    m_tabs->setExpanding(false);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("sgCerts"));
    m_grid->setColumnCount(static_cast<int>(kChooserHeaders.size()));
    QStringList headers;
    for (const char *h : kChooserHeaders)
        headers << QString::fromUtf8(h);
    m_grid->setHorizontalHeaderLabels(headers);
    // The signature algorithm is kept with the row but not shown.
    m_grid->setColumnHidden(ColAlgorithm, true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    // With ActionsContextMenu a right click on the grid lists the two actions added below.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_actShow = new QAction(QStringLiteral("Показать сертификат"), m_grid);
    m_actCheckKey = new QAction(QStringLiteral("Проверить закрытый ключ"), m_grid);
    m_grid->addAction(m_actShow);
    m_grid->addAction(m_actCheckKey);

    m_cbGost = new QCheckBox(QStringLiteral("Только ГОСТ Р 34.11/34.10-2001"), this);
    m_cbGost->setObjectName(QStringLiteral("cbGost"));
    m_cbGost->setChecked(true);
    m_cbVaskor = new QCheckBox(QStringLiteral("Удовлетворяющие требованиям Vaskor"), this);
    m_cbVaskor->setObjectName(QStringLiteral("cbVaskor"));
    m_rgVaskorTreb = new QGroupBox(this);
    m_rgVaskorTreb->setObjectName(QStringLiteral("rgVaskorTreb"));
    m_before2013 = new QRadioButton(QStringLiteral("..до 01.07.2013"), m_rgVaskorTreb);
    m_from2013 = new QRadioButton(QStringLiteral("..  с  01.07.2013"), m_rgVaskorTreb);
    m_from2013->setChecked(true);
    auto *rg = new QHBoxLayout(m_rgVaskorTreb);
    rg->addWidget(m_before2013);
    rg->addWidget(m_from2013);
    // The requirements filter is hidden and off whenever the dialog opens.
    m_cbVaskor->setChecked(false);
    m_cbVaskor->setVisible(false);
    m_rgVaskorTreb->setVisible(false);

    auto *buttons = new QDialogButtonBox(this);
    m_btOK = buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
    m_btOK->setObjectName(QStringLiteral("btOK"));
    m_lbEmpty = new QLabel(this);
    m_lbEmpty->setObjectName(QStringLiteral("lbEmpty"));
    m_lbEmpty->setWordWrap(true);
    m_lbEmpty->setVisible(false);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btCancel"));

    auto *filters = new QHBoxLayout;
    filters->addWidget(m_cbGost);
    filters->addWidget(m_cbVaskor);
    filters->addWidget(m_rgVaskorTreb);
    filters->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_grid);
    layout->addWidget(m_lbEmpty);
    layout->addLayout(filters);
    layout->addWidget(buttons);
    resize(900, 420);

    // A store index outside the tabs falls back to the first tab.
    m_tabs->setCurrentIndex(store >= 0 && store < m_tabs->count() ? store : 0);
    FillGrid();

    // The signals are connected only after the first fill, so setting the starting tab above does
    // not rebuild the grid a second time.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { FillGrid(); });
    connect(m_cbGost, &QCheckBox::toggled, this, [this] { FillGrid(); });
    connect(m_cbVaskor, &QCheckBox::toggled, this, [this] { FillGrid(); });
    // The two radio buttons are exclusive, so any change toggles m_before2013 and this one
    // connection refills the grid once per choice.
    connect(m_before2013, &QRadioButton::toggled, this, [this] { FillGrid(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An empty row is nothing to choose.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (currentRow())
            accept();
    });
    connect(m_actShow, &QAction::triggered, this, [this] { ShowCertificate(); });
    connect(m_actCheckKey, &QAction::triggered, this, [this] { CheckPrivateKey(); });
}

int TGetCertDlg::storeIndex() const
{
    return m_tabs->currentIndex();
}

ChooserFilter TGetCertDlg::filter() const
{
    ChooserFilter f;
    f.gostOnly = m_cbGost->isChecked();
    f.vaskor = m_cbVaskor->isChecked();
    // 0 for the choice before the date, 1 for the one from it.
    f.vaskorChoice = m_before2013->isChecked() ? 0 : 1;
    return f;
}

void TGetCertDlg::FillGrid()
{
    m_rows = chooserRows(storeIndex(), filter());
    // The header and at least one (possibly empty) row.
    const int count = std::max<int>(1, static_cast<int>(m_rows.size()));
    m_grid->clearContents();
    m_grid->setRowCount(count);
    // Rows past m_rows are the single blank padding row, filled with empty texts.
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            m_grid->setItem(r, c,
                            new QTableWidgetItem(r < static_cast<int>(m_rows.size())
                                                     ? qs(m_rows[r].cells[c])
                                                     : QString()));
    // The first cell is made current even on the blank row; currentRow still returns null there.
    m_grid->setCurrentCell(0, 0);
    m_grid->resizeColumnsToContents();
    // Nothing to choose: say so, and "ОК" has nothing to confirm.
    const bool empty = m_rows.empty();
    m_lbEmpty->setText(
        !empty ? QString()
        : m_cbGost->isChecked()
            ? QStringLiteral("В этом хранилище нет сертификатов ГОСТ. Выберите другое хранилище "
                             "или снимите флажок \"Только ГОСТ\".")
            : QStringLiteral("В этом хранилище нет сертификатов. Выберите другое хранилище."));
    m_lbEmpty->setVisible(empty);
    // Without rows OK is disabled, so the dialog can only be accepted by double click on a real
    // row or not at all.
    m_btOK->setEnabled(!empty);
}

const ChooserRow *TGetCertDlg::currentRow() const
{
    const int r = m_grid->currentRow();
    // No current row or the blank padding row gives null, which every action and chosen treat as
    // nothing chosen.
    if (r < 0 || r >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[r];
}

gateway::CertificateReference TGetCertDlg::chosen() const
{
    if (const ChooserRow *row = currentRow())
        return rowReference(storeIndex(), *row);
    // With nothing chosen the reference carries only the store index, everything else default.
    gateway::CertificateReference empty;
    empty.store = storeIndex();
    return empty;
}

void TGetCertDlg::ShowCertificate()
{
    const ChooserRow *row = currentRow();
    if (!row)
        return;
    // A row whose certificate can no longer be found opens nothing and says nothing.
    if (const auto found = findRowCertificate(storeIndex(), *row)) {
        TCertDetailsDlg details(*found, this);
        details.exec();
    }
}

void TGetCertDlg::CheckPrivateKey()
{
    const ChooserRow *row = currentRow();
    if (!row)
        return;
    const std::string answer = privateKeyAnswer(storeIndex(), *row);
    // An empty answer from privateKeyAnswer shows no message.
    if (!answer.empty())
        m_messages.show(answer, "Выбор сертификата", MsgIcon::Information);
}

bool ChooseCertificate(int &store, gateway::CertificateReference &ref, IMessages &messages,
                       QWidget *parent)
{
    // store picks the starting tab; store and ref are written only when the dialog is accepted,
    // and a cancel leaves both unchanged and returns false.
    TGetCertDlg dlg(store, messages, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    store = dlg.storeIndex();
    ref = dlg.chosen();
    return true;
}

} // namespace lx::exchange
