#pragma once
// Text encodings at the edges of the program: UTF-8 inside, Windows-1251 in the
// databases, 8-bit files and the updater boundary, CP866 in old dBase files.
// Characters that have no place in the target code page become '?'.

#include <string>
#include <string_view>

namespace lx::enc {

std::string utf8ToCp1251(std::string_view utf8);
std::string cp1251ToUtf8(std::string_view cp1251);
std::string utf8ToCp866(std::string_view utf8);
std::string cp866ToUtf8(std::string_view cp866);

// Upper-cases Latin and Cyrillic letters of UTF-8 text (as the program compares
// texts and messages without regard to case).
std::string upperUtf8(std::string_view utf8);

} // namespace lx::enc
