/*
 * Implements the program's message interface with Qt dialogs and adds a report mode for unattended
 * runs. show builds a modal QMessageBox parented to the active modal widget or the active window.
 * It maps the program's icon and button sets to Qt's, and maps the clicked button back. m_report
 * is read once from the environment at construction. When it is set, each message and prompt is
 * written to standard output through ReportLine, a message box is closed by a zero-delay timer
 * with its harmless answer, and a secret prompt returns no value without showing anything.
 */
#include "app/ui/qt_messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace lx::ui {

namespace {

// None, and any value not listed, falls through to NoIcon.
QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A value not listed falls back to a single OK button.
QMessageBox::StandardButtons toQt(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The answer that changes nothing.
QMessageBox::StandardButton harmless(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::YesNo:
        return QMessageBox::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Any button code other than Yes, No or Ok maps to Cancel.
MsgResult fromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Ok:
        return MsgResult::Ok;
    default:
        return MsgResult::Cancel;
    }
}

} // namespace

void ReportLine(const std::string &line)
{
    if (!QtMessages::ReportMode())
        return;
    // One report per line: line breaks inside a text are written as \r and \n.
    std::string out;
    // For example "a\nb" becomes the four characters a, \, n, b, so a multi-line message stays on
    // one output line.
    for (char c : line) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    // Flushed at once so that a process reading the pipe sees each line as soon as it is written.
    std::fputs((out + "\n").c_str(), stdout);
    std::fflush(stdout);
}

QtMessages::QtMessages() : m_report(ReportMode()) {}

bool QtMessages::ReportMode()
{
    const char *v = std::getenv("LANERIX_REPORT");
    // An empty value counts as unset.
    return v && *v;
}

QWidget *QtMessages::parentWindow() const
{
    // A modal dialog already open takes precedence so that a new box stacks above it; if both are
    // null, the box has no parent.
    QWidget *w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

MsgResult QtMessages::show(const std::string &text, const std::string &caption, MsgIcon icon,
                           MsgButtons buttons)
{
    QMessageBox box(toQt(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    toQt(buttons), parentWindow());
    // Messages carry outside text (answers, pages, file contents): never markup.
    box.setTextFormat(Qt::PlainText);
    if (m_report) {
        ReportLine("message: " + caption + "|" + text);
        const auto answer = harmless(buttons);
        // The timer fires only once exec has started its loop, so done() ends that loop with the
        // harmless answer. The timer's context is the box, which lives until exec returns, so the
        // captured reference stays valid.
        QTimer::singleShot(0, &box, [&box, answer] { box.done(answer); });
    }
    return fromQt(box.exec());
}

std::optional<std::string> QtMessages::askSecret(const std::string &prompt,
                                                 const std::string &caption)
{
    if (m_report) {
        ReportLine("secret: " + caption + "|" + prompt);
        return std::nullopt;
    }
    bool ok = false;
    const QString s =
        QInputDialog::getText(parentWindow(), QString::fromStdString(caption),
                              QString::fromStdString(prompt), QLineEdit::Password, QString(), &ok);
    // Cancel gives no value; OK with an empty field gives an empty string.
    if (!ok)
        return std::nullopt;
    return s.toStdString();
}

} // namespace lx::ui
