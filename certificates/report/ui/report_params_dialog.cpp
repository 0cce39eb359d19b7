/*
 * Asks for the values that a template's data-set queries need, with one field per distinct
 * parameter. The constructor makes a date, integer or text field for each entry of Parameters and
 * stores it in Fields at the same index. Values reads the fields back by that index and turns each
 * into a typed value keyed by the upper-cased name. Problem and accept use these values to keep
 * the dialog open until they are valid.
 */
#include "certificates/report/ui/report_params_dialog.h"

#include "certificates/report/report_data.h"
#include "common/messages.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <limits>
#include <stdexcept>

namespace lx::ui {

using report::ParamType;

TfrmReportParams::TfrmReportParams(const report::ReportTemplate &tpl, QDate today,
                                   IMessages &messages, QWidget *parent)
    : QDialog(parent), m_params(Parameters(tpl)), m_messages(messages)
{
    setObjectName(QStringLiteral("frmReportParams"));
    // A template without a title gets a general caption.
    setWindowTitle(tpl.title.isEmpty() ? QStringLiteral("Параметры отчета") : tpl.title);
    auto *form = new QFormLayout(this);
    // Only the first date field starts at the first day of today's month; every later one starts
    // at today. So on the 15th, a period from and to shows the 1st and the 15th of that month.
    bool firstDate = true;
    for (const auto &p : m_params) {
        QWidget *field = nullptr;
        switch (p.type) {
        case ParamType::Date: {
            auto *d = new QDateEdit(this);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            d->setDate(firstDate ? QDate(today.year(), today.month(), 1) : today);
            firstDate = false;
            field = d;
            break;
        }
        case ParamType::Integer: {
            auto *s = new QSpinBox(this);
            // The spin box covers the whole int range, so it never clamps a typed integer.
            s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            field = s;
            break;
        }
        case ParamType::Text:
            field = new QLineEdit(this);
            break;
        }
        // The field is named "ed" followed by the parameter name.
        field->setObjectName(QStringLiteral("ed") + p.name);
        // Fields must stay in the same order as m_params, because Values pairs them by index.
        Fields.push_back(field);
        form->addRow(p.caption.isEmpty() ? p.name : p.caption, field);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btOK = buttons->button(QDialogButtonBox::Ok);
    btOK->setText(QStringLiteral("OK"));
    btCancel = buttons->button(QDialogButtonBox::Cancel);
    btCancel->setText(QStringLiteral("Отмена"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmReportParams::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::vector<report::ParameterDef> TfrmReportParams::Parameters(const report::ReportTemplate &tpl)
{
    std::vector<report::ParameterDef> out;
    // Names are compared without case, and the first occurrence wins, with its type and caption.
    for (const auto &ds : tpl.dataSets)
        for (const auto &p : ds.parameters) {
            bool seen = false;
            for (const auto &q : out)
                seen = seen || q.name.compare(p.name, Qt::CaseInsensitive) == 0;
            if (!seen)
                out.push_back(p);
        }
    return out;
}

std::map<QString, fb::Value> TfrmReportParams::Values() const
{
    std::map<QString, fb::Value> values;
    for (std::size_t i = 0; i < m_params.size(); ++i) {
        const auto &p = m_params[i];
        QString text;
        // A date is passed as yyyy-MM-dd text and an integer as decimal text, so one text parser
        // handles every type.
        if (auto *d = qobject_cast<QDateEdit *>(Fields[i]))
            text = d->date().toString(QStringLiteral("yyyy-MM-dd"));
        else if (auto *s = qobject_cast<QSpinBox *>(Fields[i]))
            text = QString::number(s->value());
        else if (auto *e = qobject_cast<QLineEdit *>(Fields[i]))
            text = e->text();
        const auto value = report::parameterValue(text.toStdString(), p.type);
        // An empty result means the text is not a value of the parameter's type; the error names
        // the field by its caption, or by its name when there is no caption.
        if (!value)
            throw std::runtime_error("Неверное значение: " +
                                     (p.caption.isEmpty() ? p.name : p.caption).toStdString());
        // Keys are upper-cased, so lookups do not depend on the case the parameter was declared
        // with.
        values[p.name.toUpper()] = *value;
    }
    return values;
}

QString TfrmReportParams::Problem() const
{
    // Two dates make a period: its start may not be after its end.
    std::vector<QDate> dates;
    for (QWidget *f : Fields)
        if (auto *d = qobject_cast<QDateEdit *>(f))
            dates.push_back(d->date());
    // Only exactly two date fields are checked as a period; one, or three or more, are not
    // compared.
    if (dates.size() == 2 && dates[0] > dates[1])
        return QStringLiteral("Дата начала периода позже даты его окончания");
    try {
        // Values is called only to see whether it throws; its result is discarded.
        Values();
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

void TfrmReportParams::accept()
{
    // The dialog closes only when Problem returns an empty string. Otherwise the problem is shown
    // as a warning and the fields stay as they are.
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        m_messages.show(problem.toStdString(), "Внимание", MsgIcon::Warning);
        return;
    }
    QDialog::accept();
}

} // namespace lx::ui
