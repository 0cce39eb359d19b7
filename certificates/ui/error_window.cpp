/*
 * Shows, as a modal dialog, the findings of the checks run before a save. Each finding is one line
 * in a read-only text box. The ignore button accepts the dialog, and the correct button, which is
 * the default, rejects it. Ask builds the dialog on the stack over the parent's top-level window,
 * centres it and turns the result into a bool.
 */
#include "certificates/ui/error_window.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lx::ui {

TfrmErrorHL::TfrmErrorHL(const std::vector<std::string> &findings, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmErrorHL"));
    setWindowTitle(QStringLiteral("Ошибки заполнения ЛН"));
    resize(560, 320);

    btIgnore = new QPushButton(QStringLiteral("Игнорировать"), this);
    btCorrect = new QPushButton(QStringLiteral("Исправить"), this);
    // Enter falls to the correct button, so findings are never ignored by accident.
    btCorrect->setDefault(true);
    connect(btIgnore, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCorrect, &QPushButton::clicked, this, &QDialog::reject);

    mmError = new QPlainTextEdit(this);
    mmError->setObjectName(QStringLiteral("mmError"));
    mmError->setReadOnly(true);
    QString text;
    for (const std::string &f : findings) {
        // A newline goes only between findings, with none at the end; no findings give an empty
        // box.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromStdString(f);
    }
    mmError->setPlainText(text);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btIgnore);
    buttons->addWidget(btCorrect);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    // Stretch 1 gives the text box all the extra height.
    layout->addWidget(mmError, 1);
}

bool TfrmErrorHL::Ask(const std::vector<std::string> &findings, QWidget *parent)
{
    QWidget *top = parent ? parent->window() : nullptr;
    TfrmErrorHL dialog(findings, top);
    if (top) {
        const QRect r = top->frameGeometry();
        // The dialog is centred on the top window's frame: a frame centred at (500, 400) puts the
        // 560×320 dialog at (220, 240).
        dialog.move(r.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
    return dialog.exec() == QDialog::Accepted;
}

} // namespace lx::ui
