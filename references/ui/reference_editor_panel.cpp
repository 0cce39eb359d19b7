/*
 * Builds a vertical property grid from the book's field declarations, with one title and one
 * editor per field marked inEditor, grouped under category titles. Each editor writes into the
 * book as the user changes it, through apply, which skips writes while m_loading is set and runs
 * the change through guard when one is given. Load rebuilds the choice and lookup lists and then
 * calls LoadField for each row; LoadField fills one editor from the book with m_loading set. Flush
 * writes every line edit's text before a save. An event filter installed on each editor turns
 * Enter and Tab into a move to the next visible row.
 */
#include "references/ui/reference_editor_panel.h"

#include "references/reference_book.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace lx::ui {

namespace {

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Anything that is not an int64, such as a null or a text value, gives -1, so a checkbox shows
// unchecked.
std::int64_t intValue(const fb::Value &v)
{
    const auto *i = std::get_if<std::int64_t>(&v);
    return i ? *i : -1;
}

} // namespace

// A category title row is added whenever a field's category differs from the previous field's.
// Fields with an empty category at the start get no title, and a category that appears again later
// gets a second title. m_categories keeps only the last title for that name.
TReferenceEditorPanel::TReferenceEditorPanel(TReferenceBook &book, QWidget *parent)
    : QScrollArea(parent), m_book(book)
{
    setObjectName(QStringLiteral("cxDBVG"));
    setWidgetResizable(true);
    auto *body = new QWidget(this);
    m_grid = new QGridLayout(body);
    m_grid->setColumnStretch(1, 1);
    int row = 0;
    QString category;
    for (const ReferenceField &f : m_book.Decl().fields) {
        if (!f.inEditor)
            continue;
        const QString name = q(f.name);
        if (q(f.category) != category) {
            category = q(f.category);
            auto *title = new QLabel(category, body);
            // The row number keeps each title's object name unique.
            title->setObjectName(QStringLiteral("category_") + QString::number(row));
            // Category titles in green, as the staff book's "Доступ к системе".
            title->setStyleSheet(QStringLiteral("QLabel { color: green; font-weight: bold; }"));
            m_grid->addWidget(title, row++, 0, 1, 2);
            m_categories.insert(category, title);
        }
        auto *title = new QLabel(q(f.caption), body);
        if (f.required) {
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
        }
        QWidget *editor = makeEditor(f);
        editor->setParent(body);
        // The editor is named after its field; Editor() lookups and eventFilter both rely on that
        // name.
        editor->setObjectName(name);
        editor->installEventFilter(this);
        // The buddy makes the title's mnemonic move focus to the editor.
        title->setBuddy(editor);
        m_grid->addWidget(title, row, 0);
        m_grid->addWidget(editor, row, 1);
        ++row;
        m_order << name;
        m_editors.insert(name, editor);
        m_titles.insert(name, title);
        m_categoryOf.insert(name, category);
    }
    // The stretch row after the last field keeps the rows packed at the top.
    m_grid->setRowStretch(row, 1);
    setWidget(body);
}

QWidget *TReferenceEditorPanel::makeEditor(const ReferenceField &f)
{
    const QString name = q(f.name);
    switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Integer:
    case FieldKind::Date:
    case FieldKind::Password: {
        auto *e = new QLineEdit;
        if (f.kind == FieldKind::Integer)
            e->setValidator(new QIntValidator(e));
        if (f.kind == FieldKind::Date)
            e->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
        if (f.kind == FieldKind::Password)
            e->setEchoMode(QLineEdit::Password);
        // Dates are written only when editing finishes, so half-typed dates never reach the book.
        // Other text is written on textEdited, which fires for user typing but not for setText.
        if (f.kind == FieldKind::Date)
            connect(e, &QLineEdit::editingFinished, this, [this, e, name] {
                apply(name, [this, e, name] {
                    m_book.SetFieldText(name.toStdString(), e->text().toStdString());
                });
            });
        else
            connect(e, &QLineEdit::textEdited, this, [this, name](const QString &text) {
                apply(name, [this, name, text] {
                    m_book.SetFieldText(name.toStdString(), text.toStdString());
                });
            });
        return e;
    }
    case FieldKind::Check: {
        auto *c = new QCheckBox;
        connect(c, &QCheckBox::toggled, this, [this, name](bool on) {
            apply(name, [this, name, on] {
                // A checkbox is stored as int64 1 or 0.
                m_book.SetField(name.toStdString(), std::int64_t{on ? 1 : 0});
            });
        });
        return c;
    }
    case FieldKind::Choice:
    case FieldKind::Lookup: {
        auto *c = new QComboBox;
        // Only Lookup combos get the table view and the standard item model; both kinds receive
        // their items in Load.
        if (f.kind == FieldKind::Lookup) {
            // A drop-down grid with the list's columns; the last is shown.
            auto *view = new QTableView(c);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->verticalHeader()->hide();
            view->horizontalHeader()->setStretchLastSection(true);
            c->setModel(new QStandardItemModel(c));
            c->setView(view);
        }
        connect(c, &QComboBox::activated, this, [this, c, name](int index) {
            // Index 0 is the blank entry and has no data, so choosing it stores an empty value.
            // Any other entry stores its id.
            const QVariant v = c->itemData(index);
            apply(name, [this, name, v] {
                m_book.SetField(name.toStdString(),
                                v.isValid() ? fb::Value(v.toLongLong()) : fb::Value{});
            });
        });
        return c;
    }
    }
    // Reached only for a kind outside the cases above.
    return new QLineEdit;
}

void TReferenceEditorPanel::apply(const QString &name, const std::function<void()> &change)
{
    // While an editor is being filled from the book, its signals must not write the same value
    // back.
    if (m_loading)
        return;
    // With a guard, a refusal is shown by the window; without one, the exception reaches the
    // signal's caller.
    if (guard)
        guard(change);
    else
        change();
    Q_UNUSED(name);
}

void TReferenceEditorPanel::ApplyLimits()
{
    for (const QString &name : std::as_const(m_order)) {
        const ReferenceField *f = m_book.Decl().Field(name.toStdString());
        auto *e = qobject_cast<QLineEdit *>(m_editors.value(name));
        // QLineEdit's own default when there is no limit.
        if (f && e && f->kind == FieldKind::Text)
            e->setMaxLength(f->maxLength > 0 ? f->maxLength : 32767);
    }
}

void TReferenceEditorPanel::Load()
{
    // Before the texts: a limit set afterwards would cut them.
    ApplyLimits();
    for (const QString &name : std::as_const(m_order)) {
        const ReferenceField *f = m_book.Decl().Field(name.toStdString());
        auto *combo = qobject_cast<QComboBox *>(m_editors.value(name));
        if (combo && f) {
            // The flag is held during the rebuild, so any change the rebuild triggers through
            // apply is dropped.
            m_loading = true;
            if (f->kind == FieldKind::Choice) {
                combo->clear();
                combo->addItem(QString()); // no value
                for (const ReferenceChoice &c : f->choices)
                    combo->addItem(q(c.text), QVariant::fromValue<qlonglong>(c.value));
            } else {
                auto *model = qobject_cast<QStandardItemModel *>(combo->model());
                const auto columns = m_book.LookupColumns(f->name);
                std::vector<TReferenceBook::LookupRow> rows;
                // If the guarded read is refused, rows stays empty and the combo offers only the
                // blank entry.
                if (guard)
                    guard([&] { rows = m_book.LookupRows(f->name); });
                else
                    rows = m_book.LookupRows(f->name);
                model->clear();
                model->setColumnCount(static_cast<int>(columns.size()));
                for (int i = 0; i < static_cast<int>(columns.size()); ++i)
                    model->setHorizontalHeaderItem(
                        i, new QStandardItem(q(columns[static_cast<std::size_t>(i)])));
                // The blank first row is the "no value" entry; LoadField falls back to index 0
                // when no id matches.
                QList<QStandardItem *> none;
                for (int i = 0; i < model->columnCount(); ++i)
                    none << new QStandardItem;
                model->appendRow(none);
                for (const auto &r : rows) {
                    QList<QStandardItem *> items;
                    for (const std::string &t : r.texts) {
                        auto *item = new QStandardItem(q(t));
                        item->setData(QVariant::fromValue<qlonglong>(r.value), Qt::UserRole);
                        items << item;
                    }
                    model->appendRow(items);
                }
                // The combo shows the last column; with no columns it uses column 0.
                combo->setModelColumn(std::max(0, model->columnCount() - 1));
            }
            m_loading = false;
        }
        LoadField(name);
    }
}

void TReferenceEditorPanel::LoadField(const QString &name)
{
    QWidget *w = m_editors.value(name);
    if (!w)
        return;
    m_loading = true;
    const fb::Value v = m_book.Field(name.toStdString());
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(q(TReferenceBook::ValueText(v)));
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        c->setChecked(intValue(v) > 0);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // For a value of 7 with items 1..n, the loop selects the last index whose data is 7. For a
        // null or non-integer value, index 0, the blank entry, stays selected.
        int index = 0;
        const std::int64_t id = intValue(v);
        if (std::holds_alternative<std::int64_t>(v))
            for (int i = 1; i < c->count(); ++i)
                if (c->itemData(i).toLongLong() == id)
                    index = i;
        c->setCurrentIndex(index);
    }
    m_loading = false;
}

void TReferenceEditorPanel::Flush()
{
    for (const QString &name : std::as_const(m_order)) {
        // Only line edits are flushed; checkboxes and combos already wrote on change. Hidden and
        // read-only line edits are written too.
        if (auto *e = qobject_cast<QLineEdit *>(m_editors.value(name))) {
            const std::string text = e->text().toStdString();
            m_book.SetFieldText(name.toStdString(), text);
        }
    }
}

QList<QWidget *> TReferenceEditorPanel::Editors() const
{
    QList<QWidget *> list;
    for (const QString &name : m_order)
        list << m_editors.value(name);
    return list;
}

void TReferenceEditorPanel::FocusFirst()
{
    for (const QString &name : std::as_const(m_order))
        if (RowVisible(name)) {
            m_editors.value(name)->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void TReferenceEditorPanel::focusNext(QWidget *from)
{
    // An editor missing from m_order gives -1, so the search starts at the first row. After the
    // last visible row nothing moves.
    const int at = static_cast<int>(m_order.indexOf(from->objectName()));
    for (int i = at + 1; i < m_order.size(); ++i)
        if (RowVisible(m_order[i])) {
            m_editors.value(m_order[i])->setFocus(Qt::TabFocusReason);
            ensureWidgetVisible(m_editors.value(m_order[i]));
            return;
        }
}

bool TReferenceEditorPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab with any modifier, Shift+Tab included, is not taken here and keeps its default
        // behaviour.
        const bool next = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                          (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier);
        auto *w = qobject_cast<QWidget *>(watched);
        auto *combo = qobject_cast<QComboBox *>(watched);
        // Only this panel's own editors are handled, and not while a combo's popup is open, so
        // Enter there still picks an item. editingFinished is emitted by hand so a date editor
        // writes before focus leaves it.
        if (next && w && m_editors.value(w->objectName()) == w &&
            !(combo && combo->view()->isVisible())) {
            if (auto *e = qobject_cast<QLineEdit *>(w))
                Q_EMIT e->editingFinished();
            focusNext(w);
            // The key is consumed, so Enter and Tab never reach the editor itself.
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void TReferenceEditorPanel::SetRowVisible(const QString &name, bool visible)
{
    // The hidden state is recorded even for a name without an editor, but RowVisible also requires
    // an editor.
    m_hidden.insert(name, !visible);
    if (QWidget *e = m_editors.value(name))
        e->setVisible(visible);
    if (QLabel *t = m_titles.value(name))
        t->setVisible(visible);
}

bool TReferenceEditorPanel::RowVisible(const QString &name) const
{
    return m_editors.contains(name) && !m_hidden.value(name, false);
}

void TReferenceEditorPanel::SetCategoryVisible(const QString &category, bool visible)
{
    // Only the title is hidden; rows need SetRowVisible of their own.
    if (QLabel *t = m_categories.value(category))
        t->setVisible(visible);
}

} // namespace lx::ui
