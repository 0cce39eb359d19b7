/*
 * Shows one stored certificate as a read-only two-column table of field names and values taken
 * from certificateDetails, with a Close button that rejects the dialog.
 */
#include "exchange/ui/cert_details_dialog.h"

#include "exchange/cert_chooser_rows.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lx::exchange {

TCertDetailsDlg::TCertDetailsDlg(const certs::StoredCertificate &cert, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Сертификат"));
    const auto details = certificateDetails(cert);
    m_fields = new QTableWidget(static_cast<int>(details.size()), 2, this);
    m_fields->setObjectName(QStringLiteral("tblFields"));
    m_fields->setHorizontalHeaderLabels({QStringLiteral("Поле"), QStringLiteral("Значение")});
    m_fields->verticalHeader()->setVisible(false);
    m_fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fields->horizontalHeader()->setStretchLastSection(true);
    // One row per detail pair, in the order certificateDetails gives them; the name column is then
    // sized to its contents while the value column stretches to fill the width.
    for (int i = 0; i < static_cast<int>(details.size()); ++i) {
        m_fields->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(details[i].first)));
        m_fields->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(details[i].second)));
    }
    m_fields->resizeColumnToContents(0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fields);
    layout->addWidget(buttons);
    resize(640, 360);
}

} // namespace lx::exchange
