#pragma once
// The controls of the edit panel that Qt has no ready form of: a date field
// that may be empty, a drop-down pick list over a code or staff list, the
// grouped ICD-10 pick list, and the barcode picture.

#include "certificates/barcode_symbol.h"

#include <QFrame>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QTableWidget;
class QTreeWidget;

namespace lx {
class TLookupList;
}

namespace lx::ui {

// "dd.mm.yyyy" or empty. dateEdited comes while typing (for a complete date
// that exists, or an emptied one). When the user leaves the field or presses
// Enter after changing it, closed comes for a date that exists or an empty
// field, and invalidDate for anything else (half typed, 31.02.2021); a field
// only shown, or left unchanged, sends neither.
class TDateField : public QLineEdit
{
    Q_OBJECT

public:
    explicit TDateField(QWidget *parent = nullptr);
    // Empty text for no date; the field then counts as unchanged.
    void setDateText(const QString &text);
    // The typed date as "dd.mm.yyyy", "" when empty, nullopt while incomplete.
    std::optional<QString> typedDate() const;
    // True when the text is empty or a calendar date.
    bool holdsValidDate() const;
    // Sends closed or invalidDate when the user changed the field; false for
    // invalidDate.
    bool finishEditing();

Q_SIGNALS:
    void dateEdited();
    void closed();
    void invalidDate(const QString &text);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The message for a date the user typed that is no date.
QString InvalidDateMessage(const QString &typed);

// A text field with a drop-down list of rows. Enter or a click on a row takes
// it; Escape closes; Delete in the field clears it when allowed.
class TLookupEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TLookupEdit(QWidget *parent = nullptr);

    struct Column
    {
        QString name;    // column of the list
        QString caption; // header
        bool visible = true;
    };
    void setList(TLookupList *list, QList<Column> columns, QString valueColumn,
                 QString locateColumn);
    void setClearOnDelete(bool on) { m_clearOnDelete = on; }
    // Runs before the list is shown (a filter, a reopen).
    void setOnOpening(std::function<void()> f) { m_onOpening = std::move(f); }
    int dropDownRows() const { return m_rows; }
    void setDropDownRows(int rows) { m_rows = rows; }

    void openPopup();
    void closePopup();
    bool popupVisible() const;
    QTableWidget *popupTable() const { return m_table; }
    // What Enter on a row of the open list does.
    void pickRow(int row);
    // The list row the popup located when it opened (-1 when none).
    int locatedRow() const { return m_located; }

Q_SIGNALS:
    void picked(int row);
    void cleared();
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTable();

    TLookupList *m_list = nullptr;
    QList<Column> m_columns;
    QString m_value, m_locate;
    bool m_clearOnDelete = false;
    int m_rows = 12;
    int m_located = -1;
    std::function<void()> m_onOpening;
    QFrame *m_popup;
    QTableWidget *m_table;
};

// The ICD-10 pick list: codes grouped by class and block; the field shows
// "code, name" of the chosen row.
class TMkb10Edit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TMkb10Edit(QWidget *parent = nullptr);
    void setList(TLookupList *list) { m_list = list; }
    // Shows the row whose ID is id ("" when none).
    void showId(const QString &id);

    void openPopup();
    bool popupVisible() const;
    QTreeWidget *popupTree() const { return m_tree; }
    void pickRow(int row);
    static constexpr int kDropDownRows = 30;

Q_SIGNALS:
    void picked(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TLookupList *m_list = nullptr;
    QFrame *m_popup;
    QTreeWidget *m_tree;
};

// The DataMatrix symbol of the current record, drawn with its quiet zone.
class TBarcodeView : public QWidget
{
    Q_OBJECT

public:
    explicit TBarcodeView(QWidget *parent = nullptr);
    void setText(const std::string &utf8Text);
    const BarcodeMatrix &matrix() const { return m_matrix; }
    const std::string &text() const { return m_text; }

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::string m_text;
    BarcodeMatrix m_matrix;
};

} // namespace lx::ui
