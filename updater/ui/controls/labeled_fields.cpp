/*
 * Implements the numeric key filter and tidying of TqvEditControl, and the caption label that
 * trails a field. Each printable key goes through NumberKeyAction, judged against the text as it
 * would be once the key replaces the selection. NormalizeNumberText tidies the text when the field
 * loses focus. TqvBoundLabelControl is a sibling of its field: it watches the field through an
 * event filter and places itself again with Follow on every move, resize, show or reparent. The
 * labeled edit, combo and memo controls each get such a label through LabeledField.
 */
#include "updater/ui/controls/labeled_fields.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>

namespace lx::upd {

// --- numbers ---------------------------------------------------------------------------

static bool IsFloat(TqvEditType t)
{
    return t == TqvEditType::etFloat || t == TqvEditType::etUnsignedFloat;
}

static bool IsSigned(TqvEditType t)
{
    return t == TqvEditType::etInteger || t == TqvEditType::etFloat;
}

NumberKey NumberKeyAction(TqvEditType type, QChar typed, const QString &text, QChar separator,
                          QChar *insert)
{
    // Only ASCII digits pass. Digits of other scripts, which isDigit also accepts, are ignored.
    if (typed.isDigit() && typed.unicode() < 128) {
        *insert = typed;
        return NumberKey::Insert;
    }
    // Both keys type the one separator, and at most once. Any integer field, and a float field
    // that already holds a separator, ignore them.
    if (typed == QLatin1Char(',') || typed == QLatin1Char('.')) {
        if (!IsFloat(type) || text.contains(separator))
            return NumberKey::Ignore;
        *insert = separator;
        return NumberKey::Insert;
    }
    // A minus is never inserted at the cursor; the caller puts it in front, so it can only lead
    // the text. Example: "-" typed anywhere in "12" gives "-12".
    if (typed == QLatin1Char('-') && IsSigned(type) && !text.startsWith(QLatin1Char('-')))
        return NumberKey::PrependMinus;
    return NumberKey::Ignore;
}

// Worked example with "." as separator: "-007.500" drops its sign to give "007.500", loses leading
// zeros to give "7.500", loses the fraction's end zeros to give "7.5", and gets the sign back as
// "-7.5". ".50" first becomes "0.50" and then "0.5".
QString NormalizeNumberText(const QString &text, QChar separator)
{
    QString s = text;
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    if (s.startsWith(separator))
        s.prepend(QLatin1Char('0'));
    // Stops at one character or at a zero just before the separator: "000" becomes "0", and "0.5"
    // keeps its zero.
    while (s.size() > 1 && s[0] == QLatin1Char('0') && s[1] != separator)
        s.remove(0, 1);
    if (const qsizetype at = s.indexOf(separator); at >= 0) {
        // The loop stops at the separator, so zeros in the integer part are safe: "50." becomes
        // "50", not "5".
        while (s.size() > at + 1 && s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(separator))
            s.chop(1);
    }
    // A lone "-" leaves s empty and comes back as empty text, without the minus.
    if (negative && !s.isEmpty())
        s.prepend(QLatin1Char('-'));
    return s;
}

TqvEditControl::TqvEditControl(QWidget *parent)
    : QLineEdit(parent), m_separator(QLocale().decimalPoint().at(0))
{}

void TqvEditControl::keyPressEvent(QKeyEvent *event)
{
    if (m_type == TqvEditType::etString) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Pasting would bring in anything at all.
    if (event->matches(QKeySequence::Paste))
        return;
    const QString typed = event->text();
    // Control and Alt chords, non-printing keys and multi-character input go to QLineEdit
    // unfiltered. Paste is caught before this, because Ctrl+V would otherwise pass here.
    if (typed.size() != 1 || !typed[0].isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event); // backspace, moving, editing keys
        return;
    }
    QString rest = text();
    // The selected text is taken out first, so typing over a selected separator may bring in a new
    // one.
    if (hasSelectedText())
        rest.remove(selectionStart(), selectedText().size());
    QChar insertChar;
    switch (NumberKeyAction(m_type, typed[0], rest, m_separator, &insertChar)) {
    case NumberKey::Insert:
        insert(QString(insertChar));
        break;
    case NumberKey::PrependMinus: {
        // The cursor moves on by one so it stays after the same character.
        const int pos = cursorPosition();
        setText(QLatin1Char('-') + text());
        setCursorPosition(pos + 1);
        break;
    }
    case NumberKey::Ignore:
        break;
    }
}

void TqvEditControl::focusOutEvent(QFocusEvent *event)
{
    if (m_type != TqvEditType::etString) {
        const QString normal = NormalizeNumberText(text(), m_separator);
        // The text is set only when it differs, so a field already in normal form is left as it
        // is.
        if (normal != text())
            setText(normal);
    }
    QLineEdit::focusOutEvent(event);
}

// --- the caption label -----------------------------------------------------------------

TqvBoundLabelControl::TqvBoundLabelControl(QWidget *field)
    : QLabel(field->parentWidget()), m_field(field)
{
    // The label is parented to the field's parent, so it shares the field's coordinates. The buddy
    // lets the label's mnemonic move the focus to the field.
    setBuddy(field);
    field->installEventFilter(this);
    // The label goes with its field.
    connect(field, &QObject::destroyed, this, &QObject::deleteLater);
    setVisible(field->isVisibleTo(field->parentWidget() ? field->parentWidget() : field));
}

void TqvBoundLabelControl::SetLabelPosition(TqvLabelPosition position)
{
    m_position = position;
    Follow();
}

void TqvBoundLabelControl::SetLabelSpacing(int spacing)
{
    m_spacing = spacing;
    Follow();
}

void TqvBoundLabelControl::Follow()
{
    if (!m_field)
        return;
    const QRect f = m_field->geometry();
    // Only a label that has not been sized yet takes its size hint, so a width set from outside,
    // such as the grid's LabelWidth, stands.
    if (width() < 1 || height() < 1 || !testAttribute(Qt::WA_Resized))
        resize(sizeHint());
    // Example: a field at x 100, y 40, 20 high, a label 60 by 14 and a spacing of 2. To the left,
    // the label goes to x 100-60-2 = 38 and y 40+(20-14)/2 = 43. Above, it goes to x 100 and y
    // 40-14-2 = 24.
    if (m_position == TqvLabelPosition::llAbove)
        move(f.left(), f.top() - height() - m_spacing);
    else
        move(f.left() - width() - m_spacing, f.top() + (f.height() - height()) / 2);
}

bool TqvBoundLabelControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            Follow();
            break;
        case QEvent::ShowToParent:
            show();
            Follow();
            break;
        case QEvent::HideToParent:
            hide();
            break;
        case QEvent::EnabledChange:
            setEnabled(m_field->isEnabled());
            break;
        case QEvent::ParentChange:
            // setParent hides a widget, so the label is shown again if the field is visible in its
            // new parent.
            setParent(m_field->parentWidget());
            if (m_field->isVisibleTo(m_field->parentWidget()))
                show();
            Follow();
            break;
        default:
            break;
        }
    }
    // The filter only watches; every event still reaches the field.
    return QLabel::eventFilter(watched, event);
}

TqvLabeledEditControl::TqvLabeledEditControl(QWidget *parent)
    : TqvEditControl(parent), LabeledField(this)
{}

TqvLabeledComboControl::TqvLabeledComboControl(QWidget *parent)
    : QComboBox(parent), LabeledField(this)
{
    // Combos start editable; SetDropDownList(true) makes them list-only.
    setEditable(true);
}

TqvLabeledMemoControl::TqvLabeledMemoControl(QWidget *parent)
    : QPlainTextEdit(parent), LabeledField(this)
{}

TqvBevelPanel::TqvBevelPanel(const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(new QLabel(caption, this))
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption);
    layout->addWidget(line, 1);
}

} // namespace lx::upd
