#pragma once
// "Текущее ЛПУ": the institution book's window. The common book window with
// input limits on the registration numbers, the address button (the address
// text from its parts), the KLADR button (the structured address dialog),
// the provider pick list and the certificate drop-down of the signing rows.

#include "references/lpu_book.h"
#include "references/ui/reference_window.h"

class QAction;
class QFrame;
class QTableWidget;

namespace lx::ui {

// Shown by the KLADR button while the address database holds no classifier.
inline constexpr const char *kKladrNotLoaded =
    "Адресный классификатор не загружен, выбрать адрес из него нельзя. Загрузите его: "
    "\"Сервис\" - \"Настройка адресной базы\" - \"Загрузка данных адресной БД\".";

class TfrmRefLPU : public T_Reference
{
    Q_OBJECT

public:
    TfrmRefLPU(TDM &dm, TDMm &dmm, QWidget *parent = nullptr);
    TLpuBook &Lpu();

    // The buttons of LPU_ADDRESS and LPU_ADDRESS_KLADR.
    void AddressButtonClick();
    void KladrButtonClick();
    // Opens the certificate drop-down filled from the "My" store.
    void ShowCertificates();
    // A click on a row of the drop-down.
    void CertificateChosen(int row);

    QAction *actAddress;
    QAction *actKladr;
    QFrame *pnlECP;
    QTableWidget *sgdECP;

private:
    void updateNowLpuEditor();
    void fillCertificates();
    std::vector<LpuCertificateRow> m_certificates;
};

} // namespace lx::ui
