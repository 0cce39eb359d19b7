#pragma once
// Shared pieces of the access layer that stay out of the public header:
// the status wrapper that turns client errors into fb::Error, the connection
// character set, and the private parts of Database and Transaction.

#include "fbdb/fbdb.h"

#include <firebird/Interface.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fb::detail {

// How text crosses the connection.
enum class Charset { Passthrough, Win1251, Dos866 };

Charset charsetFromName(std::string_view lcCtype);

// SQL names and keywords compare without regard to the case of ASCII letters.
inline char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

inline bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    return true;
}
bool isAscii(std::string_view s);
// UTF-8 -> connection character set and back (cheap for pure ASCII).
std::string toConnection(Charset cs, std::string_view utf8);
std::string fromConnection(Charset cs, std::string_view bytes);

// The first words of a statement, upper case, blanks and comments skipped.
// `more`: something other than words, blanks, comments and one closing ";"
// comes after them (or more words than were asked for).
struct StatementWords
{
    std::vector<std::string> words;
    bool more = false;
};
StatementWords statementWords(std::string_view sql, std::size_t max);
// The error raised for a statement refused by endsTransaction().
[[noreturn]] void transactionControlError(std::string_view sql);

// Builds the error of a failed call from its status vector.
Error errorFromStatus(const Firebird::IStatus *status, Charset cs);
// Wrong use of the layer (no server involved).
[[noreturn]] void usageError(std::string text);
// A value that does not fit its target, reported like the server's own
// conversion errors so that the session's translation treats both alike.
[[noreturn]] void conversionError(std::string_view what);
[[noreturn]] void overflowError(std::string_view what);

// A status object whose failures throw fb::Error, for use with the
// Firebird interface wrappers (they call checkException after each call).
class Status : public Firebird::BaseStatusWrapper<Status>
{
public:
    explicit Status(Charset cs = Charset::Win1251);
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    static void checkException(Status *s);

    Charset charset = Charset::Win1251;
};

// A status for clean-up calls whose failure is not reported.
class QuietStatus : public Firebird::BaseStatusWrapper<QuietStatus>
{
public:
    QuietStatus();
    ~QuietStatus();
    QuietStatus(const QuietStatus &) = delete;
    QuietStatus &operator=(const QuietStatus &) = delete;

    static void checkException(QuietStatus *) {}
    bool failed() const { return (getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
};

Firebird::IProvider *provider();
Firebird::IUtil *util();

// Held across a call that may be the engine's first use (an attachment): on
// the way out, whatever the outcome, the program's own SIGTERM and SIGINT
// handler is put back in front of the one the engine installs then.
struct KeepTerminationSignals
{
    KeepTerminationSignals() = default;
    ~KeepTerminationSignals();
    KeepTerminationSignals(const KeepTerminationSignals &) = delete;
    KeepTerminationSignals &operator=(const KeepTerminationSignals &) = delete;
};

} // namespace fb::detail

namespace fb {

struct TransactionState;

struct Database::Impl
{
    Firebird::IAttachment *att = nullptr;
    ConnectParams params;
    detail::Charset charset = detail::Charset::Win1251;
    std::vector<TransactionState *> transactions; // live Transaction objects on this database

    void rollbackAll();
    // Attaches to the database, or creates it with that page size when given.
    void open(const ConnectParams &p, std::optional<int> createPageSize);
};

// Private part of a Transaction, reachable from the database that ends it on detach.
struct TransactionState
{
    Database *db = nullptr;
    Database::Impl *dbImpl = nullptr; // null once the Database object is gone
    Firebird::ITransaction *tra = nullptr;

    void releaseQuietly(bool rollback);
};

} // namespace fb
