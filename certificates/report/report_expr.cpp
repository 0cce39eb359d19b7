/*
 * Evaluates and formats the bracketed expressions in report texts. expandText cuts out each [..]
 * part, splits off a trailing |format, passes the rest to evaluate, and formats the result with
 * formatValue. evaluate handles three forms: the page markers, a DataSet."FIELD" reference read at
 * that data set's current row, and SUM or COUNT over the row range EvalContext holds as the data
 * set's scope. Data sets are found regardless of case, while currentRow and scope are keyed by
 * upper-case names. An unknown name or form throws lx::Error quoting the expression.
 */
#include "certificates/report/report_expr.h"

#include "common/errors.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>

namespace lx::report {

namespace {

[[noreturn]] void fail(const QString &expression, const QString &what)
{
    throw lx::Error(QStringLiteral("Выражение [%1]: %2").arg(expression, what).toStdString());
}

// Returns the first data set whose name matches regardless of case. If none matches it throws
// rather than returning.
const DataTable &table(const QString &name, const EvalContext &c, const QString &expression)
{
    for (const auto &[n, t] : c.data->dataSets)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    fail(expression, QStringLiteral("нет набора данных %1").arg(name));
}

// A data set with no current-row entry reads row 0.
int currentRow(const QString &name, const EvalContext &c)
{
    const auto it = c.currentRow.find(name.toUpper());
    return it == c.currentRow.end() ? 0 : it->second;
}

// Without a scope entry, the whole table is in scope: [0, rows).
std::pair<int, int> scope(const QString &name, const DataTable &t, const EvalContext &c)
{
    const auto it = c.scope.find(name.toUpper());
    if (it != c.scope.end())
        return it->second;
    return {0, static_cast<int>(t.rows.size())};
}

fb::Value field(const QString &dataSet, const QString &fieldName, int row, const EvalContext &c,
                const QString &expression)
{
    // Params in any case is a pseudo data set. The field name is looked up, upper-cased, among the
    // report parameters.
    if (dataSet.compare(QLatin1String("Params"), Qt::CaseInsensitive) == 0) {
        const auto it = c.data->parameters.find(fieldName.toUpper());
        if (it == c.data->parameters.end())
            fail(expression, QStringLiteral("нет параметра %1").arg(fieldName));
        return it->second;
    }
    const DataTable &t = table(dataSet, c, expression);
    const int column = t.columnIndex(fieldName.toStdString());
    if (column < 0)
        fail(expression, QStringLiteral("в наборе %1 нет поля %2").arg(dataSet, fieldName));
    // A row outside the table, such as row 0 of an empty table, reads as an empty value instead of
    // failing. An unknown field still throws above.
    if (row < 0 || row >= static_cast<int>(t.rows.size()))
        return std::monostate{};
    return t.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Integers, doubles and numeric text count as numbers, so the text " 3,5 " gives 3.5. Dates, empty
// values and other text give nothing.
std::optional<double> asNumber(const fb::Value &v)
{
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    if (const auto *d = std::get_if<double>(&v))
        return *d;
    if (const auto *s = std::get_if<std::string>(&v)) {
        bool ok = false;
        const double d = QString::fromStdString(*s)
                             .trimmed()
                             .replace(QLatin1Char(','), QLatin1Char('.'))
                             .toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

QDate toQDate(const fb::Date &d)
{
    return QDate(static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                 static_cast<int>(static_cast<unsigned>(d.day())));
}

} // namespace

fb::Value evaluate(const QString &expressionIn, const EvalContext &c)
{
    const QString expression = expressionIn.trimmed();
    if (expression == QLatin1String("Page#"))
        return kPageMarker.toStdString();
    if (expression == QLatin1String("TotalPages#"))
        return kTotalPagesMarker.toStdString();

    // Matches a word, a dot and a quoted name with no quote inside. For example, DS."NAME" gives
    // the captures DS and NAME.
    static const QRegularExpression fieldRe(QStringLiteral(R"re(^(\w+)\."([^"]+)"$)re"));
    // SUM or COUNT in any case around <DataSet> or <DataSet."FIELD">, with blanks allowed inside
    // the parentheses.
    static const QRegularExpression sumRe(
        QStringLiteral(R"re(^(SUM|COUNT)\(\s*<(\w+)(?:\."([^"]+)")?>\s*\)$)re"),
        QRegularExpression::CaseInsensitiveOption);

    if (const auto m = fieldRe.match(expression); m.hasMatch())
        return field(m.captured(1), m.captured(2), currentRow(m.captured(1), c), c, expression);

    if (const auto m = sumRe.match(expression); m.hasMatch()) {
        const QString fn = m.captured(1).toUpper();
        const QString ds = m.captured(2);
        const DataTable &t = table(ds, c, expression);
        const auto [first, last] = scope(ds, t, c);
        if (fn == QLatin1String("COUNT"))
            return static_cast<std::int64_t>(std::max(0, last - first));
        if (m.captured(3).isEmpty())
            fail(expression, QStringLiteral("SUM требует поле"));
        double sum = 0;
        bool whole = true;
        // Values that are not numbers add nothing to the sum. A single double anywhere makes the
        // result a double.
        for (int r = first; r < last; ++r) {
            const fb::Value v = field(ds, m.captured(3), r, c, expression);
            if (std::holds_alternative<double>(v))
                whole = false;
            if (const auto n = asNumber(v))
                sum += *n;
        }
        // A sum with no double stays an integer while its magnitude is below 9e15, inside the
        // range a double holds whole numbers exactly. So 2 + 3 gives the integer 5, while 2 + 3.0
        // gives 5.0.
        if (whole && std::abs(sum) < 9e15)
            return static_cast<std::int64_t>(std::llround(sum));
        return sum;
    }
    fail(expression, QStringLiteral("непонятное выражение"));
}

QString formatValue(const fb::Value &value, const QString &format)
{
    // The plain form comes first. Text stays as it is, integers print in full, doubles get two
    // decimals, and dates and timestamps print as dd.MM.yyyy, a timestamp keeping only its date.
    // An empty value gives "".
    QString plain;
    std::optional<QDate> date;
    if (const auto *s = std::get_if<std::string>(&value))
        plain = QString::fromStdString(*s);
    else if (const auto *i = std::get_if<std::int64_t>(&value))
        plain = QString::number(*i);
    else if (const auto *d = std::get_if<double>(&value))
        plain = QString::number(*d, 'f', 2);
    else if (const auto *dt = std::get_if<fb::Date>(&value))
        date = toQDate(*dt);
    else if (const auto *ts = std::get_if<fb::Timestamp>(&value))
        date = toQDate(ts->date);
    if (date)
        plain = date->toString(QStringLiteral("dd.MM.yyyy"));
    // An empty value ignores any format and prints blank.
    if (format.isEmpty() || std::holds_alternative<std::monostate>(value))
        return plain;

    // The format reads as kind:arg. With no colon, left(-1) returns the whole format as the kind
    // and arg stays empty.
    const qsizetype colon = format.indexOf(QLatin1Char(':'));
    const QString kind = format.left(colon);
    const QString arg = colon < 0 ? QString() : format.mid(colon + 1);
    if (kind == QLatin1String("date")) {
        if (!date)
            return plain;
        return date->toString(arg.isEmpty() ? QStringLiteral("dd.MM.yyyy") : arg);
    }
    if (kind == QLatin1String("number")) {
        const auto n = asNumber(value);
        if (!n)
            return plain;
        // number:2 on 3.14159 gives "3.14". The digit count is clamped to 0..10, and a count that
        // is not a number reads as 0.
        return QString::number(*n, 'f', std::clamp(arg.toInt(), 0, 10));
    }
    if (kind == QLatin1String("map")) {
        // map compares the plain text with each key. Under map:0=М;1=Ж the value 1 prints Ж, and a
        // value with no key prints unchanged.
        for (const QString &pair : arg.split(QLatin1Char(';'))) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            if (eq >= 0 && pair.left(eq) == plain)
                return pair.mid(eq + 1);
        }
        return plain;
    }
    // Any other format kind throws.
    throw lx::Error(QStringLiteral("Неизвестный формат \"%1\"").arg(format).toStdString());
}

QString expandText(const QString &text, const QString &objectFormat, const EvalContext &context)
{
    QString out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // Brackets do not nest: the first ] after a [ closes it.
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            out += text.mid(pos);
            break;
        }
        const qsizetype close = text.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            throw lx::Error(
                QStringLiteral("Текст \"%1\": нет закрывающей скобки").arg(text).toStdString());
        out += text.mid(pos, open - pos);
        QString inner = text.mid(open + 1, close - open - 1);
        QString format = objectFormat;
        // A format of its own after "|" (a quoted field name never holds one).
        const qsizetype bar = inner.lastIndexOf(QLatin1Char('|'));
        // A | starts a format only when no quote follows it. So [DS."A|B"] has no format, while
        // [DS."A"|number:0] has one.
        if (bar >= 0 && inner.indexOf(QLatin1Char('"'), bar) < 0) {
            format = inner.mid(bar + 1).trimmed();
            inner = inner.left(bar);
        }
        // evaluate trims the expression, so blanks before the bar do not matter.
        out += formatValue(evaluate(inner, context), format);
        pos = close + 1;
    }
    return out;
}

} // namespace lx::report
