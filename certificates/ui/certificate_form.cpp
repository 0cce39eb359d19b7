/*
 * Builds the certificate edit panel as fixed-position widgets laid out like the paper form, and
 * links each control to its record column through m_controls. The constructor builds the sections
 * top to bottom. The helpers text, number, date, flag and lookup each create, place, register and
 * connect one control. bindLookups then attaches the pick lists and pick handlers. User edits go
 * to the editor as SetText or SetField, and calls that can throw a check go through guard and the
 * handler given to setErrorHandler. refresh writes the editor's record and enabled states back
 * into the controls, with m_refreshing set so that handlers which test it forward nothing, and
 * paintEvent draws the heading and the section frames recorded by section.
 */
#include "certificates/ui/certificate_form.h"

#include "certificates/certificate_editor.h"
#include "certificates/certificate_rules.h"
#include "certificates/ui/form_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

namespace lx::ui {

namespace {

// Panel size in pixels. section() uses the width for its default frame, 980 - 16 = 964 wide
// starting at x 8.
constexpr int kFormWidth = 980;
constexpr int kFormHeight = 1160;

// Converts the record's std::string to QString, reading its bytes as UTF-8.
QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

// The institution fields: a double-click offers the defaults again.
class DoubleClickFilter : public QObject
{
public:
    // Stores the action that a double-click on a watched widget runs.
    DoubleClickFilter(std::function<void()> run, QObject *parent)
        : QObject(parent), m_run(std::move(run))
    {}
    // Consumes a double-click, so the line edit does not also handle it, and runs the action.
    // Every other event passes on unchanged.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_run();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_run;
};

} // namespace

// Creates every control first. The required highlighting and bindLookups run last because they
// fetch controls back from m_controls, which only holds a control once its builder has run.
TCertificateForm::TCertificateForm(TCertificateEditor &editor, QWidget *parent)
    : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("pnlForm"));
    // A fixed size keeps the absolute coordinates used below, and the frames drawn in paintEvent,
    // in line with the widgets.
    setFixedSize(kFormWidth, kFormHeight);
    setAutoFillBackground(true);
    // The background is white because paintEvent blanks a white patch behind each section title.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // ---- heading, number, barcode
    cbPrimary = flag(Col::PRIMARY_FLAG, QStringLiteral("первичный"), 20, 48, 110);
    cbDuplicate = flag(Col::DUPLICATE_FLAG, QStringLiteral("дубликат"), 140, 48, 110);
    label(QStringLiteral("№ ЛН"), 270, 48);
    text(Col::LN_CODE, 320, 48, 130);
    label(QStringLiteral("продолжение ЛН №"), 20, 82);
    text(Col::PREV_LN_CODE, 160, 82, 130);
    label(QStringLiteral("Дата выдачи"), 320, 82);
    date(Col::LN_DATE, 420, 82);
    // The form does not act on the barcode's double-click; it only passes it on as
    // barcodeDoubleClicked for its owner to handle.
    barcode = new TBarcodeView(this);
    place(barcode, 790, 10, 170, 170);
    connect(barcode, &TBarcodeView::doubleClicked, this, &TCertificateForm::barcodeDoubleClicked);

    btElectroLN = new QToolButton(this);
    btElectroLN->setObjectName(QStringLiteral("btElectroLN"));
    btElectroLN->setText(QStringLiteral("Электронный ЛН"));
    btElectroLN->setPopupMode(QToolButton::InstantPopup);
    pmLN = new QMenu(btElectroLN);
    mnuLNNew = pmLN->addAction(QStringLiteral("Новый ЛН"));
    mnuLNCorr = pmLN->addAction(QStringLiteral("Коррекция ЛН"));
    mnuLNClose = pmLN->addAction(QStringLiteral("Закрытие ЛН"));
    btElectroLN->setMenu(pmLN);
    place(btElectroLN, 620, 48, 140, 26);
    // Part of the form, but nothing shows it.
    btElectroLN->setVisible(false);
    // Each menu action only emits exchangeCommand with an operation name ("createLn", "updateLn"
    // or "closeLn"); the form runs no exchange itself.
    connect(mnuLNNew, &QAction::triggered, this, [this] { Q_EMIT exchangeCommand("createLn"); });
    connect(mnuLNCorr, &QAction::triggered, this, [this] { Q_EMIT exchangeCommand("updateLn"); });
    connect(mnuLNClose, &QAction::triggered, this, [this] { Q_EMIT exchangeCommand("closeLn"); });

    // ---- institution
    // The barcode stands to the right of the institution.
    section(QStringLiteral("Медицинская организация"), 118, 100, 772);
    // One filter serves all three institution fields. RefillInstitution runs through guard, so a
    // check it throws is shown by the error handler.
    auto *refill =
        new DoubleClickFilter([this] { guard([this] { m_editor.RefillInstitution(); }); }, this);
    text(Col::LPU_NAME, 20, 140, 420)->installEventFilter(refill);
    label(QStringLiteral("(наименование медицинской организации)"), 450, 140, 320);
    text(Col::LPU_ADDRESS, 20, 166, 420)->installEventFilter(refill);
    label(QStringLiteral("(адрес медицинской организации)"), 450, 166, 320);
    text(Col::LPU_OGRN, 20, 192, 170)->installEventFilter(refill);
    label(QStringLiteral("(ОГРН)"), 200, 192);

    // ---- patient
    section(QStringLiteral("Нетрудоспособный"), 228, 84);
    label(QStringLiteral("Ф"), 20, 250, 20);
    text(Col::SURNAME, 40, 250, 300);
    label(QStringLiteral("И"), 350, 250, 20);
    text(Col::NAME, 370, 250, 280);
    label(QStringLiteral("О"), 660, 250, 20);
    text(Col::PATRONIMIC, 680, 250, 280);
    label(QStringLiteral("Дата рождения"), 20, 282);
    date(Col::BIRTHDAY, 140, 282);
    label(QStringLiteral("Пол"), 260, 282, 40);
    rbMale = new QRadioButton(QStringLiteral("м"), this);
    rbFemale = new QRadioButton(QStringLiteral("ж"), this);
    place(rbMale, 300, 282, 50);
    place(rbFemale, 350, 282, 50);
    // The button ids 0 and 1 are the GENDER values stored. Only rbMale is registered in
    // m_controls, so control(Col::GENDER) returns it, while refresh skips GENDER and sets both
    // buttons itself.
    auto *genders = new QButtonGroup(this);
    genders->addButton(rbMale, 0);
    genders->addButton(rbFemale, 1);
    m_controls.insert(static_cast<int>(Col::GENDER), rbMale);
    connect(genders, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_refreshing)
            guard([this, id] { m_editor.SetField(Col::GENDER, std::int64_t{id}); });
    });
    label(QStringLiteral("СНИЛС"), 440, 282, 60);
    QLineEdit *snils = new QLineEdit(this);
    // The mask shows eleven digits as 000-000-000-00, with '_' in place of each digit not yet
    // typed.
    snils->setInputMask(QStringLiteral("000-000-000-00;_"));
    place(snils, 500, 282, 140);
    m_controls.insert(static_cast<int>(Col::SNILS), snils);
    // Only the digits are stored. For example, "123-456-7__-__" is sent as "1234567", and refresh
    // strips the same '-' and '_' before comparing.
    connect(snils, &QLineEdit::textEdited, this, [this, snils] {
        if (m_refreshing)
            return;
        QString digits;
        for (QChar ch : snils->text())
            if (ch.isDigit())
                digits += ch;
        m_editor.SetText(Col::SNILS, digits.toStdString());
    });

    // ---- employer
    section(QStringLiteral("Место работы"), 318, 86);
    edEmployer = lookup(Col::EMPLOYER, 20, 340, 420);
    label(QStringLiteral("место работы - наименование организации"), 450, 340, 320);
    rbMainJob = new QRadioButton(QStringLiteral("Основное"), this);
    rbSecondJob = new QRadioButton(QStringLiteral("По совместительству"), this);
    place(rbMainJob, 20, 370, 110);
    place(rbSecondJob, 130, 370, 170);
    auto *jobs = new QButtonGroup(this);
    // Ids 1 and 2 are the EMPL_FLAG values; refresh checks each button against the same numbers.
    jobs->addButton(rbMainJob, 1);
    jobs->addButton(rbSecondJob, 2);
    m_controls.insert(static_cast<int>(Col::EMPL_FLAG), rbMainJob);
    connect(jobs, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_refreshing)
            m_editor.SetField(Col::EMPL_FLAG, std::int64_t{id});
    });
    label(QStringLiteral("№"), 310, 370, 20);
    text(Col::PARENT_CODE, 330, 370, 130);
    cbBoz = flag(Col::BOZ_FLAG,
                 QStringLiteral("Состоит на учете в государственных учреждениях службы занятости"),
                 480, 370, 480);

    // ---- reason, voucher
    section(QStringLiteral("Причина нетрудоспособности"), 412, 80);
    label(QStringLiteral("код"), 20, 434, 40);
    edReason1 = lookup(Col::REASON1, 60, 434, 70);
    label(QStringLiteral("доп.код"), 150, 434, 60);
    edReason2 = lookup(Col::REASON2, 210, 434, 80);
    label(QStringLiteral("код изм."), 310, 434, 70);
    edReason3 = lookup(Col::REASON3, 380, 434, 70);
    label(QStringLiteral("Дата 1"), 470, 434, 60);
    date(Col::DATE1, 530, 434);
    label(QStringLiteral("Дата 2"), 650, 434, 60);
    date(Col::DATE2, 710, 434);
    label(QStringLiteral("№ путевки"), 20, 464, 80);
    text(Col::VOUCHER_NO, 100, 464, 100);
    label(QStringLiteral("ОГРН санатория или клиники НИИ"), 220, 464, 250);
    edVoucherOgrn = lookup(Col::VOUCHER_OGRN, 470, 464, 180);

    // ---- care
    section(QStringLiteral("По уходу"), 500, 86);
    grpCare = new QWidget(this);
    grpCare->setObjectName(QStringLiteral("grpCare"));
    place(grpCare, 10, 518, 960, 64);
    {
        const Col age[2] = {Col::SERV1_AGE, Col::SERV2_AGE};
        const Col mm[2] = {Col::SERV1_MM, Col::SERV2_MM};
        const Col rel[2] = {Col::SERV1_RELATION_CODE, Col::SERV2_RELATION_CODE};
        const Col fio[2] = {Col::SERV1_FIO, Col::SERV2_FIO};
        // Two care lines, 30 px apart at y 522 and 552. Years are limited to 0..130 and months to
        // 0..12.
        for (int i = 0; i < 2; ++i) {
            const int y = 522 + i * 30;
            label(QStringLiteral("возраст (лет/мес)"), 20, y, 130);
            number(age[i], 150, y, 50, 130);
            number(mm[i], 205, y, 40, 12);
            label(QStringLiteral("родственная связь"), 260, y, 140);
            edRelation[i] = lookup(rel[i], 400, y, 60);
            label(QStringLiteral("ФИО члена семьи, за которым осуществляется уход"), 470, y, 330);
            text(fio[i], 800, y, 160);
        }
        // The care controls move with their group.
        for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w == grpCare)
                continue;
            const QRect g = w->geometry();
            if (g.top() >= 518 && g.bottom() <= 582) {
                w->setParent(grpCare);
                w->move(g.topLeft() - QPoint(10, 518));
                w->show();
            }
        }
    }

    // ---- pregnancy, hospital, breach
    section(QString(), 594, 104);
    label(QStringLiteral("Поставлена на учет в ранние сроки беременности (до 12 недель)"), 20, 604,
          480);
    // The pregnancy boxes are bound to no column and are not in m_controls. Clicks go to the
    // editor's pregnancy setters, and refresh reads the boxes' checked and enabled states back
    // from the editor.
    cbPregnYes = new QCheckBox(QStringLiteral("да"), this);
    cbPregnNo = new QCheckBox(QStringLiteral("нет"), this);
    place(cbPregnYes, 510, 604, 50);
    place(cbPregnNo, 570, 604, 60);
    connect(cbPregnYes, &QCheckBox::clicked, this,
            [this](bool on) { m_editor.SetPregnancyYes(on); });
    connect(cbPregnNo, &QCheckBox::clicked, this, [this](bool on) { m_editor.SetPregnancyNo(on); });
    label(QStringLiteral("Находился в стационаре:     с"), 20, 636, 210);
    date(Col::HOSPITAL_DT1, 230, 636);
    label(QStringLiteral(" по "), 340, 636, 30);
    date(Col::HOSPITAL_DT2, 370, 636);
    label(QStringLiteral("Отметки о нарушении режима"), 20, 666, 210);
    edBreach = lookup(Col::HOSPITAL_BREACH_CODE, 230, 666, 70);
    label(QStringLiteral("Дата"), 320, 666, 40);
    date(Col::HOSPITAL_BREACH_DT, 370, 666);

    // ---- MSE
    section(QStringLiteral("Медико-социальная экспертиза"), 706, 76);
    label(QStringLiteral("Дата направления в бюро МСЭ"), 20, 728, 250);
    date(Col::MSE_DT1, 270, 728);
    label(QStringLiteral("Дата регистрации документов в бюро МСЭ"), 390, 728, 300);
    date(Col::MSE_DT2, 690, 728);
    label(QStringLiteral("Дата освидетельствования в бюро МСЭ"), 20, 756, 250);
    date(Col::MSE_DT3, 270, 756);
    label(QStringLiteral("Установлена/изменена группа инвалидности"), 390, 756, 300);
    number(Col::MSE_INVALID_GROUP, 690, 756, 40, 9);

    // ---- release from work
    section(QStringLiteral("ОСВОБОЖДЕНИЕ ОТ РАБОТЫ"), 790, 214);
    label(QStringLiteral("С какого числа"), 20, 810, 110);
    label(QStringLiteral("По какое число"), 130, 810, 110);
    label(QStringLiteral("Должность врача"), 240, 810, 120);
    label(QStringLiteral("Фамилия и инициалы врача или идентификационный №"), 360, 810, 400);
    // Three release lines, 56 px apart, with ReleaseLine(1..3) supplying their columns. The second
    // row of each line (y + 26) holds the second role and the chairman.
    for (int i = 0; i < 3; ++i) {
        const ReleaseLineColumns c = ReleaseLine(i + 1);
        const int y = 836 + i * 56;
        date(c.dt1, 20, y);
        date(c.dt2, 130, y);
        edDoctorRole[i] = lookup(c.doctorRole, 240, y, 110);
        edDoctor[i] = lookup(c.doctor, 360, y, 180);
        label(QStringLiteral("Пред. ВК"), 560, y + 26, 70);
        edDoctor2Role[i] = lookup(c.doctor2Role, 240, y + 26, 110);
        edChairman[i] = lookup(c.chairman, 360, y + 26, 180);
    }

    // ---- return, outcome, continuation, closing
    section(QString(), 1012, 70);
    label(QStringLiteral("Приступить к работе с"), 20, 1020, 170);
    date(Col::RETURN_DATE_LPU, 190, 1020);
    label(QStringLiteral("Иное"), 320, 1020, 40);
    edMseResult = lookup(Col::MSE_RESULT, 360, 1020, 70);
    date(Col::OTHER_STATE_DT, 440, 1020);
    label(QStringLiteral("Выдан ЛН (продолжение) №"), 20, 1050, 200);
    text(Col::NEXT_LN_CODE, 220, 1050, 130);
    cbClosed = flag(Col::IS_CLOSED, QStringLiteral("ЛН закрыт"), 380, 1050, 110);
    label(QStringLiteral("№ истории болезни"), 560, 1050, 140);
    text(Col::NO_HISTILL, 700, 1050, 110);

    // ---- form 16-VN
    section(QStringLiteral(" Данные для формирования формы  N16-BH"), 1090, 60);
    grpForm16 = new QWidget(this);
    place(grpForm16, 10, 1108, 960, 34);
    // Widgets in grpForm16 use coordinates relative to that group, not to the form.
    edMkb10 = new TMkb10Edit(grpForm16);
    edMkb10->setGeometry(10, 4, 640, 22);
    edMkb10->setList(&m_editor.Mkb10());
    m_controls.insert(static_cast<int>(Col::ID_MKB10), edMkb10);
    // A picked diagnosis row is handed to Mkb10Picked under guard. refresh skips ID_MKB10 and
    // calls showId instead.
    connect(edMkb10, &TMkb10Edit::picked, this, [this](int row) {
        if (!m_refreshing)
            guard([this, row] { m_editor.Mkb10Picked(row); });
    });
    auto *ageLabel = new QLabel(QStringLiteral("Возраст"), grpForm16);
    ageLabel->setGeometry(680, 4, 60, 22);
    edAge = new QLineEdit(grpForm16);
    edAge->setGeometry(740, 4, 50, 22);
    // Age accepts 0..200. Empty text stores a null value, not zero.
    edAge->setValidator(new QIntValidator(0, 200, edAge));
    m_controls.insert(static_cast<int>(Col::AGE_TO_REP), edAge);
    connect(edAge, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!m_refreshing)
            m_editor.SetField(Col::AGE_TO_REP,
                              t.isEmpty() ? fb::Value{} : fb::Value{std::int64_t{t.toInt()}});
    });

    // These seven columns get the yellow background and the "required" property.
    for (Col c : {Col::LN_DATE, Col::LPU_OGRN, Col::SURNAME, Col::NAME, Col::BIRTHDAY, Col::REASON1,
                  Col::EMPLOYER})
        required(control(c));

    bindLookups();
}

// ---------------------------------------------------------------- building

void TCertificateForm::place(QWidget *w, int x, int y, int width, int height)
{
    // The height defaults to 22 in the declaration, the height of a line of controls throughout
    // the form.
    w->setGeometry(x, y, width, height);
}

QLabel *TCertificateForm::label(const QString &caption, int x, int y, int w, int h)
{
    auto *l = new QLabel(caption, this);
    // A width of 0 fits the label to its caption plus 8 px.
    place(l, x, y, w > 0 ? w : l->sizeHint().width() + 8, h);
    return l;
}

void TCertificateForm::section(const QString &title, int y, int h, int w)
{
    // Only records the frame; paintEvent draws it. With no width given, the frame runs from x 8 to
    // 8 + 964.
    m_sections.append({title, QRect(8, y, w > 0 ? w : kFormWidth - 16, h)});
}

QLineEdit *TCertificateForm::text(Col column, int x, int y, int w)
{
    auto *e = new QLineEdit(this);
    // The object name is the column name. The pick handlers in bindLookups map a control back to
    // its column through FindCertificateColumn on this name.
    e->setObjectName(QString::fromLatin1(ColumnOf(column).name));
    // A maximum length is set only when the column has a positive entry limit.
    if (ColumnOf(column).entryLimit > 0)
        e->setMaxLength(ColumnOf(column).entryLimit);
    place(e, x, y, w);
    m_controls.insert(static_cast<int>(column), e);
    // Each user edit sends the whole text to the editor. textEdited is emitted for user edits, not
    // for setText, so refresh writing a value does not echo it back.
    connect(e, &QLineEdit::textEdited, this, [this, column](const QString &t) {
        if (!m_refreshing)
            m_editor.SetText(column, t.toStdString());
    });
    return e;
}

QLineEdit *TCertificateForm::number(Col column, int x, int y, int w, int max)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(ColumnOf(column).name));
    // The validator limits typing to 0..max. Empty text is stored as null, anything else as an
    // integer.
    e->setValidator(new QIntValidator(0, max, e));
    place(e, x, y, w);
    m_controls.insert(static_cast<int>(column), e);
    connect(e, &QLineEdit::textEdited, this, [this, column](const QString &t) {
        if (!m_refreshing)
            m_editor.SetField(column,
                              t.isEmpty() ? fb::Value{} : fb::Value{std::int64_t{t.toInt()}});
    });
    return e;
}

TDateField *TCertificateForm::date(Col column, int x, int y)
{
    auto *e = new TDateField(this);
    e->setObjectName(QString::fromLatin1(ColumnOf(column).name));
    // Date fields all have a fixed width of 100 px.
    place(e, x, y, 100);
    m_controls.insert(static_cast<int>(column), e);
    // Typed text that does not parse is not stored here (refusing it is left to invalidDate and
    // AcceptTypedDates), while empty text stores null. DateChanged then runs under guard, and if
    // it fails the focus returns to the field.
    connect(e, &TDateField::dateEdited, this, [this, column, e] {
        if (m_refreshing)
            return;
        const QString t = e->typedDate().value_or(QString());
        const auto d = ParseDate(t.toStdString());
        if (!t.isEmpty() && !d)
            return;
        m_editor.SetField(column, d ? fb::Value{*d} : fb::Value{});
        // A failed check keeps the control.
        if (!guard([this, column] { m_editor.DateChanged(column); }))
            e->setFocus();
    });
    // DateClosed runs under guard when the field's picker closes; a failed check puts the focus
    // back in the field.
    connect(e, &TDateField::closed, this, [this, column, e] {
        if (!m_refreshing && !guard([this, column] { m_editor.DateClosed(column); }))
            e->setFocus();
    });
    // Typed text that is not a date is refused only while the editor is editing.
    connect(e, &TDateField::invalidDate, this, [this, e](const QString &typed) {
        // Leaving the panel (a cancel) drops what was typed.
        if (m_refreshing || !m_editor.Editing())
            return;
        refuseDate(e, typed);
    });
    return e;
}

void TCertificateForm::refuseDate(TDateField *field, const QString &typed)
{
    // Shown as every check of a single control is, and the focus stays.
    guard([&typed] { throw ECertificateCheck(InvalidDateMessage(typed).toStdString()); });
    field->setFocus();
}

// Checks each registered date field in QHash order, so when several hold bad text, the one
// reported first is not fixed. It stops at the first modified field whose text is no valid date.
bool TCertificateForm::AcceptTypedDates()
{
    for (QWidget *w : std::as_const(m_controls)) {
        auto *d = qobject_cast<TDateField *>(w);
        if (d && d->isModified() && !d->holdsValidDate()) {
            refuseDate(d, d->text());
            return false;
        }
    }
    return true;
}

TDateField *TCertificateForm::dateField(Col column) const
{
    // Null when the column has no control, or when its control is not a date field.
    return qobject_cast<TDateField *>(control(column));
}

QCheckBox *TCertificateForm::flag(Col column, const QString &caption, int x, int y, int w)
{
    auto *b = new QCheckBox(caption, this);
    b->setObjectName(QString::fromLatin1(ColumnOf(column).name));
    place(b, x, y, w);
    m_controls.insert(static_cast<int>(column), b);
    // Stores 1 when the box is checked and 0 when it is not, under guard so a check the editor
    // raises is shown.
    connect(b, &QCheckBox::clicked, this, [this, column](bool on) {
        if (!m_refreshing)
            guard([this, column, on] { m_editor.SetField(column, std::int64_t{on ? 1 : 0}); });
    });
    return b;
}

TLookupEdit *TCertificateForm::lookup(Col column, int x, int y, int w)
{
    auto *e = new TLookupEdit(this);
    e->setObjectName(QString::fromLatin1(ColumnOf(column).name));
    if (ColumnOf(column).entryLimit > 0)
        e->setMaxLength(ColumnOf(column).entryLimit);
    place(e, x, y, w);
    m_controls.insert(static_cast<int>(column), e);
    // Typed text is stored as text. The picker's cleared signal stores null instead.
    connect(e, &QLineEdit::textEdited, this, [this, column](const QString &t) {
        if (!m_refreshing)
            m_editor.SetText(column, t.toStdString());
    });
    connect(e, &TLookupEdit::cleared, this, [this, column] {
        if (!m_refreshing)
            m_editor.SetField(column, fb::Value{});
    });
    return e;
}

void TCertificateForm::required(QWidget *w)
{
    // Skips a null pointer, the value control() returns for a column that has no control.
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 160));
    w->setPalette(p);
    w->setProperty("required", true);
}

void TCertificateForm::bindLookups()
{
    // Code and name columns shared by the reason, relation, breach and outcome pickers.
    const TLookupEdit::Column code{QStringLiteral("CODE"), QStringLiteral("Код")};
    const TLookupEdit::Column name{QStringLiteral("NAME"), QStringLiteral("Наименование")};
    edReason1->setList(&m_editor.Reasons(), {code, name}, "CODE", "CODE");
    edReason3->setList(&m_editor.Reasons(), {code, name}, "CODE", "CODE");
    edReason2->setList(&m_editor.AdditionalReasons(), {code, name}, "CODE", "CODE");
    // Reads the relation pickers back from m_controls; static_cast relies on lookup() having
    // created them.
    edRelation[0] = static_cast<TLookupEdit *>(control(Col::SERV1_RELATION_CODE));
    edRelation[1] = static_cast<TLookupEdit *>(control(Col::SERV2_RELATION_CODE));
    for (TLookupEdit *e : {edRelation[0], edRelation[1]})
        e->setList(&m_editor.Relations(), {code, name}, "CODE", "CODE");
    edBreach->setList(&m_editor.Breaches(), {code, name}, "CODE", "CODE");
    edMseResult->setList(&m_editor.Outcomes(), {code, name}, "CODE", "CODE");
    // Delete in the reason, relation and breach pickers clears the field.
    for (TLookupEdit *e : {edReason1, edReason2, edReason3, edRelation[0], edRelation[1], edBreach})
        e->setClearOnDelete(true);

    // The first reason picker passes the picked row's CODE to ReasonPicked under guard. The other
    // pickers below just store the text shown after the pick.
    connect(edReason1, &TLookupEdit::picked, this, [this](int row) {
        const std::string code = m_editor.Reasons().Text(row, "CODE");
        guard([this, code] { m_editor.ReasonPicked(code); });
    });
    for (TLookupEdit *e :
         {edReason2, edReason3, edRelation[0], edRelation[1], edBreach, edMseResult}) {
        connect(e, &TLookupEdit::picked, this, [this, e](int) {
            // The column is found from the control's object name. A name that is not a column
            // stores nothing.
            const auto col = FindCertificateColumn(e->objectName().toStdString());
            if (col)
                m_editor.SetText(*col, e->text().toStdString());
        });
    }

    // The employer list shows NAME and OGRN; the voucher list below uses the same two columns.
    edEmployer->setList(&m_editor.Employers(),
                        {{QStringLiteral("NAME"), QStringLiteral("Наименование")},
                         {QStringLiteral("OGRN"), QStringLiteral("ОГРН"), false}},
                        "NAME", "NAME");
    edVoucherOgrn->setList(&m_editor.Sanatoriums(),
                           {{QStringLiteral("NAME"), QStringLiteral("Наименование")},
                            {QStringLiteral("OGRN"), QStringLiteral("ОГРН")}},
                           "OGRN", "OGRN");
    for (TLookupEdit *e : {edEmployer, edVoucherOgrn})
        connect(e, &TLookupEdit::picked, this, [this, e](int) {
            if (const auto col = FindCertificateColumn(e->objectName().toStdString()))
                m_editor.SetText(*col, e->text().toStdString());
        });

    // Columns shown in the staff pickers: identification number, role and name.
    const QList<TLookupEdit::Column> staff{
        {QStringLiteral("IDENT_NO"), QStringLiteral("Идент №")},
        {QStringLiteral("TREAT1_DOCTOR_ROLE"), QStringLiteral("Должность")},
        {QStringLiteral("TREAT1_DOCTOR"), QStringLiteral("ФИО")}};
    const QList<TLookupEdit::Column> titles{
        {QStringLiteral("CODE"), QStringLiteral("Код")},
        {QStringLiteral("SHORT_NAME"), QStringLiteral("Краткое наим.")},
        {QStringLiteral("FULL_NAME"), QStringLiteral("Полное наименование")}};
    for (int i = 0; i < 3; ++i) {
        // The release lines are numbered 1..3 for the editor's line-based calls.
        const int line = i + 1;
        edDoctor[i]->setList(&m_editor.Doctors(), staff, "TREAT1_DOCTOR", "TREAT1_DOCTOR");
        edChairman[i]->setList(&m_editor.Chairmen(), staff, "TREAT1_DOCTOR", "TREAT1_DOCTOR");
        edDoctorRole[i]->setList(&m_editor.DoctorTitles(), titles, "SHORT_NAME", "SHORT_NAME");
        edDoctor2Role[i]->setList(&m_editor.DoctorTitles(), titles, "SHORT_NAME", "SHORT_NAME");
        connect(edDoctor[i], &TLookupEdit::picked, this, [this, line](int row) {
            guard([this, line, row] { m_editor.DoctorPicked(line, row); });
        });
        connect(edChairman[i], &TLookupEdit::picked, this, [this, line](int row) {
            guard([this, line, row] { m_editor.ChairmanPicked(line, row); });
        });
        for (TLookupEdit *e : {edDoctorRole[i], edDoctor2Role[i]})
            connect(e, &TLookupEdit::picked, this, [this, e](int) {
                if (const auto col = FindCertificateColumn(e->objectName().toStdString()))
                    m_editor.SetText(*col, e->text().toStdString());
            });
        // A doctor or chairman field emptied by the user also calls the editor's clear for that
        // line. This handler runs alongside the SetText handler from lookup(), since both are
        // connected to textEdited.
        connect(edDoctor[i], &QLineEdit::textEdited, this, [this, line](const QString &t) {
            if (!m_refreshing && t.isEmpty())
                m_editor.DoctorCleared(line);
        });
        connect(edChairman[i], &QLineEdit::textEdited, this, [this, line](const QString &t) {
            if (!m_refreshing && t.isEmpty())
                m_editor.ChairmanCleared(line);
        });
    }
}

// With a handler set, the handler runs f and its result is returned. Without one, f runs directly,
// an exception passes to the caller, and true is returned.
bool TCertificateForm::guard(const std::function<void()> &f)
{
    if (m_guard)
        return m_guard(f);
    f();
    return true;
}

// ---------------------------------------------------------------- showing

void TCertificateForm::refresh()
{
    // Set for the whole pass so that handlers which test the flag ignore the values written here.
    m_refreshing = true;
    const CertificateRecord &r = m_editor.Record();
    for (auto it = m_controls.constBegin(); it != m_controls.constEnd(); ++it) {
        const Col c = static_cast<Col>(it.key());
        QWidget *w = it.value();
        // These three are skipped because their controls are set individually after the loop.
        if (c == Col::GENDER || c == Col::EMPL_FLAG || c == Col::ID_MKB10)
            continue;
        // Rewrites a date only when the text differs, which leaves a field the user is typing in
        // undisturbed. A field with no typed date compares as "?", which never matches, so it is
        // always rewritten; for example, an unset date gives setDateText("").
        if (auto *d = qobject_cast<TDateField *>(w)) {
            const QString t = r.dateSet(c) ? qs(FormatDate(*r.date(c))) : QString();
            if (d->typedDate().value_or(QStringLiteral("?")) != t)
                d->setDateText(t);
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            // A box is checked only when the stored integer is exactly 1.
            b->setChecked(r.integer(c) == 1);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            const QString t = qs(r.text(c));
            // Compares digits only, so "123-456-789-01" in the field matches a stored
            // "12345678901" and the text is not reset.
            if (c == Col::SNILS) {
                QString digits = e->text();
                digits.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
                if (digits != t)
                    e->setText(t);
            } else if (e->text() != t) {
                e->setText(t);
            }
        }
    }
    // The null test keeps an empty GENDER from checking the male button.
    rbMale->setChecked(!r.isNull(Col::GENDER) && r.integer(Col::GENDER) == 0);
    rbFemale->setChecked(r.integer(Col::GENDER) == 1);
    rbMainJob->setChecked(r.integer(Col::EMPL_FLAG) == 1);
    rbSecondJob->setChecked(r.integer(Col::EMPL_FLAG) == 2);
    edMkb10->showId(qs(r.text(Col::ID_MKB10)));

    // Checked and enabled states of the pregnancy boxes and the care group come from the editor's
    // rules, not from record columns.
    const PregnancyBoxState boxes = m_editor.PregnancyBoxes();
    cbPregnYes->setChecked(boxes.yes);
    cbPregnNo->setChecked(boxes.no);
    cbPregnYes->setEnabled(m_editor.PregnancyBoxesEnabled());
    cbPregnNo->setEnabled(m_editor.PregnancyBoxesEnabled());
    grpCare->setEnabled(m_editor.CareEnabled());
    control(Col::PREV_LN_CODE)->setEnabled(m_editor.PrevLnCodeEnabled());
    // The employer picker, both job buttons and the PARENT_CODE field are enabled together.
    const bool employer = m_editor.EmployerEnabled();
    for (QWidget *w : {static_cast<QWidget *>(edEmployer), static_cast<QWidget *>(rbMainJob),
                       static_cast<QWidget *>(rbSecondJob), control(Col::PARENT_CODE)})
        w->setEnabled(employer);
    cbClosed->setEnabled(m_editor.ClosedEnabled());
    // When the box is disabled, its tooltip shows kClosedBoxHint.
    cbClosed->setToolTip(m_editor.ClosedEnabled() ? QString() : QString::fromUtf8(kClosedBoxHint));
    btElectroLN->setEnabled(m_editor.ElectronicLnEnabled());
    m_refreshing = false;
}

void TCertificateForm::refreshBarcode()
{
    // The barcode is refreshed separately from refresh and takes its text from the editor.
    barcode->setText(m_editor.BarcodeText());
}

void TCertificateForm::focusNumber()
{
    // Skips quietly if LN_CODE has no control.
    if (QWidget *w = control(Col::LN_CODE))
        w->setFocus();
}

void TCertificateForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    QFont heading = font();
    heading.setBold(true);
    // The heading is bold and 3 points larger than the form font.
    heading.setPointSize(heading.pointSize() + 3);
    p.setFont(heading);
    p.drawText(QRect(20, 8, 700, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("ЛИСТОК НЕТРУДОСПОСОБНОСТИ"));
    QFont small = font();
    small.setBold(true);
    p.setFont(small);
    // Each recorded frame is drawn. A title is drawn centred on a white patch 16 px high across
    // the frame's top edge; for example, a section at y 228 gets its title box from y 220 to y
    // 235.
    for (const auto &[title, rect] : m_sections) {
        p.drawRect(rect);
        if (!title.isEmpty()) {
            const QRect t(rect.left() + 10, rect.top() - 8,
                          p.fontMetrics().horizontalAdvance(title) + 8, 16);
            p.fillRect(t, Qt::white);
            p.drawText(t, Qt::AlignCenter, title);
        }
    }
}

} // namespace lx::ui
