#pragma once
// Private state of a prepared statement: the server's message layouts, the
// two message buffers (allocated once at prepare), the parameter and column
// name indexes and the open cursor.

#include "fbdb/internal.h"

#include <optional>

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

// Case-insensitive (ASCII) lookup of column and parameter names: an open
// addressing table built once at prepare, probed without building upper-case
// copies of the name asked for.
class NameIndex
{
public:
    // Adds a name with its value unless an equal name is there already;
    // returns the value the name has.
    int add(std::string_view name, int value);
    int find(std::string_view name) const; // the value, -1 when absent

private:
    static size_t hash(std::string_view s);
    void grow();

    std::vector<std::string> m_names;
    std::vector<int> m_values; // beside m_names
    std::vector<int> m_slots;  // -1 empty, else an index into m_names
};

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
    detail::NameIndex paramIndex; // index into params
    std::vector<std::string> columnNames;
    detail::NameIndex columnIndexByName;

    bool hasCursor = false;
    Firebird::IResultSet *cursor = nullptr;
    bool executed = false;
    bool rowReady = false;         // the output buffer holds a row
    bool singletonPending = false; // execute() produced one row that fetch() has not yet returned

    Impl() : st(detail::Charset::Win1251) {}
    ~Impl();

    void closeCursor();
    Firebird::IAttachment *attachment() const;

    const Param &param(std::string_view name) const;
    int column(std::string_view name) const;    // throws when absent
    const detail::Field &outField(int i) const; // throws when out of range or no row
    bool outNull(const detail::Field &f) const
    {
        return *reinterpret_cast<const short *>(outBuf.data() + f.nullOffset) != 0;
    }
    const unsigned char *outData(const detail::Field &f) const { return outBuf.data() + f.offset; }
    std::string columnLabel(int i) const;
};

} // namespace fb
