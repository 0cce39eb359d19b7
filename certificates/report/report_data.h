#pragma once
// The data a report reads: tables of rows by data set name and the values of
// the parameters. The certificate form's "frxqryHL" is built from the focused
// record; a template's own queries run on the certificate database with their
// parameters bound.

#include "certificates/report/report_template.h"
#include "fbdb/fbdb.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lx {
class CertificateRecord;
}

namespace lx::report {

struct DataTable
{
    std::vector<std::string> columns; // upper case
    std::vector<std::vector<fb::Value>> rows;
    // -1 when absent; the name is matched without regard to case.
    int columnIndex(const std::string &name) const;
};

struct ReportData
{
    std::map<QString, DataTable> dataSets;
    // Parameter values by name (upper case), also readable as [Params."NAME"].
    std::map<QString, fb::Value> parameters;
};

// The name the certificate form reads its record under.
inline const QString kCertificateDataSet = QStringLiteral("frxqryHL");

// One row: every column of the record and `ISPREGN`.
DataTable certificateTable(const CertificateRecord &record);
// The same columns without a row: the form printed from an empty list
// comes out empty instead of failing on its fields.
DataTable emptyCertificateTable();

// Runs the data set's SQL with its parameters bound from `parameters`
// (a parameter without a value is null). Throws fb::Error or lx::Error.
DataTable runDataSet(fb::Transaction &tr, const DataSetDef &def,
                     const std::map<QString, fb::Value> &parameters);

// Fills every data set of the template that has SQL; the others must be
// supplied by the caller in `data` beforehand.
void runTemplateQueries(fb::Transaction &tr, const ReportTemplate &tpl, ReportData &data);

// Converts typed text ("yyyy-mm-dd" or "dd.mm.yyyy" for dates) to a parameter value.
std::optional<fb::Value> parameterValue(const std::string &text, ParamType type);

} // namespace lx::report
