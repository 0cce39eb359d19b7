/*
 * Encodes definite-length headers and reads BER elements from a pulling source through a fixed
 * buffer. Reader keeps an absolute byte position, which a Frame uses to know where a definite
 * container ends; more() compares against it, or peeks for end-of-contents, to walk children.
 * readRest copies a whole element, following nested indefinite elements with its own stack, while
 * streamOctets hands octet-string content to a sink in 64 KiB pieces so it never has to fit in
 * memory.
 */
#include "gateway/der_stream.h"

#include <algorithm>
#include <cstring>

namespace lx::gateway::der {

std::uint64_t headerSize(std::uint64_t length)
{
    // Short form needs one length byte; the long form adds one byte per significant length byte,
    // e.g. length 300 (0x012C) gives 2 + 2 = 4.
    if (length < 0x80)
        return 2;
    std::uint64_t n = 0;
    for (std::uint64_t v = length; v; v >>= 8)
        ++n;
    return 2 + n;
}

std::string header(unsigned char tag, std::uint64_t length)
{
    std::string h(1, static_cast<char>(tag));
    if (length < 0x80) {
        h += static_cast<char>(length);
        return h;
    }
    std::string bytes;
    // Length bytes are built most significant first, so tag 0x04 with length 300 gives 04 82 01
    // 2C.
    for (std::uint64_t v = length; v; v >>= 8)
        bytes.insert(bytes.begin(), static_cast<char>(v & 0xFF));
    h += static_cast<char>(0x80 | bytes.size());
    h += bytes;
    return h;
}

std::string tlv(unsigned char tag, std::string_view content)
{
    std::string s = header(tag, content.size());
    s.append(content);
    return s;
}

Reader::Reader(ReadFn read, std::size_t bufferSize) : m_read(std::move(read)), m_buf(bufferSize) {}

bool Reader::fill()
{
    // Refills only when every buffered byte is used; once the source returns 0, fill does not call
    // it again.
    if (m_off < m_len)
        return true;
    if (m_eof)
        return false;
    m_off = 0;
    m_len = m_read(m_buf.data(), m_buf.size());
    if (m_len == 0)
        m_eof = true;
    return m_len > 0;
}

bool Reader::atEnd()
{
    return !fill();
}

std::size_t Reader::readSome(unsigned char *dst, std::size_t max)
{
    std::size_t done = 0;
    while (done < max && fill()) {
        const std::size_t n = std::min(max - done, m_len - m_off);
        std::memcpy(dst + done, m_buf.data() + m_off, n);
        m_off += n;
        done += n;
        // m_pos counts every byte handed out across refills; Frame ends are measured against it.
        m_pos += n;
    }
    return done;
}

namespace {

// Appends n bytes from r, growing out as they arrive: a declared length alone
// never allocates.
void appendBytes(Reader &r, std::string &out, std::uint64_t n)
{
    // n is checked alone first so that out.size() + n cannot wrap round.
    if (n > kMaxElement || out.size() + n > kMaxElement)
        throw DerError("element too long");
    const std::size_t end = out.size() + static_cast<std::size_t>(n);
    while (out.size() < end) {
        const std::size_t old = out.size();
        // Growing by at most 64 KiB a step bounds what a false length costs: a declared 4 MiB over
        // a 10-byte source allocates one 64 KiB chunk and then fails.
        const std::size_t chunk = std::min<std::size_t>(end - old, 1 << 16);
        out.resize(old + chunk);
        if (r.readSome(reinterpret_cast<unsigned char *>(out.data() + old), chunk) != chunk)
            throw DerError("unexpected end of data");
    }
}

} // namespace

std::string Reader::readBytes(std::uint64_t n)
{
    std::string s;
    appendBytes(*this, s, n);
    return s;
}

Header Reader::readHeader()
{
    unsigned char b[2];
    if (readSome(b, 2) != 2)
        throw DerError("unexpected end of data");
    Header h;
    h.tag = b[0];
    // Low five tag bits all set would mean a multi-byte tag number, which this reader does not
    // parse.
    if ((h.tag & 0x1F) == 0x1F)
        throw DerError("unsupported tag");
    if (b[1] < 0x80) {
        h.length = b[1];
    } else if (b[1] == 0x80) {
        if (!h.constructed())
            throw DerError("indefinite length of a primitive element");
        h.indefinite = true;
    } else {
        const int n = b[1] & 0x7F;
        if (n > 8)
            throw DerError("length too large");
        unsigned char l[8];
        if (readSome(l, n) != static_cast<std::size_t>(n))
            throw DerError("unexpected end of data");
        // The long form is big-endian, e.g. 82 01 2C gives 300; up to 8 bytes fit the 64-bit
        // length.
        for (int i = 0; i < n; ++i)
            h.length = (h.length << 8) | l[i];
        // Keeps position + length from wrapping round.
        if (h.length > (std::uint64_t(1) << 62))
            throw DerError("length too large");
    }
    return h;
}

bool Reader::more(const Frame &f)
{
    if (!f.indefinite) {
        // A definite container must end exactly at its end position; being past it means a child
        // was longer than its parent allowed.
        if (m_pos > f.end)
            throw DerError("element overruns its container");
        return m_pos < f.end;
    }
    // Peek at the next two bytes for end-of-contents.
    if (!fill())
        throw DerError("unexpected end of data");
    unsigned char peek[2];
    std::size_t have = 0;
    if (m_len - m_off >= 2) {
        std::memcpy(peek, m_buf.data() + m_off, 2);
        have = 2;
    } else {
        // Compact the buffer so that both bytes are in it.
        std::memmove(m_buf.data(), m_buf.data() + m_off, m_len - m_off);
        m_len -= m_off;
        m_off = 0;
        const std::size_t n = m_read(m_buf.data() + m_len, m_buf.size() - m_len);
        m_len += n;
        if (m_len < 2)
            throw DerError("unexpected end of data");
        std::memcpy(peek, m_buf.data(), 2);
        have = 2;
    }
    // Only 00 00 is end-of-contents; it is consumed here so the caller's next read starts after
    // it.
    if (have == 2 && peek[0] == 0 && peek[1] == 0) {
        m_off += 2;
        m_pos += 2;
        return false;
    }
    return true;
}

std::string Reader::readRest(const Header &h)
{
    // Indefinite elements are walked with a stack of their own, not by recursion.
    std::string out;
    std::vector<Frame> open;
    Header cur = h;
    for (;;) {
        if (cur.indefinite) {
            if (open.size() >= kMaxDepth)
                throw DerError("elements nested too deeply");
            out += static_cast<char>(cur.tag);
            out += static_cast<char>(0x80);
            open.push_back(begin(cur));
        } else {
            // Definite elements get their header rebuilt by header(), so a non-minimal long-form
            // length comes out minimal, while their content is copied unparsed.
            const std::string head = header(cur.tag, cur.length);
            if (out.size() + head.size() > kMaxElement)
                throw DerError("element too long");
            out += head;
            appendBytes(*this, out, cur.length);
        }
        // Closes every exhausted frame innermost first; e.g. 30 80 04 01 41 00 00 is copied
        // unchanged, the inner element followed by one close.
        while (!open.empty() && !more(open.back())) {
            out += std::string("\0\0", 2);
            open.pop_back();
        }
        if (open.empty())
            return out;
        cur = readHeader();
    }
}

std::string Reader::readElement()
{
    return readRest(readHeader());
}

std::vector<std::string> children(std::string_view element)
{
    std::size_t off = 0;
    // Source over the in-memory element; it returns 0 once off reaches the end.
    Reader r([&](unsigned char *dst, std::size_t max) {
        const std::size_t n = std::min(max, element.size() - off);
        std::memcpy(dst, element.data() + off, n);
        off += n;
        return n;
    });
    const Header h = r.readHeader();
    if (!h.constructed())
        throw DerError("not a constructed element");
    std::vector<std::string> out;
    const Reader::Frame f = r.begin(h);
    while (r.more(f))
        out.push_back(r.readElement());
    return out;
}

void streamOctets(Reader &r, const Header &h,
                  const std::function<void(const unsigned char *, std::size_t)> &sink)
{
    // Masking 0x20 accepts the primitive and constructed forms of a universal OCTET STRING or of
    // context tag [0].
    if ((h.tag & ~0x20) != 0x04 && (h.tag & ~0x20) != 0x80)
        throw DerError("content is not an octet string");
    std::vector<unsigned char> buf(1 << 16);
    std::vector<Reader::Frame> open;
    Header cur = h;
    for (;;) {
        if (cur.constructed()) {
            if (open.size() >= kMaxDepth)
                throw DerError("elements nested too deeply");
            open.push_back(r.begin(cur));
        } else {
            // A primitive segment inside a definite container must fit before its end, checked
            // before any of its bytes reaches the sink.
            if (!open.empty() && !open.back().indefinite &&
                cur.length > open.back().end - r.position())
                throw DerError("element overruns its container");
            std::uint64_t left = cur.length;
            while (left) {
                const std::size_t want =
                    static_cast<std::size_t>(std::min<std::uint64_t>(left, buf.size()));
                if (r.readSome(buf.data(), want) != want)
                    throw DerError("unexpected end of data");
                sink(buf.data(), want);
                left -= want;
            }
        }
        while (!open.empty() && !r.more(open.back()))
            open.pop_back();
        if (open.empty())
            return;
        cur = r.readHeader();
        // Segments inside a constructed octet string must themselves be OCTET STRINGs, in either
        // form.
        if ((cur.tag & ~0x20) != 0x04)
            throw DerError("segment is not an octet string");
    }
}

} // namespace lx::gateway::der
