// Reading columns of the current row, converted to the type asked for.

#include "fbdb/statement_impl.h"
#include "fbdb/value_text.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace fb {

namespace {

using detail::Field;

// memcpy reads the value from an offset in the message buffer without relying on its alignment.
template <typename T> T load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Returns the stored integer without applying the scale; a NUMERIC value 12.34 with scale -2 comes
// back as 1234. Callers pass only the three integer types.
std::int64_t scaledInt(const Field &f, const unsigned char *p)
{
    switch (f.type) {
    case SQL_SHORT:
        return load<std::int16_t>(p);
    case SQL_LONG:
        return load<std::int32_t>(p);
    default:
        return load<std::int64_t>(p);
    }
}

bool isInteger(const Field &f)
{
    return f.type == SQL_SHORT || f.type == SQL_LONG || f.type == SQL_INT64;
}

// DATE holds only the day; every other type that reaches this function is read as a full
// TIMESTAMP.
Timestamp timestampOf(const Field &f, const unsigned char *p)
{
    Timestamp ts;
    if (f.type == SQL_TYPE_DATE) {
        ts.date = detail::decodeDate(load<ISC_DATE>(p));
    } else {
        const auto raw = load<ISC_TIMESTAMP>(p);
        ts.date = detail::decodeDate(raw.timestamp_date);
        detail::decodeTime(raw.timestamp_time, ts);
    }
    return ts;
}

Timestamp timeOf(const unsigned char *p)
{
    Timestamp ts;
    detail::decodeTime(load<ISC_TIME>(p), ts);
    return ts;
}

[[noreturn]] void unsupported(const Statement::Impl &s, int i, const char *what)
{
    detail::usageError("column " + s.columnLabel(i) + " cannot be read as " + what);
}

} // namespace

// The column's bytes as the connection sends them (CHAR without its padding).
static std::string columnBytes(const Statement::Impl &s, const Field &f)
{
    const unsigned char *p = s.outData(f);
    // VARYING has a 2-byte length prefix; CHAR padding is trimmed except for OCTETS, where spaces
    // are data; a BLOB is read in full through its id.
    switch (f.type) {
    case SQL_VARYING: {
        const auto len = load<std::uint16_t>(p);
        return std::string(reinterpret_cast<const char *>(p) + 2, len);
    }
    case SQL_TEXT: {
        size_t len = f.length;
        if (f.charSet != detail::kOctets)
            while (len > 0 && p[len - 1] == ' ')
                --len;
        return std::string(reinterpret_cast<const char *>(p), len);
    }
    default: { // SQL_BLOB
        const auto id = load<ISC_QUAD>(p);
        return detail::readBlob(s.st, s.attachment(), s.tr->handle(), id);
    }
    }
}

// OCTETS data and blobs whose subtype is not 1 are treated as binary and are never converted
// between character sets.
static bool binaryText(const Field &f)
{
    return f.charSet == detail::kOctets || (f.type == SQL_BLOB && f.subType != 1);
}

// A column of type SQL_NULL is null whatever its indicator holds.
bool Statement::isNull(int i) const
{
    const Field &f = d->outField(i);
    return f.type == SQL_NULL || d->outNull(f);
}

bool Statement::isNull(std::string_view name) const
{
    return isNull(d->column(name));
}

std::string Statement::text(int i) const
{
    const Field &f = d->outField(i);
    if (f.type == SQL_NULL || d->outNull(f))
        return {};
    const unsigned char *p = d->outData(f);
    switch (f.type) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        std::string bytes = columnBytes(*d, f);
        // Conversion is skipped for binary data, for passthrough connections and for bytes that
        // are all ASCII; these are returned as read.
        if (binaryText(f) || d->cs == detail::Charset::Passthrough || detail::isAscii(bytes))
            return bytes;
        return detail::fromConnection(d->cs, bytes);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // formatScaled receives the raw integer and the scale, for example 1234 and -2 for a
        // NUMERIC value of 12.34.
        return detail::formatScaled(scaledInt(f, p), f.scale);
    case SQL_FLOAT:
        return detail::formatFloat(load<float>(p));
    case SQL_DOUBLE:
        return detail::formatDouble(load<double>(p));
    case SQL_TYPE_DATE:
        return detail::formatDate(timestampOf(f, p).date);
    case SQL_TIMESTAMP:
        return detail::formatTimestamp(timestampOf(f, p));
    case SQL_TYPE_TIME:
        return detail::formatTime(timeOf(p));
    case SQL_BOOLEAN:
        return *p ? "true" : "false";
    default:
        unsupported(*d, i, "text");
    }
}

std::string Statement::text(std::string_view name) const
{
    return text(d->column(name));
}

// NULL reads as 0. Integers go through roundScaled with their scale; floats must convert within
// range; text must parse as a whole number. TIME and other types are refused.
std::int64_t Statement::int64(int i) const
{
    const Field &f = d->outField(i);
    if (f.type == SQL_NULL || d->outNull(f))
        return 0;
    const unsigned char *p = d->outData(f);
    if (isInteger(f))
        return detail::roundScaled(scaledInt(f, p), f.scale);
    switch (f.type) {
    case SQL_FLOAT:
    case SQL_DOUBLE: {
        const double v = f.type == SQL_FLOAT ? load<float>(p) : load<double>(p);
        std::int64_t out;
        if (!detail::scaleDouble(v, 0, out))
            detail::overflowError("numeric value is out of range: " + detail::formatDouble(v) +
                                  " in column " + d->columnLabel(i));
        return out;
    }
    case SQL_BOOLEAN:
        return *p ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        const std::string t = text(i);
        std::int64_t out;
        switch (detail::parseScaled(t, 0, out)) {
        case detail::NumParse::Ok:
            return out;
        case detail::NumParse::Overflow:
            detail::overflowError("numeric value is out of range: " + t + " in column " +
                                  d->columnLabel(i));
        case detail::NumParse::Bad:
            detail::conversionError(t);
        }
    }
        // Reached only if parseScaled returns none of the three results it is compared against.
        [[fallthrough]];
    default:
        unsupported(*d, i, "an integer");
    }
}

std::int64_t Statement::int64(std::string_view name) const
{
    return int64(d->column(name));
}

std::int32_t Statement::int32(int i) const
{
    // The value is read as 64 bits first, so 3000000000 fails here with an overflow error instead
    // of wrapping.
    const std::int64_t v = int64(i);
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        detail::overflowError("numeric value is out of range: " + std::to_string(v) +
                              " does not fit a 32-bit integer, column " + d->columnLabel(i));
    return static_cast<std::int32_t>(v);
}

std::int32_t Statement::int32(std::string_view name) const
{
    return int32(d->column(name));
}

double Statement::dbl(int i) const
{
    const Field &f = d->outField(i);
    if (f.type == SQL_NULL || d->outNull(f))
        return 0;
    const unsigned char *p = d->outData(f);
    if (isInteger(f))
        return static_cast<double>(scaledInt(f, p)) / detail::pow10(-f.scale);
    switch (f.type) {
    case SQL_FLOAT:
        return load<float>(p);
    case SQL_DOUBLE:
        return load<double>(p);
    case SQL_BOOLEAN:
        return *p ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        const std::string t = text(i);
        double v;
        if (!detail::parseDouble(t, v))
            detail::conversionError(t);
        return v;
    }
    default:
        unsupported(*d, i, "a number");
    }
}

double Statement::dbl(std::string_view name) const
{
    return dbl(d->column(name));
}

// DATE and TIMESTAMP are accepted directly; a date becomes a Timestamp with only its date part
// filled. TIME falls to the default branch and is refused.
std::optional<Timestamp> Statement::timestamp(int i) const
{
    const Field &f = d->outField(i);
    if (f.type == SQL_NULL || d->outNull(f))
        return std::nullopt;
    const unsigned char *p = d->outData(f);
    switch (f.type) {
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
        return timestampOf(f, p);
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        const std::string t = text(i);
        Timestamp ts;
        if (!detail::parseTimestamp(t, ts))
            detail::conversionError(t);
        return ts;
    }
    default:
        unsupported(*d, i, "a date");
    }
}

std::optional<Timestamp> Statement::timestamp(std::string_view name) const
{
    return timestamp(d->column(name));
}

// The time of day is dropped, and NULL stays nullopt.
std::optional<Date> Statement::date(int i) const
{
    auto ts = timestamp(i);
    if (!ts)
        return std::nullopt;
    return ts->date;
}

std::optional<Date> Statement::date(std::string_view name) const
{
    return date(d->column(name));
}

// Integers without scale stay int64, while scaled ones become double through dbl, so 1234 with
// scale -2 gives 12.34. A BOOLEAN becomes 0 or 1.
Value Statement::value(int i) const
{
    const Field &f = d->outField(i);
    if (f.type == SQL_NULL || d->outNull(f))
        return std::monostate{};
    const unsigned char *p = d->outData(f);
    switch (f.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (f.scale == 0)
            return scaledInt(f, p);
        return dbl(i);
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return dbl(i);
    case SQL_BOOLEAN:
        return std::int64_t(*p ? 1 : 0);
    case SQL_TYPE_DATE:
        return timestampOf(f, p).date;
    case SQL_TIMESTAMP:
        return timestampOf(f, p);
    default:
        return text(i); // text, blobs and TIME ("hh:mm:ss")
    }
}

Value Statement::value(std::string_view name) const
{
    return value(d->column(name));
}

} // namespace fb
