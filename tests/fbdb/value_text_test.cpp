// Text forms of numbers, dates and times as parameters take them and columns give them.

#include "fbdb/value_text.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include <limits>

namespace {

using namespace std::chrono;
using fb::Date;
using fb::detail::NumParse;

// One parseScaled case. The scale is a power of ten, so the stored integer is the text times 10 to
// the -scale: "12.34" at scale -2 gives 1234. value is checked only when result is Ok.
struct ScaledCase
{
    const char *text;
    int scale;
    NumParse result;
    std::int64_t value;
};

class ParseScaled : public ::testing::TestWithParam<ScaledCase>
{
};

TEST_P(ParseScaled, Converts)
{
    const ScaledCase &c = GetParam();
    // v starts at -777, an impossible answer for every Ok case, so a parser that reports Ok
    // without writing v fails the check. On Overflow or Bad the test makes no claim about v.
    std::int64_t v = -777;
    EXPECT_EQ(fb::detail::parseScaled(c.text, c.scale, v), c.result) << c.text;
    if (c.result == NumParse::Ok) {
        EXPECT_EQ(v, c.value) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseScaled,
    ::testing::Values(
        ScaledCase{"42", 0, NumParse::Ok, 42}, ScaledCase{" -42 ", 0, NumParse::Ok, -42},
        ScaledCase{"+7", 0, NumParse::Ok, 7}, ScaledCase{"12.34", -2, NumParse::Ok, 1234},
        ScaledCase{"12,3", -2, NumParse::Ok, 1230}, ScaledCase{".5", -1, NumParse::Ok, 5},
        ScaledCase{"5.", 0, NumParse::Ok, 5}, ScaledCase{"0.125", -2, NumParse::Ok, 13},
        ScaledCase{"-0.125", -2, NumParse::Ok, -13}, ScaledCase{"0.1249", -2, NumParse::Ok, 12},
        ScaledCase{"2.5", 0, NumParse::Ok, 3}, ScaledCase{"1e3", -2, NumParse::Ok, 100000},
        ScaledCase{"9223372036854775807", 0, NumParse::Ok,
                   std::numeric_limits<std::int64_t>::max()},
        ScaledCase{"-9223372036854775808", 0, NumParse::Ok,
                   std::numeric_limits<std::int64_t>::min()},
        ScaledCase{"9223372036854775808", 0, NumParse::Overflow, 0},
        ScaledCase{"92233720368547758.08", -2, NumParse::Overflow, 0},
        ScaledCase{"99999999999999999999999", 0, NumParse::Overflow, 0},
        ScaledCase{"", 0, NumParse::Bad, 0}, ScaledCase{"-", 0, NumParse::Bad, 0},
        ScaledCase{"12a", 0, NumParse::Bad, 0}, ScaledCase{"1.2.3", -2, NumParse::Bad, 0},
        ScaledCase{"1 2", 0, NumParse::Bad, 0}),
    [](const auto &i) {
        // The name carries the scale as well as the text, so the same text at two scales still
        // gives distinct names.
        return lx::test::CaseName(i.index, std::string(i.param.text) + " scale " +
                                               std::to_string(i.param.scale));
    });

// A date text and whether it should parse. expected is compared only when ok is true.
struct DateCase
{
    const char *text;
    bool ok;
    Date expected;
};

class ParseDate : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(ParseDate, AcceptsBothForms)
{
    const DateCase &c = GetParam();
    fb::Date d{};
    EXPECT_EQ(fb::detail::parseDate(c.text, d), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(d, c.expected) << c.text;
    }
}

// Both year-month-day and day.month.year are accepted, with or without leading zeros and with
// outer spaces. Days that do not exist (29 February 2023, 31 April) are refused, as are slashes,
// two-digit years and trailing characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDate,
    ::testing::Values(DateCase{"2024-02-29", true, 2024y / 2 / 29},
                      DateCase{"29.02.2024", true, 2024y / 2 / 29},
                      DateCase{"1.3.2024", true, 2024y / 3 / 1},
                      DateCase{" 2000-1-5 ", true, 2000y / 1 / 5},
                      DateCase{"2023-02-29", false, {}}, DateCase{"31.04.2024", false, {}},
                      DateCase{"2024/02/01", false, {}}, DateCase{"01.02.24", false, {}},
                      DateCase{"2024-02-01x", false, {}}, DateCase{"", false, {}}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.text); });

// A timestamp text, whether it should parse, and the text formatTimestamp must give back for the
// parsed value.
struct TimestampCase
{
    const char *text;
    bool ok;
    const char *formatted; // the timestamp written back
};

class ParseTimestamp : public ::testing::TestWithParam<TimestampCase>
{
};

TEST_P(ParseTimestamp, RoundTripsThroughText)
{
    const TimestampCase &c = GetParam();
    fb::Timestamp ts;
    // ASSERT ends the case on a wrong parse result, so a timestamp the parser did not fill is
    // never formatted.
    ASSERT_EQ(fb::detail::parseTimestamp(c.text, ts), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(fb::detail::formatTimestamp(ts), c.formatted);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTimestamp,
    ::testing::Values(TimestampCase{"2024-01-02", true, "2024-01-02 00:00:00"},
                      TimestampCase{"2024-01-02 03:04", true, "2024-01-02 03:04:00"},
                      TimestampCase{"2024-01-02T03:04:05", true, "2024-01-02 03:04:05"},
                      TimestampCase{"02.01.2024 23:59:59.5", true, "2024-01-02 23:59:59.5000"},
                      TimestampCase{"2024-01-02 03:04:05.123456", true, "2024-01-02 03:04:05.1234"},
                      TimestampCase{"2024-01-02 24:00", false, ""},
                      TimestampCase{"2024-01-02 10:60", false, ""},
                      TimestampCase{"2024-01-02 10", false, ""},
                      TimestampCase{"2024-01-02 10:00:00.", false, ""}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.text); });

// Dates are day counts: 1858-11-17 encodes as 0, and 2000-01-01 is 51544 days later and decodes
// back to itself. n starts at -1 so the zero is known to be written. A day that does not exist,
// such as 29 February 2001, makes encodeDate return false.
TEST(DateEncoding, DayZeroIsTheServersEpoch)
{
    std::int32_t n = -1;
    ASSERT_TRUE(fb::detail::encodeDate(1858y / 11 / 17, n));
    EXPECT_EQ(n, 0);
    ASSERT_TRUE(fb::detail::encodeDate(2000y / 1 / 1, n));
    EXPECT_EQ(n, 51544);
    EXPECT_EQ(fb::detail::decodeDate(51544), 2000y / 1 / 1);
    EXPECT_FALSE(fb::detail::encodeDate(2001y / 2 / 29, n));
}

struct FormatScaledCase
{
    std::int64_t v;
    int scale;
    const char *text;
};

class FormatScaled : public ::testing::TestWithParam<FormatScaledCase>
{
};

TEST_P(FormatScaled, KeepsEveryDecimal)
{
    EXPECT_EQ(fb::detail::formatScaled(GetParam().v, GetParam().scale), GetParam().text);
}

// The text always has exactly -scale decimals, padded with zeros (5 at -2 gives 0.05), and keeps
// the minus sign below one. The int64 minimum, whose magnitude no positive int64 holds, is written
// in full at scale -4.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatScaled,
    ::testing::Values(FormatScaledCase{0, 0, "0"}, FormatScaledCase{-5, 0, "-5"},
                      FormatScaledCase{0, -2, "0.00"}, FormatScaledCase{5, -2, "0.05"},
                      FormatScaledCase{-5, -2, "-0.05"}, FormatScaledCase{123456, -3, "123.456"},
                      FormatScaledCase{std::numeric_limits<std::int64_t>::min(), -4,
                                       "-922337203685477.5808"}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.text); });

struct RoundCase
{
    std::int64_t v;
    int scale;
    std::int64_t rounded;
};

class RoundScaled : public ::testing::TestWithParam<RoundCase>
{
};

// roundScaled drops the -scale last digits, rounding half away from zero: 149 at -2 gives 1, 150
// gives 2, -150 gives -2. At scale 0 the value is unchanged, and 5 at -1 rounds up to 1.
TEST_P(RoundScaled, HalfAwayFromZero)
{
    EXPECT_EQ(fb::detail::roundScaled(GetParam().v, GetParam().scale), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundScaled,
                         ::testing::Values(RoundCase{149, -2, 1}, RoundCase{150, -2, 2},
                                           RoundCase{-150, -2, -2}, RoundCase{-149, -2, -1},
                                           RoundCase{7, 0, 7}, RoundCase{5, -1, 1}),
                         [](const auto &i) {
                             return lx::test::CaseName(i.index, std::to_string(i.param.v) +
                                                                    " scale " +
                                                                    std::to_string(i.param.scale));
                         });

TEST(ParseBool, WordsAndDigits)
{
    bool b = false;
    // The word TRUE sets true and the digit 0 sets false, while an unknown word such as yes is
    // refused.
    EXPECT_TRUE(fb::detail::parseBool("TRUE", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(fb::detail::parseBool("0", b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(fb::detail::parseBool("yes", b));
}

} // namespace

namespace {

struct DoubleCase
{
    double v;
    const char *text;
};

class FormatDouble : public ::testing::TestWithParam<DoubleCase>
{
};

TEST_P(FormatDouble, ShortestPlainForm)
{
    EXPECT_EQ(fb::detail::formatDouble(GetParam().v), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatDouble,
                         ::testing::Values(DoubleCase{0.0, "0"}, DoubleCase{1.5, "1.5"},
                                           DoubleCase{-2.25e10, "-22500000000"},
                                           DoubleCase{0.1, "0.1"},
                                           DoubleCase{0.30000000000000004, "0.30000000000000004"},
                                           DoubleCase{1e20, "1e+20"},
                                           DoubleCase{1.5e-7, "1.5e-07"}),
                         [](const auto &i) { return lx::test::CaseName(i.index, i.param.text); });

} // namespace
