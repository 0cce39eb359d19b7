// The designer: its editing core (places kept on the page, objects and bands
// added and deleted, the modified mark) and its window offscreen (an object
// dragged with the mouse, placed in mm, a column added, saved and read back).
#include "certificates/report/report_template.h"
#include "certificates/report/ui/data_sets_dialog.h"
#include "certificates/report/ui/design_canvas.h"
#include "certificates/report/ui/page_setup_dialog.h"
#include "certificates/report/ui/report_designer.h"
#include "certificates/report/ui/template_editing.h"
#include "common/messages.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using lx::report::Band;
using lx::report::BandKind;
using lx::report::ObjectKind;
using lx::report::ReportObject;
using lx::report::ReportTemplate;
using lx::ui::ObjectRef;
using lx::ui::TfrmDesigner;
using lx::ui::TTemplateEditing;

// A4 with 10 mm margins (190 mm printable), a title band and a data band of
// two texts.
ReportTemplate smallTemplate()
{
    // Each call builds a fresh, equal template. Tests compare an edited template with a second
    // call to show that nothing changed, and the window tests save it to disk as the starting
    // file.
    ReportTemplate t;
    t.title = QStringLiteral("Закрытые ЛН");
    Band title;
    title.kind = BandKind::ReportTitle;
    title.heightMm = 12;
    ReportObject caption;
    caption.name = QStringLiteral("Caption");
    // The caption ends at 2 + 8 = 10 mm, inside the 12 mm title band.
    caption.rectMm = QRectF(0, 2, 100, 8);
    caption.text = QStringLiteral("Отчет по закрытым ЛН");
    title.objects.push_back(caption);
    Band data;
    data.kind = BandKind::MasterData;
    data.dataSet = QStringLiteral("ds1");
    data.heightMm = 6;
    ReportObject number;
    number.name = QStringLiteral("Number");
    // Number spans x 0–30 mm and Surname spans 30–80 mm, so the two touch. Moving one must leave
    // the other at its old rect, and the empty part of the band lies right of 80 mm.
    number.rectMm = QRectF(0, 0, 30, 6);
    number.text = QStringLiteral("[ds1.\"LN_CODE\"]");
    // Surname starts as a copy of Number, so every field not set below (font, frame) is the same
    // for both.
    ReportObject surname = number;
    surname.name = QStringLiteral("Surname");
    surname.rectMm = QRectF(30, 0, 50, 6);
    surname.text = QStringLiteral("[ds1.\"SURNAME\"]");
    // In band 1, index 0 is Number and index 1 is Surname. The ObjectRef values {1, 0} and {1, 1}
    // in the tests mean these two.
    data.objects = {number, surname};
    t.bands = {title, data};
    // ds1 is the only data set and has no parameters. A data band added later takes it as the
    // first data set, and the data sets dialog test expects exactly one set here.
    t.dataSets.push_back(
        {QStringLiteral("ds1"), QStringLiteral("select LN_CODE, SURNAME from BD_HL"), {}});
    return t;
}

// ---------------------------------------------------------------- the core

struct PlaceCase
{
    // The name becomes the suffix of the generated test name.
    const char *name;
    // The rect passed to SetSelectedRect, in mm relative to the band.
    QRectF asked;
    // The rect the selected object must hold afterwards.
    QRectF kept;
};

class Placing : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(Placing, KeepsObjectsOnThePrintableWidth)
{
    TTemplateEditing edit(smallTemplate());
    edit.SelectObject({1, 1});
    // Surname {1, 1} is selected first, because SetSelectedRect acts only on the selection.
    edit.SetSelectedRect(GetParam().asked);
    EXPECT_EQ(edit.Selected()->rectMm, GetParam().kept);
}

// Worked cases: "inside" rounds to 0.1 mm (12.34→12.3, 1.26→1.3, 40.04→40). "pastTheRightEdge" has
// 180 + 20 = 200 > 190, so x becomes 170 and the width is kept. "widerThanThePage" cuts the width
// to 190, which forces x to 0. "aboveTheBand" lifts y from −4 to 0. "shrunkToNothing" turns width
// 0 and height −2 into 1 mm each.
INSTANTIATE_TEST_SUITE_P(
    Designer, Placing,
    ::testing::Values(PlaceCase{"inside", QRectF(12.34, 1.26, 40.04, 5), QRectF(12.3, 1.3, 40, 5)},
                      PlaceCase{"pastTheLeftEdge", QRectF(-5, 2, 20, 5), QRectF(0, 2, 20, 5)},
                      PlaceCase{"pastTheRightEdge", QRectF(180, 0, 20, 5), QRectF(170, 0, 20, 5)},
                      PlaceCase{"widerThanThePage", QRectF(10, 0, 400, 5), QRectF(0, 0, 190, 5)},
                      PlaceCase{"aboveTheBand", QRectF(3, -4, 20, 5), QRectF(3, 0, 20, 5)},
                      PlaceCase{"shrunkToNothing", QRectF(3, 1, 0, -2), QRectF(3, 1, 1, 1)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DesignerEditing, MovesOnlyTheSelectedObjectAndMarksTheChange)
{
    TTemplateEditing edit(smallTemplate());
    EXPECT_FALSE(edit.Modified());
    // With no selection the move is a no-op, so the modified mark stays clear and the template
    // still equals a fresh one.
    edit.MoveSelectedBy({5, 5}); // nothing selected: nothing moves
    EXPECT_FALSE(edit.Modified());
    EXPECT_EQ(edit.Template(), smallTemplate());

    edit.SelectObject({1, 0});
    // Number goes from (0, 0) to (0 + 2.5, 0 + 1). Surname, unselected, keeps (30, 0).
    edit.MoveSelectedBy({2.5, 1});
    EXPECT_TRUE(edit.Modified());
    EXPECT_EQ(edit.Template().bands[1].objects[0].rectMm, QRectF(2.5, 1, 30, 6));
    EXPECT_EQ(edit.Template().bands[1].objects[1].rectMm, QRectF(30, 0, 50, 6));

    // A change that changes nothing is no change.
    edit.SetModified(false);
    // Assigning the text to itself leaves the object equal to before. The test expects
    // ChangeSelected to set the mark only when the object really differs, which the bold change
    // below does.
    edit.ChangeSelected([](ReportObject &o) { o.text = o.text; });
    EXPECT_FALSE(edit.Modified());
    edit.ChangeSelected([](ReportObject &o) { o.font.bold = true; });
    EXPECT_TRUE(edit.Modified());
    // A selection outside the template selects nothing.
    edit.SelectObject({1, 7});
    EXPECT_FALSE(edit.SelectedObject().has_value());
    edit.SelectObject({9, 0});
    EXPECT_EQ(edit.SelectedBand(), -1);
}

TEST(DesignerEditing, AddsAndDeletesObjectsAndBands)
{
    TTemplateEditing edit(smallTemplate());
    edit.SelectBand(1);
    // With band 1 selected, AddObject appends the new text as index 2 and selects it. Deleting it
    // clears the selection, so a second delete returns false.
    ASSERT_TRUE(edit.AddObject(ObjectKind::Text));
    EXPECT_EQ(edit.Template().bands[1].objects.size(), 3u);
    EXPECT_EQ(edit.SelectedObject(), (ObjectRef{1, 2}));
    ASSERT_TRUE(edit.DeleteSelectedObject());
    EXPECT_EQ(edit.Template().bands[1].objects.size(), 2u);
    EXPECT_FALSE(edit.DeleteSelectedObject());

    // A band goes after the selected one; a data band reads the first data set.
    edit.SelectBand(0);
    // The new band is inserted after band 0. The old data band moves to index 2 and the new one
    // becomes selected. Deleting it brings the data band back to index 1 with both of its objects.
    edit.AddBand(BandKind::MasterData);
    ASSERT_EQ(edit.Template().bands.size(), 3u);
    EXPECT_EQ(edit.Template().bands[1].kind, BandKind::MasterData);
    EXPECT_EQ(edit.Template().bands[1].dataSet, "ds1");
    EXPECT_EQ(edit.SelectedBand(), 1);
    ASSERT_TRUE(edit.DeleteSelectedBand());
    ASSERT_EQ(edit.Template().bands.size(), 2u);
    EXPECT_EQ(edit.Template().bands[1].objects.size(), 2u);

    // With no band there is nowhere to put an object.
    TTemplateEditing empty;
    EXPECT_FALSE(empty.AddObject(ObjectKind::Text));
    EXPECT_FALSE(empty.Modified());
}

// ---------------------------------------------------------------- the window

class DesignerWindow : public ::testing::Test
{
protected:
    // The template is written under a TEMPLATE subfolder of the temporary dir. Its file name is
    // what the window title shows.
    void SetUp() override
    {
        file = dir / "TEMPLATE" / "ClosedLN.fr3";
        std::filesystem::create_directories(file.parent_path());
        lx::report::saveTemplate(smallTemplate(), file);
    }

    std::unique_ptr<TfrmDesigner> open()
    {
        // Each call reads the file again, so a reopened designer shows what was last saved. All
        // windows share one messages object, whose queued answers decide each question.
        auto d = std::make_unique<TfrmDesigner>(lx::report::loadTemplate(file), file, messages);
        // The window is shown so that close(), reject() and isVisible() act on a visible window in
        // the tests.
        d->show();
        return d;
    }

    // A drag with the left button from one point of the canvas to another.
    static void drag(QWidget *w, QPointF from, QPointF to)
    {
        // The press and both moves carry LeftButton in the held-buttons state, and the release
        // carries NoButton. The canvas sees an ordinary drag through the midpoint without a real
        // mouse.
        QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(w, &press);
        const QPointF mid = (from + to) / 2;
        QMouseEvent move1(QEvent::MouseMove, mid, w->mapToGlobal(mid), Qt::NoButton, Qt::LeftButton,
                          {});
        QApplication::sendEvent(w, &move1);
        QMouseEvent move2(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                          {});
        QApplication::sendEvent(w, &move2);
        QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, {});
        QApplication::sendEvent(w, &release);
    }

    // Holds the template file for the fixture's lifetime.
    lx::test::TempDir dir;
    std::filesystem::path file;
    // Queued answers are handed out to the designer's questions. Each shown message is recorded,
    // with its text and caption, for the tests to check.
    lx::RecordingMessages messages;
};

TEST_F(DesignerWindow, ShowsTheBandsAndObjectsWhereTheTemplatePutsThem)
{
    auto d = open();
    auto *canvas = d->Canvas();
    // DotsPerMm converts mm to canvas pixels. Every expected size below is a mm value times this
    // factor, to 0.01 px.
    const double mm = canvas->DotsPerMm();
    const QRectF title = canvas->BandArea(0);
    const QRectF data = canvas->BandArea(1);
    EXPECT_NEAR(title.height(), 12 * mm, 0.01);
    // The data band's width is the printable width: A4's 210 mm minus two 10 mm margins gives 190
    // mm.
    EXPECT_NEAR(data.width(), 190 * mm, 0.01);
    EXPECT_GT(data.top(), title.bottom()); // one under the other
    const QRectF surname = canvas->ObjectArea({1, 1});
    // Surname sits 30 mm from the band's left edge and is 50 mm wide, as in the template.
    EXPECT_NEAR(surname.left() - data.left(), 30 * mm, 0.01);
    EXPECT_NEAR(surname.width(), 50 * mm, 0.01);
    EXPECT_TRUE(canvas->rect().contains(surname.toRect()));
    EXPECT_EQ(d->windowTitle(), "Дизайнер отчета - ClosedLN.fr3");
}

TEST_F(DesignerWindow, AnObjectDraggedAndSavedIsMovedWhenReadBack)
{
    {
        auto d = open();
        auto *canvas = d->Canvas();
        const double mm = canvas->DotsPerMm();
        const QPointF at = canvas->ObjectArea({1, 1}).center();
        // Dragging Surname's centre by (20, 3) mm moves it from (30, 0) to (50, 3). The 0.11 mm
        // tolerance allows the result to be rounded to 0.1 mm from pixel positions.
        drag(canvas, at, at + QPointF(20 * mm, 3 * mm));
        ASSERT_EQ(d->Editing().SelectedObject(), (ObjectRef{1, 1}));
        const QRectF moved = d->Editing().Selected()->rectMm;
        EXPECT_NEAR(moved.x(), 50, 0.11);
        EXPECT_NEAR(moved.y(), 3, 0.11);
        EXPECT_EQ(moved.size(), QSizeF(50, 6));
        // Properties page 1 belongs to an object selection, and seX mirrors the moved x.
        EXPECT_EQ(d->Properties->currentIndex(), 1);
        EXPECT_NEAR(d->seX->value(), moved.x(), 1e-9);
        // A trailing '*' in the title marks unsaved changes. Saving clears both the mark and the
        // modified flag.
        EXPECT_TRUE(d->windowTitle().endsWith('*'));
        d->actSave->trigger();
        EXPECT_FALSE(d->Editing().Modified());
        EXPECT_FALSE(d->windowTitle().endsWith('*'));
    }
    // The inner block has already destroyed the designer, so this reads the saved file and nothing
    // else.
    const ReportTemplate back = lx::report::loadTemplate(file);
    const ReportObject *surname = back.findObject("Surname");
    ASSERT_NE(surname, nullptr);
    EXPECT_NEAR(surname->rectMm.x(), 50, 0.11);
    EXPECT_NEAR(surname->rectMm.y(), 3, 0.11);
    // The object beside it stays.
    EXPECT_EQ(back.findObject("Number")->rectMm, QRectF(0, 0, 30, 6));

    // Opened again, the designer shows it at its new place.
    auto again = open();
    const double mm = again->Canvas()->DotsPerMm();
    // The reopened canvas places Surname at the saved x times DotsPerMm from the band's left edge.
    EXPECT_NEAR(again->Canvas()->ObjectArea({1, 1}).left() - again->Canvas()->BandArea(1).left(),
                surname->rectMm.x() * mm, 0.01);
}

TEST_F(DesignerWindow, TheGripResizesAndThePanelPlacesInMillimetres)
{
    auto d = open();
    auto *canvas = d->Canvas();
    const double mm = canvas->DotsPerMm();
    // A click on Number's centre selects it, so the drag below starts on the selected object's
    // bottom-right corner.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->ObjectArea({1, 0}).center().toPoint());
    ASSERT_EQ(d->Editing().SelectedObject(), (ObjectRef{1, 0}));
    const QPointF grip = canvas->ObjectArea({1, 0}).bottomRight();
    // Dragging the corner by (10, 2) mm turns 30 × 6 into 40 × 8, and the top-left stays at (0,
    // 0).
    drag(canvas, grip, grip + QPointF(10 * mm, 2 * mm));
    EXPECT_NEAR(d->Editing().Selected()->rectMm.width(), 40, 0.11);
    EXPECT_NEAR(d->Editing().Selected()->rectMm.height(), 8, 0.11);
    EXPECT_EQ(d->Editing().Selected()->rectMm.topLeft(), QPointF(0, 0));

    // Setting the panel's spin boxes changes the selected rect at once, with no separate apply
    // step.
    d->seX->setValue(12.5);
    d->seW->setValue(25);
    EXPECT_EQ(d->Editing().Selected()->rectMm.x(), 12.5);
    EXPECT_EQ(d->Editing().Selected()->rectMm.width(), 25);
    // The text, and the frame check box below, likewise write straight into the selected object.
    d->mmText->setPlainText("№ [ds1.\"LN_CODE\"]");
    EXPECT_EQ(d->Editing().Selected()->text, "№ [ds1.\"LN_CODE\"]");
    d->cbFrameBottom->setChecked(true);
    EXPECT_TRUE(d->Editing().Selected()->frame.bottom);
    // The keyboard moves by half a millimetre.
    canvas->setFocus();
    // The canvas needs focus for the key. One press of Right moves x from 12.5 to 13.
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(d->Editing().Selected()->rectMm.x(), 13);
}

TEST_F(DesignerWindow, AColumnAddedWithoutXmlIsSavedWithItsBand)
{
    {
        auto d = open();
        auto *canvas = d->Canvas();
        // A click in the data band's empty part selects the band.
        const QRectF band = canvas->BandArea(1);
        // The point lies 5 px left of the band's right edge, past Surname's 80 mm end. The click
        // hits no object, so the band is selected and Properties shows page 2.
        QTest::mouseClick(canvas, Qt::LeftButton, {},
                          QPointF(band.right() - 5, band.center().y()).toPoint());
        EXPECT_EQ(d->Editing().SelectedBand(), 1);
        EXPECT_FALSE(d->Editing().SelectedObject());
        EXPECT_EQ(d->Properties->currentIndex(), 2);
        // The new text is appended after Number and Surname as index 2 and selected, so the panel
        // edits it.
        d->actAddText->trigger();
        ASSERT_EQ(d->Editing().SelectedObject(), (ObjectRef{1, 2}));
        d->seX->setValue(80);
        d->mmText->setPlainText("[ds1.\"DAYS\"]");
        d->edName->setText("Days");
        // QLineEdit::setText does not emit editingFinished, so the signal is emitted by hand to
        // make the name reach the object.
        Q_EMIT d->edName->editingFinished();

        // A summary band at the end, through the band menu.
        d->Editing().SelectBand(1);
        QAction *summary = nullptr;
        // The summary action is found by its menu text.
        for (QAction *a : d->actAddBand->menu()->actions())
            if (a->text() == "Итоги отчета")
                summary = a;
        ASSERT_NE(summary, nullptr);
        summary->trigger();
        ASSERT_TRUE(d->Save());
    }
    const ReportTemplate back = lx::report::loadTemplate(file);
    ASSERT_EQ(back.bands.size(), 3u);
    EXPECT_EQ(back.bands[2].kind, BandKind::Summary);
    const ReportObject *days = back.findObject("Days");
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->text, "[ds1.\"DAYS\"]");
    EXPECT_EQ(days->rectMm.x(), 80);
    EXPECT_EQ(back.bands[1].objects.size(), 3u);
}

TEST_F(DesignerWindow, DeletingABandWithObjectsAsksFirst)
{
    auto d = open();
    d->Editing().SelectBand(1);
    // The selection was changed through Editing() directly. Refresh runs before the band action is
    // triggered.
    d->Refresh();
    // The first answer, No, keeps both bands. The second, Yes, deletes the data band with its
    // objects and leaves only the title. Each trigger asks once, so two messages are shown.
    messages.answers = {lx::MsgResult::No};
    d->actDeleteBand->trigger();
    EXPECT_EQ(d->Editing().Template().bands.size(), 2u);
    messages.answers = {lx::MsgResult::Yes};
    d->actDeleteBand->trigger();
    ASSERT_EQ(d->Editing().Template().bands.size(), 1u);
    EXPECT_EQ(d->Editing().Template().bands[0].kind, BandKind::ReportTitle);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Удалить бэнд вместе с его объектами?");
}

TEST_F(DesignerWindow, ClosingWithChangesAsksAndKeepsTheFileUnlessTold)
{
    // This is the file as SetUp wrote it. Answering No must leave it unchanged.
    const auto before = lx::report::loadTemplate(file);
    auto d = open();
    d->Editing().SelectObject({0, 0});
    // The title caption moves from x 0 to 4. Only this change can make the designer ask on
    // closing.
    d->Editing().MoveSelectedBy({4, 0});

    // Cancel keeps the window open. No closes it without saving.
    messages.answers = {lx::MsgResult::Cancel};
    d->close();
    EXPECT_TRUE(d->isVisible());
    messages.answers = {lx::MsgResult::No};
    d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(lx::report::loadTemplate(file), before);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Сохранить изменения в шаблоне?");

    auto again = open();
    again->Editing().SelectObject({0, 0});
    again->Editing().MoveSelectedBy({4, 0});
    messages.answers = {lx::MsgResult::Yes};
    // reject() asks the same question as close(). Yes saves first, so the file now holds x = 4.
    again->reject(); // Escape
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(lx::report::loadTemplate(file).bands[0].objects[0].rectMm.x(), 4);
}

TEST_F(DesignerWindow, ASaveThatFailsSaysSoAndKeepsTheChanges)
{
    // The folder the template should go into is a file.
    const auto blocked = dir / "blocked";
    {
        // A regular file named blocked stands where the folder for LN.fr3 would have to be, so the
        // save cannot write there.
        std::ofstream(blocked) << "x";
    }
    TfrmDesigner d(smallTemplate(), blocked / "LN.fr3", messages);
    d.Editing().SelectObject({0, 0});
    d.Editing().MoveSelectedBy({1, 0});
    // The failed save returns false and shows one message captioned "Внимание". The changes stay
    // marked as modified.
    EXPECT_FALSE(d.Save());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Внимание");
    EXPECT_TRUE(d.Editing().Modified());
    // Closing still asks, and "No" lets it go.
    messages.answers = {lx::MsgResult::No};
    // The reject asks about the unsaved change, and the queued No ends it without another save
    // attempt.
    d.reject();
}

TEST_F(DesignerWindow, DataSetsEditedInTheDialogReachTheTemplate)
{
    auto d = open();
    // The hook stands in for the data sets dialog. It edits the sets in place and returns true to
    // accept them, which the designer then puts into its template and marks as modified.
    d->EditDataSets = [](std::vector<lx::report::DataSetDef> &sets, QWidget *) {
        EXPECT_EQ(sets.size(), 1u);
        sets[0].sql = "select LN_CODE, SURNAME, DAYS from BD_HL where LN_DATE >= :DATE_FROM";
        sets[0].parameters.push_back({"DATE_FROM", lx::report::ParamType::Date, "С"});
        return true;
    };
    d->actDataSets->trigger();
    EXPECT_TRUE(d->Editing().Modified());
    ASSERT_TRUE(d->Save());
    const auto back = lx::report::loadTemplate(file);
    ASSERT_EQ(back.dataSets.size(), 1u);
    EXPECT_TRUE(back.dataSets[0].sql.contains(":DATE_FROM"));
    ASSERT_EQ(back.dataSets[0].parameters.size(), 1u);
    EXPECT_EQ(back.dataSets[0].parameters[0].type, lx::report::ParamType::Date);
}

TEST(DataSetsDialog, EditsSqlAndParametersAndDropsUnnamedSets)
{
    // The first set has an empty SQL text. The second has one Date parameter, which must come out
    // unchanged.
    std::vector<lx::report::DataSetDef> sets{
        {"frxqryHL", "", {}},
        {"Q", "select 1 from RDB$DATABASE", {{"DATE_FROM", lx::report::ParamType::Date, "С"}}}};
    lx::ui::TfrmDataSets dialog(sets);
    ASSERT_EQ(dialog.lbSets->count(), 2);
    // Choosing row 1 loads that set's SQL and parameters into the editors.
    dialog.lbSets->setCurrentRow(1);
    EXPECT_EQ(dialog.mmSql->toPlainText(), "select 1 from RDB$DATABASE");
    ASSERT_EQ(dialog.grdParams->rowCount(), 1);
    EXPECT_EQ(dialog.grdParams->item(0, 0)->text(), "DATE_FROM");
    dialog.mmSql->setPlainText("select LN_CODE from BD_HL where LN_DATE >= :DATE_FROM and "
                               "DAYS > :MIN_DAYS");
    dialog.AddParameter();
    // The typed name ":min_days" comes out as "MIN_DAYS": the leading colon is dropped and the
    // name upper-cased.
    dialog.grdParams->item(1, 0)->setText(":min_days");
    // Combo index 1 in the type column gives ParamType::Integer.
    qobject_cast<QComboBox *>(dialog.grdParams->cellWidget(1, 1))->setCurrentIndex(1);
    dialog.grdParams->item(1, 2)->setText("Дней больше");
    // A new set, then emptied of its name: it is dropped.
    dialog.AddDataSet();
    EXPECT_EQ(dialog.lbSets->currentRow(), 2);
    dialog.edName->clear();

    const auto out = dialog.DataSets();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], sets[0]);
    EXPECT_TRUE(out[1].sql.contains(":MIN_DAYS"));
    ASSERT_EQ(out[1].parameters.size(), 2u);
    EXPECT_EQ(out[1].parameters[0], sets[1].parameters[0]);
    EXPECT_EQ(out[1].parameters[1].name, "MIN_DAYS");
    EXPECT_EQ(out[1].parameters[1].type, lx::report::ParamType::Integer);
    EXPECT_EQ(out[1].parameters[1].caption, "Дней больше");

    // Deleting the shown set leaves the others.
    dialog.lbSets->setCurrentRow(0);
    // DeleteDataSet removes the current row, 0, and leaves only "Q".
    dialog.DeleteDataSet();
    const auto left = dialog.DataSets();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "Q");
}

TEST(PageSetupDialog, ShowsAndReturnsThePageInMillimetres)
{
    // 148 × 210 mm with a 7.5 mm left margin and a 12 mm bottom margin. Unedited, the dialog must
    // return it unchanged.
    lx::report::PageSetup page;
    page.widthMm = 148;
    page.heightMm = 210;
    page.leftMm = 7.5;
    page.bottomMm = 12;
    lx::ui::TfrmPageSetup dialog(page);
    EXPECT_EQ(dialog.Page(), page);
    // Index 1 selects Landscape. pageWidthMm then reports 210, the longer side, while the stored
    // left margin stays 7.5.
    dialog.cbOrientation->setCurrentIndex(1);
    dialog.seTop->setValue(4);
    const lx::report::PageSetup edited = dialog.Page();
    EXPECT_EQ(edited.orientation, lx::report::Orientation::Landscape);
    EXPECT_EQ(edited.topMm, 4);
    EXPECT_EQ(edited.pageWidthMm(), 210);
    EXPECT_EQ(edited.leftMm, 7.5);
}

} // namespace
