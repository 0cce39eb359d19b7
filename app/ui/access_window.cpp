/*
 * Builds the modal login dialog over the session TDM. The dialog shows the institution label, user
 * and password fields, OK and Cancel buttons, and a database row that starts disabled. OK passes
 * the typed name and password to TryLogin and accepts only on success. The database button runs
 * the optional ConnectionDialog, reconnects the session and refreshes the label and alias from
 * TDM. Errors thrown by the session are caught and shown through TDM's message service, so the
 * dialog stays open after any failure.
 */
#include "app/ui/access_window.h"

#include "app/login.h"
#include "app/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lx::ui {

// With CustomizeWindowHint and only WindowTitleHint, the title bar has no close or minimise
// buttons, so the dialog closes through its buttons or QDialog's Escape handling. m_dm is a
// reference, so the session must outlive the dialog.
TfrmAccess::TfrmAccess(TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm)
{
    setObjectName(QStringLiteral("frmAccess"));
    setWindowTitle(QStringLiteral("Доступ к Lanerix"));
    setModal(true);

    // The name is shown as plain text, so any markup characters in it are printed rather than
    // interpreted.
    lblLpu = new QLabel(QString::fromStdString(dm.LpuName), this);
    lblLpu->setTextFormat(Qt::PlainText);
    lblLpu->setObjectName(QStringLiteral("lblLpu"));
    lblLpu->setAlignment(Qt::AlignCenter);
    lblLpu->setWordWrap(true);

    edUser = new QLineEdit(this);
    edUser->setObjectName(QStringLiteral("edUser"));
    edPass = new QLineEdit(this);
    edPass->setObjectName(QStringLiteral("edPass"));
    edPass->setEchoMode(QLineEdit::Password);
    edPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    btOK = new QPushButton(QStringLiteral("Вход"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    // OK is the default button, so Enter in either field submits the login.
    btOK->setDefault(true);
    btOK->setAutoDefault(true);
    btCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Cancel and the database button are not auto-default, so moving focus to them does not take
    // Enter away from OK.
    btCancel->setAutoDefault(false);

    pnlBD = new QWidget(this);
    pnlBD->setObjectName(QStringLiteral("pnlBD"));
    edAlias = new QLineEdit(pnlBD);
    edAlias->setObjectName(QStringLiteral("edAlias"));
    edAlias->setReadOnly(true);
    edAlias->setToolTip(QStringLiteral("Наименование соединения  и путь к БД. ТОЛЬКО ДЛЯ "
                                       "МНОГОПОЛЬЗОВАТЕЛЬСКОГО РЕЖИМА!"));
    cxBDPath = new QPushButton(QStringLiteral("БД"), pnlBD);
    cxBDPath->setObjectName(QStringLiteral("cxBDPath"));
    cxBDPath->setToolTip(QStringLiteral("Выбор соединения с БД"));
    cxBDPath->setAutoDefault(false);
    auto *bdRow = new QHBoxLayout(pnlBD);
    bdRow->setContentsMargins(0, 0, 0, 0);
    bdRow->addWidget(edAlias, 1);
    bdRow->addWidget(cxBDPath);
    // The row stays disabled until a caller passes true to EnableDatabasePanel.
    pnlBD->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Пользователь"), edUser);
    form->addRow(QStringLiteral("Пароль"), edPass);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblLpu);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(pnlBD);

    connect(btOK, &QPushButton::clicked, this, &TfrmAccess::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxBDPath, &QPushButton::clicked, this, &TfrmAccess::cxBDPathClick);
    edUser->setFocus();
}

// Refills the alias field from the session on every call, whether the row is being enabled or
// disabled.
void TfrmAccess::EnableDatabasePanel(bool enabled)
{
    pnlBD->setEnabled(enabled);
    edAlias->setText(QString::fromStdString(AliasFieldText(m_dm)));
}

std::string TfrmAccess::TypedUser() const
{
    return edUser->text().toStdString();
}

void TfrmAccess::btOKClick()
{
    try {
        // Both fields go to TryLogin exactly as typed, with no trimming, so an empty name or
        // password is still submitted.
        const LoginOutcome out =
            TryLogin(m_dm, edUser->text().toStdString(), edPass->text().toStdString());
        if (out.success) {
            // A login without a role still counts as a success: the warning is shown and the
            // dialog is accepted anyway.
            if (out.noRole)
                m_dm.Messages().show(kNoRoleText, "Внимание", MsgIcon::Warning);
            accept();
            return;
        }
        // A refused login leaves the dialog open with its fields filled, so the user can correct
        // them and press OK again.
        m_dm.Messages().show(kLoginRefusedText, "Внимание", MsgIcon::Error);
    } catch (const std::exception &e) {
        m_dm.Messages().show(e.what(), "Lanerix", MsgIcon::Error);
    }
}

void TfrmAccess::cxBDPathClick()
{
    try {
        // Without a ConnectionDialog the reconnect uses the stored path unchanged.
        if (ConnectionDialog)
            ConnectionDialog(this);
        ReconnectToChosenDatabase(m_dm);
    } catch (const std::exception &e) {
        m_dm.Messages().show(e.what(), "Lanerix", MsgIcon::Error);
    }
    // This runs after the catch as well, so the label and alias show whatever state the session is
    // left in after a failed reconnect.
    showDatabase();
}

void TfrmAccess::showDatabase()
{
    lblLpu->setText(QString::fromStdString(m_dm.LpuName));
    edAlias->setText(QString::fromStdString(AliasFieldText(m_dm)));
}

} // namespace lx::ui
