// The notice window (offscreen): its texts, and the link opened by the
// desktop's handler (a web address only), which closes the window.
#include "app/ui/new_version_window.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

TEST(NewVersionWindow, ShowsTheNoticeAndOpensItsLink)
{
    const lx::web::TNotice notice{"Новая версия программы  [2.0.4.22] доступна по адресу",
                                  "http://127.0.0.1:8080/files/56223/"
                                  "setup_lanerix_single_2_0_4_22.zip"};
    lx::ui::TfrNewVersion w(notice);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Внимание"));
    EXPECT_EQ(w.lbText->text().toStdString(), notice.text);
    EXPECT_EQ(w.lbLink->text().toStdString(), notice.link);
    EXPECT_EQ(w.lbLink->toolTip().toStdString(), notice.link);
    std::vector<QString> opened;
    w.OpenLink = [&opened](const QString &a) {
        opened.push_back(a);
        return true;
    };
    w.show();
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.lbLink, &click);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toStdString(), notice.link);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
}

TEST(NewVersionWindow, TheSitesTextsAreShownAsTheyAre)
{
    const lx::web::TNotice notice{"Версия <b>2.0</b><img src=\"http://127.0.0.1:9/x.png\">",
                                  "http://127.0.0.1:9/<i>setup</i>.zip"};
    lx::ui::TfrNewVersion w(notice);
    for (const QLabel *label : {w.lbText, w.lbLink})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_EQ(w.lbText->text().toStdString(), notice.text);
}

TEST(NewVersionWindow, OnlyAWebAddressGoesToTheDesktop)
{
    lx::ui::TfrNewVersion w(
        {"Новая версия программы  [] доступна по адресу", "file:///etc/passwd"});
    int opened = 0;
    w.OpenLink = [&opened](const QString &) { return ++opened > 0; };
    w.lbLinkClick();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

} // namespace
