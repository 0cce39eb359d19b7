/*
 * Builds each reference book window by pairing a book core with T_Reference, and binds the menu
 * commands that open them. The two windows over shared tables have a switch. It first saves any
 * pending edit, then sets the core's list parameter and reopens the list. BindReferenceBooks
 * resolves the session when a command runs; with no session the command does nothing. Otherwise
 * the window is found by its key or created, and the switch runs after that, so two commands share
 * one window and each picks its list.
 */
#include "references/ui/book_windows.h"

#include "app/session.h"
#include "app/ui/command_module.h"
#include "references/simple_books.h"
#include "references/staff_book.h"
#include "references/ui/lpu_window.h"
#include "references/ui/reference_editor_panel.h"

#include <QAction>

namespace lx::ui {

namespace {

// A core with no rules of its own, over the session's transaction and messages.
std::unique_ptr<TReferenceBook> plainBook(TDM &dm, ReferenceDecl decl)
{
    return std::make_unique<TReferenceBook>(std::move(decl), dm.Transact(), dm.Messages());
}

} // namespace

TfrmRefCsDisbl::TfrmRefCsDisbl(TDM &dm, TDMm &dmm, QWidget *parent)
    : T_Reference(dm, dmm, std::make_unique<TCauseDisabilityBook>(dm.Transact(), dm.Messages()),
                  false, parent)
{
    setObjectName(QStringLiteral("frmRefCsDisbl"));
    setWindowTitle(QStringLiteral("Причины нетрудоспособности"));
}

TCauseDisabilityBook &TfrmRefCsDisbl::Causes()
{
    // The core given to T_Reference in the constructor is a TCauseDisabilityBook; the cast relies
    // on Book() returning that same core.
    return static_cast<TCauseDisabilityBook &>(Book());
}

void TfrmRefCsDisbl::SetAdditional(bool additional)
{
    // The list switches only once a pending edit is saved into the list it
    // was started in.
    if (Book().Editing() && !PostRecord())
        return;
    setWindowTitle(additional ? QStringLiteral("Дополнительные причины нетрудоспособности")
                              : QStringLiteral("Причины нетрудоспособности"));
    // The parameter takes effect only at the next Open, hence the Reopen right after. 1 lists the
    // additional causes, 0 the causes.
    Causes().SetDopCode(additional ? 1 : 0);
    Reopen();
}

TfrmRefRltvLnk::TfrmRefRltvLnk(TDM &dm, TDMm &dmm, QWidget *parent)
    : T_Reference(dm, dmm, plainBook(dm, RelativeLinkDecl()), true, parent)
{
    setObjectName(QStringLiteral("frmRefRltvLnk"));
    setWindowTitle(QStringLiteral("Типы родственных связей"));
}

TfrmRefViolTrt::TfrmRefViolTrt(TDM &dm, TDMm &dmm, QWidget *parent)
    : T_Reference(dm, dmm, plainBook(dm, ViolationTreatmentDecl()), true, parent)
{
    setObjectName(QStringLiteral("frmRefViolTrt"));
    setWindowTitle(QStringLiteral("Типы нарушений режима"));
}

TfrmRefStsDsblt::TfrmRefStsDsblt(TDM &dm, TDMm &dmm, QWidget *parent)
    : T_Reference(dm, dmm, plainBook(dm, StatusDisabilityDecl()), true, parent)
{
    setObjectName(QStringLiteral("frmRefStsDsblt"));
    setWindowTitle(QStringLiteral("Статусы нетрудоспособности"));
}

TfrmRefProffession::TfrmRefProffession(TDM &dm, TDMm &dmm, QWidget *parent)
    : T_Reference(dm, dmm, plainBook(dm, CodetitleDoctorDecl()), true, parent)
{
    setObjectName(QStringLiteral("frmRefProffession"));
    setWindowTitle(QStringLiteral("Должности"));
}

TfrmRefInshrds::TfrmRefInshrds(TDM &dm, TDMm &dmm, QWidget *parent)
    : T_Reference(dm, dmm, std::make_unique<TInsuredsBook>(dm.Transact(), dm.Messages()), false,
                  parent)
{
    setObjectName(QStringLiteral("frmRefInshrds"));
    setWindowTitle(QStringLiteral("Организации"));
    // The window starts on the organisations list (type 0), which has no OGRN column.
    SetFieldVisible(QStringLiteral("OGRN"), false);
}

TInsuredsBook &TfrmRefInshrds::Insureds()
{
    return static_cast<TInsuredsBook &>(Book());
}

void TfrmRefInshrds::SetSanatoriums(bool sanatoriums)
{
    // If the save fails (for example, an OGRN refused by the book's rule), the window keeps its
    // title, column and list unchanged.
    if (Book().Editing() && !PostRecord())
        return;
    setWindowTitle(sanatoriums ? QStringLiteral("Санатории") : QStringLiteral("Организации"));
    // OGRN is shown only for sanatoriums, matching the book rule that checks it only when the type
    // is above 0.
    SetFieldVisible(QStringLiteral("OGRN"), sanatoriums);
    Insureds().SetTypeInsured(sanatoriums ? 1 : 0);
    Reopen();
}

TfrmReferenceEmplMed::TfrmReferenceEmplMed(TDM &dm, TDMm &dmm, QWidget *parent)
    : T_Reference(dm, dmm, std::make_unique<TStaffBook>(dm.Transact(), dm.Messages(), dm.UserRole),
                  true, parent)
{
    setObjectName(QStringLiteral("frmReferenceEmplMed"));
    setWindowTitle(QStringLiteral("Справочник работников ЛПУ"));
    // The access data are shown to administrators only.
    const bool access = ShowsAccessRows(dm.UserRole);
    for (const char *row : {"USER_LOGIN", "USER_PASSW", "USER_ROLE"})
        SetFieldVisible(QString::fromLatin1(row), access);
    // Hides the whole category, including PRNLEFT, which the loop above leaves out. The title must
    // equal the category text StaffDecl gives the access fields.
    cxDBVG->SetCategoryVisible(QStringLiteral("Доступ к системе"), access);
}

void BindReferenceBooks(TDMm &dmm)
{
    // Each command brings its book's window to the front or creates it.
    auto bind = [&dmm](QAction *action, const QString &key, std::function<QWidget *(TDM &)> create,
                       std::function<void(QWidget *)> setUp = {}) {
        dmm.SetCommand(action, [&dmm, key, create, setUp] {
            // The session is looked up on each click, so a command bound before any session exists
            // still works once one is open.
            TDM *dm = dmm.Session();
            if (!dm)
                return;
            QWidget *w = dmm.ShowMdiWindow(key, [dm, create] { return create(*dm); });
            // setUp also runs on a window that was already open, so picking the other command of a
            // shared window switches its list.
            if (w && setUp)
                setUp(w);
        });
    };
    // Both cause commands and both insured commands share a key each, so each pair opens one
    // window and its setUp picks the list.
    const QString causes = QStringLiteral("TfrmRefCsDisbl");
    const QString insureds = QStringLiteral("TfrmRefInshrds");
    auto makeCauses = [&dmm](TDM &dm) -> QWidget * { return new TfrmRefCsDisbl(dm, dmm); };
    auto makeInsureds = [&dmm](TDM &dm) -> QWidget * { return new TfrmRefInshrds(dm, dmm); };
    bind(dmm.actKlCsDis, causes, makeCauses,
         [](QWidget *w) { static_cast<TfrmRefCsDisbl *>(w)->SetAdditional(false); });
    bind(dmm.actDopKlCsDis, causes, makeCauses,
         [](QWidget *w) { static_cast<TfrmRefCsDisbl *>(w)->SetAdditional(true); });
    bind(dmm.actInshrds0, insureds, makeInsureds,
         [](QWidget *w) { static_cast<TfrmRefInshrds *>(w)->SetSanatoriums(false); });
    bind(dmm.actInshrds1, insureds, makeInsureds,
         [](QWidget *w) { static_cast<TfrmRefInshrds *>(w)->SetSanatoriums(true); });
    bind(dmm.actTypeRelative, QStringLiteral("TfrmRefRltvLnk"),
         [&dmm](TDM &dm) -> QWidget * { return new TfrmRefRltvLnk(dm, dmm); });
    bind(dmm.actViolete, QStringLiteral("TfrmRefViolTrt"),
         [&dmm](TDM &dm) -> QWidget * { return new TfrmRefViolTrt(dm, dmm); });
    bind(dmm.actStatusDis, QStringLiteral("TfrmRefStsDsblt"),
         [&dmm](TDM &dm) -> QWidget * { return new TfrmRefStsDsblt(dm, dmm); });
    bind(dmm.actKlProf, QStringLiteral("TfrmRefProffession"),
         [&dmm](TDM &dm) -> QWidget * { return new TfrmRefProffession(dm, dmm); });
    bind(dmm.actBdEmpl, QStringLiteral("TfrmReferenceEmplMed"),
         [&dmm](TDM &dm) -> QWidget * { return new TfrmReferenceEmplMed(dm, dmm); });
    bind(dmm.actLPU, QStringLiteral("TfrmRefLPU"),
         [&dmm](TDM &dm) -> QWidget * { return new TfrmRefLPU(dm, dmm); });
}

} // namespace lx::ui
