#include "encoding/encoding.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace lx::enc {
namespace {

// Opening a conversion costs far more than converting a field, and every text
// read from the database is converted: each thread keeps its descriptors.
class Descriptors
{
public:
    ~Descriptors()
    {
        for (const Entry &e : m_entries)
            iconv_close(e.cd);
    }
    iconv_t get(const char *to, const char *from)
    {
        for (const Entry &e : m_entries)
            if (e.to == to && e.from == from) {
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
                return e.cd;
            }
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv: no conversion from ") + from + " to " +
                                     to);
        m_entries.push_back({to, from, cd});
        return cd;
    }

private:
    // Keyed by the addresses of the names: only this file's literals come here.
    struct Entry
    {
        const char *to;
        const char *from;
        iconv_t cd;
    };
    std::vector<Entry> m_entries;
};

iconv_t descriptor(const char *to, const char *from)
{
    thread_local Descriptors descriptors;
    return descriptors.get(to, from);
}

std::string convert(std::string_view in, const char *to, const char *from)
{
    // Plain ASCII is the same in every code page involved.
    bool ascii = true;
    for (unsigned char c : in)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return std::string(in);

    iconv_t cd = descriptor(to, from);
    std::string out;
    out.resize(in.size() * 4 + 8);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    char *dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // Unmappable or broken input: put '?' and skip one input character.
            if (dstLeft == 0)
                break;
            *dst++ = '?';
            --dstLeft;
            size_t skip = 1;
            if (std::string_view(from) == "UTF-8") {
                unsigned char c = static_cast<unsigned char>(*src);
                skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                if (skip > srcLeft)
                    skip = srcLeft;
            }
            src += skip;
            srcLeft -= skip;
            continue;
        }
        break; // E2BIG cannot happen with the reserve above
    }
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace

std::string utf8ToCp1251(std::string_view utf8)
{
    return convert(utf8, "CP1251", "UTF-8");
}
std::string cp1251ToUtf8(std::string_view s)
{
    return convert(s, "UTF-8", "CP1251");
}
std::string utf8ToCp866(std::string_view utf8)
{
    return convert(utf8, "CP866", "UTF-8");
}
std::string cp866ToUtf8(std::string_view s)
{
    return convert(s, "UTF-8", "CP866");
}

std::string upperUtf8(std::string_view utf8)
{
    // Windows-1251 holds every letter the program upper-cases; its Cyrillic
    // block maps lower to upper by a fixed offset.
    std::string s = utf8ToCp1251(utf8);
    for (char &ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 32);
        else if (c >= 0xE0)
            c = static_cast<unsigned char>(c - 32);
        else if (c == 0xB8) // ё
            c = 0xA8;
        ch = static_cast<char>(c);
    }
    return cp1251ToUtf8(s);
}

} // namespace lx::enc
