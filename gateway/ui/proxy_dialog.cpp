/*
 * Builds the proxy settings dialog, fills it from a ProxySettings, and reads the fields back with
 * values(). Each field's edits call update(), which enables "Ок" only when okEnabled() accepts the
 * current field combination. values() turns an empty port into 0.
 */
#include "gateway/ui/proxy_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lx::gateway::ui {

TGetProxyDlg::TGetProxyDlg(const ProxySettings &proxy, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GetProxyDlg"));
    setWindowTitle(QStringLiteral("Настройка подключения"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Укажите настройки прокси-сервера:"), this));
    auto *form = new QFormLayout;
    eHost = new QLineEdit(this);
    ePort = new QLineEdit(this);
    eUser = new QLineEdit(this);
    ePass = new QLineEdit(this);
    ePass->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Адрес сервера"), eHost);
    form->addRow(QStringLiteral("порт"), ePort);
    form->addRow(QStringLiteral("Пользователь"), eUser);
    form->addRow(QStringLiteral("Пароль"), ePass);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    btOk = new QPushButton(QStringLiteral("Ок"), this);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The fields stay empty when no host is set, even if the other members hold values. A port of
    // 0 shows as an empty field.
    if (!proxy.host.empty()) {
        eHost->setText(QString::fromStdString(proxy.host));
        ePort->setText(proxy.port ? QString::number(proxy.port) : QString());
        eUser->setText(QString::fromStdString(proxy.user));
        ePass->setText(QString::fromStdString(proxy.password));
    }
    // A port edit that does not parse as an integer wipes the whole field, so typing "80x" leaves
    // it empty and values() never sees a non-numeric port. textEdited fires only for user edits,
    // so the setText calls above do not trigger it.
    connect(ePort, &QLineEdit::textEdited, this, [this](const QString &t) {
        bool ok = false;
        t.toInt(&ok);
        if (!t.isEmpty() && !ok)
            ePort->clear();
        update();
    });
    // The port is left out here because its own handler already calls update().
    for (QLineEdit *e : {eHost, eUser, ePass})
        connect(e, &QLineEdit::textChanged, this, &TGetProxyDlg::update);
    // Sets the starting state. In a fresh dialog all four fields are empty, so "Ок" starts
    // enabled.
    update();
}

bool TGetProxyDlg::okEnabled() const
{
    const bool hostPort = !eHost->text().isEmpty() && !ePort->text().isEmpty();
    const bool allEmpty = eHost->text().isEmpty() && ePort->text().isEmpty() &&
                          eUser->text().isEmpty() && ePass->text().isEmpty();
    return hostPort || allEmpty;
}

void TGetProxyDlg::update()
{
    btOk->setEnabled(okEnabled());
}

ProxySettings TGetProxyDlg::values() const
{
    ProxySettings p;
    p.host = eHost->text().toStdString();
    // An empty port gives 0, the same value the constructor shows as an empty field, so a round
    // trip keeps it unchanged.
    p.port = ePort->text().isEmpty() ? 0 : ePort->text().toInt();
    p.user = eUser->text().toStdString();
    p.password = ePass->text().toStdString();
    return p;
}

} // namespace lx::gateway::ui
