#pragma once
// "Выбор сертификата": the certificates of one of the eight stores, a tab each,
// with the GOST and the (hidden) requirements filters; hands back the chosen
// certificate as a CertificateReference.

// moc need not read the core headers (it trips over the standard library ones).
#ifndef Q_MOC_RUN
#include "exchange/cert_chooser_rows.h"
#endif
#include "gateway/certificate_reference.h"

#include <QDialog>

#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTableWidget;

namespace lx {
class IMessages;
}

namespace lx::exchange {

class TGetCertDlg : public QDialog
{
    Q_OBJECT
public:
    TGetCertDlg(int store, IMessages &messages, QWidget *parent = nullptr);

    int storeIndex() const;
    // The reference of the selected row (empty texts when the row is empty).
    gateway::CertificateReference chosen() const;

    // Filling, and the two commands of the context menu.
    void FillGrid();
    void ShowCertificate();
    void CheckPrivateKey();

    QTabBar *tabs() const { return m_tabs; }
    QTableWidget *grid() const { return m_grid; }
    QCheckBox *cbGost() const { return m_cbGost; }
    QCheckBox *cbVaskor() const { return m_cbVaskor; }
    QAction *actShow() const { return m_actShow; }
    QAction *actCheckKey() const { return m_actCheckKey; }
    QPushButton *btOK() const { return m_btOK; }
    // Says that the store (with the filters) holds no certificate; hidden otherwise.
    QLabel *lbEmpty() const { return m_lbEmpty; }

private:
    ChooserFilter filter() const;
    const ChooserRow *currentRow() const;

    IMessages &m_messages;
    QTabBar *m_tabs = nullptr;
    QTableWidget *m_grid = nullptr;
    QCheckBox *m_cbGost = nullptr;
    QCheckBox *m_cbVaskor = nullptr;
    QGroupBox *m_rgVaskorTreb = nullptr;
    QRadioButton *m_before2013 = nullptr;
    QRadioButton *m_from2013 = nullptr;
    QAction *m_actShow = nullptr;
    QAction *m_actCheckKey = nullptr;
    QPushButton *m_btOK = nullptr;
    QLabel *m_lbEmpty = nullptr;
    std::vector<ChooserRow> m_rows;
};

// Shows the dialog on the given store; true with store and reference filled when
// the user confirmed a choice, false with nothing changed otherwise.
bool ChooseCertificate(int &store, gateway::CertificateReference &ref, IMessages &messages,
                       QWidget *parent = nullptr);

} // namespace lx::exchange
