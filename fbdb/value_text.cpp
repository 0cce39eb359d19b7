/*
 * Converts dates, times, timestamps and scaled decimal numbers between their values, their text
 * and the integer day and tick counts used for storage. Each parser trims its text, then walks it
 * with the cursor helpers digits and expect, which move a shared position only on success, and it
 * fails unless the whole trimmed text is used. parseTimestamp runs parseDatePrefix and parseTimeAt
 * on one cursor. A scaled number is an int64 carrying an implied factor of ten to the power scale
 * (scale <= 0). parseScaled falls back on parseDouble and scaleDouble when an exponent appears,
 * and formatScaled puts the point back.
 */
#include "fbdb/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace fb::detail {

namespace {

using namespace std::chrono;

// Day zero for encodeDate and decodeDate: this day encodes as 0, the next as 1, and earlier days
// as negative counts.
constexpr sys_days kEpoch = sys_days(year(1858) / November / 17);

// Only blanks and tabs are cut at the front, but a trailing CR or LF is cut too, so a line ending
// is dropped while a leading newline makes the parsers fail.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads min..max digits at pos.
bool digits(std::string_view s, size_t &pos, size_t minN, size_t maxN, int &out)
{
    // Reading stops after maxN digits even when more follow, leaving pos on the next digit so the
    // caller's following expect fails. For example, "12345-" with maxN 4 reads 1234 and stops at
    // '5'. out is written even when the count falls short of minN.
    size_t n = 0;
    int v = 0;
    while (pos < s.size() && n < maxN && isDigit(s[pos])) {
        v = v * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    out = v;
    return n >= minN;
}

// The cursor moves only on a match, so a caller can test for an optional character, as parseTimeAt
// does for ":ss".
bool expect(std::string_view s, size_t &pos, char c)
{
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Parses a date at the start of s; pos is left after it.
bool parseDatePrefix(std::string_view s, size_t &pos, Date &out)
{
    int a = 0, b = 0, c = 0;
    // p starts at 0, not at pos, so the date is always read from the start of s. pos is written
    // only once a whole form has matched.
    size_t p = 0;
    if (!digits(s, p, 1, 4, a))
        return false;
    // The first number's length picks the form: exactly four digits and '-' means year first, one
    // or two digits and '.' means day first. Three digits match neither form.
    if (p == 4 && expect(s, p, '-')) { // yyyy-mm-dd
        if (!digits(s, p, 1, 2, b) || !expect(s, p, '-') || !digits(s, p, 1, 2, c))
            return false;
        // Month and day are not range-checked here; an impossible value such as month 13 is
        // rejected by out.ok() below.
        out = year(a) / month(static_cast<unsigned>(b)) / day(static_cast<unsigned>(c));
    } else if (p <= 2 && expect(s, p, '.')) { // dd.mm.yyyy
        if (!digits(s, p, 1, 2, b) || !expect(s, p, '.') || !digits(s, p, 4, 4, c))
            return false;
        out = year(c) / month(static_cast<unsigned>(b)) / day(static_cast<unsigned>(a));
    } else {
        return false;
    }
    // pos and out are set before the calendar check, so an impossible date returns false with both
    // already changed.
    pos = p;
    return out.ok();
}

bool parseTimeAt(std::string_view s, size_t pos, Timestamp &out)
{
    int h = 0, m = 0, sec = 0, frac = 0;
    if (!digits(s, pos, 1, 2, h) || !expect(s, pos, ':') || !digits(s, pos, 2, 2, m))
        return false;
    if (expect(s, pos, ':')) {
        if (!digits(s, pos, 2, 2, sec))
            return false;
        if (expect(s, pos, '.')) {
            // Fractions to 1/10000 s; further digits are dropped.
            int n = 0;
            // Digits past the fourth are consumed but dropped, which truncates rather than rounds:
            // ".123456" gives 1234.
            while (pos < s.size() && isDigit(s[pos])) {
                if (n < 4) {
                    frac = frac * 10 + (s[pos] - '0');
                    ++n;
                }
                ++pos;
            }
            if (n == 0)
                return false;
            // Pads to four digits, so ".5" becomes 5000, half a second in units of 1/10000 s.
            while (n++ < 4)
                frac *= 10;
        }
    }
    // Trailing text fails, and the ranges are checked only after the syntax; a seconds value of 60
    // is refused.
    if (pos != s.size() || h > 23 || m > 59 || sec > 59)
        return false;
    // Only the time fields are written and the date is left alone, so parseTimestamp can fill
    // ts.date first.
    out.hours = h;
    out.minutes = m;
    out.seconds = sec;
    out.fractions = frac;
    return true;
}

} // namespace

bool encodeDate(const Date &d, std::int32_t &out)
{
    if (!d.ok())
        return false;
    // Dates before kEpoch give a negative count.
    out = static_cast<std::int32_t>((sys_days(d) - kEpoch).count());
    return true;
}

Date decodeDate(std::int32_t n)
{
    // Every int32 is accepted with no range check.
    return Date(kEpoch + days(n));
}

std::uint32_t encodeTime(int h, int m, int s, int fractions)
{
    // There is no range check. For example, 13:45:30 with fractions 5000 gives
    // ((13*60+45)*60+30)*10000+5000 = 495305000, and 23:59:59.9999 gives 863999999, which fits in
    // int.
    return static_cast<std::uint32_t>(((h * 60 + m) * 60 + s) * 10000 + fractions);
}

// Reverses encodeTime: 495305000 gives fractions 5000, then 49530 gives 30 seconds, then 825 gives
// 45 minutes and 13 hours. The hours are not capped at 23.
void decodeTime(std::uint32_t t, Timestamp &into)
{
    into.fractions = static_cast<int>(t % 10000);
    t /= 10000;
    into.seconds = static_cast<int>(t % 60);
    t /= 60;
    into.minutes = static_cast<int>(t % 60);
    into.hours = static_cast<int>(t / 60);
}

bool parseDate(std::string_view text, Date &out)
{
    std::string_view s = trim(text);
    size_t pos = 0;
    return parseDatePrefix(s, pos, out) && pos == s.size();
}

bool parseTime(std::string_view text, Timestamp &out)
{
    return parseTimeAt(trim(text), 0, out);
}

bool parseTimestamp(std::string_view text, Timestamp &out)
{
    std::string_view s = trim(text);
    size_t pos = 0;
    // ts is local, so out changes only when the whole text parses. A date alone keeps the default
    // time fields of Timestamp.
    Timestamp ts;
    if (!parseDatePrefix(s, pos, ts.date))
        return false;
    if (pos < s.size()) {
        // One space or 'T' must follow the date, and then any run of both is skipped, so "T T"
        // before the time is accepted.
        if (s[pos] != ' ' && s[pos] != 'T')
            return false;
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == 'T'))
            ++pos;
        if (!parseTimeAt(s, pos, ts))
            return false;
    }
    out = ts;
    return true;
}

double pow10(int n)
{
    static const double table[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    // Exact table values for 0..18; negative and larger exponents go through std::pow.
    return n >= 0 && n <= 18 ? table[n] : std::pow(10.0, n);
}

bool scaleUp(std::int64_t v, int scale, std::int64_t &out)
{
    // For scale >= 0 the loop does not run and v is returned unchanged. For example, v 123 with
    // scale -2 gives 12300.
    std::int64_t r = v;
    for (int i = 0; i < -scale; ++i)
        if (__builtin_mul_overflow(r, 10, &r))
            return false;
    out = r;
    return true;
}

bool scaleDouble(double v, int scale, std::int64_t &out)
{
    // For example, 0.125 with scale -2 gives 12.5, which std::round takes to 13, rounding half
    // away from zero.
    const double x = v * pow10(-scale);
    // 2^63: the first value beyond int64.
    if (!std::isfinite(x) || std::fabs(x) >= 9223372036854775808.0)
        return false;
    const double r = std::round(x);
    // Checked again just before the cast, because converting an out-of-range double to int64 is
    // undefined. -2^63 is refused as well, so INT64_MIN never comes from here.
    if (std::fabs(r) >= 9223372036854775808.0)
        return false;
    out = static_cast<std::int64_t>(r);
    return true;
}

std::int64_t roundScaled(std::int64_t v, int scale)
{
    if (scale >= 0)
        return v;
    // 10^19 exceeds int64, and every int64 is smaller in size than half of it, so every value
    // rounds to 0.
    if (-scale > 18)
        return 0;
    std::int64_t div = 1;
    for (int i = 0; i < -scale; ++i)
        div *= 10;
    std::int64_t q = v / div;
    const std::int64_t r = v % div; // carries the sign of v
    // For example, v -125 with scale -1 gives q -12 and r -5, and -2r = 10 >= 10 makes q -13. v
    // 124 gives 12, because 8 < 10.
    if (r >= 0 ? 2 * r >= div : -2 * r >= div)
        q += r >= 0 ? 1 : -1;
    return q;
}

NumParse parseScaled(std::string_view text, int scale, std::int64_t &out)
{
    std::string_view s = trim(text);
    size_t pos = 0;
    bool neg = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        neg = s[pos++] == '-';
    const int keep = -scale; // fraction digits kept
    // 128 bits give headroom above the int64 limit. kLimit is 2^63, the size of INT64_MIN.
    unsigned __int128 v = 0;
    constexpr unsigned __int128 kLimit = static_cast<unsigned __int128>(1) << 63;
    bool overflow = false;
    int nDigits = 0, fracKept = 0;
    bool roundUp = false, seenSep = false, roundDecided = false;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        // '.' and ',' both separate, and a second separator makes the text Bad; "5." and ".5" are
        // accepted.
        if (c == '.' || c == ',') {
            if (seenSep)
                return NumParse::Bad;
            seenSep = true;
            continue;
        }
        if (!isDigit(c))
            break;
        ++nDigits;
        // Past the kept fraction digits only the first one decides rounding (>= '5' rounds up),
        // and the rest are skipped. For example, "-1.25" with scale -1 keeps 12 and rounds to 13,
        // giving -13.
        if (seenSep && fracKept >= keep) {
            if (!roundDecided) {
                roundUp = c >= '5';
                roundDecided = true;
            }
            continue;
        }
        if (seenSep)
            ++fracKept;
        v = v * 10 + static_cast<unsigned>(c - '0');
        // Once past 10*2^63 the value is pinned and flagged, so later digits cannot wrap the 128
        // bits. Scanning goes on so that broken text still returns Bad rather than Overflow.
        if (v > kLimit * 10)
            overflow = true, v = kLimit * 10; // keep scanning for syntax only
    }
    if (nDigits == 0)
        return NumParse::Bad;
    if (pos < s.size()) {
        // An exponent re-reads the whole trimmed text through parseDouble, discarding the scan and
        // rounding above.
        if (s[pos] != 'e' && s[pos] != 'E')
            return NumParse::Bad;
        // An exponent: read as a double and scale.
        double d;
        if (!parseDouble(s, d))
            return NumParse::Bad;
        return scaleDouble(d, scale, out) ? NumParse::Ok : NumParse::Overflow;
    }
    // Fills in missing fraction digits: "1.5" with scale -3 goes from 15 to 1500.
    for (; fracKept < keep; ++fracKept) {
        v *= 10;
        if (v > kLimit * 10)
            overflow = true, v = kLimit * 10;
    }
    if (roundUp)
        ++v;
    // A positive value may reach only 2^63-1, while a negative one may be exactly 2^63, which is
    // INT64_MIN. The negation is done in __int128 to avoid overflowing int64.
    if (overflow || v > kLimit || (!neg && v == kLimit))
        return NumParse::Overflow;
    out = neg ? static_cast<std::int64_t>(-static_cast<__int128>(v)) : static_cast<std::int64_t>(v);
    return NumParse::Ok;
}

bool parseDouble(std::string_view text, double &out)
{
    std::string_view s = trim(text);
    // The 64-character cap matches the fixed buffer below.
    if (s.empty() || s.size() > 64)
        return false;
    char buf[65];
    size_t n = 0;
    for (char c : s)
        buf[n++] = c == ',' ? '.' : c;
    const char *b = buf, *e = buf + n;
    if (*b == '+')
        ++b;
    auto r = std::from_chars(b, e, out);
    // Every character must be consumed, and an out-of-range value fails through r.ec. from_chars
    // also accepts "inf" and "nan".
    return r.ec == std::errc() && r.ptr == e;
}

bool parseBool(std::string_view text, bool &out)
{
    std::string_view s = trim(text);
    auto is = [&](std::string_view w) {
        if (s.size() != w.size())
            return false;
        for (size_t i = 0; i < s.size(); ++i)
            if ((s[i] | 0x20) != w[i])
                return false;
        return true;
    };
    if (is("true") || s == "1") {
        out = true;
        return true;
    }
    if (is("false") || s == "0") {
        out = false;
        return true;
    }
    return false;
}

std::string formatScaled(std::int64_t v, int scale)
{
    // scale >= 0 prints v unchanged, with no zeros appended.
    if (scale >= 0)
        return std::to_string(v);
    const bool neg = v < 0;
    // The magnitude is taken through unsigned subtraction, so INT64_MIN does not overflow.
    unsigned long long a =
        neg ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    std::string digitsText = std::to_string(a);
    const size_t k = static_cast<size_t>(-scale);
    // Pads so that one digit stays before the point: v 5 with scale -3 gives "0005", then "0.005".
    if (digitsText.size() <= k)
        digitsText.insert(0, k + 1 - digitsText.size(), '0');
    digitsText.insert(digitsText.size() - k, 1, '.');
    if (neg)
        digitsText.insert(0, 1, '-');
    return digitsText;
}

namespace {

// Shortest text that reads back to the same value; plain digits for the
// magnitudes people type, exponent form only for the very large and small.
template <typename T> std::string shortest(T v)
{
    char buf[64];
    const T a = v < 0 ? -v : v;
    // Between 1e-5 and 1e15 the value is printed in fixed notation with the shortest digits that
    // round-trip, e.g. 0.1 gives "0.1". NaN and infinities fail both tests and take the general
    // form.
    const bool plain = a == 0 || (a >= T(1e-5) && a < T(1e15));
    auto r = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace

std::string formatDouble(double v)
{
    return shortest(v);
}

std::string formatFloat(float v)
{
    return shortest(v);
}

std::string formatDate(const Date &d)
{
    char buf[16];
    // This writes one of parseDate's forms, so the text parses back.
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

std::string formatTime(const Timestamp &t)
{
    char buf[24];
    // Fractions are printed only when nonzero, as four digits: 500 gives ".0500".
    if (t.fractions)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%04d", t.hours, t.minutes, t.seconds,
                      t.fractions);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hours, t.minutes, t.seconds);
    return buf;
}

std::string formatTimestamp(const Timestamp &t)
{
    // A blank separates the date and time, which parseTimestamp accepts.
    return formatDate(t.date) + ' ' + formatTime(t);
}

} // namespace fb::detail
