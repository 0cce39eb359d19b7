#pragma once
// The one-row editor of a reference book: a vertical property grid with a
// title and an editor per column, the titles of required rows in bold, rows
// grouped under category titles. Enter and Tab move to the next row. The
// panel writes what the user types into the book and shows what rules set.

#include <QHash>
#include <QScrollArea>
#include <QString>

#include <functional>

class QGridLayout;
class QLabel;

namespace lx {
class TReferenceBook;
struct ReferenceField;
} // namespace lx

namespace lx::ui {

class TReferenceEditorPanel : public QScrollArea
{
    Q_OBJECT

public:
    explicit TReferenceEditorPanel(TReferenceBook &book, QWidget *parent = nullptr);

    // Runs a change against the book; the window shows a refusal.
    std::function<bool(const std::function<void()> &)> guard;

    // Fills every editor from the book's edited row (lists reread).
    void Load();
    // Gives each text editor its field's limit (known once the book opened).
    void ApplyLimits();
    // Shows the value a rule set.
    void LoadField(const QString &name);
    // Writes the editors' texts into the book (before a save).
    void Flush();
    // Focus on the first visible row.
    void FocusFirst();

    void SetRowVisible(const QString &name, bool visible);
    bool RowVisible(const QString &name) const;
    // A category title and its rows.
    void SetCategoryVisible(const QString &category, bool visible);

    QWidget *Editor(const QString &name) const { return m_editors.value(name); }
    QLabel *Title(const QString &name) const { return m_titles.value(name); }
    QLabel *CategoryTitle(const QString &category) const { return m_categories.value(category); }
    // Editors in row order.
    QList<QWidget *> Editors() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeEditor(const ReferenceField &f);
    void focusNext(QWidget *from);
    void apply(const QString &name, const std::function<void()> &change);

    TReferenceBook &m_book;
    QGridLayout *m_grid;
    QStringList m_order;
    QHash<QString, QWidget *> m_editors;
    QHash<QString, QLabel *> m_titles;
    QHash<QString, QLabel *> m_categories;
    QHash<QString, QString> m_categoryOf;
    QHash<QString, bool> m_hidden;
    bool m_loading = false;
};

} // namespace lx::ui
