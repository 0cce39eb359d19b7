/*
 * A Qt dialog over a TAddressEntry (m_entry). The combo boxes pick region, district, city,
 * settlement and street, the line edits take house, korpus, building and flat, and the read-only
 * fields show the index, the KLADR text and the full address. User actions go to m_entry through
 * Choose, SetPart, LeavePart and Confirm, and its Changed hook calls showEntry, which copies the
 * entry's state back into the widgets. m_showing marks that copying, so the textChanged signals it
 * raises are not sent back. Execute runs FormShow, which opens the entry on the record, then the
 * modal loop, then FormClose, which writes on OK and closes the lists.
 */
#include "address/ui/addr_full_dialog.h"

#include "common/errors.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace lx::ui {

namespace {

using address::TypedPart;

// Refuses text holding a character the part does not take (typed or pasted).
class TPartValidator : public QValidator
{
public:
    TPartValidator(TypedPart part, QObject *parent) : QValidator(parent), m_part(part) {}
    // The whole text is checked each time and the cursor position is unused; on Invalid, QLineEdit
    // rejects the edit, so the field keeps its previous text.
    State validate(QString &input, int &) const override
    {
        return address::AcceptsText(m_part, input.toStdString()) ? Acceptable : Invalid;
    }

private:
    TypedPart m_part;
};

// Runs a function when the watched widget loses the focus.
class TLeaveFilter : public QObject
{
public:
    TLeaveFilter(std::function<void()> run, QObject *parent)
        : QObject(parent), m_run(std::move(run))
    {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut)
            m_run();
        // false lets the focus event still reach the widget.
        return false;
    }

private:
    std::function<void()> m_run;
};

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

TfrmAddrFull::TfrmAddrFull(address::TQvAddress &binding, QWidget *parent)
    : QDialog(parent), m_binding(binding), m_entry(binding)
{
    setObjectName(QStringLiteral("frmAddrFull"));
    setWindowTitle(QStringLiteral("Адрес КЛАДР"));
    auto *form = new QFormLayout;
    // Each helper creates a child of the dialog and appends a row to the form, so the rows appear
    // in the order of the calls below.
    auto line = [this, form](const char *name, const QString &caption, bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        form->addRow(caption, e);
        return e;
    };
    auto combo = [this, form](const char *name, const QString &caption) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, c);
        return c;
    };
    cxCountry = line("cxCountry", QStringLiteral("Страна:"), true);
    cxCountry->setText(QStringLiteral("Россия"));
    edIndex = line("edIndex", QStringLiteral("Индекс:"), true);
    cxRegion = combo("cxRegion", QStringLiteral("Регион:"));
    cxRaion = combo("cxRaion", QStringLiteral("Район:"));
    cxCity = combo("cxCity", QStringLiteral("Город:"));
    cxWilage = combo("cxWilage", QStringLiteral("Населённый пункт:"));
    cxStreet = combo("cxStreet", QStringLiteral("Улица:"));
    edHouse = line("edHouse", QStringLiteral("Дом:"), false);
    edKorpus = line("edKorpus", QStringLiteral("Корпус:"), false);
    edBuild = line("edBuild", QStringLiteral("Строение:"), false);
    edFlat = line("edFlat", QStringLiteral("Квартира:"), false);
    cxKLADR = line("cxKLADR", QStringLiteral("Адрес КЛАДР:"), true);
    cxAddrFull = new QPlainTextEdit(this);
    cxAddrFull->setObjectName(QStringLiteral("cxAddrFull"));
    cxAddrFull->setReadOnly(true);
    form->addRow(QStringLiteral("Адрес:"), cxAddrFull);

    auto *buttons = new QDialogButtonBox(this);
    btOK = buttons->addButton(QStringLiteral("&Да"), QDialogButtonBox::AcceptRole);
    btCancel = buttons->addButton(QStringLiteral("&Отмена"), QDialogButtonBox::RejectRole);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel->setObjectName(QStringLiteral("btCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(btOK, &QPushButton::clicked, this, [this] {
        // Confirm runs before showEntry, so the widgets show the confirmed entry; accept then sets
        // the result that FormClose checks.
        m_entry.Confirm();
        showEntry();
        accept();
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // QComboBox::activated fires only on a user's choice, not on the setCurrentIndex calls in
    // showEntry, so showing never loops back into Choose.
    for (int level = 1; level <= address::TAddressEntry::kLevels; ++level)
        connect(list(level), &QComboBox::activated, this,
                [this, level](int row) { m_entry.Choose(level, row); });

    const std::pair<QLineEdit *, TypedPart> parts[] = {{edHouse, TypedPart::House},
                                                       {edKorpus, TypedPart::Korpus},
                                                       {edBuild, TypedPart::Build},
                                                       {edFlat, TypedPart::Flat}};
    for (const auto &[edit, part] : parts) {
        edit->setValidator(new TPartValidator(part, edit));
        // part is captured by copy from the structured binding. textChanged also fires for the
        // setText calls in showEntry, which m_showing suppresses.
        connect(edit, &QLineEdit::textChanged, this, [this, part = part](const QString &t) {
            if (!m_showing)
                m_entry.SetPart(part, t.toStdString());
        });
    }
    // Only house and korpus get a focus-out handler; each filter is a child of its edit and is
    // destroyed with it.
    for (const auto &[edit, part] : {parts[0], parts[1]})
        edit->installEventFilter(
            new TLeaveFilter([this, part = part] { m_entry.LeavePart(part); }, edit));

    // The hook is set last, so no update reaches the widgets before they all exist.
    m_entry.Changed = [this] { showEntry(); };
}

TfrmAddrFull::~TfrmAddrFull() = default;

QComboBox *TfrmAddrFull::list(int level) const
{
    QComboBox *lists[] = {cxRegion, cxRaion, cxCity, cxWilage, cxStreet};
    // level is 1-based: level 1 is cxRegion and level 3 is cxCity.
    return lists[level - 1];
}

void TfrmAddrFull::showEntry()
{
    m_showing = true;
    setWindowTitle(q(m_entry.Caption()));
    for (int level = 1; level <= address::TAddressEntry::kLevels; ++level) {
        QComboBox *c = list(level);
        const auto &rows = m_entry.List(level);
        // A combo is cleared and refilled only when its count or any name differs from the entry's
        // list; an unchanged list keeps its items.
        bool same = c->count() == static_cast<int>(rows.size());
        for (int i = 0; same && i < c->count(); ++i)
            same = c->itemText(i) == q(rows[i].name);
        if (!same) {
            c->clear();
            for (const auto &r : rows)
                c->addItem(q(r.name));
        }
        c->setCurrentIndex(m_entry.Selected(level));
    }
    edIndex->setText(q(m_entry.Index()));
    const std::pair<QLineEdit *, TypedPart> parts[] = {{edHouse, TypedPart::House},
                                                       {edKorpus, TypedPart::Korpus},
                                                       {edBuild, TypedPart::Build},
                                                       {edFlat, TypedPart::Flat}};
    // setText runs only on a difference, since it moves the cursor of a field the user may be
    // typing in.
    for (const auto &[edit, part] : parts)
        if (edit->text() != q(m_entry.Part(part)))
            edit->setText(q(m_entry.Part(part)));
    edFlat->setEnabled(m_entry.HasFlat());
    cxKLADR->setText(q(m_entry.KladrText()));
    cxAddrFull->clear();
    cxAddrFull->setPlainText(q(m_entry.AddressText()));
    m_showing = false;
}

bool TfrmAddrFull::FormShow(const address::IAddressRecord &record,
                            const std::string &fullAddressField, const std::string &kladrField)
{
    // The wait cursor is restored on both paths, and before the message box on failure, so the box
    // is not shown under it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_entry.Open(record, fullAddressField, kladrField);
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        m_binding.Messages().show(e.what(), "Внимание", MsgIcon::Error);
        return false;
    }
    QApplication::restoreOverrideCursor();
    // Rejected by default, so a dialog closed any way other than OK writes nothing.
    setResult(QDialog::Rejected);
    return true;
}

void TfrmAddrFull::FormClose(address::IAddressRecord &record)
{
    // The lists are closed whether Write succeeds or throws; an exception then goes on to the
    // caller.
    try {
        if (result() == QDialog::Accepted)
            m_entry.Write(record);
    } catch (...) {
        CloseLists();
        throw;
    }
    CloseLists();
}

void TfrmAddrFull::CloseLists()
{
    m_entry.Close();
    showEntry();
}

bool TfrmAddrFull::Execute(address::IAddressRecord &record, const std::string &fullAddressField,
                           const std::string &kladrField)
{
    if (!FormShow(record, fullAddressField, kladrField))
        return false;
    exec();
    // The result is read before FormClose, which does not change it.
    const bool ok = result() == QDialog::Accepted;
    FormClose(record);
    return ok;
}

// Sets the binding's factory; EditAddress calls it once, when the dialog is first needed.
void InstallAddressDialog(address::TQvAddress &binding)
{
    binding.DialogFactory = [](address::TQvAddress &b) -> std::unique_ptr<address::IAddressDialog> {
        // Owned by the binding alone: no parent window frees it behind its back.
        return std::make_unique<TfrmAddrFull>(b);
    };
}

} // namespace lx::ui
