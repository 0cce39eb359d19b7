#pragma once
// TfrNewVersion: the notice that something newer can be downloaded, with its
// link opened by the desktop's default handler; and the commands that run the
// web checks ("Проверка версии программы", the KLADR check).

#include "app/web_check.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace lx {
class TDM;
}

namespace lx::ui {

class TDMm;

class TfrNewVersion : public QDialog
{
    Q_OBJECT

public:
    explicit TfrNewVersion(const web::TNotice &notice, QWidget *parent = nullptr);

    // Opens the link and closes the window.
    void lbLinkClick();

    QLabel *lbText, *lbLink;
    QPushButton *btOK;
    // Opens an address (default: the desktop's handler through QDesktopServices).
    std::function<bool(const QString &)> OpenLink;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The checks' context from the session: the endpoints of the main key, the
// program folder, the session's messages.
web::TCheckContext WebCheckContext(TDM &dm);

// "Проверка версии программы" on acCheckVer.
void BindVersionCheck(TDMm &dmm);

// The KLADR check of the institution's address: only when the main window's
// toggle is on; shows the notice when the classifier is newer.
void RunKladrCheck(TDMm &dmm, bool addressDbEmpty);

} // namespace lx::ui
