#pragma once
// The program's message boxes and passphrase prompts, shown with Qt.

#include "common/messages.h"

class QWidget;

namespace lx::ui {

class QtMessages : public IMessages
{
public:
    QtMessages();

    MsgResult show(const std::string &text, const std::string &caption, MsgIcon icon,
                   MsgButtons buttons = MsgButtons::Ok) override;
    std::optional<std::string> askSecret(const std::string &prompt,
                                         const std::string &caption) override;

    // Report mode (environment LANERIX_REPORT set): every message is also
    // written to standard output as "message: <caption>|<text>", and each box
    // closes at once with its harmless answer (Ok, No or Cancel), so a program
    // run without anybody at the screen never waits.
    static bool ReportMode();

private:
    QWidget *parentWindow() const;
    bool m_report;
};

// Writes one line to standard output in report mode; nothing otherwise. Line
// breaks inside it are written as the two characters \r or \n.
void ReportLine(const std::string &line);

} // namespace lx::ui
