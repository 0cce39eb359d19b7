#pragma once
// TfrmConnectionProperty: the caption, server and path of one registered
// database.

#include "updater/connection_registry.h"

#include <QDialog>

namespace lx::upd {

class TqvButton;
class TqvButtonPanel;
class TqvLabeledComboControl;
class TqvLabeledEditControl;

class TfrmConnectionProperty : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmConnectionProperty(QWidget *parent = nullptr);

    // Fills the fields: "REMOTE" when the server name is not blank.
    void SetDatabase(const RegisteredDatabase &db);
    RegisteredDatabase Database() const;
    // What the file button does with the file chosen.
    void FileChosen(const QString &file);
    // "LOCAL" clears and disables the server name; "REMOTE" enables it.
    void ServerChanged();
    void UpdateOK();

    TqvLabeledEditControl *edCaption;
    TqvLabeledComboControl *cbServer;
    TqvLabeledEditControl *edServerName;
    TqvLabeledEditControl *edDatabase;
    TqvButton *btnFile;
    TqvButtonPanel *pnlButtons;
    QAction *actOK;
    QAction *actCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ChooseFile();
};

// Shows the dialog with caption title for db; true on OK, with db changed.
bool EditConnection(QWidget *parent, const QString &title, RegisteredDatabase &db);

} // namespace lx::upd
