#pragma once
// Our own certificate viewer: the certificate's facts as a read-only list.

// moc need not read the core headers (it trips over the standard library ones).
#ifndef Q_MOC_RUN
#include "certstore/cert_store.h"
#endif

#include <QDialog>

class QTableWidget;

namespace lx::exchange {

class TCertDetailsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TCertDetailsDlg(const certs::StoredCertificate &cert, QWidget *parent = nullptr);
    QTableWidget *fields() const { return m_fields; }

private:
    QTableWidget *m_fields = nullptr;
};

} // namespace lx::exchange
