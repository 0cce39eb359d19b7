#pragma once
// Conversions between the layer's values, their text forms and the server's
// wire encodings of dates, times and scaled numbers.

#include "fbdb/fbdb.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fb::detail {

// Days since 1858-11-17 (the server's DATE); fails on an invalid date.
bool encodeDate(const Date &d, std::int32_t &out);
Date decodeDate(std::int32_t days);

// Units of 1/10000 s since midnight (the server's TIME).
std::uint32_t encodeTime(int h, int m, int s, int fractions);
void decodeTime(std::uint32_t t, Timestamp &into);

// "yyyy-mm-dd" or "dd.mm.yyyy"; surrounding blanks are ignored.
bool parseDate(std::string_view text, Date &out);
// "hh:mm", "hh:mm:ss" or "hh:mm:ss.ffff".
bool parseTime(std::string_view text, Timestamp &out);
// A date, optionally followed by ' ' or 'T' and a time.
bool parseTimestamp(std::string_view text, Timestamp &out);

enum class NumParse { Ok, Bad, Overflow };
// Decimal text ('.' or ',' as separator, an exponent allowed) as an integer
// scaled by 10^-scale (scale <= 0), rounded half away from zero.
NumParse parseScaled(std::string_view text, int scale, std::int64_t &out);
bool parseDouble(std::string_view text, double &out);
// "true"/"false"/"1"/"0", any case.
bool parseBool(std::string_view text, bool &out);

// Multiplies by 10^-scale with an overflow check (scale <= 0).
bool scaleUp(std::int64_t v, int scale, std::int64_t &out);
// Rounds v * 10^-scale half away from zero, within int64.
bool scaleDouble(double v, int scale, std::int64_t &out);
// Divides a scaled value by 10^-scale, rounding half away from zero.
std::int64_t roundScaled(std::int64_t v, int scale);
double pow10(int n);

std::string formatScaled(std::int64_t v, int scale);
std::string formatDouble(double v);
std::string formatFloat(float v);
std::string formatDate(const Date &d);
std::string formatTime(const Timestamp &t);
std::string formatTimestamp(const Timestamp &t);

} // namespace fb::detail
