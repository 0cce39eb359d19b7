#pragma once
// The receipt viewer: plain HTML that runs no scripts and loads nothing, not
// even images or style sheets named by the page; links are not followed.

#include <QTextBrowser>

namespace lx::gateway::ui {

class TReceiptBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TReceiptBrowser(QWidget *parent = nullptr);

    // The page's bytes: an error page as UTF-8, another in the code page its
    // markup names (when none: UTF-8 if the bytes are, else Windows-1251). An
    // empty text clears the view.
    void ShowHtml(const std::string &bytes);

    QVariant loadResource(int type, const QUrl &name) override;
};

} // namespace lx::gateway::ui
