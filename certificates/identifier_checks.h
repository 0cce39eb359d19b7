#pragma once
// Check digits of the national identifiers a certificate and the reference
// books carry: INN, SNILS, the 12-digit certificate number, OGRN/OGRNIP.
// Pure functions: no state, no database. The texts they return are shown to
// the user as they are.

#include <string>
#include <string_view>

namespace lx {

// Taxpayer number: 10 digits (one check digit) or 12 digits (two check digits).
// Every other length is invalid.
bool CheckInn(std::string_view text);

// Insurance number, with or without dashes. Empty when valid, else the message.
std::string CheckSnils(std::string_view text);

// Certificate number ("№ ЛН", 12 digits). Empty when valid, else the message.
std::string CheckLnNumber(std::string_view text);

// OGRN (13 digits) or OGRNIP (15 digits). Empty when valid, else the message.
std::string CheckOgrn(std::string_view text);

// The message the institution editor shows for an INN that fails CheckInn.
inline constexpr const char *kInnInvalidMessage = "Не корректный номер ИНН";

// Number of characters (code points) of UTF-8 text.
std::size_t Utf8Length(std::string_view text);

} // namespace lx
