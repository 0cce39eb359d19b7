// The connection character set: text is UTF-8 inside the program and crosses
// the connection in lc_ctype. Pure ASCII is the same in every set involved,
// so it is copied without a conversion.

#include "fbdb/internal.h"

#include "encoding/encoding.h"

#include <cstring>

namespace fb::detail {

Charset charsetFromName(std::string_view name)
{
    if (equalNoCase(name, "WIN1251"))
        return Charset::Win1251;
    if (equalNoCase(name, "DOS866"))
        return Charset::Dos866;
    // UTF8, UNICODE_FSS and NONE carry the program's own bytes.
    return Charset::Passthrough;
}

bool isAscii(std::string_view s)
{
    // Eight bytes at a time: the usual text is short ASCII.
    const char *p = s.data();
    size_t n = s.size();
    while (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & 0x8080808080808080ull)
            return false;
        p += 8;
        n -= 8;
    }
    while (n--)
        if (static_cast<unsigned char>(*p++) >= 0x80)
            return false;
    return true;
}

std::string toConnection(Charset cs, std::string_view utf8)
{
    if (cs == Charset::Passthrough || isAscii(utf8))
        return std::string(utf8);
    return cs == Charset::Win1251 ? lx::enc::utf8ToCp1251(utf8) : lx::enc::utf8ToCp866(utf8);
}

std::string fromConnection(Charset cs, std::string_view bytes)
{
    if (cs == Charset::Passthrough || isAscii(bytes))
        return std::string(bytes);
    return cs == Charset::Win1251 ? lx::enc::cp1251ToUtf8(bytes) : lx::enc::cp866ToUtf8(bytes);
}

} // namespace fb::detail
