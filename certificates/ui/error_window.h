#pragma once
// TfrmErrorHL, "Ошибки заполнения ЛН": the findings of the checks before a
// save, with "Игнорировать" (save anyway) and "Исправить" (back to editing).

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace lx::ui {

class TfrmErrorHL : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmErrorHL(const std::vector<std::string> &findings, QWidget *parent = nullptr);

    QPlainTextEdit *mmError;
    QPushButton *btIgnore;  // "Игнорировать": Accepted
    QPushButton *btCorrect; // "Исправить": Rejected

    // Shows the findings modally, centred on parent; true for "Игнорировать".
    static bool Ask(const std::vector<std::string> &findings, QWidget *parent);
};

} // namespace lx::ui
