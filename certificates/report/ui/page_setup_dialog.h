#pragma once
// TfrmPageSetup: the template page in the designer: paper size, orientation
// and margins, in millimetres.

#include "certificates/report/report_template.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

namespace lx::ui {

class TfrmPageSetup : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPageSetup(const report::PageSetup &page, QWidget *parent = nullptr);

    QDoubleSpinBox *seWidth, *seHeight, *seLeft, *seTop, *seRight, *seBottom;
    QComboBox *cbOrientation;

    report::PageSetup Page() const;
    static bool Edit(report::PageSetup &page, QWidget *parent);
};

} // namespace lx::ui
