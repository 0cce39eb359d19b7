#pragma once
// Just enough DER/BER to lay out a CMS message around content that is streamed:
// encoding of tag-length headers, and a buffered reader of elements from a byte
// source that never needs the whole message in memory.
// Input comes from outside (receipts), so nothing here recurses on it: nesting
// is bounded by kMaxDepth, every element read whole by kMaxElement, and memory
// grows only as bytes arrive, never from a declared length.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lx::gateway::der {

struct DerError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Deepest nesting of constructed elements that is followed.
inline constexpr std::size_t kMaxDepth = 32;
// Largest element (or set of elements kept together) read into memory; only the
// streamed content of a message may be longer.
inline constexpr std::uint64_t kMaxElement = std::uint64_t(4) << 20;

// Header bytes of an element with a definite length.
std::string header(unsigned char tag, std::uint64_t length);
std::uint64_t headerSize(std::uint64_t length);
std::string tlv(unsigned char tag, std::string_view content);

struct Header
{
    unsigned char tag = 0;
    bool indefinite = false;
    std::uint64_t length = 0;
    bool constructed() const { return tag & 0x20; }
    bool endOfContents() const { return tag == 0 && !indefinite && length == 0; }
};

// Reads from a source: read(buffer, size) returns how many bytes it put there,
// 0 at the end; it throws to report a failure of its own.
class Reader
{
public:
    using ReadFn = std::function<std::size_t(unsigned char *, std::size_t)>;
    explicit Reader(ReadFn read, std::size_t bufferSize = 1 << 16);

    std::uint64_t position() const { return m_pos; }
    // Throws DerError on a malformed header or a premature end.
    Header readHeader();
    // Whether the next element ends the source (nothing left).
    bool atEnd();
    // n bytes (at most kMaxElement).
    std::string readBytes(std::uint64_t n);
    // The rest of an element whose header was just read, header included (at
    // most kMaxElement in all).
    std::string readRest(const Header &h);
    // One whole element (header and content) as encoded (at most kMaxElement).
    std::string readElement();
    // Up to max bytes (fewer only when the source ends).
    std::size_t readSome(unsigned char *dst, std::size_t max);

    // Children of a constructed element: call begin after its header, then
    // more() before each child; more() consumes the end-of-contents of an
    // indefinite element.
    struct Frame
    {
        bool indefinite;
        std::uint64_t end;
    };
    Frame begin(const Header &h) const { return {h.indefinite, m_pos + h.length}; }
    bool more(const Frame &f);

private:
    bool fill();
    ReadFn m_read;
    std::vector<unsigned char> m_buf;
    std::size_t m_off = 0, m_len = 0;
    std::uint64_t m_pos = 0;
    bool m_eof = false;
};

// Parsed children of one constructed element held in memory.
std::vector<std::string> children(std::string_view element);

// Streams the bytes of an OCTET STRING (primitive, or constructed from segments
// nested at most kMaxDepth deep) whose header was just read, handing them to
// sink in pieces.
void streamOctets(Reader &r, const Header &h,
                  const std::function<void(const unsigned char *, std::size_t)> &sink);

} // namespace lx::gateway::der
