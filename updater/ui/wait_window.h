#pragma once
// The library's wait window "Пожалуйста, подождите": a stay-on-top tool
// window centred on the screen, an animation of files being copied above one
// line of text. Showing it again only changes the text; hiding destroys it.

#include <QDialog>

class QLabel;

namespace lx::upd {

class TqvWaitWindow : public QDialog
{
    Q_OBJECT

public:
    // Shows the window (creating it when needed) with text, or with
    // "Пожалуйста, подождите, идут вычисления..." when text is empty.
    static void ShowWait(const QString &text);
    static void HideWait();
    // The window while it is shown; nullptr otherwise.
    static TqvWaitWindow *Current();

    QString Text() const;

private:
    explicit TqvWaitWindow();
    QLabel *m_text;
};

} // namespace lx::upd
