#pragma once
// The library's fields: an edit that can be numeric, and edit, combo and memo
// fields that carry their own caption label; a panel with a caption in a
// bevel line.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace lx::upd {

enum class TqvEditType { etString, etInteger, etFloat, etUnsignedInteger, etUnsignedFloat };
enum class TqvLabelPosition { llLeft, llAbove };

// What a numeric field does with a typed character.
enum class NumberKey { Ignore, Insert, PrependMinus };
// insert receives the character to insert (the decimal separator for "," and ".").
NumberKey NumberKeyAction(TqvEditType type, QChar typed, const QString &text, QChar separator,
                          QChar *insert);
// The text of a numeric field after it lost the focus: a leading separator
// gets a "0", superfluous leading zeros and the zeros ending the fraction go,
// and so does a separator left at the end.
QString NormalizeNumberText(const QString &text, QChar separator);

// TqvEditControl: a single-line edit; EditType other than etString accepts
// only what a number of that type may hold.
class TqvEditControl : public QLineEdit
{
    Q_OBJECT

public:
    explicit TqvEditControl(QWidget *parent = nullptr);

    TqvEditType EditType() const { return m_type; }
    void SetEditType(TqvEditType type) { m_type = type; }
    // The decimal separator typed for "," and "." (the locale's by default).
    QChar DecimalSeparator() const { return m_separator; }
    void SetDecimalSeparator(QChar c) { m_separator = c; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TqvEditType m_type = TqvEditType::etString;
    QChar m_separator;
};

// The caption label of a field: a sibling that follows the field's
// visibility, enabled state and position.
class TqvBoundLabelControl : public QLabel
{
    Q_OBJECT

public:
    explicit TqvBoundLabelControl(QWidget *field);

    TqvLabelPosition LabelPosition() const { return m_position; }
    void SetLabelPosition(TqvLabelPosition position);
    int LabelSpacing() const { return m_spacing; }
    void SetLabelSpacing(int spacing);
    // Places the label beside its field.
    void Follow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_field;
    TqvLabelPosition m_position = TqvLabelPosition::llAbove;
    int m_spacing = 2;
};

// The part every labeled field shares.
class LabeledField
{
public:
    TqvBoundLabelControl *EditLabel() const { return m_label; }
    TqvLabelPosition LabelPosition() const { return m_label->LabelPosition(); }
    void SetLabelPosition(TqvLabelPosition p) { m_label->SetLabelPosition(p); }
    int LabelSpacing() const { return m_label->LabelSpacing(); }
    void SetLabelSpacing(int spacing) { m_label->SetLabelSpacing(spacing); }

protected:
    explicit LabeledField(QWidget *field) : m_label(new TqvBoundLabelControl(field)) {}

private:
    TqvBoundLabelControl *m_label;
};

class TqvLabeledEditControl : public TqvEditControl, public LabeledField
{
    Q_OBJECT

public:
    explicit TqvLabeledEditControl(QWidget *parent = nullptr);
};

class TqvLabeledComboControl : public QComboBox, public LabeledField
{
    Q_OBJECT

public:
    explicit TqvLabeledComboControl(QWidget *parent = nullptr);
    // A list to pick from only (no typing).
    bool DropDownList() const { return !isEditable(); }
    void SetDropDownList(bool listOnly) { setEditable(!listOnly); }
};

class TqvLabeledMemoControl : public QPlainTextEdit, public LabeledField
{
    Q_OBJECT

public:
    explicit TqvLabeledMemoControl(QWidget *parent = nullptr);
};

// A panel with its caption in a bevel line across the top.
class TqvBevelPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TqvBevelPanel(const QString &caption = QString(), QWidget *parent = nullptr);
    QString Caption() const { return m_caption->text(); }
    void SetCaption(const QString &caption) { m_caption->setText(caption); }

private:
    QLabel *m_caption;
};

} // namespace lx::upd
