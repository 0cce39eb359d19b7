#pragma once
// TfrmAddrFull ("Адрес КЛАДР"): the structured address dialog. The widgets
// show a TAddressEntry and pass the user's choices and typing to it.

#include "address/address_entry.h"
#include "address/qv_address.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lx::ui {

class TfrmAddrFull : public QDialog, public address::IAddressDialog
{
    Q_OBJECT

public:
    TfrmAddrFull(address::TQvAddress &binding, QWidget *parent = nullptr);
    ~TfrmAddrFull() override;

    // Loads the record (FormShow) and shows the dialog modally; writes the
    // record when closed with OK.
    bool Execute(address::IAddressRecord &record, const std::string &fullAddressField,
                 const std::string &kladrField) override;
    void CloseLists() override;

    // Opening without the modal loop (FormShow): false, after the message,
    // when the address database is not connected.
    bool FormShow(const address::IAddressRecord &record, const std::string &fullAddressField,
                  const std::string &kladrField);
    // Closing: writes the record when the result is OK, then closes the lists.
    void FormClose(address::IAddressRecord &record);

    address::TAddressEntry &Entry() { return m_entry; }

    QLineEdit *cxCountry, *edIndex, *edHouse, *edKorpus, *edBuild, *edFlat, *cxKLADR;
    QComboBox *cxRegion, *cxRaion, *cxCity, *cxWilage, *cxStreet;
    QPlainTextEdit *cxAddrFull;
    QPushButton *btOK, *btCancel;

private:
    void showEntry();
    QComboBox *list(int level) const;

    address::TQvAddress &m_binding;
    address::TAddressEntry m_entry;
    bool m_showing = false;
};

// Lets the binding create this dialog at first use.
void InstallAddressDialog(address::TQvAddress &binding);

} // namespace lx::ui
