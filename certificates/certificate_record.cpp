/*
 * Builds the column table from the certificate column list and supplies the name, date and number
 * conversions the record relies on. It also implements the CertificateRecord readers and writers
 * over its per-column values. Text enters through setFromText, which picks a conversion by the
 * column's kind. Reads go through text, integer and date, which accept several stored value types
 * and fall back to empty, 0 or no date.
 */
#include "certificates/certificate_record.h"

#include "common/errors.h"

#include <charconv>
#include <cstdio>
#include <type_traits>

namespace lx {

namespace {

// One entry per list item, in list order, so entry i describes the column whose Col value is i.
constexpr std::array<ColumnInfo, kCertificateColumnCount> kColumns{{
#define LX_COL_INFO(name, kind, limit) {#name, ColumnKind::kind, limit},
    LX_CERTIFICATE_COLUMNS(LX_COL_INFO)
#undef LX_COL_INFO
}};

const std::chrono::sys_days kZeroDate{std::chrono::year{1899} / 12 / 30};

// Folds only ASCII a-z to upper case, so "ln_code" matches "LN_CODE"; any other bytes must match
// exactly.
bool sameNameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// Trims spaces at both ends and allows one leading '+'. Example: " +42 " gives 42, while "4 2", ""
// and a value beyond the 64-bit range give no value.
std::optional<std::int64_t> parseInt(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Requiring p at the end rejects trailing text such as "12a", which from_chars alone would
    // read as 12.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::string formatTimestamp(const fb::Timestamp &t)
{
    char buf[16];
    // Nine characters plus the terminator, e.g. " 09:05:00", fit the 16-byte buffer.
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", t.hours, t.minutes, t.seconds);
    return FormatDate(t.date) + buf;
}

} // namespace

const std::array<ColumnInfo, kCertificateColumnCount> &CertificateColumns()
{
    return kColumns;
}

const ColumnInfo &ColumnOf(Col c)
{
    return kColumns[static_cast<std::size_t>(c)];
}

std::optional<Col> FindCertificateColumn(std::string_view name)
{
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        if (sameNameNoCase(kColumns[i].name, name))
            return static_cast<Col>(i);
    return std::nullopt;
}

int DayNumber(const std::optional<fb::Date> &d)
{
    if (!d || !d->ok())
        return 0;
    // Example: 31.12.1899 gives 1 and 01.01.1900 gives 2. The zero date itself and earlier dates
    // give 0 or less and are returned as 0.
    const int n = static_cast<int>((std::chrono::sys_days(*d) - kZeroDate).count());
    return n > 0 ? n : 0;
}

std::string FormatDate(const fb::Date &d)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04d", static_cast<unsigned>(d.day()),
                  static_cast<unsigned>(d.month()), static_cast<int>(d.year()));
    return buf;
}

std::optional<fb::Date> ParseDate(std::string_view text)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    const std::string s(text);
    // Exactly 3 conversions means nothing followed the day or year. Example: "2024-03-15" and
    // "15.03.2024" both give 15 March 2024, while "15.03.2024x" fills tail, returns 4 and is
    // rejected.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3 ||
        std::sscanf(s.c_str(), "%2d.%2d.%4d%c", &d, &m, &y, &tail) == 3) {
        const fb::Date date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                            std::chrono::day{static_cast<unsigned>(d)}};
        if (date.ok())
            return date;
    }
    return std::nullopt;
}

void CertificateRecord::setFromText(Col c, std::string_view text)
{
    if (text.empty()) {
        setNull(c);
        return;
    }
    const ColumnInfo &info = ColumnOf(c);
    switch (info.kind) {
    case ColumnKind::Text:
    // Carried columns take the text as it is, like Text.
    case ColumnKind::Carried:
        setText(c, std::string(text));
        return;
    case ColumnKind::Integer:
    case ColumnKind::Flag:
        // Flag text is parsed exactly like Integer.
        if (auto v = parseInt(text)) {
            setInt(c, *v);
            return;
        }
        break;
    case ColumnKind::Date:
        if (auto d = ParseDate(text)) {
            setDate(c, *d);
            return;
        }
        break;
    }
    // Reached only when an Integer, Flag or Date text fails to convert; the message names the text
    // and the column.
    throw Error("Значение \"" + std::string(text) + "\" не подходит для поля " + info.name);
}

bool CertificateRecord::isNull(Col c) const
{
    return std::holds_alternative<std::monostate>(value(c));
}

std::string CertificateRecord::text(Col c) const
{
    return std::visit(
        [](const auto &v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, double>) {
                char buf[64];
                // Up to 15 significant digits, so 0.1 prints as "0.1" rather than its full binary
                // expansion.
                std::snprintf(buf, sizeof buf, "%.15g", v);
                return buf;
            } else if constexpr (std::is_same_v<T, fb::Date>)
                return FormatDate(v);
            else
                return formatTimestamp(v);
        },
        value(c));
}

bool CertificateRecord::filled(Col c) const
{
    const fb::Value &v = value(c);
    if (std::holds_alternative<std::monostate>(v))
        return false;
    if (auto s = std::get_if<std::string>(&v))
        return !s->empty();
    return true;
}

std::int64_t CertificateRecord::integer(Col c) const
{
    const fb::Value &v = value(c);
    if (auto i = std::get_if<std::int64_t>(&v))
        return *i;
    if (auto d = std::get_if<double>(&v))
        return static_cast<std::int64_t>(*d);
    if (auto s = std::get_if<std::string>(&v))
        return parseInt(*s).value_or(0);
    return 0;
}

std::optional<fb::Date> CertificateRecord::date(Col c) const
{
    const fb::Value &v = value(c);
    if (auto d = std::get_if<fb::Date>(&v))
        return *d;
    if (auto t = std::get_if<fb::Timestamp>(&v))
        return t->date;
    if (auto s = std::get_if<std::string>(&v))
        return ParseDate(*s);
    return std::nullopt;
}

int CertificateRecord::ispregn() const
{
    return isNull(Col::PREGN12W_FLAG) ? 0 : 1;
}

std::optional<int> CertificateRecord::computedAgeToRep() const
{
    if (!dateSet(Col::LN_DATE) || !dateSet(Col::BIRTHDAY))
        return std::nullopt;
    // Uses whole years only. Example: LN_DATE 10.01.2024 and BIRTHDAY 20.12.1990 give 34, even
    // though the birthday in 2024 is still ahead.
    return static_cast<int>(date(Col::LN_DATE)->year()) -
           static_cast<int>(date(Col::BIRTHDAY)->year());
}

void CertificateRecord::updateAgeToRep()
{
    if (auto age = computedAgeToRep())
        setInt(Col::AGE_TO_REP, *age);
}

} // namespace lx
