// Setting parameters: every value is converted to the type the server
// describes for the parameter and written into the input buffer. A value that
// does not fit raises fb::Error and leaves the previous value in place.

#include "fbdb/statement_impl.h"
#include "fbdb/value_text.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace fb {

namespace {

using detail::Field;

// Gives the parameter's SQL type name for error texts only. A nonzero scale on integer storage is
// reported as NUMERIC of that width, and any type not listed becomes "this type".
const char *typeName(const Field &f)
{
    switch (f.type) {
    case SQL_SHORT:
        return f.scale ? "NUMERIC(4)" : "SMALLINT";
    case SQL_LONG:
        return f.scale ? "NUMERIC(9)" : "INTEGER";
    case SQL_INT64:
        return f.scale ? "NUMERIC(18)" : "BIGINT";
    case SQL_FLOAT:
        return "FLOAT";
    case SQL_DOUBLE:
        return "DOUBLE PRECISION";
    case SQL_TYPE_DATE:
        return "DATE";
    case SQL_TYPE_TIME:
        return "TIME";
    case SQL_TIMESTAMP:
        return "TIMESTAMP";
    case SQL_BOOLEAN:
        return "BOOLEAN";
    case SQL_BLOB:
        return "BLOB";
    case SQL_VARYING:
        return "VARCHAR";
    default:
        return "this type";
    }
}

// Writes one parameter position. `name` only serves the error texts.
class Writer
{
public:
    // data points at the field's value bytes in the input buffer. The Writer keeps references to
    // the Impl, the name and the field, so it lives only for one position's write inside
    // forEachPosition.
    Writer(Statement::Impl &s, std::string_view name, const Field &f)
        : s(s), name(name), f(f), data(s.inBuf.data() + f.offset)
    {}

    void null() { setNull(true); }

    // On integer storage the value is first scaled to the field's scale by detail::scaleUp and
    // then range-checked for the storage width. Text and blob targets receive its decimal digits,
    // and a NULL-typed parameter only gets its null flag cleared.
    void integer(std::int64_t v)
    {
        switch (f.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            // The value is formatted only for an error text: rows of many
            // integer parameters should not pay for it.
            std::int64_t scaled;
            // Both failures report the unscaled value. putInt gets an empty shown text because
            // fitsInt has already proved the same range that putInt checks, so putInt's own
            // overflow branch cannot fire here.
            if (!detail::scaleUp(v, f.scale, scaled) || !fitsInt(scaled))
                overflow(std::to_string(v));
            putInt(scaled, {});
            break;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
            // The conversion to double rounds integers whose magnitude exceeds 2^53.
            putFloating(static_cast<double>(v), {});
            break;
        case SQL_BOOLEAN:
            // Any nonzero value is written as true, zero as false.
            putBool(v != 0);
            break;
        case SQL_VARYING:
        case SQL_BLOB:
            textBytes(std::to_string(v));
            break;
        case SQL_NULL:
            setNull(false);
            break;
        default:
            mismatch("an integer");
        }
    }

    // For integer storage, detail::scaleDouble produces the scaled integer. putInt then checks it
    // against SMALLINT or INTEGER width, using the formatted double as the text in the error.
    void floating(double v)
    {
        switch (f.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            std::int64_t scaled;
            if (!detail::scaleDouble(v, f.scale, scaled))
                overflow(detail::formatDouble(v));
            putInt(scaled, detail::formatDouble(v));
            break;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
            putFloating(v, detail::formatDouble(v));
            break;
        case SQL_BOOLEAN:
            putBool(v != 0);
            break;
        case SQL_VARYING:
        case SQL_BLOB:
            textBytes(detail::formatDouble(v));
            break;
        case SQL_NULL:
            setNull(false);
            break;
        default:
            mismatch("a number");
        }
    }

    void text(std::string_view utf8)
    {
        switch (f.type) {
        case SQL_VARYING:
        case SQL_BLOB:
            // Octets fields and blobs with a subtype other than 1 take the bytes unchanged.
            // Otherwise conversion from UTF-8 to the connection character set is skipped only for
            // Passthrough connections or pure ASCII input.
            if (f.charSet == detail::kOctets || (f.type == SQL_BLOB && f.subType != 1))
                textBytes(utf8); // binary: the bytes as they are
            else if (s.cs == detail::Charset::Passthrough || detail::isAscii(utf8))
                textBytes(utf8);
            else
                textBytes(detail::toConnection(s.cs, utf8));
            break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            std::int64_t v;
            // parseScaled has three outcomes: Ok writes the scaled integer, Overflow reports the
            // original text, and Bad raises a conversion error.
            switch (detail::parseScaled(utf8, f.scale, v)) {
            case detail::NumParse::Ok:
                putInt(v, utf8);
                break;
            case detail::NumParse::Overflow:
                overflow(utf8);
                break;
            case detail::NumParse::Bad:
                detail::conversionError(utf8);
            }
            break;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE: {
            double v;
            if (!detail::parseDouble(utf8, v))
                detail::conversionError(utf8);
            putFloating(v, utf8);
            break;
        }
        case SQL_TYPE_DATE: {
            Timestamp ts;
            if (!detail::parseTimestamp(utf8, ts))
                detail::conversionError(utf8);
            putDate(ts.date);
            break;
        }
        case SQL_TIMESTAMP: {
            Timestamp ts;
            if (!detail::parseTimestamp(utf8, ts))
                detail::conversionError(utf8);
            putTimestamp(ts);
            break;
        }
        case SQL_TYPE_TIME: {
            Timestamp ts;
            // A TIME parameter accepts a time-only text or a full timestamp text. putTime uses
            // only the time fields, so any date part is dropped.
            if (!detail::parseTime(utf8, ts) && !detail::parseTimestamp(utf8, ts))
                detail::conversionError(utf8);
            putTime(ts);
            break;
        }
        case SQL_BOOLEAN: {
            bool b;
            if (!detail::parseBool(utf8, b))
                detail::conversionError(utf8);
            putBool(b);
            break;
        }
        case SQL_NULL:
            setNull(false);
            break;
        default:
            mismatch("a text");
        }
    }

    // A date sent to a TIMESTAMP parameter is widened through Timestamp{v}. For text and blob
    // targets the date is validated before it is formatted.
    void date(const Date &v)
    {
        switch (f.type) {
        case SQL_TYPE_DATE:
            putDate(v);
            break;
        case SQL_TIMESTAMP:
            putTimestamp(Timestamp{v});
            break;
        case SQL_VARYING:
        case SQL_BLOB:
            // checkDate runs first so an invalid date raises a conversion error instead of being
            // stored as text.
            checkDate(v), textBytes(detail::formatDate(v));
            break;
        case SQL_NULL:
            setNull(false);
            break;
        default:
            mismatch("a date");
        }
    }

    // Into DATE only the date half is written and into TIME only the time half. A TIME target
    // never checks the date.
    void timestamp(const Timestamp &v)
    {
        switch (f.type) {
        case SQL_TYPE_DATE:
            putDate(v.date);
            break;
        case SQL_TIMESTAMP:
            putTimestamp(v);
            break;
        case SQL_TYPE_TIME:
            putTime(v);
            break;
        case SQL_VARYING:
        case SQL_BLOB:
            checkDate(v.date), textBytes(detail::formatTimestamp(v));
            break;
        case SQL_NULL:
            setNull(false);
            break;
        default:
            mismatch("a timestamp");
        }
    }

private:
    Statement::Impl &s;
    std::string_view name;
    const Field &f;
    unsigned char *data;

    // The null indicator is a short beside the value: -1 means NULL, 0 means a value. Every put*
    // method ends by clearing it, so a write replaces an earlier setNull.
    void setNull(bool isNull)
    {
        *reinterpret_cast<short *>(s.inBuf.data() + f.nullOffset) = isNull ? -1 : 0;
    }

    [[noreturn]] void overflow(std::string_view value)
    {
        detail::overflowError("numeric value is out of range: " + std::string(value) +
                              " does not fit " + typeName(f) + " of parameter " +
                              std::string(name));
    }

    [[noreturn]] void mismatch(const char *what)
    {
        detail::usageError(std::string("parameter ") + std::string(name) + " of type " +
                           typeName(f) + " cannot take " + what);
    }

    // INT64 storage and every other type accept the whole int64 range. SMALLINT and INTEGER are
    // limited to 16 and 32 bits.
    bool fitsInt(std::int64_t v) const
    {
        switch (f.type) {
        case SQL_SHORT:
            return v >= std::numeric_limits<std::int16_t>::min() &&
                   v <= std::numeric_limits<std::int16_t>::max();
        case SQL_LONG:
            return v >= std::numeric_limits<std::int32_t>::min() &&
                   v <= std::numeric_limits<std::int32_t>::max();
        default:
            return true;
        }
    }

    // The range check comes before the store, so a rejected value leaves both the old bytes and
    // the null flag as they were. For example, 40000 into SMALLINT raises overflow.
    void putInt(std::int64_t v, std::string_view shown)
    {
        switch (f.type) {
        case SQL_SHORT:
            if (v < std::numeric_limits<std::int16_t>::min() ||
                v > std::numeric_limits<std::int16_t>::max())
                overflow(shown);
            *reinterpret_cast<std::int16_t *>(data) = static_cast<std::int16_t>(v);
            break;
        case SQL_LONG:
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                overflow(shown);
            *reinterpret_cast<std::int32_t *>(data) = static_cast<std::int32_t>(v);
            break;
        default:
            *reinterpret_cast<std::int64_t *>(data) = v;
            break;
        }
        setNull(false);
    }

    // For FLOAT only finite magnitudes above FLT_MAX are rejected, for example 1e39. Infinities
    // and NaN go through the cast unchanged, and DOUBLE stores any double.
    void putFloating(double v, std::string_view shown)
    {
        if (f.type == SQL_FLOAT) {
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX)
                overflow(shown);
            *reinterpret_cast<float *>(data) = static_cast<float>(v);
        } else {
            *reinterpret_cast<double *>(data) = v;
        }
        setNull(false);
    }

    // A boolean occupies one byte, holding 1 or 0.
    void putBool(bool b)
    {
        *data = b ? 1 : 0;
        setNull(false);
    }

    // Validates the date without writing anything. It serves the text paths that format the date
    // themselves.
    void checkDate(const Date &v)
    {
        std::int32_t days;
        if (!detail::encodeDate(v, days))
            detail::conversionError("invalid date");
    }

    void putDate(const Date &v)
    {
        std::int32_t days;
        if (!detail::encodeDate(v, days))
            detail::conversionError("invalid date");
        *reinterpret_cast<ISC_DATE *>(data) = days;
        setNull(false);
    }

    // Accepts hours 0–23, minutes and seconds 0–59, and fractions 0–9999.
    static bool validTime(const Timestamp &v)
    {
        return v.hours >= 0 && v.hours < 24 && v.minutes >= 0 && v.minutes < 60 && v.seconds >= 0 &&
               v.seconds < 60 && v.fractions >= 0 && v.fractions < 10000;
    }

    void putTime(const Timestamp &v)
    {
        if (!validTime(v))
            detail::conversionError("invalid time");
        *reinterpret_cast<ISC_TIME *>(data) =
            detail::encodeTime(v.hours, v.minutes, v.seconds, v.fractions);
        setNull(false);
    }

    // Both halves are validated before either is written, so an invalid timestamp leaves the
    // previous one intact.
    void putTimestamp(const Timestamp &v)
    {
        std::int32_t days;
        if (!detail::encodeDate(v.date, days))
            detail::conversionError("invalid date");
        if (!validTime(v))
            detail::conversionError("invalid time");
        auto *ts = reinterpret_cast<ISC_TIMESTAMP *>(data);
        ts->timestamp_date = days;
        ts->timestamp_time = detail::encodeTime(v.hours, v.minutes, v.seconds, v.fractions);
        setNull(false);
    }

    // Bytes already in the connection character set.
    void textBytes(std::string_view bytes)
    {
        // A blob parameter gets a new blob holding the bytes, created in the statement's
        // transaction; Transaction::handle starts that transaction if it is not active. Only the
        // blob id is copied into the buffer.
        if (f.type == SQL_BLOB) {
            const ISC_QUAD id = detail::writeBlob(s.st, s.attachment(), s.tr->handle(), bytes);
            std::memcpy(data, &id, sizeof id);
            setNull(false);
            return;
        }
        // The limit is f.length in bytes after character set conversion, so a 12-byte value raises
        // truncation against a length of 10.
        if (bytes.size() > f.length)
            detail::overflowError("string right truncation: " + std::to_string(bytes.size()) +
                                  " bytes do not fit VARCHAR(" + std::to_string(f.length) +
                                  ") of parameter " + std::string(name));
        // The VARCHAR layout is a 2-byte length followed by the bytes.
        const auto len = static_cast<std::uint16_t>(bytes.size());
        std::memcpy(data, &len, sizeof len);
        std::memcpy(data + sizeof len, bytes.data(), bytes.size());
        setNull(false);
    }
};

// One named parameter can occur at several positions in the SQL, and the same conversion is run
// for each of them.
template <typename Fn>
void forEachPosition(Statement::Impl &s, const Statement::Impl::Param &p, Fn &&fn)
{
    for (unsigned pos : p.positions) {
        Writer w(s, p.name, s.inFields[pos]);
        fn(w);
    }
}

// Resolves the name through Impl::param first, then writes every position as the overload above
// does.
template <typename Fn> void forEachPosition(Statement::Impl &s, std::string_view name, Fn &&fn)
{
    const auto &p = s.param(name);
    for (unsigned pos : p.positions) {
        Writer w(s, p.name, s.inFields[pos]);
        fn(w);
    }
}

} // namespace

// Each public setter picks the Writer method matching its C++ argument type. The conversion to the
// server's type happens inside Writer.
void Statement::setNull(std::string_view name)
{
    forEachPosition(*d, name, [](Writer &w) { w.null(); });
}

void Statement::setText(std::string_view name, std::string_view utf8)
{
    forEachPosition(*d, name, [&](Writer &w) { w.text(utf8); });
}

void Statement::setInt(std::string_view name, std::int64_t v)
{
    forEachPosition(*d, name, [&](Writer &w) { w.integer(v); });
}

void Statement::setDouble(std::string_view name, double v)
{
    forEachPosition(*d, name, [&](Writer &w) { w.floating(v); });
}

void Statement::setDate(std::string_view name, const Date &v)
{
    forEachPosition(*d, name, [&](Writer &w) { w.date(v); });
}

void Statement::setTimestamp(std::string_view name, const Timestamp &v)
{
    forEachPosition(*d, name, [&](Writer &w) { w.timestamp(v); });
}

namespace {

// Writes a value of any kind into every place of one parameter.
void writeValue(Statement::Impl &s, const Statement::Impl::Param &p, const Value &v)
{
    // std::monostate maps to NULL, string to text, int64 to integer, double to floating and Date
    // to date. Every other alternative goes to timestamp().
    forEachPosition(s, p, [&](Writer &w) {
        std::visit(
            [&](const auto &x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    w.null();
                else if constexpr (std::is_same_v<T, std::string>)
                    w.text(x);
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    w.integer(x);
                else if constexpr (std::is_same_v<T, double>)
                    w.floating(x);
                else if constexpr (std::is_same_v<T, Date>)
                    w.date(x);
                else
                    w.timestamp(x);
            },
            v);
    });
}

} // namespace

// Indexes count entries of params, one per distinct name, not positions in the SQL. A negative or
// too large index raises a usage error quoting the SQL text.
void Statement::setValue(int param, const Value &v)
{
    if (param < 0 || static_cast<std::size_t>(param) >= d->params.size())
        detail::usageError("parameter index " + std::to_string(param) +
                           " out of range in: " + d->sqlText);
    writeValue(*d, d->params[static_cast<std::size_t>(param)], v);
}

void Statement::setValue(std::string_view name, const Value &v)
{
    writeValue(*d, d->param(name), v);
}

} // namespace fb
