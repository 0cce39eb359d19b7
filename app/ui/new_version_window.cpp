/*
 * Shows a notice dialog with a text and a clickable link, and attaches the two web checks to it.
 * The constructor builds two plain-text labels and an OK button, then centres the window on the
 * primary screen. It also filters mouse releases on the link label: a left-button release goes to
 * lbLinkClick, which passes the address kept in the tooltip to OpenLink only for http or https and
 * then accepts the dialog. BindVersionCheck and RunKladrCheck build a check context from the
 * session, run the check under a wait cursor, and show the dialog modally only when the check
 * returns a notice.
 */
#include "app/ui/new_version_window.h"

#include "app/build_info.h"
#include "app/ini_values.h"
#include "app/session.h"
#include "app/ui/command_module.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace lx::ui {

namespace {

// Hourglass for the life of the object.
struct BusyCursor
{
    // Qt stacks override cursors, so each construction must be matched by exactly one restore,
    // which the destructor provides even when the scope is left by an exception.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrNewVersion::TfrNewVersion(const web::TNotice &notice, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frNewVersion"));
    setWindowTitle(QStringLiteral("Внимание"));
    lbText = new QLabel(QString::fromStdString(notice.text), this);
    lbText->setObjectName(QStringLiteral("lbText"));
    // Both texts come from the web site's answer: shown as they are, never as markup.
    lbText->setTextFormat(Qt::PlainText);
    lbText->setAlignment(Qt::AlignCenter);
    lbLink = new QLabel(QString::fromStdString(notice.link), this);
    lbLink->setObjectName(QStringLiteral("lbLink"));
    lbLink->setTextFormat(Qt::PlainText);
    lbLink->setAlignment(Qt::AlignCenter);
    lbLink->setCursor(Qt::PointingHandCursor);
    // The tooltip keeps the address, and lbLinkClick reads the address back from here rather than
    // from the label's text.
    lbLink->setToolTip(QString::fromStdString(notice.link));
    lbLink->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    // A QLabel has no click signal, so its events pass through this dialog's eventFilter.
    lbLink->installEventFilter(this);
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbText);
    layout->addWidget(lbLink);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Default opener; the member is public, so it can be replaced after construction.
    OpenLink = [](const QString &address) { return QDesktopServices::openUrl(QUrl(address)); };
    // The size is computed before centring so that rect() reflects the laid-out dialog; with no
    // primary screen the dialog stays where Qt places it.
    adjustSize();
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TfrNewVersion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbLink && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        lbLinkClick();
        // Returning true consumes the release, so the label does no further handling of it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrNewVersion::lbLinkClick()
{
    // Only a web address goes to the desktop's handler.
    const QUrl url(lbLink->toolTip());
    // Any other scheme, or text that parses to an empty scheme, is not opened, but the dialog
    // still closes.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        OpenLink(lbLink->toolTip());
    accept();
}

web::TCheckContext WebCheckContext(TDM &dm)
{
    web::TCheckContext ctx;
    ctx.endpoints = web::TWebEndpoints::FromSettings(dm.Settings());
    ctx.programFolder = dm.ProgramFolder;
    ctx.messages = &dm.Messages();
    return ctx;
}

void BindVersionCheck(TDMm &dmm)
{
    // The lambda captures dmm by reference, so the module must outlive the bound command; with no
    // session the command does nothing.
    dmm.SetCommand(dmm.acCheckVer, [&dmm] {
        TDM *dm = dmm.Session();
        if (!dm)
            return;
        web::TVersionResult result;
        {
            // The scope ends the wait cursor before the notice appears, but error or up-to-date
            // messages shown by the check itself appear while it is still active.
            BusyCursor busy;
            result = web::CheckProgramVersion(WebCheckContext(*dm), build::kFileVersion,
                                              dm->StartedLocal);
        }
        // With no notice, the check has already reported its result through the session's messages
        // (up to date, or a download error).
        if (result.notice) {
            TfrNewVersion notice(*result.notice, QApplication::activeWindow());
            notice.exec();
        }
    });
}

void RunKladrCheck(TDMm &dmm, bool addressDbEmpty)
{
    TDM *dm = dmm.Session();
    // Skipped without a session, or when CheckKladrVersion returns false.
    if (!dm || !dmm.CheckKladrVersion())
        return;
    std::optional<web::TNotice> notice;
    {
        BusyCursor busy;
        // The load date is passed as a callback, so it is read only after the state page has
        // downloaded and only when the address base is not empty.
        notice = web::CheckKladr(WebCheckContext(*dm), addressDbEmpty,
                                 [dm] { return dm->AddressDbLoadDate(); });
    }
    if (notice) {
        TfrNewVersion window(*notice, QApplication::activeWindow());
        window.exec();
    }
}

} // namespace lx::ui
