#pragma once
// TfrSetupPrinter, "Установка смещения": the per-user shift of the printed
// certificate form on its pre-printed paper, LNLeft and LNTop in millimetres
// in the program's settings. "OK" stores both; closing otherwise keeps them.

#include <QDialog>

class QSpinBox;
class QPushButton;

namespace lx::ui {

class TfrSetupPrinter : public QDialog
{
    Q_OBJECT

public:
    explicit TfrSetupPrinter(QWidget *parent = nullptr);

    QSpinBox *seLeft;
    QSpinBox *seTop;
    QPushButton *btOK;

    // "OK": writes both values and closes.
    void btOKClick();

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace lx::ui
