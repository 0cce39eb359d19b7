#pragma once
// Expressions in report texts. A text is literal except for parts in square
// brackets:
//   [DataSet."FIELD"]          the field of the data set's current row
//   [Params."NAME"]            a parameter value
//   [SUM(<DataSet."FIELD">)]   the sum over the rows in scope (a group, or all)
//   [COUNT(<DataSet>)]         the number of rows in scope
//   [Page#], [TotalPages#]     page numbers
// Any expression may end in "|format" overriding the object's format:
//   date:dd.MM.yyyy   number:2   map:0=М;1=Ж

#include "certificates/report/report_data.h"

#include <QString>

#include <map>
#include <utility>

namespace lx::report {

// Where expressions read from: the current row and the rows in scope of each
// data set (by upper-case name).
struct EvalContext
{
    const ReportData *data = nullptr;
    std::map<QString, int> currentRow;            // default 0
    std::map<QString, std::pair<int, int>> scope; // [first, last); default all rows
};

// Page numbers are filled in once the page count is known; until then the
// text carries these markers.
inline const QString kPageMarker = QStringLiteral("\x01P\x01");
inline const QString kTotalPagesMarker = QStringLiteral("\x01T\x01");

// The value of one expression (without brackets and format). Throws lx::Error
// for an expression it cannot read or a data set or field that does not exist.
fb::Value evaluate(const QString &expression, const EvalContext &context);

// A value as text under a format ("" = its plain form: dates dd.MM.yyyy).
QString formatValue(const fb::Value &value, const QString &format);

// The whole text with every [expression] replaced.
QString expandText(const QString &text, const QString &objectFormat, const EvalContext &context);

} // namespace lx::report
