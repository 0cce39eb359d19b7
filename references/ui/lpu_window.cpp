/*
 * Builds the institution book's window on top of the common reference window and adds what only
 * this book needs. The constructor limits what can be typed into several line edits, hangs
 * trailing actions on the address, KLADR, provider and certificate editors, and builds a popup
 * table for certificates. Each button handler first flushes the editor panel into the book and
 * then calls the book inside Guarded, so a refusal shows as a message and does not escape.
 * TBookAddressRecord lets the address dialog read and write the edited row through the book. The
 * NOW_LPU checkbox is re-enabled or locked whenever the book's current row moves.
 */
#include "references/ui/lpu_window.h"

#include "address/qv_address.h"
#include "app/command_line.h"
#include "app/ini_values.h"
#include "app/session.h"
#include "app/ui/command_icons.h"
#include "app/ui/command_module.h"
#include "app/ui/main_window.h"
#include "app/ui/new_version_window.h"
#include "common/errors.h"
#include "references/ui/reference_editor_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lx::ui {

namespace {

// The edited row of the book as the structured address dialog reads and
// writes it.
class TBookAddressRecord : public address::IAddressRecord
{
public:
    // Holds only a reference to the book, so a record must not outlive it; KladrButtonClick keeps
    // it on the stack for the length of one dialog call.
    explicit TBookAddressRecord(TReferenceBook &book) : m_book(book) {}

    bool HasField(const std::string &name) const override
    {
        // Names are upper-cased before the lookup, so "lpu_address" and "LPU_ADDRESS" match the
        // same field. Hidden columns count as fields too, so the dialog may write columns that
        // have no editor row.
        const std::string key = QString::fromStdString(name).toUpper().toStdString();
        if (m_book.Decl().Field(key))
            return true;
        for (const std::string &c : m_book.Decl().hiddenColumns)
            if (c == key)
                return true;
        return false;
    }
    std::string Text(const std::string &name) const override
    {
        return m_book.FieldText(QString::fromStdString(name).toUpper().toStdString());
    }
    void SetText(const std::string &name, const std::string &value) override
    {
        // An unknown name throws Error; in KladrButtonClick, Guarded turns that into an error
        // message and the rest of the handler is skipped.
        if (!HasField(name))
            throw Error("Нет поля " + name);
        m_book.SetFieldText(QString::fromStdString(name).toUpper().toStdString(), value);
    }
    void Edit() override { m_book.Edit(); }

private:
    TReferenceBook &m_book;
};

// The lambdas capture dm and dmm by reference, so both must outlive the book. currentId reads
// dm.LpuId at each call rather than once. makeCurrent stores the id and name in the session and
// refreshes the main window's title only when a main window exists.
std::unique_ptr<TLpuBook> makeBook(TDM &dm, TDMm &dmm)
{
    LpuSessionLink link;
    link.currentId = [&dm] { return dm.LpuId; };
    link.makeCurrent = [&dm, &dmm](int id, const std::string &name) {
        dm.LpuId = id;
        dm.LpuName = name;
        if (TfrmMainLPU *main = dmm.MainWindow())
            main->RefreshTitleAndStatus();
    };
    return std::make_unique<TLpuBook>(dm.Transact(), dm.Messages(), std::move(link),
                                      FirstParamIsLowerTest());
}

// Only a QLineEdit gets a validator; any other editor, or a null one, is left as it is. The
// validator is parented to the editor and is deleted with it. For the OKVED pattern below,
// "62.01.1" and "62." pass, while "623" is refused because each group allows at most two digits.
void limitTo(QWidget *editor, const QString &pattern)
{
    if (auto *e = qobject_cast<QLineEdit *>(editor))
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
}

} // namespace

// The base class receives openNow as true, so the list is already open and ApplyLimits has already
// run before the editors below are adjusted.
TfrmRefLPU::TfrmRefLPU(TDM &dm, TDMm &dmm, QWidget *parent)
    : T_Reference(dm, dmm, makeBook(dm, dmm), true, parent)
{
    setObjectName(QStringLiteral("frmRefLPU"));
    setWindowTitle(QStringLiteral("Текущее ЛПУ"));

    // Input masks: the fund's number has 10 digits, INN 10 and 2 optional.
    limitTo(cxDBVG->Editor(QStringLiteral("REGNUM")), QStringLiteral("[0-9]{0,10}"));
    limitTo(cxDBVG->Editor(QStringLiteral("INN")), QStringLiteral("[0-9]{0,12}"));
    limitTo(cxDBVG->Editor(QStringLiteral("KPP")), QStringLiteral("[0-9]{0,9}"));
    limitTo(cxDBVG->Editor(QStringLiteral("OKVED")),
            QStringLiteral("[0-9]{0,2}(\\.[0-9]{0,2}(\\.[0-9]{0,2})?)?"));
    // Hides A_INDEX in both places at once: its grid column and its editor row.
    SetFieldVisible(QStringLiteral("A_INDEX"), false);

    // If LPU_ADDRESS is not a line edit, the action is still created and connected but is placed
    // nowhere.
    auto *address = qobject_cast<QLineEdit *>(cxDBVG->Editor(QStringLiteral("LPU_ADDRESS")));
    // A trailing action of a line edit draws only its icon: without one the
    // button is invisible, so each gets a theme picture (or our fallback).
    actAddress = new QAction(CommandIcon(QStringLiteral("document-edit"), QStringLiteral("Адрес")),
                             QStringLiteral("Адрес"), this);
    actAddress->setObjectName(QStringLiteral("actAddress"));
    actAddress->setToolTip(
        QStringLiteral("Нажмите кнопку для формирпования адреса из данных КЛАДР"));
    if (address)
        address->addAction(actAddress, QLineEdit::TrailingPosition);
    connect(actAddress, &QAction::triggered, this, [this] { AddressButtonClick(); });

    auto *kladr = qobject_cast<QLineEdit *>(cxDBVG->Editor(QStringLiteral("LPU_ADDRESS_KLADR")));
    actKladr = new QAction(CommandIcon(QStringLiteral("edit-find"), QStringLiteral("КЛАДР")),
                           QStringLiteral("Адрес КЛАДР"), this);
    actKladr->setObjectName(QStringLiteral("actKladr"));
    actKladr->setToolTip(QStringLiteral("Выбрать адрес из адресного классификатора (КЛАДР)"));
    if (kladr)
        kladr->addAction(actKladr, QLineEdit::TrailingPosition);
    connect(actKladr, &QAction::triggered, this, [this] { KladrButtonClick(); });

    // The signing rows: the provider pick list and the certificate drop-down.
    Lpu().SetProviders(LpuGostProviders());
    // The menu is rebuilt on every trigger from the providers set just above, with one entry per
    // provider showing its name, provider type and digest type separated by tabs. Choosing an
    // entry writes only the name into CSP.
    if (auto *csp = qobject_cast<QLineEdit *>(cxDBVG->Editor(QStringLiteral("CSP")))) {
        auto *pick = new QAction(QStringLiteral("▼"), csp);
        csp->addAction(pick, QLineEdit::TrailingPosition);
        connect(pick, &QAction::triggered, this, [this, csp] {
            QMenu menu(csp);
            menu.setToolTip(QStringLiteral("Провайдер / Тип провайдера / Тип подписи"));
            for (const LpuProvider &p : Lpu().Providers())
                menu.addAction(QString::fromStdString(p.name) + QStringLiteral("\t") +
                                   QString::number(p.providerType) + QStringLiteral("\t") +
                                   QString::number(p.digestType),
                               this, [this, name = p.name] {
                                   Guarded([&] { Lpu().SetFieldText("CSP", name); });
                                   // The field is reloaded from the book in any case, so after a
                                   // refusal the editor shows the stored value, not the chosen
                                   // one.
                                   cxDBVG->LoadField(QStringLiteral("CSP"));
                               });
            menu.exec(csp->mapToGlobal(csp->rect().bottomLeft()));
        });
    }
    // These two rows are filled only by choosing a certificate in the drop-down.
    for (const char *readOnly : {"ECP_NAME", "ECP_ID"})
        if (auto *e = qobject_cast<QLineEdit *>(cxDBVG->Editor(QString::fromLatin1(readOnly))))
            e->setReadOnly(true);

    // As a Qt::Popup the frame closes when the user clicks outside it; ShowCertificates sets its
    // size and position each time it opens.
    pnlECP = new QFrame(this, Qt::Popup);
    pnlECP->setObjectName(QStringLiteral("pnlECP"));
    pnlECP->setFrameShape(QFrame::Box);
    sgdECP = new QTableWidget(pnlECP);
    sgdECP->setObjectName(QStringLiteral("sgdECP"));
    sgdECP->setColumnCount(7);
    sgdECP->setHorizontalHeaderLabels(
        {QStringLiteral("Выдан(кому)"), QStringLiteral("Организация"), QStringLiteral("Выдан(кем)"),
         QStringLiteral("Действителен с"), QStringLiteral("Действителен по"),
         QStringLiteral("Серийный номер"), QStringLiteral("E-mail")});
    sgdECP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgdECP->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgdECP->verticalHeader()->hide();
    auto *panelLayout = new QVBoxLayout(pnlECP);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(sgdECP);
    // A single click already chooses the row and hides the panel.
    connect(sgdECP, &QTableWidget::cellClicked, this,
            [this](int row, int) { CertificateChosen(row); });
    connect(sgdECP, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { CertificateChosen(row); });
    if (auto *ecp = qobject_cast<QLineEdit *>(cxDBVG->Editor(QStringLiteral("ECP_NAME")))) {
        auto *drop = new QAction(QStringLiteral("▼"), ecp);
        ecp->addAction(drop, QLineEdit::TrailingPosition);
        connect(drop, &QAction::triggered, this, [this] { ShowCertificates(); });
    }
    // Nothing shows the signing rows.
    cxDBVG->SetCategoryVisible(QStringLiteral("Данные электронной подписи"), false);
    // SetCategoryVisible hides only the category title, so each of its rows has to be hidden
    // separately.
    for (const char *row : {"CSP", "ECP_NAME", "ECP_ID"})
        cxDBVG->SetRowVisible(QString::fromLatin1(row), false);

    // The NOW_LPU state follows both the book's own current-row callback and the grid's row
    // changes. The call at the end of the constructor sets the first state.
    Lpu().CurrentMoved = [this] { updateNowLpuEditor(); };
    connect(gdRefer->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { updateNowLpuEditor(); });
    updateNowLpuEditor();
}

TLpuBook &TfrmRefLPU::Lpu()
{
    // The cast holds because the constructor hands the base the TLpuBook built by makeBook.
    return static_cast<TLpuBook &>(Book());
}

void TfrmRefLPU::updateNowLpuEditor()
{
    auto *mark = qobject_cast<QCheckBox *>(cxDBVG->Editor(QStringLiteral("NOW_LPU")));
    if (!mark)
        return;
    // When locked, the checkbox is disabled and shows the hint; when unlocked, the tooltip is
    // cleared.
    const bool locked = Lpu().NowLpuLocked();
    mark->setEnabled(!locked);
    mark->setToolTip(locked ? QString::fromUtf8(kNowLpuLockedHint) : QString());
}

void TfrmRefLPU::AddressButtonClick()
{
    Guarded([this] {
        // Flush comes first because date editors write only when editing finishes; without it,
        // BuildAddressFromParts could read stale parts.
        cxDBVG->Flush();
        Lpu().BuildAddressFromParts();
    });
}

void TfrmRefLPU::KladrButtonClick()
{
    Guarded([this] {
        // After the check, this branch always returns, even if the check filled the database; the
        // dialog opens only on a later click.
        if (m_dm.AddressDbIsEmpty()) {
            RunKladrCheck(m_dmm, true);
            // The check may stay silent (switched off, no answer): say why no dialog opens.
            if (m_dm.AddressDbIsEmpty())
                m_dm.Messages().show(kKladrNotLoaded, "Адрес КЛАДР", MsgIcon::Information);
            return;
        }
        RunKladrCheck(m_dmm, false);
        // The order matters. Typed text reaches the book, the dialog edits both address fields
        // through the record, the book tidies the KLADR address, and Load repaints every editor
        // because the dialog wrote around them.
        cxDBVG->Flush();
        TBookAddressRecord record(Lpu());
        address::TQvAddress::Instance(kMainKey, m_dm.Messages())
            .EditAddress(record, "LPU_ADDRESS", "LPU_ADDRESS_KLADR");
        Lpu().TidyKladrAddress();
        cxDBVG->Load();
    });
}

void TfrmRefLPU::fillCertificates()
{
    // The list is cleared before the guarded read, so a failing store read leaves an empty table
    // instead of the previous certificates.
    m_certificates.clear();
    Guarded([this] { m_certificates = LpuMyStoreCertificates(); });
    // The header and one empty row, then a row a certificate.
    sgdECP->setRowCount(std::max<int>(1, static_cast<int>(m_certificates.size())));
    sgdECP->clearContents();
    for (int r = 0; r < static_cast<int>(m_certificates.size()); ++r) {
        const LpuCertificateRow &c = m_certificates[static_cast<std::size_t>(r)];
        const std::string cells[] = {c.subject, c.organisation, c.issuer, c.validFrom,
                                     c.validTo, c.serial,       c.email};
        // The 7 cells follow the order of the header labels set in the constructor.
        for (int col = 0; col < 7; ++col)
            sgdECP->setItem(r, col, new QTableWidgetItem(QString::fromStdString(cells[col])));
    }
}

void TfrmRefLPU::ShowCertificates()
{
    fillCertificates();
    QWidget *anchor = cxDBVG->Editor(QStringLiteral("ECP_NAME"));
    // The popup is 640×200 and opens under ECP_NAME's bottom-left corner. Without that editor it
    // opens at its last position.
    pnlECP->resize(640, 200);
    if (anchor)
        pnlECP->move(anchor->mapToGlobal(anchor->rect().bottomLeft()));
    pnlECP->show();
}

void TfrmRefLPU::CertificateChosen(int row)
{
    // This also drops a click on the blank placeholder row: row 0 with an empty list fails the
    // size test.
    if (row < 0 || row >= static_cast<int>(m_certificates.size()))
        return;
    Lpu().ChooseCertificate(m_certificates[static_cast<std::size_t>(row)]);
    pnlECP->hide();
}

} // namespace lx::ui
