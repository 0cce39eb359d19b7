// Check digits of INN, SNILS, the certificate number and OGRN/OGRNIP.
#include "certificates/identifier_checks.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include <string>

namespace {

using lx::CheckInn;
using lx::CheckLnNumber;
using lx::CheckOgrn;
using lx::CheckSnils;

// Each message is compared character for character with the checker's result, so its spelling and
// spacing must stay exactly as the checker writes them.
const std::string kSnilsCount = "Количество цифр в СНИЛС должно равняться 11!";
const std::string kSnilsZeros = "СНИЛС не может состоять из одних нулей!";
const std::string kSnilsDigits = "СНИЛС  должен содержать только цифры!";
const std::string kSnilsBad = "Не коррекнтый СНИЛС";
const std::string kLnCount = "Количество цифр в ЛН  должно равняться 12!";
const std::string kLnBad = "Не корректный номер ЛН!";
const std::string kOgrnCount = "Количество цифр в ОГРН  должно равняться 13 или 15!";
const std::string kOgrnBad = "Не корректный номер ОГРН!";

// One row of a message table holds the text to check, the message the checker must return, and a
// note. The note is printed on failure and is turned into the test name by CaseName.
struct TextCase
{
    const char *input;
    std::string expected; // empty: valid
    const char *why;
};

class SnilsCheck : public testing::TestWithParam<TextCase>
{
};

// The control pair must equal the weighted sum of the first nine digits, with weights 9 down to 1,
// while the sum is below 100. Sums of 100 and 101 need 00. Larger sums are reduced mod 101: 110
// gives 09, and 201 gives 100, which again needs 00.
TEST_P(SnilsCheck, GivesTheExpectedMessage)
{
    // The rows fix the order of the checks. Only dashes are removed, and then the length must be
    // 11, so a blank gives the count message even for zeros. The all-zeros test comes next, then
    // the digits test, and a Cyrillic letter counts as one character. As a worked example,
    // 112233445 gives 9+8+14+12+15+12+12+8+5 = 95, so the control must be 95.
    EXPECT_EQ(CheckSnils(GetParam().input), GetParam().expected) << GetParam().why;
}

// Weighted sums: 112233445 -> 95, 126100098 -> 99, 020517611 -> 100,
// 001705913 -> 101, 200345373 -> 102, 100716377 -> 110, 760680410 -> 201,
// 409282980 -> 202, 185851325 -> 203.
INSTANTIATE_TEST_SUITE_P(
    Table, SnilsCheck,
    testing::Values(TextCase{"112-233-445 95", kSnilsCount, "a blank is not removed, only dashes"},
                    TextCase{"112-233-445-95", "", "worked example with dashes, sum 95"},
                    TextCase{"11223344595", "", "worked example without dashes"},
                    TextCase{"11223344596", kSnilsBad, "worked example with control 96"},
                    TextCase{"12610009899", "", "sum 99 below 100"},
                    TextCase{"12610009898", kSnilsBad, "sum 99 with a wrong control"},
                    TextCase{"02051761100", "", "sum 100 needs 00"},
                    TextCase{"02051761101", kSnilsBad, "sum 100 with 01"},
                    TextCase{"00170591300", "", "sum 101 needs 00"},
                    TextCase{"00170591301", kSnilsBad, "sum 101 with 01"},
                    TextCase{"20034537301", "", "sum 102 reduces to 1"},
                    TextCase{"20034537302", kSnilsBad, "sum 102 with 02"},
                    TextCase{"10071637709", "", "sum 110 reduces to 9, written 09"},
                    TextCase{"10071637790", kSnilsBad, "sum 110 with 90"},
                    TextCase{"76068041000", "", "sum 201 reduces to 100, needs 00"},
                    TextCase{"40928298000", "", "sum 202 reduces to 0, needs 00"},
                    TextCase{"40928298002", kSnilsBad, "sum 202 with 02"},
                    TextCase{"18585132501", "", "sum 203 reduces to 1"},
                    TextCase{"00100199800", kSnilsBad, "no number range is exempt"},
                    TextCase{"1122334459", kSnilsCount, "ten digits"},
                    TextCase{"112233445950", kSnilsCount, "twelve digits"},
                    TextCase{"", kSnilsCount, "empty"}, TextCase{"---", kSnilsCount, "only dashes"},
                    TextCase{"000-000-000 00", kSnilsCount, "zeros with a blank"},
                    TextCase{"000-000-000-00", kSnilsZeros, "zeros"},
                    TextCase{"1122334459A", kSnilsDigits, "a Latin letter"},
                    TextCase{"1122334459Д", kSnilsDigits,
                             "a Cyrillic letter counts as one character"}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.why); });

class LnNumberCheck : public testing::TestWithParam<TextCase>
{
};

TEST_P(LnNumberCheck, GivesTheExpectedMessage)
{
    // Only a wrong length gives the count message, so the three-character no-number mark gets it.
    // Twelve characters containing a letter, blank or sign give the bad-number message instead. As
    // an example, 000100000008 has its 1 in the fourth place with weight 8, so the sum is 8 and
    // the last digit must be 8.
    EXPECT_EQ(CheckLnNumber(GetParam().input), GetParam().expected) << GetParam().why;
}

// Weights 11..1 over the first eleven digits; the twelfth is the sum mod 9.
INSTANTIATE_TEST_SUITE_P(
    Table, LnNumberCheck,
    testing::Values(TextCase{"000000000000", "", "sum 0"},
                    TextCase{"000100000008", "", "sum 8 needs 8"},
                    TextCase{"001000000000", "", "sum 9 needs 0"},
                    TextCase{"001000000009", kLnBad, "sum 9 with 9"},
                    TextCase{"010000000001", "", "sum 10 needs 1"},
                    TextCase{"010000000000", kLnBad, "sum 10 with 0"},
                    TextCase{"002000000000", "", "sum 18 needs 0"},
                    TextCase{"002000000009", kLnBad, "sum 18 with 9"},
                    TextCase{"777412154728", "", "a number of realistic shape"},
                    TextCase{"777412154727", kLnBad, "the same with a wrong check digit"},
                    TextCase{"485253888535", "", "another one"},
                    TextCase{"12345678901", kLnCount, "eleven characters"},
                    TextCase{"1234567890123", kLnCount, "thirteen characters"},
                    TextCase{"б/н", kLnCount, "the no-number mark is not a number"},
                    TextCase{"12345678901O", kLnBad, "a letter O instead of a zero"},
                    TextCase{"7774121547 8", kLnBad, "a blank"},
                    TextCase{"77741215472Д", kLnBad, "a Cyrillic letter counts as one character"},
                    TextCase{"-77412154728", kLnBad, "a sign"}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.why); });

class OgrnCheck : public testing::TestWithParam<TextCase>
{
};

TEST_P(OgrnCheck, GivesTheExpectedMessage)
{
    EXPECT_EQ(CheckOgrn(GetParam().input), GetParam().expected) << GetParam().why;
}

// Thirteen digits are checked as an OGRN and fifteen as an OGRNIP, and any other length gives the
// count message. A letter in a number of the right length gives the bad-number message instead.
// The leading digits are reduced mod 11 for an OGRN and mod 13 for an OGRNIP, and only the last
// digit of the remainder must match the final digit. For example, 212445363595 mod 11 is 3, which
// matches the final 3 of 2124453635953. Likewise 79480188870008 mod 13 is 4, and an OGRNIP
// remainder of 12 needs a final 2.
INSTANTIATE_TEST_SUITE_P(
    Table, OgrnCheck,
    testing::Values(TextCase{"1027700132195", "", "a real OGRN"},
                    TextCase{"1027700132194", kOgrnBad, "the same with a wrong digit"},
                    TextCase{"2124453635953", "", "remainder 3"},
                    TextCase{"7275711390080", "", "remainder 10 counts as 0"},
                    TextCase{"7275711390081", kOgrnBad, "remainder 10 with 1"},
                    TextCase{"731692169659200", "", "OGRNIP remainder 10 counts as 0"},
                    TextCase{"799031455415811", "", "OGRNIP remainder 11 counts as 1"},
                    TextCase{"727186425962612", "", "OGRNIP remainder 12 counts as 2"},
                    TextCase{"727186425962610", kOgrnBad, "OGRNIP remainder 12 with 0"},
                    TextCase{"794801888700084", "", "OGRNIP remainder 4"},
                    TextCase{"794801888700085", kOgrnBad, "OGRNIP remainder 4 with 5"},
                    TextCase{"102770013219", kOgrnCount, "twelve digits"},
                    TextCase{"10277001321950", kOgrnCount, "fourteen digits"},
                    TextCase{"7948018887000840", kOgrnCount, "sixteen digits"},
                    TextCase{"", kOgrnCount, "empty"},
                    TextCase{"10277001321O5", kOgrnBad, "a letter in an OGRN"},
                    TextCase{"7948018887000Д4", kOgrnBad, "a Cyrillic letter in an OGRNIP"}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.why); });

// CheckInn returns a verdict rather than a message, so this row stores a flag in place of an
// expected text.
struct InnCase
{
    const char *input;
    bool valid;
    const char *why;
};

class InnCheck : public testing::TestWithParam<InnCase>
{
};

TEST_P(InnCheck, GivesTheExpectedVerdict)
{
    EXPECT_EQ(CheckInn(GetParam().input), GetParam().valid) << GetParam().why;
}

// Only ten or twelve digits are accepted, so an eleven-character number fails even when its sum
// would fit. For twelve digits both check digits are tested. The number 500123456767 ends in a
// twelfth digit that matches its wrong eleventh digit, yet it is still refused because the
// eleventh digit is checked on its own. A remainder of 10 counts as 0 in either position.
INSTANTIATE_TEST_SUITE_P(
    Table, InnCheck,
    testing::Values(
        InnCase{"7707083893", true, "a real 10-digit INN"},
        InnCase{"7707083894", false, "its check digit changed"},
        InnCase{"6563212230", true, "10 digits, remainder 10 counts as 0"},
        InnCase{"500100732259", true, "a real 12-digit INN"},
        InnCase{"500123456750", true, "12 digits, both check digits right"},
        InnCase{"500123456760", false, "the 11th digit wrong, the 12th wrong too"},
        InnCase{"500123456767", false, "the 12th right for a wrong 11th: the 11th is tested"},
        InnCase{"500123456751", false, "the 12th digit wrong"},
        InnCase{"928159013904", true, "12 digits, 11th from remainder 10"},
        InnCase{"62459571177", false, "11 characters are refused even when the sum fits"},
        InnCase{"770708389", false, "9 characters"},
        InnCase{"7707083893000", false, "13 characters"}, InnCase{"", false, "empty"},
        InnCase{"77070838 3", false, "a blank"}, InnCase{"77070838Д3", false, "a Cyrillic letter"},
        InnCase{"50010073225O", false, "a Latin letter"}),
    [](const auto &i) { return lx::test::CaseName(i.index, i.param.why); });

} // namespace
