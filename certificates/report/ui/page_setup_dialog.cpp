/*
 * Edits a template page's paper size, orientation and margins in a modal dialog. The constructor
 * fills one spin box per millimetre value, plus the orientation combo, from the given PageSetup.
 * Page builds a new PageSetup from these widgets, and Edit runs the dialog and writes that result
 * to the caller's page only on acceptance.
 */
#include "certificates/report/ui/page_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

namespace lx::ui {

namespace {

// Builds a spin box in millimetres with one decimal. The range is set before the value, so a value
// outside min to 2000 is clamped to that range rather than to the spin box's default range.
QDoubleSpinBox *field(const char *name, double value, double min, QWidget *parent)
{
    auto *f = new QDoubleSpinBox(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setDecimals(1);
    f->setRange(min, 2000);
    f->setSuffix(QStringLiteral(" мм"));
    f->setValue(value);
    return f;
}

} // namespace

TfrmPageSetup::TfrmPageSetup(const report::PageSetup &page, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("Страница"));
    // Paper sizes start at 10 mm, margins at 0.
    seWidth = field("seWidth", page.widthMm, 10, this);
    seHeight = field("seHeight", page.heightMm, 10, this);
    cbOrientation = new QComboBox(this);
    cbOrientation->addItems({QStringLiteral("Книжная"), QStringLiteral("Альбомная")});
    // Index 1 is landscape and index 0 portrait; Page reads the index back with the same mapping.
    cbOrientation->setCurrentIndex(page.orientation == report::Orientation::Landscape ? 1 : 0);
    seLeft = field("seLeft", page.leftMm, 0, this);
    seTop = field("seTop", page.topMm, 0, this);
    seRight = field("seRight", page.rightMm, 0, this);
    seBottom = field("seBottom", page.bottomMm, 0, this);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Ширина бумаги"), seWidth);
    form->addRow(QStringLiteral("Высота бумаги"), seHeight);
    form->addRow(QStringLiteral("Ориентация"), cbOrientation);
    form->addRow(QStringLiteral("Поле слева"), seLeft);
    form->addRow(QStringLiteral("Поле сверху"), seTop);
    form->addRow(QStringLiteral("Поле справа"), seRight);
    form->addRow(QStringLiteral("Поле снизу"), seBottom);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

report::PageSetup TfrmPageSetup::Page() const
{
    // Only the fields the dialog shows are set; any other PageSetup members keep their default
    // values, not those of the page passed to the constructor.
    report::PageSetup p;
    p.widthMm = seWidth->value();
    p.heightMm = seHeight->value();
    p.orientation = cbOrientation->currentIndex() == 1 ? report::Orientation::Landscape
                                                       : report::Orientation::Portrait;
    p.leftMm = seLeft->value();
    p.topMm = seTop->value();
    p.rightMm = seRight->value();
    p.bottomMm = seBottom->value();
    return p;
}

bool TfrmPageSetup::Edit(report::PageSetup &page, QWidget *parent)
{
    TfrmPageSetup dialog(page, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    page = dialog.Page();
    return true;
}

} // namespace lx::ui
