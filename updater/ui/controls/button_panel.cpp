/*
 * Implements a strip of push buttons along one edge of a window. Each item wraps one button
 * together with its alignment, width, visibility, tab order, modal result and an optional bound
 * QAction. Items call back into the panel whenever something affecting placement changes, and
 * Relayout positions every visible button. A click travels from the button to its item and then to
 * the panel, which triggers the action, emits ButtonClickEx and closes the enclosing dialog when
 * the item carries a modal result. ScaledPixels converts every 96-DPI size to the widget's logical
 * DPI.
 */
#include "updater/ui/controls/button_panel.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <climits>

namespace lx::upd {

int ScaledPixels(const QWidget *widget, int pixels)
{
    const int dpi = widget ? widget->logicalDpiY() : 96;
    // A null widget counts as 96 DPI and a non-positive DPI leaves the value unchanged. Integer
    // division rounds down: 38 at 120 DPI gives 4560/96 = 47.
    return dpi > 0 ? pixels * dpi / 96 : pixels;
}

// --- TqvButton ---------------------------------------------------------------------------

TqvButton::TqvButton(QWidget *parent) : TqvButton(QString(), parent) {}

TqvButton::TqvButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    // Without auto-default, a focused button does not take over Enter; only MakeDefault decides
    // the default button.
    setAutoDefault(false);
    // Runs on press rather than on click, so a drop-down menu opens as soon as the mouse goes
    // down.
    connect(this, &QPushButton::pressed, this, &TqvButton::Pressed);
}

void TqvButton::setDropDownMenu(QMenu *menu)
{
    m_menu = menu;
}

void TqvButton::setImageLocation(TqvImageLocation location)
{
    m_imageLocation = location;
    updateGeometry();
    update();
}

void TqvButton::Pressed()
{
    setFocus(Qt::MouseFocusReason);
    if (!m_menu)
        return;
    // Drawn pressed while its menu is open; the menu takes the click, so the
    // button gives no clicked() of its own.
    setDown(true);
    // exec blocks until the menu closes and opens it just below the button's lower-left corner.
    m_menu->exec(mapToGlobal(QPoint(0, height())));
    setDown(false);
}

QSize TqvButton::sizeHint() const
{
    QSize size = QPushButton::sizeHint();
    // With the image above the text, the hint grows by the icon height so both fit.
    if (m_imageLocation == TqvImageLocation::ilAbove && !icon().isNull())
        size.setHeight(size.height() + iconSize().height());
    return size;
}

void TqvButton::paintEvent(QPaintEvent *event)
{
    if (m_imageLocation != TqvImageLocation::ilAbove || icon().isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString text = opt.text;
    // The style draws only the bare button frame; the icon and text are then painted by hand,
    // stacked vertically.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, opt);
    const QSize is = iconSize();
    const int textHeight = fontMetrics().height();
    // Centres the icon-plus-one-line block: with height 60, a 16-pixel icon and 14-pixel text, top
    // is 15, the icon fills 15–31 and the text 31–45.
    const int top = (height() - is.height() - textHeight) / 2;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    p.drawPixmap((width() - is.width()) / 2, top, icon().pixmap(is, mode));
    p.drawItemText(QRect(0, top + is.height(), width(), textHeight), Qt::AlignCenter, palette(),
                   isEnabled(), text, QPalette::ButtonText);
}

// --- TqvButtonItem -----------------------------------------------------------------------

TqvButtonItem::TqvButtonItem(TqvButtonPanel *panel) : m_panel(panel), m_button(new TqvButton(panel))
{
    // The button takes the panel's image location at creation; later changes reach it through the
    // panel's SetImageLocation.
    m_button->setImageLocation(panel->ImageLocation());
    // The panel is the connection's context, so the lambda is dropped along with the panel.
    QObject::connect(m_button, &QPushButton::clicked, panel,
                     [this] { m_panel->ItemClicked(this); });
}

int TqvButtonItem::Index() const
{
    // Linear search through the panel; returns -1 when the item is not in it.
    for (int i = 0; i < m_panel->ButtonCount(); ++i)
        if (m_panel->Button(i) == this)
            return i;
    return -1;
}

void TqvButtonItem::SetAction(QAction *action)
{
    // Drops the link to any previous action first, so only the new action updates this button.
    QObject::disconnect(m_actionLink);
    m_action = action;
    if (action)
        m_actionLink =
            QObject::connect(action, &QAction::changed, m_button, [this] { SyncFromAction(); });
    SyncFromAction();
}

// A button follows its action's caption, hint, image, enabled state and
// visibility, as the windows expect of action-bound buttons.
void TqvButtonItem::SyncFromAction()
{
    if (!m_action)
        return;
    m_button->setText(m_action->text());
    m_button->setToolTip(m_action->toolTip());
    // An action without an icon leaves the button's current image in place.
    if (!m_action->icon().isNull())
        m_button->setIcon(m_action->icon());
    m_button->setEnabled(m_action->isEnabled());
    // Visibility is stored rather than applied; Relayout shows or hides the button.
    m_visible = m_action->isVisible();
    m_panel->Relayout();
}

void TqvButtonItem::SetAlignment(TqvButtonAlignment a)
{
    m_alignment = a;
    m_panel->Relayout();
}

void TqvButtonItem::SetCancel(bool cancel)
{
    m_cancel = cancel;
    // Escape triggers a cancel item; clearing the flag also removes any shortcut the button had.
    m_button->setShortcut(cancel ? QKeySequence(Qt::Key_Escape) : QKeySequence());
}

QString TqvButtonItem::Caption() const
{
    return m_button->text();
}

void TqvButtonItem::SetCaption(const QString &caption)
{
    m_button->setText(caption);
    m_panel->Relayout();
}

void TqvButtonItem::SetDefault(bool isDefault)
{
    // Setting goes through the panel so no other item stays default; clearing affects only this
    // item.
    if (isDefault)
        m_panel->MakeDefault(this);
    else {
        m_default = false;
        m_button->setDefault(false);
    }
}

bool TqvButtonItem::Enabled() const
{
    return m_button->isEnabled();
}

void TqvButtonItem::SetEnabled(bool enabled)
{
    // Does not relayout; the next SyncFromAction overwrites this with the action's state.
    m_button->setEnabled(enabled);
}

void TqvButtonItem::SetImage(const QIcon &icon)
{
    m_button->setIcon(icon);
    m_panel->Relayout();
}

void TqvButtonItem::SetTabOrder(int order)
{
    m_tabOrder = order;
    // Tab order follows the items' TabOrder values, then their positions.
    std::vector<TqvButtonItem *> items;
    for (int i = 0; i < m_panel->ButtonCount(); ++i)
        items.push_back(m_panel->Button(i));
    // Negative orders count as unset and sort last; the stable sort keeps panel order among equal
    // values. For example, A(-1), B(2), C(0) becomes C, B, A.
    std::stable_sort(items.begin(), items.end(), [](TqvButtonItem *a, TqvButtonItem *b) {
        const int x = a->m_tabOrder < 0 ? INT_MAX : a->m_tabOrder;
        const int y = b->m_tabOrder < 0 ? INT_MAX : b->m_tabOrder;
        return x < y;
    });
    // Chains neighbours pairwise, so Tab moves through the buttons in sorted order.
    for (size_t i = 1; i < items.size(); ++i)
        QWidget::setTabOrder(items[i - 1]->m_button, items[i]->m_button);
}

void TqvButtonItem::SetVisible(bool visible)
{
    m_visible = visible;
    m_panel->Relayout();
}

void TqvButtonItem::SetWidth(int width)
{
    m_width = width;
    m_panel->Relayout();
}

// --- TqvButtonPanel ----------------------------------------------------------------------

TqvButtonPanel::TqvButtonPanel(QWidget *parent) : QWidget(parent)
{
    // A horizontal panel is at least one 38-pixel button row tall at 96 DPI.
    setMinimumHeight(ScaledPixels(this, 38));
}

TqvButtonPanel::~TqvButtonPanel() = default;

TqvButtonItem *TqvButtonPanel::AddButton(const QString &caption, TqvButtonAlignment alignment)
{
    m_items.push_back(std::unique_ptr<TqvButtonItem>(new TqvButtonItem(this)));
    TqvButtonItem *item = m_items.back().get();
    item->m_alignment = alignment;
    item->m_button->setText(caption);
    // A button added to an already shown panel is shown at once; a hidden panel's buttons stay
    // hidden.
    item->m_button->setVisible(isVisible());
    Relayout();
    return item;
}

void TqvButtonPanel::AddOkCancel(QAction *ok, QAction *cancel)
{
    TqvButtonItem *okItem = AddButton();
    okItem->SetAction(ok);
    // OK becomes the Enter button and Cancel answers Escape; their modal results then close the
    // dialog through ItemClicked.
    okItem->SetDefault(true);
    okItem->SetModalResult(mrOk);
    TqvButtonItem *cancelItem = AddButton();
    cancelItem->SetAction(cancel);
    cancelItem->SetCancel(true);
    cancelItem->SetModalResult(mrCancel);
}

void TqvButtonPanel::SetButtonHeight(int height)
{
    m_buttonHeight = height;
    Relayout();
}

void TqvButtonPanel::SetButtonSpace(int space)
{
    m_buttonSpace = space;
    Relayout();
}

void TqvButtonPanel::SetImageLocation(TqvImageLocation location)
{
    m_imageLocation = location;
    for (auto &item : m_items)
        item->m_button->setImageLocation(location);
    Relayout();
}

void TqvButtonPanel::SetShowHint(bool show)
{
    m_showHint = show;
}

bool TqvButtonPanel::event(QEvent *e)
{
    // Hints are suppressed, not removed, when ShowHint is off.
    if (e->type() == QEvent::ToolTip && !m_showHint)
        return true;
    return QWidget::event(e);
}

void TqvButtonPanel::SetAlign(TAlign align)
{
    m_align = align;
    // Moves the 38-pixel minimum to the width for a vertical panel and back to the height for a
    // horizontal one.
    if (Vertical()) {
        setMinimumHeight(0);
        setMinimumWidth(ScaledPixels(this, 38));
    } else {
        setMinimumWidth(0);
        setMinimumHeight(ScaledPixels(this, 38));
    }
    updateGeometry();
    Relayout();
}

void TqvButtonPanel::SetColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // Without auto-fill the Window colour set here would not be painted.
    setAutoFillBackground(true);
}

QSize TqvButtonPanel::sizeHint() const
{
    const int space = ScaledPixels(this, m_buttonSpace);
    // Sums the visible extents along the panel: for example, two 75-pixel items with space 8 at 96
    // DPI give 8 + 83 + 83 = 174.
    int along = space;
    int across = ScaledPixels(this, 38);
    for (const auto &item : m_items) {
        if (!item->m_visible)
            continue;
        along +=
            (Vertical() ? ScaledPixels(this, m_buttonHeight) : ScaledPixels(this, item->m_width)) +
            space;
        if (Vertical())
            across = std::max(across, ScaledPixels(this, item->m_width) + 2 * space);
    }
    return Vertical() ? QSize(across, along) : QSize(along, across);
}

void TqvButtonPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void TqvButtonPanel::Relayout()
{
    const int space = ScaledPixels(this, m_buttonSpace);
    const int h = ScaledPixels(this, m_buttonHeight);
    const bool vertical = Vertical();
    const int length = vertical ? height() : width();
    int begin = space;        // where the next baBegin item starts
    int end = length - space; // where the next baEnd item ends
    // From the last item to the first: baEnd items keep their collection
    // order at the far end.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        TqvButtonItem &item = **it;
        // Hidden items are still hidden explicitly before being skipped.
        item.m_button->setVisible(item.m_visible);
        if (!item.m_visible)
            continue;
        const int w = ScaledPixels(this, item.m_width);
        const int extent = vertical ? h : w;
        int at;
        if (item.m_alignment == TqvButtonAlignment::baEnd) {
            at = end - extent;
            end = at - space;
        } else {
            at = begin;
            begin += extent + space;
        }
        // A button is centred across the panel and placed at its computed offset along it.
        if (vertical)
            item.m_button->setGeometry((width() - w) / 2, at, w, h);
        else
            item.m_button->setGeometry(at, (height() - h) / 2, w, h);
    }
}

void TqvButtonPanel::MakeDefault(TqvButtonItem *item)
{
    for (auto &other : m_items) {
        // Exactly one item ends up default when item is in the panel; if it is not, none is.
        other->m_default = other.get() == item;
        other->m_button->setDefault(other->m_default);
    }
}

void TqvButtonPanel::ItemClicked(TqvButtonItem *item)
{
    // Index and tag are read before the action runs, and the signal carries those values.
    const int index = item->Index();
    const int tag = item->Tag();
    if (item->m_action)
        item->m_action->trigger();
    Q_EMIT ButtonClickEx(this, index, tag);
    // mrOk maps to Accepted and mrCancel to Rejected; any other value is passed on as the dialog's
    // result code. Nothing happens unless the top-level window is a QDialog.
    if (item->m_modalResult != mrNone)
        if (auto *dialog = qobject_cast<QDialog *>(window()))
            dialog->done(item->m_modalResult == mrOk       ? QDialog::Accepted
                         : item->m_modalResult == mrCancel ? QDialog::Rejected
                                                           : item->m_modalResult);
}

} // namespace lx::upd
