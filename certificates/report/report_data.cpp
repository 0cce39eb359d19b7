/*
 * Builds the tables a report reads and runs a template's own queries. A certificate record becomes
 * a one-row table: its columns follow CertificateColumns() and end with ISPREGN.
 * emptyCertificateTable keeps those columns but has no row. runTemplateQueries walks the
 * template's data sets, and runDataSet requires each query to start with SELECT or WITH, binds
 * parameters by upper-case name, and copies every fetched row. Column names are stored upper case
 * and are looked up without regard to case through sameName.
 */
#include "certificates/report/report_data.h"

#include "certificates/certificate_record.h"
#include "common/errors.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cctype>

namespace lx::report {

namespace {

// Compares byte by byte through std::toupper, so "isPregn" equals "ISPREGN". Bytes pass as
// unsigned char so toupper never sees a negative value.
bool sameName(const std::string &a, const std::string &b)
{
    // The size test comes first, so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

} // namespace

int DataTable::columnIndex(const std::string &name) const
{
    // A linear scan, so the first column that matches wins if two names differ only in case.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (sameName(columns[i], name))
            return static_cast<int>(i);
    return -1;
}

DataTable certificateTable(const CertificateRecord &record)
{
    DataTable t;
    std::vector<fb::Value> row;
    // Columns and row values are appended in step, so t.columns[i] always labels row[i].
    for (const ColumnInfo &info : CertificateColumns()) {
        t.columns.emplace_back(info.name);
        row.push_back(record.value(*FindCertificateColumn(info.name)));
    }
    // ISPREGN is appended after the listed columns, so it is always the last column.
    t.columns.emplace_back("ISPREGN");
    row.emplace_back(static_cast<std::int64_t>(record.ispregn()));
    t.rows.push_back(std::move(row));
    return t;
}

DataTable emptyCertificateTable()
{
    // A default record is used only to get the same column list, and its row is then dropped.
    DataTable t = certificateTable(CertificateRecord());
    t.rows.clear();
    return t;
}

// Text is passed through unchanged, even when empty. Integer text is trimmed first, so " 42 "
// gives 42 and "4x" gives nullopt.
std::optional<fb::Value> parameterValue(const std::string &text, ParamType type)
{
    switch (type) {
    case ParamType::Text:
        return fb::Value(text);
    case ParamType::Integer: {
        bool ok = false;
        const qlonglong v = QString::fromStdString(text).trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return fb::Value(static_cast<std::int64_t>(v));
    }
    case ParamType::Date:
        if (const auto d = ParseDate(text))
            return fb::Value(*d);
        return std::nullopt;
    }
    // Reached only for a ParamType value outside the three cases handled above.
    return std::nullopt;
}

DataTable runDataSet(fb::Transaction &tr, const DataSetDef &def,
                     const std::map<QString, fb::Value> &parameters)
{
    // A report only reads: a template whose query would change data is refused
    // before it reaches the database.
    static const QRegularExpression readOnly(
        QStringLiteral(R"(^\s*(?:(?:--[^\n]*\n|/\*.*?\*/)\s*)*(SELECT|WITH)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (!readOnly.match(def.sql).hasMatch())
        throw lx::Error("Набор данных " + def.name.toStdString() +
                        ": запрос отчета должен начинаться с SELECT");
    fb::Statement st(tr, def.sql.toStdString());
    // Every value travels as a bound parameter; nothing is written into the SQL.
    for (const std::string &name : st.paramNames()) {
        // Statement parameter names are upper-cased to match the upper-case keys of the parameter
        // map. A name with no value is bound as null instead of failing.
        const auto it = parameters.find(QString::fromStdString(name).toUpper());
        if (it == parameters.end())
            st.setNull(name);
        else
            st.setValue(name, it->second);
    }
    st.execute();
    DataTable t;
    for (int i = 0; i < st.columnCount(); ++i)
        t.columns.push_back(QString::fromStdString(st.columnName(i)).toUpper().toStdString());
    while (st.fetch()) {
        std::vector<fb::Value> row;
        row.reserve(t.columns.size());
        for (int i = 0; i < st.columnCount(); ++i)
            row.push_back(st.value(i));
        t.rows.push_back(std::move(row));
    }
    return t;
}

void runTemplateQueries(fb::Transaction &tr, const ReportTemplate &tpl, ReportData &data)
{
    for (const DataSetDef &def : tpl.dataSets) {
        // A data set with blank SQL is skipped, so a table the caller stored under that name
        // beforehand stays.
        if (def.sql.trimmed().isEmpty())
            continue;
        try {
            // Assigning by name replaces any earlier table of that name. Each query binds from
            // data.parameters as it stands at that moment.
            data.dataSets[def.name] = runDataSet(tr, def, data.parameters);
        } catch (const fb::Error &e) {
            throw lx::Error("Набор данных " + def.name.toStdString() + ": " + e.what());
        }
    }
}

} // namespace lx::report
