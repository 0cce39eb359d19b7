#pragma once
// Private state of a prepared statement: the server's message layouts, the
// two message buffers (allocated once at prepare), the parameter and column
// name indexes and the open cursor.

#include "fbdb/internal.h"

#include <optional>
#include <unordered_map>

namespace fb::detail {

// One field of an input or output message.
struct Field
{
    unsigned type = 0; // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned charSet = 0;
};

constexpr unsigned kOctets = 1; // character set id of binary text

// Case-insensitive (ASCII) lookup of names without building upper-case copies.
struct NameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept
    {
        size_t h = 1469598103934665603ull;
        for (char c : s) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return h;
    }
};

struct NameEqual
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'a' && x <= 'z')
                x = static_cast<char>(x - 32);
            if (y >= 'a' && y <= 'z')
                y = static_cast<char>(y - 32);
            if (x != y)
                return false;
        }
        return true;
    }
};

using NameIndex = std::unordered_map<std::string, int, NameHash, NameEqual>;

// Blob contents, read or written in the statement's transaction.
std::string readBlob(Status &st, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                     const ISC_QUAD &id);
ISC_QUAD writeBlob(Status &st, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                   std::string_view bytes);

} // namespace fb::detail

namespace fb {

struct Statement::Impl
{
    Transaction *tr = nullptr;
    detail::Charset cs = detail::Charset::Win1251;
    mutable detail::Status st;
    std::string sqlText;

    Firebird::IStatement *stmt = nullptr;
    Firebird::IMessageMetadata *inMeta = nullptr;
    Firebird::IMessageMetadata *outMeta = nullptr;
    std::vector<unsigned char> inBuf, outBuf;
    std::vector<detail::Field> inFields, outFields;

    struct Param
    {
        std::string name; // as first written
        std::vector<unsigned> positions;
    };
    std::vector<Param> params;
    detail::NameIndex paramIndex;
    std::vector<std::string> columnNames;
    detail::NameIndex columnIndexByName;

    bool hasCursor = false;
    Firebird::IResultSet *cursor = nullptr;
    bool executed = false;
    bool rowReady = false;       // the output buffer holds a row
    bool singletonPending = false; // execute() produced one row that fetch() has not yet returned

    Impl() : st(detail::Charset::Win1251) {}
    ~Impl();

    void closeCursor();
    Firebird::IAttachment *attachment() const;

    const Param &param(std::string_view name) const;
    int column(std::string_view name) const;         // throws when absent
    const detail::Field &outField(int i) const;      // throws when out of range or no row
    bool outNull(const detail::Field &f) const
    {
        return *reinterpret_cast<const short *>(outBuf.data() + f.nullOffset) != 0;
    }
    const unsigned char *outData(const detail::Field &f) const { return outBuf.data() + f.offset; }
    std::string columnLabel(int i) const;
};

} // namespace fb
