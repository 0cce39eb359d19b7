/*
 * Builds the connection-properties dialog at fixed, DPI-scaled positions and keeps it consistent
 * through slots. The server choice enables or clears the server-name field, edits to the caption
 * or path turn OK on or off, and the file button fills the path. SetDatabase loads a registered
 * database into the fields and Database reads them back. EditConnection wraps that round trip in a
 * modal exec and writes to the caller's record only on accept.
 */
#include "updater/ui/connection_property.h"

#include "updater/ui/controls/button_panel.h"
#include "updater/ui/controls/labeled_fields.h"

#include <QAction>
#include <QFileDialog>

namespace lx::upd {

static QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

TfrmConnectionProperty::TfrmConnectionProperty(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Свойства соединения"));
    // All geometry goes through ScaledPixels, so the 360 by 250 layout is drawn for 96 DPI; at 144
    // DPI px(360) becomes 360*144/96 = 540.
    auto px = [this](int n) { return ScaledPixels(this, n); };
    setFixedSize(px(360), px(250));

    auto *fields = new QWidget(this);
    // The field area stops 38 scaled pixels above the bottom, leaving room for the button panel
    // placed at that offset below.
    fields->setGeometry(0, 0, px(360), px(250) - px(38));
    edCaption = new TqvLabeledEditControl(fields);
    edCaption->EditLabel()->setText(QStringLiteral("Название базы данных"));
    edCaption->setGeometry(px(8), px(24), px(344), px(21));
    cbServer = new TqvLabeledComboControl(fields);
    cbServer->EditLabel()->setText(QStringLiteral("Сервер"));
    cbServer->SetDropDownList(true);
    cbServer->addItems({QStringLiteral("LOCAL"), QStringLiteral("REMOTE")});
    cbServer->setGeometry(px(8), px(68), px(110), px(21));
    edServerName = new TqvLabeledEditControl(fields);
    edServerName->EditLabel()->setText(QStringLiteral("Имя сервера"));
    edServerName->setGeometry(px(126), px(68), px(226), px(21));
    edDatabase = new TqvLabeledEditControl(fields);
    edDatabase->EditLabel()->setText(QStringLiteral("База данных"));
    edDatabase->setGeometry(px(8), px(112), px(314), px(21));
    btnFile = new TqvButton(QStringLiteral("..."), fields);
    btnFile->setGeometry(px(326), px(112), px(26), px(21));
    for (auto *f : {edCaption, edServerName, edDatabase})
        f->EditLabel()->Follow();
    cbServer->EditLabel()->Follow();

    actOK = new QAction(QStringLiteral("OK"), this);
    actCancel = new QAction(QStringLiteral("Отмена"), this);
    pnlButtons = new TqvButtonPanel(this);
    pnlButtons->SetAlign(TAlign::alBottom);
    pnlButtons->setGeometry(0, px(250) - px(38), px(360), px(38));
    pnlButtons->AddOkCancel(actOK, actCancel);

    connect(cbServer, &QComboBox::currentIndexChanged, this, [this] { ServerChanged(); });
    connect(edCaption, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    connect(edDatabase, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    connect(btnFile, &QPushButton::clicked, this, [this] { ChooseFile(); });
    // Adding the first item to the empty list already made index 0 current, before the connection
    // existed. This call therefore emits no signal, and ServerChanged is called directly after it.
    cbServer->setCurrentIndex(0);
    ServerChanged();
    // Both text fields are still empty here, so OK starts disabled.
    UpdateOK();
}

void TfrmConnectionProperty::showEvent(QShowEvent *event)
{
    // Reapplies the server field's enabled state and colour from the dialog's palette each time
    // the dialog is shown, before the base class handles the show.
    ServerChanged();
    QDialog::showEvent(event);
}

void TfrmConnectionProperty::ServerChanged()
{
    // Tests the visible item text, so the item strings added in the constructor must stay exactly
    // "REMOTE" and "LOCAL".
    const bool remote = cbServer->currentText() == QStringLiteral("REMOTE");
    edServerName->setEnabled(remote);
    QPalette pal = edServerName->palette();
    // A local server gets the window colour so the disabled field looks greyed out; a remote one
    // gets the normal edit background.
    pal.setColor(QPalette::Base,
                 remote ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
    edServerName->setPalette(pal);
    // Clearing makes Database() return an empty server name for a local connection, which
    // SetDatabase reads back as LOCAL.
    if (!remote)
        edServerName->clear();
}

void TfrmConnectionProperty::UpdateOK()
{
    // Trimming makes whitespace-only text count as empty, so a caption of "   " still keeps OK
    // disabled.
    actOK->setEnabled(!edCaption->text().trimmed().isEmpty() &&
                      !edDatabase->text().trimmed().isEmpty());
}

void TfrmConnectionProperty::ChooseFile()
{
    // The dialog starts at the current path. Cancelling it returns an empty string, which leaves
    // the fields untouched.
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Выбор базы данных"), edDatabase->text(),
        QStringLiteral("Database Files (*.ib *.gdb *.fdb);;All Files (*)"));
    if (!file.isEmpty())
        FileChosen(file);
}

void TfrmConnectionProperty::FileChosen(const QString &file)
{
    edDatabase->setText(file);
    // The path becomes the caption only when the caption is blank, so a caption the user typed is
    // kept.
    if (edCaption->text().trimmed().isEmpty())
        edCaption->setText(file);
}

void TfrmConnectionProperty::SetDatabase(const RegisteredDatabase &db)
{
    edCaption->setText(Q(db.Caption));
    // A blank or whitespace-only server name selects LOCAL (index 0); anything else selects
    // REMOTE.
    cbServer->setCurrentIndex(QString::fromStdString(db.ServerName).trimmed().isEmpty() ? 0 : 1);
    // Called explicitly because setCurrentIndex emits nothing when the index does not change. It
    // runs before the server name is set, so clearing a local field cannot wipe the text loaded on
    // the next line.
    ServerChanged();
    edServerName->setText(Q(db.ServerName));
    edDatabase->setText(Q(db.Path));
}

RegisteredDatabase TfrmConnectionProperty::Database() const
{
    return {edCaption->text().toStdString(), edServerName->text().toStdString(),
            edDatabase->text().toStdString()};
}

bool EditConnection(QWidget *parent, const QString &title, RegisteredDatabase &db)
{
    TfrmConnectionProperty dialog(parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.SetDatabase(db);
    // On Cancel or close, the caller's db is left exactly as passed in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    db = dialog.Database();
    return true;
}

} // namespace lx::upd
