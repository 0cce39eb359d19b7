/*
 * Supplies the certificate form's input widgets: a masked date field, a lookup edit with a
 * drop-down table, a read-only tree picker grouped by class and block, and a barcode painter. Both
 * pickers share makePopup and showBelow, which place a framed Qt::Popup under the field and keep
 * it on screen. They also share addDropButton, which adds the arrow that opens the popup. Each
 * picker reads a TLookupList by row index and column name, rebuilds its popup every time it opens,
 * sets the field text and then emits picked(row).
 */
#include "certificates/ui/form_controls.h"

#include "certificates/certificate_record.h"
#include "certificates/editor_lists.h"
#include "common/errors.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lx::ui {

namespace {

QFrame *makePopup(QWidget *owner, QWidget *content)
{
    // A Qt::Popup frame hides itself when the user clicks outside it; the owner as parent deletes
    // it along with the field.
    auto *popup = new QFrame(owner, Qt::Popup);
    popup->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content);
    return popup;
}

void showBelow(QFrame *popup, QWidget *field, int width, int height)
{
    popup->resize(width, height);
    QPoint pos = field->mapToGlobal(QPoint(0, field->height()));
    if (const QScreen *screen = field->screen()) {
        const QRect avail = screen->availableGeometry();
        // A popup that would overflow the bottom flips above the field. With the field at y 900
        // and 20 high, a 300-pixel popup and the screen bottom at 1000: 920 + 300 > 1000, so y
        // becomes 920 − 300 − 20 = 600, ending at the field's top.
        if (pos.y() + height > avail.bottom())
            pos.setY(std::max(avail.top(), pos.y() - height - field->height()));
        // A popup running past the right edge is moved left, but never past the left edge.
        if (pos.x() + width > avail.right())
            pos.setX(std::max(avail.left(), avail.right() - width));
    }
    popup->move(pos);
    popup->show();
}

void addDropButton(QLineEdit *edit, const std::function<void()> &open)
{
    QAction *drop = edit->addAction(edit->style()->standardIcon(QStyle::SP_ArrowDown),
                                    QLineEdit::TrailingPosition);
    drop->setToolTip(QStringLiteral("Выбрать из списка (Alt+Вниз)"));
    QObject::connect(drop, &QAction::triggered, edit, open);
}

} // namespace

// ---------------------------------------------------------------- TDateField

TDateField::TDateField(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99.99.9999;_"));
    // textEdited fires only for user typing, not for setText. dateEdited follows only once the
    // field is complete and valid, or fully cleared.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (typedDate() && holdsValidDate())
            Q_EMIT dateEdited();
    });
}

void TDateField::setDateText(const QString &text)
{
    setText(text);
    // Clearing the modified flag keeps a loaded value from counting as a user edit in
    // finishEditing.
    setModified(false);
}

bool TDateField::holdsValidDate() const
{
    const std::optional<QString> typed = typedDate();
    // A cleared field counts as valid, a partial one does not, and eight digits must also parse as
    // a date.
    return typed && (typed->isEmpty() || ParseDate(typed->toStdString()).has_value());
}

bool TDateField::finishEditing()
{
    // Leaving a field the user did not change is no "closing".
    if (!isModified())
        return true;
    // Emits invalidDate with the raw text and keeps the modified flag, so the next exit checks the
    // field again.
    if (!holdsValidDate()) {
        Q_EMIT invalidDate(text());
        return false;
    }
    // The flag is cleared before closed is emitted, so a handler that calls finishEditing again
    // returns early.
    setModified(false);
    Q_EMIT closed();
    return true;
}

void TDateField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A popup or a menu of the field itself takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason)
        finishEditing();
}

void TDateField::keyPressEvent(QKeyEvent *event)
{
    // Enter finishes the date here and is not passed on to QLineEdit.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        finishEditing();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QString InvalidDateMessage(const QString &typed)
{
    return QStringLiteral(
               "\"%1\" - неверная дата. Введите дату в виде ДД.ММ.ГГГГ или очистите поле.")
        .arg(typed);
}

std::optional<QString> TDateField::typedDate() const
{
    QString digits = text();
    // The mask shows blanks as '_', so "1_.__.____" leaves one digit, a partial entry that returns
    // nullopt. A full entry returns the text with its dots.
    digits.remove(QLatin1Char('.')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    // All blanks means the field was cleared, which is different from invalid.
    if (digits.isEmpty())
        return QString();
    if (digits.size() != 8)
        return std::nullopt;
    return text();
}

// ---------------------------------------------------------------- TLookupEdit

TLookupEdit::TLookupEdit(QWidget *parent) : QLineEdit(parent)
{
    // The table starts without a parent; makePopup puts it in the popup's layout, which reparents
    // it.
    m_table = new QTableWidget;
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The filter turns Enter and Escape in the table into picking and closing.
    m_table->installEventFilter(this);
    m_popup = makePopup(this, m_table);
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) { pickRow(row); });
    addDropButton(this, [this] { openPopup(); });
}

// The list is not owned. The value column's text goes into the field, and the locate column finds
// the row that matches the current text.
void TLookupEdit::setList(TLookupList *list, QList<Column> columns, QString valueColumn,
                          QString locateColumn)
{
    m_list = list;
    m_columns = std::move(columns);
    m_value = std::move(valueColumn);
    m_locate = std::move(locateColumn);
}

void TLookupEdit::fillTable()
{
    // The table is rebuilt on every opening, so changes to the list show up.
    m_table->clear();
    const int rows = m_list ? m_list->RowCount() : 0;
    m_table->setColumnCount(static_cast<int>(m_columns.size()));
    m_table->setRowCount(rows);
    QStringList headers;
    for (const Column &c : m_columns)
        headers << c.caption;
    m_table->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < m_columns.size(); ++c)
            m_table->setItem(r, c,
                             new QTableWidgetItem(QString::fromStdString(
                                 m_list->Text(r, m_columns[c].name.toStdString()))));
    // Hidden columns still get items; only their display is turned off.
    for (int c = 0; c < m_columns.size(); ++c)
        m_table->setColumnHidden(c, !m_columns[c].visible);
    m_table->resizeColumnsToContents();
}

void TLookupEdit::openPopup()
{
    if (isReadOnly() || !isEnabled())
        return;
    // m_onOpening runs before filling, so it can change the list that gets shown.
    if (m_onOpening)
        m_onOpening();
    fillTable();
    m_located = -1;
    // Selects the row that matches the field's text, or the first row if none matches.
    if (m_list && !m_locate.isEmpty())
        m_located = m_list->Locate(m_locate.toStdString(), text().toStdString());
    if (m_located >= 0)
        m_table->selectRow(m_located);
    else if (m_table->rowCount() > 0)
        m_table->selectRow(0);
    const int rowHeight = m_table->verticalHeader()->defaultSectionSize();
    // Shows m_rows rows plus the header row plus 4 pixels: 20-pixel rows with m_rows 8 give 184.
    // The width is at least 420.
    const int height = rowHeight * (m_rows + 1) + 4;
    showBelow(m_popup, this, std::max(width(), 420), height);
    m_table->setFocus();
}

void TLookupEdit::closePopup()
{
    // closedUp is emitted only when the popup was actually open.
    if (!m_popup->isVisible())
        return;
    m_popup->hide();
    Q_EMIT closedUp();
}

bool TLookupEdit::popupVisible() const
{
    return m_popup->isVisible();
}

void TLookupEdit::pickRow(int row)
{
    // A row out of range, such as -1 from Enter with no current row, leaves the text as it was,
    // but the popup still closes and emits closedUp.
    if (m_list && row >= 0 && row < m_list->RowCount()) {
        setText(QString::fromStdString(m_list->Text(row, m_value.toStdString())));
        Q_EMIT picked(row);
    }
    m_popup->hide();
    Q_EMIT closedUp();
}

void TLookupEdit::keyPressEvent(QKeyEvent *event)
{
    // Alt+Down or F4 opens the list and is not passed to the line edit.
    if ((event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) ||
        event->key() == Qt::Key_F4) {
        openPopup();
        return;
    }
    // When m_clearOnDelete is set, Delete empties the whole field and emits cleared, instead of
    // deleting one character.
    if (event->key() == Qt::Key_Delete && m_clearOnDelete && !isReadOnly()) {
        clear();
        Q_EMIT cleared();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TLookupEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            pickRow(m_table->currentRow());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closePopup();
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

// ---------------------------------------------------------------- TMkb10Edit

TMkb10Edit::TMkb10Edit(QWidget *parent) : QLineEdit(parent)
{
    // Read-only: the text changes only through picking or showId.
    setReadOnly(true);
    m_tree = new QTreeWidget;
    m_tree->setColumnCount(4);
    m_tree->setHeaderLabels({QStringLiteral("Класс"), QStringLiteral("Блок"), QStringLiteral("Код"),
                             QStringLiteral("Наименование кода 3-х, 4-х и 5-тизначных рубрик по "
                                            "МКБ-10")});
    m_tree->installEventFilter(this);
    m_popup = makePopup(this, m_tree);
    // The user may resize the list by its corner.
    m_popup->layout()->addWidget(new QSizeGrip(m_popup));
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // Only code rows carry a list row in UserRole; clicking a class or block node does
        // nothing.
        const QVariant row = item->data(0, Qt::UserRole);
        if (row.isValid())
            pickRow(row.toInt());
    });
    addDropButton(this, [this] { openPopup(); });
}

void TMkb10Edit::showId(const QString &id)
{
    // Looks up the ID column; an empty id, or one not found, clears the text.
    const int row = m_list && !id.isEmpty() ? m_list->Locate("ID", id.toStdString()) : -1;
    setText(row >= 0 ? QString::fromStdString(m_list->Text(row, "CODENAME")) : QString());
}

void TMkb10Edit::openPopup()
{
    if (!isEnabled() || !m_list)
        return;
    m_tree->clear();
    QTreeWidgetItem *cls = nullptr, *block = nullptr;
    QString clsName, blockName;
    // A new class or block node starts whenever the value differs from the previous row's. Rows
    // must be ordered by class and then block for each group to appear once.
    for (int r = 0; r < m_list->RowCount(); ++r) {
        const QString c = QString::fromStdString(m_list->Text(r, "NMCLASS"));
        const QString b = QString::fromStdString(m_list->Text(r, "NMBLOCK"));
        if (!cls || c != clsName) {
            cls = new QTreeWidgetItem(m_tree, {c});
            clsName = c;
            // The block is reset, so the first block under a new class always gets its own node,
            // even if its name matches the last one.
            block = nullptr;
        }
        if (!block || b != blockName) {
            block = new QTreeWidgetItem(cls, {QString(), b});
            blockName = b;
        }
        auto *item = new QTreeWidgetItem(block, {QString(), QString(),
                                                 QString::fromStdString(m_list->Text(r, "CODE")),
                                                 QString::fromStdString(m_list->Text(r, "NAME"))});
        item->setData(0, Qt::UserRole, r);
    }
    m_tree->expandAll();
    // Rows are at least 18 pixels high. The popup shows kDropDownRows plus one rows, plus 4
    // pixels, and is at least 640 wide.
    const int rowHeight = std::max(18, m_tree->fontMetrics().height() + 4);
    showBelow(m_popup, this, std::max(width(), 640), rowHeight * (kDropDownRows + 1) + 4);
    m_tree->setFocus();
}

bool TMkb10Edit::popupVisible() const
{
    return m_popup->isVisible();
}

void TMkb10Edit::pickRow(int row)
{
    if (m_list && row >= 0 && row < m_list->RowCount()) {
        setText(QString::fromStdString(m_list->Text(row, "CODENAME")));
        Q_EMIT picked(row);
    }
    m_popup->hide();
}

void TMkb10Edit::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) ||
        event->key() == Qt::Key_F4) {
        openPopup();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TMkb10Edit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // Any click opens the tree; openPopup returns early when the field is disabled or has no list.
    openPopup();
}

bool TMkb10Edit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QTreeWidgetItem *item = m_tree->currentItem()) {
                const QVariant row = item->data(0, Qt::UserRole);
                if (row.isValid())
                    pickRow(row.toInt());
            }
            return true;
        }
        // Escape just hides the tree without picking.
        if (key->key() == Qt::Key_Escape) {
            m_popup->hide();
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

// ---------------------------------------------------------------- TBarcodeView

TBarcodeView::TBarcodeView(QWidget *parent) : QWidget(parent)
{
    setToolTip(QStringLiteral("Двойной щелчок — проверить ЛН"));
}

void TBarcodeView::setText(const std::string &utf8Text)
{
    // The same text again leaves the picture untouched.
    if (utf8Text == m_text)
        return;
    m_text = utf8Text;
    // The picture is hidden while it is rebuilt.
    hide();
    // The matrix is cleared first, so a failed encoding leaves it empty, which paints as plain
    // white.
    m_matrix = BarcodeMatrix{};
    if (!m_text.empty()) {
        try {
            m_matrix = EncodeBarcode(m_text);
        } catch (const Error &) {
            // Text too long for a symbol: nothing to draw.
        }
    }
    show();
    update();
}

void TBarcodeView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_matrix.empty())
        return;
    const int q = kBarcodeQuietZone;
    const int modulesW = m_matrix.width + 2 * q, modulesH = m_matrix.height + 2 * q;
    // The module size is the largest whole number of pixels that fits both ways, quiet zone
    // included, and at least 1. For 29 modules each way in a 200×150 widget, module = min(6, 5) =
    // 5.
    const int module = std::max(1, std::min(width() / modulesW, height() / modulesH));
    // Centres the symbol and steps past the quiet zone: 200 − 145 = 55 spare pixels give a
    // 27-pixel margin on the left.
    const int x0 = (width() - module * modulesW) / 2 + q * module;
    const int y0 = (height() - module * modulesH) / 2 + q * module;
    for (int y = 0; y < m_matrix.height; ++y)
        for (int x = 0; x < m_matrix.width; ++x)
            if (m_matrix.dark(x, y))
                p.fillRect(x0 + x * module, y0 + y * module, module, module, Qt::black);
}

void TBarcodeView::mouseDoubleClickEvent(QMouseEvent *)
{
    // Only emits the signal; whatever check follows is up to the connected slot.
    Q_EMIT doubleClicked();
}

} // namespace lx::ui
