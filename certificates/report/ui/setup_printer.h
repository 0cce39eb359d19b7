#pragma once
// TfrSetupPrinter, "Установка смещения": the per-user shift of the printed
// certificate form on its pre-printed paper, LNLeft and LNTop in millimetres
// in the program's settings. "OK" stores both; closing otherwise keeps them.

#include <QDialog>

class QSpinBox;
class QPushButton;

namespace lx {
class TIniValues;
}

namespace lx::ui {

// The stored offsets (0 when missing).
struct PrintOffsets
{
    int left = 0;
    int top = 0;
};
PrintOffsets ReadPrintOffsets(const TIniValues &settings);
void WritePrintOffsets(TIniValues &settings, PrintOffsets offsets);

class TfrSetupPrinter : public QDialog
{
    Q_OBJECT

public:
    explicit TfrSetupPrinter(TIniValues &settings, QWidget *parent = nullptr);

    QSpinBox *seLeft;
    QSpinBox *seTop;
    QPushButton *btOK;

    // "OK": writes both values and closes.
    void btOKClick();

    // Shows the dialog modally (actPrintSetup).
    static void Execute(TIniValues &settings, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TIniValues &m_settings;
};

} // namespace lx::ui
