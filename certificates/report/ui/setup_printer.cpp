/*
 * A modal dialog that edits the per-user horizontal and vertical print offsets in millimetres. It
 * loads them through ReadPrintOffsets when built, writes both through WritePrintOffsets only when
 * OK is pressed, and centres itself on the primary screen each time it is shown.
 */
#include "certificates/report/ui/setup_printer.h"

#include "certificates/report/print_flow.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

namespace lx::ui {

namespace {

// Wide enough for any sheet; the offset corrects a printer's feed, not a layout.
constexpr int kOffsetLimit = 300;

QSpinBox *offsetField(const char *name, QWidget *parent)
{
    auto *field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    // Negative values shift left or up, within ±300 mm.
    field->setRange(-kOffsetLimit, kOffsetLimit);
    return field;
}

} // namespace

TfrSetupPrinter::TfrSetupPrinter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frSetupPrinter"));
    setWindowTitle(QStringLiteral("Установка смещения"));
    setModal(true);

    seLeft = offsetField("seLeft", this);
    seTop = offsetField("seTop", this);
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    // The default button, so Enter in a spin box presses OK.
    btOK->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("По горизонтали"), this), 0, 0);
    grid->addWidget(seLeft, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("мм"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("По вертикали"), this), 1, 0);
    grid->addWidget(seTop, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("мм"), this), 1, 2);
    auto *note =
        new QLabel(QStringLiteral("Внимание! Настраивается для каждого пользователя!"), this);
    note->setObjectName(QStringLiteral("lbNote"));
    note->setWordWrap(true);
    grid->addWidget(note, 2, 0, 1, 3);
    grid->addWidget(btOK, 3, 0, 1, 3, Qt::AlignHCenter);

    // Loaded once at construction, so closing without OK leaves the stored values as they were.
    const report::PrintOffsets stored = report::ReadPrintOffsets();
    seLeft->setValue(stored.leftMm);
    seTop->setValue(stored.topMm);
    connect(btOK, &QPushButton::clicked, this, &TfrSetupPrinter::btOKClick);
}

void TfrSetupPrinter::btOKClick()
{
    report::WritePrintOffsets({seLeft->value(), seTop->value()});
    accept();
}

void TfrSetupPrinter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The whole frame is centred on the screen's available area; with no primary screen the
    // position is left alone.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace lx::ui
