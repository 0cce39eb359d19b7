#pragma once
// The login window TfrmAccess: user name and password of a staff account, and
// for a re-login the choice of another database ("БД").

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lx {
class TDM;
}

namespace lx::ui {

class TfrmAccess : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAccess(TDM &dm, QWidget *parent = nullptr);

    QLabel *lblLpu;
    QLineEdit *edUser, *edPass, *edAlias;
    QPushButton *btOK, *btCancel, *cxBDPath;
    QWidget *pnlBD;

    // The database panel is enabled only for a re-login.
    void EnableDatabasePanel(bool enabled);

    // "Вход": logs in; closes the window with "OK" on success.
    void btOKClick();
    // "БД": the connection dialog, then the session reconnects to BDPath.
    void cxBDPathClick();

    std::string TypedUser() const;

    // The connection dialog of the alias list; none: the session reconnects
    // to the stored BDPath as it is.
    std::function<void(QWidget *parent)> ConnectionDialog;

private:
    void showDatabase();

    TDM &m_dm;
};

} // namespace lx::ui
