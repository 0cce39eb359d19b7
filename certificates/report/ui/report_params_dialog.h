#pragma once
// TfrmReportParams: the values a report's queries ask for (a period, most
// often), one field per parameter of the template's data sets.

#include "certificates/report/report_template.h"
#include "fbdb/fbdb.h"

#include <QDate>
#include <QDialog>

#include <map>
#include <vector>

class QPushButton;

namespace lx {
class IMessages;
}

namespace lx::ui {

class TfrmReportParams : public QDialog
{
    Q_OBJECT

public:
    // today: the date the date fields start from (the first one at the first
    // day of its month, the others at today).
    TfrmReportParams(const report::ReportTemplate &tpl, QDate today, IMessages &messages,
                     QWidget *parent = nullptr);

    // Every parameter of the template's data sets, each name once, in order.
    static std::vector<report::ParameterDef> Parameters(const report::ReportTemplate &tpl);

    // The fields, in the order of Parameters(); the editor widget of each.
    std::vector<QWidget *> Fields;
    QPushButton *btOK, *btCancel;

    // The values as typed; throws lx::Error naming a field that holds no value
    // of its type.
    std::map<QString, fb::Value> Values() const;
    // The message that keeps the dialog open ("" when the values may be used).
    QString Problem() const;

    void accept() override;

private:
    std::vector<report::ParameterDef> m_params;
    IMessages &m_messages;
};

} // namespace lx::ui
