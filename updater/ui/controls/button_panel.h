#pragma once
// TqvButtonPanel: a strip of push buttons bound to actions, laid out from the
// panel's ends (items aligned baBegin at the left or top, baEnd at the right
// or bottom); TqvButton: a push button that can drop a menu down.

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;

namespace lx::upd {

// How a panel sits in its parent; left and right make it vertical.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TqvButtonAlignment { baBegin, baEnd };
enum class TqvImageLocation { ilLeft, ilAbove };
// A button's modal result: mrOk accepts its dialog, mrCancel rejects it.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// Pixels given at 96 dots per inch, for the screen the widget is on.
int ScaledPixels(const QWidget *widget, int pixels);

class TqvButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TqvButton(QWidget *parent = nullptr);
    explicit TqvButton(const QString &text, QWidget *parent = nullptr);

    void setDropDownMenu(QMenu *menu);
    QMenu *dropDownMenu() const { return m_menu; }

    // Where the image goes beside the caption.
    void setImageLocation(TqvImageLocation location);
    TqvImageLocation imageLocation() const { return m_imageLocation; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Pressed();

    QPointer<QMenu> m_menu;
    TqvImageLocation m_imageLocation = TqvImageLocation::ilLeft;
};

class TqvButtonPanel;

// One button of a panel; the item creates and owns its push button.
class TqvButtonItem
{
public:
    QAction *Action() const { return m_action; }
    void SetAction(QAction *action);
    TqvButtonAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TqvButtonAlignment a);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool cancel);
    QString Caption() const;
    void SetCaption(const QString &caption);
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault);
    QMenu *DropDownMenu() const { return m_button->dropDownMenu(); }
    void SetDropDownMenu(QMenu *menu) { m_button->setDropDownMenu(menu); }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    QIcon Image() const { return m_button->icon(); }
    void SetImage(const QIcon &icon);
    QString Hint() const { return m_button->toolTip(); }
    void SetHint(const QString &hint) { m_button->setToolTip(hint); }
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int order);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    int Width() const { return m_width; }
    void SetWidth(int width);

    TqvButton *Button() const { return m_button; }
    int Index() const;

private:
    friend class TqvButtonPanel;
    explicit TqvButtonItem(TqvButtonPanel *panel);
    void SyncFromAction();

    TqvButtonPanel *m_panel;
    TqvButton *m_button;
    QPointer<QAction> m_action;
    QMetaObject::Connection m_actionLink;
    TqvButtonAlignment m_alignment = TqvButtonAlignment::baEnd;
    bool m_cancel = false;
    bool m_default = false;
    bool m_visible = true;
    int m_modalResult = mrNone;
    int m_tabOrder = -1;
    int m_tag = 0;
    int m_width = 75;
};

class TqvButtonPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TqvButtonPanel(QWidget *parent = nullptr);
    ~TqvButtonPanel() override;

    // The collection `Buttons`.
    TqvButtonItem *AddButton(const QString &caption = QString(),
                             TqvButtonAlignment alignment = TqvButtonAlignment::baEnd);
    // The dialog pair: ok (default, accepts) and cancel (Esc, rejects).
    void AddOkCancel(QAction *ok, QAction *cancel);
    int ButtonCount() const { return static_cast<int>(m_items.size()); }
    TqvButtonItem *Button(int index) const { return m_items.at(static_cast<size_t>(index)).get(); }

    int ButtonHeight() const { return m_buttonHeight; }
    void SetButtonHeight(int height);
    int ButtonSpace() const { return m_buttonSpace; }
    void SetButtonSpace(int space);
    TqvImageLocation ImageLocation() const { return m_imageLocation; }
    void SetImageLocation(TqvImageLocation location);
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show);
    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);
    bool Vertical() const { return m_align == TAlign::alLeft || m_align == TAlign::alRight; }
    void SetColor(const QColor &color);

    // Places the buttons; runs on every resize and whenever an item changes.
    void Relayout();
    QSize sizeHint() const override;

Q_SIGNALS:
    // OnButtonClickEx: after the item's action, if any, has run.
    void ButtonClickEx(TqvButtonPanel *sender, int buttonIndex, int tag);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class TqvButtonItem;
    void ItemClicked(TqvButtonItem *item);
    void MakeDefault(TqvButtonItem *item);

    std::vector<std::unique_ptr<TqvButtonItem>> m_items;
    int m_buttonHeight = 25;
    int m_buttonSpace = 6;
    TqvImageLocation m_imageLocation = TqvImageLocation::ilLeft;
    bool m_showHint = true;
    TAlign m_align = TAlign::alNone;
};

} // namespace lx::upd
