// The library's own controls (offscreen): the button panel's layout and
// clicks, the numeric edit's typing and normalisation, labels that follow
// their fields, the drop-down button and the parameter dialog.

#include "offscreen_app.h"
#include "tests/support/case_name.h"
#include "tests/support/modal_watchdog.h"
#include "updater/ui/controls/button_panel.h"
#include "updater/ui/controls/labeled_fields.h"
#include "updater/ui/controls/params_dialog.h"

#include <QAction>
#include <QDialog>
#include <QLayout>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace lx::upd;

namespace {

class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override { lx::test::OffscreenApp(); }
};

// --- the button panel ----------------------------------------------------------------------

struct PanelWithWizardButtons
{
    PanelWithWizardButtons(TAlign align)
    {
        panel.SetAlign(align);
        // Items 0, 1 and 2 take the panel's default alignment; item 3 is added with baBegin, so
        // the panel puts it at the start.
        for (const char *caption : {"< Назад", "Далее >", "Закрыть"})
            items.push_back(panel.AddButton(QString::fromUtf8(caption)));
        items.push_back(panel.AddButton(QStringLiteral("Помощь"), TqvButtonAlignment::baBegin));
        // The size depends on orientation: 100x400 for a vertical panel, 400x38 for a horizontal
        // one, and the expected rectangles in the tests below are worked from these sizes.
        if (panel.Vertical())
            panel.resize(100, 400);
        else
            panel.resize(400, 38);
        host.show();
    }
    // Returns the geometry of item i's button in panel coordinates; i follows the order of
    // AddButton: 0 back, 1 next, 2 close, 3 help.
    QRect Geometry(int i) const { return items[static_cast<size_t>(i)]->Button()->geometry(); }

    QWidget host;
    // Declared after host, so it is built with host as parent and, by the reverse order of member
    // destruction, destroyed before host.
    TqvButtonPanel panel{&host};
    std::vector<TqvButtonItem *> items;
};

TEST_F(ControlsTest, HorizontalPanelPutsHelpLeftAndTheOthersRightInOrder)
{
    PanelWithWizardButtons p(TAlign::alBottom);
    // 75 wide, 25 high, 6 apart, vertically centred.
    EXPECT_EQ(p.Geometry(3), QRect(6, 6, 75, 25));
    // Close sits flush right: 400 - 6 - 75 = 319. Each step left costs one gap plus one width
    // (81), giving 238 for item 1 and 157 for item 0. The y of 6 is (38 - 25) / 2 truncated.
    EXPECT_EQ(p.Geometry(2), QRect(400 - 6 - 75, 6, 75, 25));
    EXPECT_EQ(p.Geometry(1), QRect(400 - 2 * (6 + 75), 6, 75, 25));
    EXPECT_EQ(p.Geometry(0), QRect(400 - 3 * (6 + 75), 6, 75, 25));

    // A hidden item leaves no gap; the panel lays out again on resize.
    p.items[1]->SetVisible(false);
    p.panel.resize(500, 38);
    EXPECT_FALSE(p.items[1]->Button()->isVisibleTo(&p.panel));
    // QRect::right() is left + width - 1, hence the extra -1. Close now ends at 493, and back ends
    // at close.left - 7, in the slot item 1 left empty.
    EXPECT_EQ(p.Geometry(2).right(), 500 - 6 - 1);
    EXPECT_EQ(p.Geometry(0).right(), p.Geometry(2).left() - 6 - 1);
}

TEST_F(ControlsTest, PanelAlignedLeftIsVertical)
{
    PanelWithWizardButtons p(TAlign::alLeft);
    ASSERT_TRUE(p.panel.Vertical());
    // The x of 12 is (100 - 75) / 2 truncated. Help, aligned to the beginning, is at the top, and
    // close sits at the bottom: 400 - 6 - 25 = 369.
    EXPECT_EQ(p.Geometry(3), QRect(12, 6, 75, 25)); // centred across 100
    EXPECT_EQ(p.Geometry(2), QRect(12, 400 - 6 - 25, 75, 25));
    EXPECT_EQ(p.Geometry(1).bottom(), p.Geometry(2).top() - 6 - 1);
    EXPECT_EQ(p.Geometry(0).bottom(), p.Geometry(1).top() - 6 - 1);
    p.panel.SetAlign(TAlign::alTop);
    EXPECT_FALSE(p.panel.Vertical());
    // After switching to alTop the panel is horizontal again; resizing it back to 400x38 lets the
    // horizontal numbers from the first test apply.
    p.panel.resize(400, 38);
    EXPECT_EQ(p.Geometry(2), QRect(400 - 6 - 75, 6, 75, 25));
}

TEST_F(ControlsTest, OneDefaultButtonAndClicksRunTheActionFirst)
{
    PanelWithWizardButtons p(TAlign::alBottom);
    p.items[0]->SetDefault(true);
    p.items[2]->SetDefault(true);
    // Making item 2 the default clears item 0: only the last item set stays default, both in the
    // item and in its QPushButton.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.items[static_cast<size_t>(i)]->Default(), i == 2) << i;
        EXPECT_EQ(p.items[static_cast<size_t>(i)]->Button()->isDefault(), i == 2) << i;
    }

    QStringList calls;
    QAction action(QStringLiteral("Далее >"));
    QObject::connect(&action, &QAction::triggered, [&] { calls << QStringLiteral("action"); });
    p.items[1]->SetAction(&action);
    p.items[1]->SetTag(42);
    // The lambda records the panel's extended click signal with its index and tag. The expected
    // list shows the action's triggered slot runs before this signal.
    QObject::connect(&p.panel, &TqvButtonPanel::ButtonClickEx,
                     [&](TqvButtonPanel *sender, int index, int tag) {
                         EXPECT_EQ(sender, &p.panel);
                         calls << QStringLiteral("click %1 %2").arg(index).arg(tag);
                     });
    p.items[1]->Button()->click();
    EXPECT_EQ(calls, QStringList({QStringLiteral("action"), QStringLiteral("click 1 42")}));

    // The button follows its action.
    action.setEnabled(false);
    action.setText(QStringLiteral("Дальше"));
    EXPECT_FALSE(p.items[1]->Button()->isEnabled());
    EXPECT_EQ(p.items[1]->Caption(), QStringLiteral("Дальше"));
    action.setVisible(false);
    EXPECT_FALSE(p.items[1]->Button()->isVisibleTo(&p.panel));
}

TEST_F(ControlsTest, ModalResultsCloseTheirDialog)
{
    // Each modal result is paired with the exec() code it must produce: mrOk accepts the dialog,
    // mrCancel rejects it.
    for (const auto &[result, expected] :
         {std::pair(mrOk, int(QDialog::Accepted)), std::pair(mrCancel, int(QDialog::Rejected))}) {
        QDialog dialog;
        // Allocated with new and parented to the dialog, so Qt deletes it with the dialog at the
        // end of each iteration.
        auto *panel = new TqvButtonPanel(&dialog);
        TqvButtonItem *item = panel->AddButton(QStringLiteral("OK"));
        item->SetModalResult(result);
        lx::test::ModalWatchdog watchdog;
        // The click is queued so that it runs inside the event loop exec() starts; clicking before
        // exec() would leave nothing to close.
        QTimer::singleShot(0, [item] { item->Button()->click(); });
        EXPECT_EQ(dialog.exec(), expected);
        EXPECT_TRUE(watchdog.closed().isEmpty());
    }
}

TEST_F(ControlsTest, DropDownButtonShowsItsMenuBelowItselfWhilePressed)
{
    QWidget host;
    host.resize(200, 100);
    TqvButton button(QStringLiteral("Меню"), &host);
    button.setGeometry(10, 10, 80, 25);
    QMenu menu;
    menu.addAction(QStringLiteral("Первый"));
    button.setDropDownMenu(&menu);
    host.show();

    bool shown = false, down = false, focused = false;
    QPoint at;
    // mousePress does not return while the menu is open, so this queued lambda runs inside the
    // menu's loop. It records the state during the press and then closes the menu to let
    // mousePress return.
    QTimer::singleShot(0, [&] {
        shown = menu.isVisible();
        down = button.isDown();
        focused = host.focusWidget() == &button;
        at = menu.pos();
        menu.close();
    });
    lx::test::ModalWatchdog watchdog;
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(down);
    EXPECT_TRUE(focused);
    // The menu opens at the button's bottom-left corner in global coordinates. Once it closes, the
    // button is no longer shown as pressed.
    EXPECT_EQ(at, button.mapToGlobal(QPoint(0, button.height())));
    EXPECT_FALSE(button.isDown());
}

// --- numeric fields ------------------------------------------------------------------------

struct NormalizeCase
{
    const char *name;
    const char *text;
    const char *expected;
};

class NormalizeNumber : public ::testing::TestWithParam<NormalizeCase>
{
};

TEST_P(NormalizeNumber, OnLeavingTheField)
{
    const auto &c = GetParam();
    // Normalisation with ',' as separator: a leading separator gains a 0, leading zeros go except
    // the one before the separator, trailing fraction zeros and a bare trailing separator are
    // dropped, and a lone minus leaves nothing. For example, "-0012,10" becomes "-12,1".
    EXPECT_EQ(NormalizeNumberText(QString::fromUtf8(c.text), QLatin1Char(',')),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeNumber,
    ::testing::Values(NormalizeCase{"Empty", "", ""}, NormalizeCase{"Plain", "120", "120"},
                      NormalizeCase{"LeadingSeparator", ",5", "0,5"},
                      NormalizeCase{"NegativeLeadingSeparator", "-,5", "-0,5"},
                      NormalizeCase{"LeadingZeros", "007", "7"},
                      NormalizeCase{"AllZeros", "000", "0"},
                      NormalizeCase{"ZerosBeforeSeparator", "00,25", "0,25"},
                      NormalizeCase{"TrailingZeros", "1,500", "1,5"},
                      NormalizeCase{"ZerosInsideKept", "100,0100", "100,01"},
                      NormalizeCase{"OnlyZeroFraction", "3,000", "3"},
                      NormalizeCase{"TrailingSeparator", "5,", "5"},
                      NormalizeCase{"NegativeLeadingZeros", "-0012,10", "-12,1"},
                      NormalizeCase{"LoneMinus", "-", ""}),
    [](const auto &i) { return lx::test::CaseName(i, i.param.name); });

struct KeyCase
{
    // Names the generated test through lx::test::CaseName.
    const char *name;
    TqvEditType type;
    // The key pressed; only its first character is passed on.
    const char *typed;
    // The field's text before the key, which decides cases such as a second separator or a second
    // minus.
    const char *text;
    NumberKey action;
    // Checked only when the action is Insert; otherwise it is left empty.
    const char *inserted; // for Insert
};

class NumberKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(NumberKeys, TypedCharacter)
{
    const auto &c = GetParam();
    QChar insert;
    // The inserted character comes back through the out pointer and can differ from the key typed,
    // as when '.' becomes the ',' separator.
    EXPECT_EQ(NumberKeyAction(c.type, QString::fromUtf8(c.typed)[0], QString::fromUtf8(c.text),
                              QLatin1Char(','), &insert),
              c.action);
    if (c.action == NumberKey::Insert) {
        EXPECT_EQ(QString(insert), QString::fromUtf8(c.inserted));
    }
}

using ET = TqvEditType;
// Digits are inserted. Either '.' or ',' becomes the separator, but only in float types and only
// once. A minus gives PrependMinus only in signed types and only when the text has none. Letters,
// spaces and '+' are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberKeys,
    ::testing::Values(
        KeyCase{"Digit", ET::etUnsignedInteger, "7", "1", NumberKey::Insert, "7"},
        KeyCase{"Letter", ET::etInteger, "a", "1", NumberKey::Ignore, ""},
        KeyCase{"Space", ET::etFloat, " ", "1", NumberKey::Ignore, ""},
        KeyCase{"Plus", ET::etFloat, "+", "1", NumberKey::Ignore, ""},
        KeyCase{"CyrillicLetter", ET::etFloat, "ж", "1", NumberKey::Ignore, ""},
        KeyCase{"PointBecomesSeparator", ET::etFloat, ".", "1", NumberKey::Insert, ","},
        KeyCase{"CommaInUnsignedFloat", ET::etUnsignedFloat, ",", "", NumberKey::Insert, ","},
        KeyCase{"SecondSeparator", ET::etFloat, ".", "1,2", NumberKey::Ignore, ""},
        KeyCase{"SeparatorInInteger", ET::etInteger, ",", "1", NumberKey::Ignore, ""},
        KeyCase{"MinusInSigned", ET::etInteger, "-", "12", NumberKey::PrependMinus, ""},
        KeyCase{"MinusInSignedFloat", ET::etFloat, "-", "1,5", NumberKey::PrependMinus, ""},
        KeyCase{"SecondMinus", ET::etInteger, "-", "-12", NumberKey::Ignore, ""},
        KeyCase{"MinusInUnsigned", ET::etUnsignedInteger, "-", "12", NumberKey::Ignore, ""},
        KeyCase{"MinusInUnsignedFloat", ET::etUnsignedFloat, "-", "1", NumberKey::Ignore, ""}),
    [](const auto &i) { return lx::test::CaseName(i, i.param.name); });

TEST_F(ControlsTest, NumericEditTypesAndNormalisesThroughItsKeys)
{
    QWidget host;
    TqvEditControl edit(&host);
    QLineEdit other(&host);
    edit.SetDecimalSeparator(QLatin1Char(','));
    edit.SetEditType(TqvEditType::etFloat);
    host.show();
    // The window is made active and awaited, so that focus changes, and with them the
    // normalisation on leaving the field, actually happen offscreen.
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    edit.setFocus();
    // Traced: '0' is kept, 'x' ignored, '0','1' kept, the first '.' becomes ',', '2' kept, the
    // second '.' is ignored, '5','0' kept, and '-' is prepended, giving "-001,250".
    QTest::keyClicks(&edit, QStringLiteral("0x01.2.50-"));
    EXPECT_EQ(edit.text(), QStringLiteral("-001,250"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("-001,25"));
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete); // editing keys work as usual
    EXPECT_EQ(edit.text(), QStringLiteral("001,25"));
    // Moving focus to the other edit triggers normalisation: "001,25" loses its leading zeros.
    other.setFocus();
    EXPECT_EQ(edit.text(), QStringLiteral("1,25"));

    // A string field takes everything and is left as typed.
    edit.SetEditType(TqvEditType::etString);
    edit.setFocus();
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("007,x"));
    other.setFocus();
    EXPECT_EQ(edit.text(), QStringLiteral("007,x"));
}

// --- labeled fields ------------------------------------------------------------------------

TEST_F(ControlsTest, LabelFollowsItsField)
{
    QWidget host;
    auto *edit = new TqvLabeledEditControl(&host);
    TqvBoundLabelControl *label = edit->EditLabel();
    label->setText(QStringLiteral("Имя"));
    label->resize(40, 15);
    edit->setGeometry(100, 50, 120, 21);
    host.show();
    // The label is parented to the edit's parent, not to the edit, so it can sit outside the
    // edit's own rectangle.
    EXPECT_EQ(label->parentWidget(), &host);
    EXPECT_EQ(edit->LabelPosition(), TqvLabelPosition::llAbove);
    // Above is the default: the label keeps the edit's x, and its bottom sits 2 pixels above the
    // edit: 50 - 15 - 2 = 33.
    EXPECT_EQ(label->geometry(), QRect(100, 50 - 15 - 2, 40, 15));

    edit->SetLabelPosition(TqvLabelPosition::llLeft);
    edit->SetLabelSpacing(5);
    // To the left, x is 100 - 40 - 5 = 55 using the new spacing, and y is 50 + 3, where 3 is (21 -
    // 15) / 2, centring the label on the edit's height.
    EXPECT_EQ(label->geometry(), QRect(100 - 40 - 5, 50 + 3, 40, 15));
    edit->move(150, 80);
    EXPECT_EQ(label->pos(), QPoint(150 - 40 - 5, 80 + 3));

    edit->hide();
    EXPECT_FALSE(label->isVisible());
    edit->show();
    EXPECT_TRUE(label->isVisible());
    edit->setEnabled(false);
    EXPECT_FALSE(label->isEnabled());

    QPointer<TqvBoundLabelControl> gone = label;
    delete edit;
    // The label is removed only once deferred deletions are processed, so the QPointer is checked
    // after flushing them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

// --- the parameter dialog ------------------------------------------------------------------

TqvParamsDialog UserDialog()
{
    // Name is required. Password is copied from it, so it is required too, and adds a '*' echo
    // character. The memo note has no Required flag, so it may stay blank.
    TqvParamsDialog d;
    d.Title = QStringLiteral("Пользователь");
    d.HeaderCaption = QStringLiteral("Параметры");
    d.HeaderDescription = QStringLiteral("Введите имя пользователя и пароль");
    d.LabelPosition = TqvLabelPosition::llAbove;
    TqvParameter name;
    name.Caption = QStringLiteral("Имя пользователя:");
    name.Required = true;
    TqvParameter password = name;
    password.Caption = QStringLiteral("Пароль:");
    password.PasswordChar = QLatin1Char('*');
    TqvParameter note;
    note.Caption = QStringLiteral("Примечание:");
    note.ParamType = TqvParamType::ptMemo;
    d.Params = {name, password, note};
    return d;
}

QLineEdit *Edit(TfrmParamList &f, int i)
{
    // Yields null if the grid built some other kind of widget for parameter i.
    return qobject_cast<QLineEdit *>(f.vgParams->Field(i));
}

TEST_F(ControlsTest, OkStaysDisabledWhileARequiredFieldIsBlank)
{
    struct Case
    {
        const char *name, *password;
        bool ok;
    };
    // A required field that is empty or holds only spaces keeps OK disabled; only the last pair
    // enables it, which the final click then relies on.
    const Case cases[] = {{"", "", false},    {"bob", "", false},   {"", "x", false},
                          {"  ", "x", false}, {"bob", "  ", false}, {"bob", "x", true}};
    TqvParamsDialog d = UserDialog();
    lx::test::ModalWatchdog watchdog;
    // The callback is run on the form while Execute shows it modally, and must end the dialog
    // itself.
    lx::test::WhenModal<TfrmParamList>([&](TfrmParamList &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Пользователь"));
        EXPECT_FALSE(f.actOK->isEnabled());
        EXPECT_EQ(Edit(f, 1)->echoMode(), QLineEdit::Password);
        for (const Case &c : cases) {
            Edit(f, 0)->setText(QString::fromUtf8(c.name));
            Edit(f, 1)->setText(QString::fromUtf8(c.password));
            EXPECT_EQ(f.actOK->isEnabled(), c.ok) << c.name << "/" << c.password;
            // Button 0 of the panel must follow actOK's enabled state.
            EXPECT_EQ(f.pnlButtons->Button(0)->Button()->isEnabled(), c.ok);
        }
        // Clicking OK makes Execute return true and copies the field texts into d.Params; the
        // untouched memo gives an empty string.
        f.pnlButtons->Button(0)->Button()->click();
    });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.Params[0].Value.toString(), QStringLiteral("bob"));
    EXPECT_EQ(d.Params[1].Value.toString(), QStringLiteral("x"));
    EXPECT_EQ(d.Params[2].Value.toString(), QString());

    // Cancel gives nothing back.
    lx::test::WhenModal<TfrmParamList>([](TfrmParamList &f) {
        Edit(f, 0)->setText(QStringLiteral("eve"));
        f.pnlButtons->Button(1)->Button()->click();
    });
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.Params[0].Value.toString(), QStringLiteral("bob"));
    EXPECT_TRUE(watchdog.closed().isEmpty());
}

TEST_F(ControlsTest, HeaderModesAndSizes)
{
    struct Seen
    {
        bool header, logo, description;
        int headerHeight, captionLeft;
        QSize size;
        int betweenOrLeft;
    };
    // Builds the dialog with the given header mode and label position, records what the form
    // shows, and rejects it, so every run ends without user input.
    auto run = [](TqvHeaderType mode, TqvLabelPosition labels) {
        TqvParamsDialog d = UserDialog();
        d.ShowHeader = mode;
        d.LabelPosition = labels;
        d.DialogWidth = 320;
        d.DialogHeight = 250;
        d.DividerPos = 110;
        d.HeaderImage = QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon);
        Seen seen{};
        lx::test::WhenModal<TfrmParamList>([&seen, labels](TfrmParamList &f) {
            seen = {f.pnlHeader->isVisible(),
                    f.imgHeader->isVisible(),
                    f.lbDescription->isVisible(),
                    f.pnlHeader->height(),
                    f.lbCaption->parentWidget()->layout()->contentsMargins().left(),
                    f.size(),
                    labels == TqvLabelPosition::llAbove ? f.vgParams->BetweenMargin
                                                        : f.vgParams->LeftMargin};
            f.reject();
        });
        lx::test::ModalWatchdog watchdog;
        d.Execute();
        return seen;
    };
    const Seen standard = run(TqvHeaderType::htStandard, TqvLabelPosition::llLeft);
    EXPECT_TRUE(standard.header && standard.logo && standard.description);
    EXPECT_EQ(standard.size, QSize(320, 250));
    EXPECT_EQ(standard.betweenOrLeft, 110);

    const Seen caption = run(TqvHeaderType::htOnlyCaption, TqvLabelPosition::llAbove);
    EXPECT_TRUE(caption.header);
    EXPECT_FALSE(caption.logo);
    EXPECT_FALSE(caption.description);
    // A caption-only header is 30 pixels high, and its caption is inset 8 pixels inside its
    // container's layout.
    EXPECT_EQ(caption.headerHeight, 30);
    EXPECT_EQ(caption.captionLeft, 8);
    EXPECT_EQ(caption.betweenOrLeft, 16);

    EXPECT_FALSE(run(TqvHeaderType::htNone, TqvLabelPosition::llLeft).header);
}

TEST_F(ControlsTest, GridBuildsOneFieldPerParameterFromItsType)
{
    // Five default parameters. Index 3 is a plain text field with upper-case input, and index 4 is
    // hidden.
    TqvParameters params(5);
    params[0].ParamType = TqvParamType::ptSeparator;
    params[0].Caption = QStringLiteral("Раздел");
    params[1].ParamType = TqvParamType::ptInteger;
    params[1].Value = 12;
    params[2].ParamType = TqvParamType::ptPickList;
    params[2].PickListOptions.Items = {QStringLiteral("LOCAL"), QStringLiteral("REMOTE")};
    params[2].Value = QStringLiteral("REMOTE");
    params[3].CharCase = TEditCharCase::ecUpperCase;
    params[4].Visible = false;
    TqvVerticalGrid grid;
    grid.resize(300, 300);
    std::vector<int> changes;
    QObject::connect(&grid, &TqvVerticalGrid::ParamChange,
                     [&](TqvVerticalGrid *, int index) { changes.push_back(index); });
    grid.SetParams(params);
    grid.show();

    // A separator gets no field, so Field(0) is null, while the indices of the later fields still
    // match their parameters.
    EXPECT_EQ(grid.Field(0), nullptr);
    auto *number = qobject_cast<TqvEditControl *>(grid.Field(1));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->EditType(), TqvEditType::etInteger);
    auto *pick = qobject_cast<QComboBox *>(grid.Field(2));
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(pick->isEditable());
    EXPECT_EQ(pick->currentText(), QStringLiteral("REMOTE"));
    // A hidden parameter still has a field; it is simply not visible within the grid.
    EXPECT_FALSE(grid.Field(4)->isVisibleTo(&grid));
    // Top to bottom, in parameter order.
    EXPECT_LT(grid.Field(1)->y(), grid.Field(2)->y());
    EXPECT_LT(grid.Field(2)->y(), grid.Field(3)->y());

    auto *upper = qobject_cast<QLineEdit *>(grid.Field(3));
    upper->setFocus();
    QTest::keyClicks(upper, QStringLiteral("sysdba"));
    // Typed lower case is stored upper case, and Params() reflects the edit at once; the integer
    // parameter reads back as the text "12".
    EXPECT_EQ(grid.Params()[3].Value.toString(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(grid.Params()[1].Value.toString(), QStringLiteral("12"));
    EXPECT_FALSE(changes.empty());
    // ParamChange reports the index of the parameter that changed, here the typed field 3.
    EXPECT_EQ(changes.back(), 3);
}

} // namespace
