#pragma once
// "Настройка подключения": the proxy server's address, port, user and password.

#include "gateway/gateway_config.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lx::gateway::ui {

class TGetProxyDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TGetProxyDlg(const ProxySettings &proxy, QWidget *parent = nullptr);

    ProxySettings values() const;
    // "Ок" is enabled when host and port are filled, or when all four are empty.
    bool okEnabled() const;

    QLineEdit *eHost = nullptr;
    QLineEdit *ePort = nullptr;
    QLineEdit *eUser = nullptr;
    QLineEdit *ePass = nullptr;
    QPushButton *btOk = nullptr;

private:
    void update();
};

} // namespace lx::gateway::ui
