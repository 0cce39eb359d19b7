// The classifier window in a running shell (offscreen): the command opens one
// window and reads the tree again each time, the tree's levels and columns,
// the codes it leaves out.
#include "app/ui/window_registry.h"
#include "mkb10_fixture.h"
#include "references/mkb10/ui/mkb10_window.h"
#include "tests/mainwin/shell_fixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

using lx::ui::TfrmMKB10;

// Each test binds the classifier window to the data module only after the base SetUp has run, so
// the binding uses the dmm the shell fixture provides.
class Mkb10Window : public lx::test::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp(); // a new program folder: its database has the classifier
        lx::ui::BindMkb10Window(*dmm);
    }

    // Triggers the menu command and then looks the window up in the registry under
    // kMkb10WindowKey. The tests treat a null result as the window not having opened, and they
    // assert on it before going on.
    TfrmMKB10 *open()
    {
        dmm->actMKB10->trigger();
        return lx::ui::TWindowRegistry::Instance().FindAs<TfrmMKB10>(lx::ui::kMkb10WindowKey);
    }

    // Collects the texts of the columns from ColName up to, but not including, ColumnCount. In the
    // assertions below this gives four texts per row: name, class number, block number and code.
    static QStringList texts(const QTreeWidgetItem *item)
    {
        QStringList out;
        for (int c = TfrmMKB10::ColName; c < TfrmMKB10::ColumnCount; ++c)
            out << item->text(c);
        return out;
    }

    // Searches every level of the tree (MatchRecursive) for an exact match in the code column.
    // With several matches it returns the first found, and it returns null when nothing matches,
    // which lets the tests check that a withdrawn code is absent.
    QTreeWidgetItem *byCode(TfrmMKB10 *w, const QString &code)
    {
        const auto found = w->cxdbTrMKB10->findItems(code, Qt::MatchExactly | Qt::MatchRecursive,
                                                     TfrmMKB10::ColCode);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(Mkb10Window, ShowsClassesBlocksAndCodesReadOnly)
{
    TfrmMKB10 *w = open();
    ASSERT_TRUE(w);
    // The title and the band text are fixed strings that the window sets itself; the second test
    // relies on the title being set again on a repeated open.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Классификатор МКБ-10"));
    EXPECT_EQ(w->Band->text(), QStringLiteral("Справочник МКБ-10"));
    QTreeWidget *tree = w->cxdbTrMKB10;
    const QTreeWidgetItem *header = tree->headerItem();
    EXPECT_EQ(texts(header),
              (QStringList{QStringLiteral("Наименование"), QStringLiteral("No класса"),
                           QStringLiteral("No блока"), QStringLiteral("Код")}));
    // NoEditTriggers keeps every cell read-only whatever way the user tries to start editing.
    EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The classes form the top level: 22 rows whose class column reads 1 to 22 in order.
    ASSERT_EQ(tree->topLevelItemCount(), 22);
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(tree->topLevelItem(i)->text(TfrmMKB10::ColClass), QString::number(i + 1));
    const QTreeWidgetItem *c14 = byCode(w, QStringLiteral("C14"));
    ASSERT_TRUE(c14);
    // The block row has the shape name, class 2, block range C00-C14, and an empty code. Its own
    // parent is the class row, whose name carries the range of the whole class.
    EXPECT_EQ(texts(c14->parent()), (QStringList{QStringLiteral("Злокачественные новообразования "
                                                                "губы, полости рта и глотки"),
                                                 "2", "C00-C14", ""}));
    EXPECT_EQ(c14->parent()->parent()->text(TfrmMKB10::ColName),
              QStringLiteral("Новообразования (C00-D48)"));
    EXPECT_EQ(c14->childCount(), 0);
    // Withdrawn codes stay out of the tree; their neighbours are in.
    for (const char *code : {"C14.1", "I84", "I84.0", "I84.2", "K35.0", "R50.0"})
        EXPECT_FALSE(byCode(w, QString::fromLatin1(code))) << code;
    for (const char *code : {"C14.0", "C14.8", "I83.9", "K35.8", "R50.9"})
        EXPECT_TRUE(byCode(w, QString::fromLatin1(code))) << code;

    // The current row carries the indicator, and only it.
    tree->setCurrentItem(const_cast<QTreeWidgetItem *>(c14));
    // The iterator visits every item in the tree, including collapsed children, and counts the
    // rows whose indicator text is non-empty.
    int marked = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        marked += !(*it)->text(TfrmMKB10::ColIndicator).isEmpty();
    EXPECT_EQ(marked, 1);
    EXPECT_FALSE(c14->text(TfrmMKB10::ColIndicator).isEmpty());
}

TEST_F(Mkb10Window, TheCommandAgainBringsTheSameWindowAndReadsTheTreeAgain)
{
    TfrmMKB10 *first = open();
    ASSERT_TRUE(first);
    // J06 is made current before the database changes, so the later check shows that re-reading
    // the tree keeps the current row by its code.
    first->cxdbTrMKB10->setCurrentItem(byCode(first, QStringLiteral("J06")));
    ASSERT_FALSE(byCode(first, QStringLiteral("J06.9")) == nullptr) << "a starter row";
    // The insert copies J06's parent, class and block, so J06.8 becomes a sibling of J06. It can
    // only show up if the second command reads the tree again from the database.
    Exec("insert into KL_MKB10 (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) select PARENT,"
         " 'Новая рубрика', NO_CLASS, NO_BLOCK, 'J06.8' from KL_MKB10 where CODE = 'J06'");
    // A changed title shows that the second open resets the window rather than leaving it as it
    // stood.
    first->setWindowTitle(QStringLiteral("другой заголовок"));

    TfrmMKB10 *second = open();
    EXPECT_EQ(second, first);
    // The same window object comes back, and the MDI area still holds a single subwindow.
    EXPECT_EQ(window->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Классификатор МКБ-10"));
    const QTreeWidgetItem *added = byCode(second, QStringLiteral("J06.8"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->text(TfrmMKB10::ColName), QStringLiteral("Новая рубрика"));
    // The row the user stood on is still the current one.
    ASSERT_TRUE(second->cxdbTrMKB10->currentItem());
    EXPECT_EQ(second->cxdbTrMKB10->currentItem()->text(TfrmMKB10::ColCode), QStringLiteral("J06"));
}

TEST_F(Mkb10Window, ClosingCommitsAndForgetsTheWindow)
{
    TfrmMKB10 *w = open();
    ASSERT_TRUE(w);
    // Work pending in the shared transaction is committed when the window closes.
    fb::executeImmediate(dm->Transact(), "update KL_MKB10 set NAME = 'Закрыто' where CODE = 'A00'");
    window->CloseAllChildren();
    // Pending deletions are processed before the registry is checked, so the lookup happens after
    // the window is gone.
    lx::test::flushDeletes();
    EXPECT_FALSE(lx::ui::TWindowRegistry::Instance().Find(lx::ui::kMkb10WindowKey));
    fb::Transaction other(dm->BASE());
    other.start();
    fb::Statement st(other, "select NAME from KL_MKB10 where CODE = 'A00'");
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.text(0), "Закрыто");
}

} // namespace
