/*
 * Validates national identifiers by length, digit content and check digits. INN gives a bool; the
 * others give a message for the user, empty when valid. Lengths are counted in UTF-8 code points
 * through Utf8Length, so a message about the count matches what the user typed, while the digit
 * arithmetic works on bytes. No state is kept between calls.
 */
#include "certificates/identifier_checks.h"

#include <array>
#include <cstdint>
#include <string>

namespace lx {

namespace {

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int digitAt(std::string_view s, std::size_t i)
{
    // Assumes s[i] is an ASCII digit; every caller runs allDigits first.
    return s[i] - '0';
}

// Weighted sum of the first weights.size() digits, modulo 11, modulo 10: the
// check digit shared by both INN forms.
template <std::size_t N>
int innCheckDigit(std::string_view digits, const std::array<int, N> &weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < N; ++i)
        sum += digitAt(digits, i) * weights[i];
    // A remainder of 10 becomes 0, e.g. sum 21 gives 21 % 11 = 10, then 0.
    return sum % 11 % 10;
}

} // namespace

std::size_t Utf8Length(std::string_view text)
{
    std::size_t n = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte Cyrillic
    // letter counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

bool CheckInn(std::string_view text)
{
    // Non-ASCII characters make the byte length differ from the character
    // count, but they are not digits either, so both paths say invalid.
    if (!allDigits(text))
        return false;
    static constexpr std::array<int, 9> w10{2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr std::array<int, 10> w11{7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr std::array<int, 11> w12{3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    if (text.size() == 10)
        return innCheckDigit(text, w10) == digitAt(text, 9);
    // The eleventh digit must match the weighted sum of the first ten, and the twelfth must match
    // the weighted sum of the first eleven.
    if (text.size() == 12)
        return innCheckDigit(text, w11) == digitAt(text, 10) &&
               innCheckDigit(text, w12) == digitAt(text, 11);
    return false;
}

std::string CheckSnils(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != '-')
            s.push_back(c);
    if (Utf8Length(s) != 11)
        return "Количество цифр в СНИЛС должно равняться 11!";
    if (s == "00000000000")
        return "СНИЛС не может состоять из одних нулей!";
    if (!allDigits(s))
        return "СНИЛС  должен содержать только цифры!";

    int sum = 0;
    // Weights run from 9 down to 1 over the first nine digits; the last two digits form the
    // two-digit control number.
    for (std::size_t i = 0; i < 9; ++i)
        sum += digitAt(s, i) * static_cast<int>(9 - i);
    const int control = digitAt(s, 9) * 10 + digitAt(s, 10);

    // Sums below 100 must equal the control; 100 and 101 need 00; larger sums are reduced mod 101,
    // with 100 again mapping to 0, e.g. sum 150 needs 49.
    bool valid;
    if (sum < 100) {
        valid = control == sum;
    } else if (sum == 100 || sum == 101) {
        valid = control == 0;
    } else {
        const int r = sum % 101;
        valid = control == (r == 100 ? 0 : r);
    }
    return valid ? std::string() : std::string("Не коррекнтый СНИЛС");
}

std::string CheckLnNumber(std::string_view text)
{
    if (Utf8Length(text) != 12)
        return "Количество цифр в ЛН  должно равняться 12!";
    static const std::string invalid = "Не корректный номер ЛН!";
    // Twelve characters that are not all single-byte digits cannot be a number.
    if (text.size() != 12 || !allDigits(text))
        return invalid;
    int sum = 0;
    // Weights run from 11 down to 1 over the first eleven digits; the twelfth digit must equal the
    // sum mod 9.
    for (std::size_t i = 0; i < 11; ++i)
        sum += digitAt(text, i) * static_cast<int>(11 - i);
    return digitAt(text, 11) == sum % 9 ? std::string() : invalid;
}

std::string CheckOgrn(std::string_view text)
{
    const std::size_t len = Utf8Length(text);
    if (len != 13 && len != 15)
        return "Количество цифр в ОГРН  должно равняться 13 или 15!";
    static const std::string invalid = "Не корректный номер ОГРН!";
    // A byte length that differs from the code-point count means a multibyte character, so the
    // text is rejected before any digit is read.
    if (text.size() != len || !allDigits(text))
        return invalid;
    // At most 14 digits, which fit in int64. This number without its check digit is reduced mod 11
    // for 13 digits or mod 13 for 15, then mod 10, and the result is compared with the last digit.
    std::int64_t n = 0;
    for (std::size_t i = 0; i + 1 < len; ++i)
        n = n * 10 + digitAt(text, i);
    const int r = static_cast<int>(n % (len == 13 ? 11 : 13)) % 10;
    return digitAt(text, len - 1) == r ? std::string() : invalid;
}

} // namespace lx
