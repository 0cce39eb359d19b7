// Reading and writing blob contents segment by segment.

#include "fbdb/statement_impl.h"

namespace fb::detail {

namespace {

// Closes a blob on success, releases it when something failed on the way.
struct BlobGuard
{
    Firebird::IBlob *blob;
    ~BlobGuard()
    {
        if (blob)
            blob->release();
    }
    void close(Status &st)
    {
        blob->close(&st); // releases on success
        blob = nullptr;
    }
};

} // namespace

std::string readBlob(Status &st, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                     const ISC_QUAD &id)
{
    ISC_QUAD copy = id;
    BlobGuard g{att->openBlob(&st, tra, &copy, 0, nullptr)};
    std::string out;
    char buf[32768];
    for (;;) {
        unsigned len = 0;
        const int rc = g.blob->getSegment(&st, sizeof buf, buf, &len);
        if (rc == Firebird::IStatus::RESULT_OK || rc == Firebird::IStatus::RESULT_SEGMENT)
            out.append(buf, len);
        else
            break; // RESULT_NO_DATA: the end
    }
    g.close(st);
    return out;
}

ISC_QUAD writeBlob(Status &st, Firebird::IAttachment *att, Firebird::ITransaction *tra,
                   std::string_view bytes)
{
    ISC_QUAD id{};
    BlobGuard g{att->createBlob(&st, tra, &id, 0, nullptr)};
    constexpr size_t kSegment = 32768;
    for (size_t pos = 0; pos < bytes.size(); pos += kSegment) {
        const size_t n = std::min(kSegment, bytes.size() - pos);
        g.blob->putSegment(&st, static_cast<unsigned>(n), bytes.data() + pos);
    }
    g.close(st);
    return id;
}

} // namespace fb::detail
