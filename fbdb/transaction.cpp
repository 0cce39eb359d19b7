// Transactions (read-write, read committed with record versions, a bounded wait),
// generators and one-off statements.

#include "fbdb/internal.h"
#include <cctype>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ibase.h>

namespace fb {

namespace {

// The parameter block of start(): the lock timeout goes last, as a four-byte
// little-endian number of seconds.
std::array<unsigned char, 11> startTpb(int lockTimeout)
{
    // The timeout is clamped to at least one second, so 0 or -5 become 1. Its bytes go least
    // significant first: 300 (0x12C) is written as 0x2C, 0x01, 0, 0.
    const auto seconds = static_cast<std::uint32_t>(std::max(lockTimeout, 1));
    // Six one-byte items, then the length byte 4 and four value bytes, making the eleven entries
    // of the array.
    return {isc_tpb_version3,
            isc_tpb_write,
            isc_tpb_read_committed,
            isc_tpb_rec_version,
            isc_tpb_wait,
            isc_tpb_lock_timeout,
            4,
            static_cast<unsigned char>(seconds & 0xff),
            static_cast<unsigned char>((seconds >> 8) & 0xff),
            static_cast<unsigned char>((seconds >> 16) & 0xff),
            static_cast<unsigned char>((seconds >> 24) & 0xff)};
}
// The bulk load uses a concurrency (snapshot) transaction that fails at once on lock conflicts and
// turns off automatic undo.
const unsigned char kBulkTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency,
                                  isc_tpb_nowait, isc_tpb_no_auto_undo};

} // namespace

// Errors are swallowed by QuietStatus. release() frees the interface when no rollback was asked or
// the rollback failed; otherwise the successful rollback has already freed it. tra is cleared in
// every case.
void TransactionState::releaseQuietly(bool rollback)
{
    if (!tra)
        return;
    detail::QuietStatus st;
    if (rollback)
        tra->rollback(&st); // releases the interface on success
    if (!rollback || st.failed())
        tra->release();
    tra = nullptr;
}

struct Transaction::Impl : TransactionState
{
    detail::Charset charset() const
    {
        return dbImpl ? dbImpl->charset : detail::Charset::Passthrough;
    }
    // Refuses to start twice or without an attachment, and keeps the interface returned by
    // startTransaction.
    void start(const unsigned char *tpb, unsigned length)
    {
        if (tra)
            detail::usageError("the transaction is already active");
        if (!dbImpl || !dbImpl->att)
            detail::usageError("the database is not attached");
        detail::Status st(charset());
        tra = dbImpl->att->startTransaction(&st, length, tpb);
    }
    Firebird::ITransaction *active(const char *what) const
    {
        if (!tra)
            detail::usageError(std::string(what) + ": the transaction is not active");
        return tra;
    }
};

// Each transaction registers its state in the database's list. The destructor rolls back anything
// still active and then removes the entry.
Transaction::Transaction(Database &db) : d(std::make_unique<Impl>())
{
    d->db = &db;
    d->dbImpl = db.d.get();
    d->dbImpl->transactions.push_back(d.get());
}

Transaction::~Transaction()
{
    d->releaseQuietly(true);
    if (d->dbImpl) {
        auto &list = d->dbImpl->transactions;
        list.erase(std::remove(list.begin(), list.end(), static_cast<TransactionState *>(d.get())),
                   list.end());
    }
}

void Transaction::start()
{
    // Without a database implementation the lock timeout defaults to one second.
    const auto tpb = startTpb(d->dbImpl ? d->dbImpl->params.lockTimeout : 1);
    d->start(tpb.data(), static_cast<unsigned>(tpb.size()));
}

void Transaction::startBulkLoad()
{
    d->start(kBulkTpb, sizeof kBulkTpb);
}

bool Transaction::isActive() const
{
    return d->tra != nullptr;
}

// A failed hard commit or rollback leaves the transaction active, so the
// caller can still roll it back.
void Transaction::commit()
{
    Firebird::ITransaction *t = d->active("commit");
    detail::Status st(d->charset());
    t->commit(&st);
    d->tra = nullptr;
}

void Transaction::commitRetaining()
{
    Firebird::ITransaction *t = d->active("commit retaining");
    detail::Status st(d->charset());
    // The retaining variants keep the same handle, so tra stays set.
    t->commitRetaining(&st);
}

void Transaction::rollback()
{
    Firebird::ITransaction *t = d->active("rollback");
    detail::Status st(d->charset());
    t->rollback(&st);
    d->tra = nullptr;
}

void Transaction::rollbackRetaining()
{
    Firebird::ITransaction *t = d->active("rollback retaining");
    detail::Status st(d->charset());
    t->rollbackRetaining(&st);
}

Database &Transaction::database() const
{
    return *d->db;
}

// Starts the transaction lazily, with the default read-committed parameters, the first time a
// handle is needed.
Firebird::ITransaction *Transaction::handle()
{
    if (!d->tra)
        start();
    return d->tra;
}

// The generator name must be non-empty, must not start with a digit, and may contain only ASCII
// letters, digits, _ and $. GEN_ORDERS passes, while 1X or A-B raise a usage error.
std::int64_t nextGeneratorValue(Transaction &tr, std::string_view generator, int step)
{
    // The name becomes part of the SQL text, so only a plain identifier is taken.
    bool plain = !generator.empty() && !(generator[0] >= '0' && generator[0] <= '9');
    for (char c : generator)
        plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '$');
    if (!plain)
        detail::usageError("not a generator name: \"" + std::string(generator) + "\"");
    const std::string sql = "SELECT GEN_ID(" + std::string(generator) + ", " +
                            std::to_string(step) + ") FROM RDB$DATABASE";
    Database &db = tr.database();
    if (!db.isAttached())
        detail::usageError("the database is not attached");
    detail::Status st(detail::charsetFromName(db.params().charset));
    // One call that prepares, runs and frees: the value is asked for as BIGINT
    // (dialect 1 would otherwise describe it differently).
    static Firebird::IMessageMetadata *const out = [] {
        detail::Status s;
        Firebird::IMetadataBuilder *b = master()->getMetadataBuilder(&s, 1);
        b->setType(&s, 0, SQL_INT64 | 1u);
        b->setLength(&s, 0, sizeof(std::int64_t));
        b->setScale(&s, 0, 0);
        Firebird::IMessageMetadata *m = b->getMetadata(&s);
        b->release();
        return m;
    }();
    alignas(8) unsigned char buf[32] = {};
    db.handle()->execute(&st, tr.handle(), static_cast<unsigned>(sql.size()), sql.c_str(),
                         static_cast<unsigned>(db.params().dialect), nullptr, nullptr, out, buf);
    std::int64_t value;
    // The value is read at the offset the metadata reports rather than at a fixed position.
    std::memcpy(&value, buf + out->getOffset(&st, 0), sizeof value);
    return value;
}

namespace detail {

StatementWords statementWords(std::string_view sql, std::size_t max)
{
    StatementWords out;
    const std::size_t n = sql.size();
    std::size_t i = 0;
    bool closed = false; // a ";" was met: only blanks and comments may follow
    while (i < n) {
        const char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const std::size_t e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? n : e + 2;
        } else if (c == ';' && !closed) {
            closed = true;
            ++i;
        } else if (!closed &&
                   (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')) {
            // A word beyond max sets more, so callers can tell the text was not fully read.
            if (out.words.size() == max) {
                out.more = true;
                break;
            }
            std::string w;
            while (i < n && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' ||
                             sql[i] == '$'))
                w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
            out.words.push_back(std::move(w));
        } else {
            out.more = true;
            break;
        }
    }
    return out;
}

void transactionControlError(std::string_view sql)
{
    // Only the first 200 bytes of the SQL are quoted in the error.
    std::string head(sql.substr(0, 200));
    throw Error("Команда управления транзакцией не выполняется: транзакцию завершает сама "
                "программа (" +
                    head + ")",
                0, 0);
}

} // namespace detail

// "ROLLBACK WORK TO SAVEPOINT A" yields ROLLBACK, WORK, TO, so to is 2 and w[2] is TO, giving
// false. Plain ROLLBACK, any COMMIT (COMMIT RETAINING included) and SET TRANSACTION give true.
bool endsTransaction(std::string_view sql)
{
    const std::vector<std::string> w = detail::statementWords(sql, 3).words;
    if (w.empty())
        return false;
    if (w[0] == "COMMIT")
        return true;
    if (w[0] == "ROLLBACK") {
        // ROLLBACK [WORK] TO [SAVEPOINT] name keeps the transaction.
        const std::size_t to = w.size() > 1 && w[1] == "WORK" ? 2 : 1;
        return !(w.size() > to && w[to] == "TO");
    }
    return w[0] == "SET" && w.size() > 1 && w[1] == "TRANSACTION";
}

void executeImmediate(Transaction &tr, std::string_view sql)
{
    Database &db = tr.database();
    if (!db.isAttached())
        detail::usageError("the database is not attached");
    if (endsTransaction(sql))
        detail::transactionControlError(sql);
    // A query in a script is run for its effect (a selectable procedure may
    // change data); its rows are read and dropped.
    std::size_t at = sql.find_first_not_of(" \t\r\n");
    if (at != std::string_view::npos) {
        std::string head;
        // Reads up to six letters after leading blanks. "  select *" gives SELECT, and "WITH x"
        // stops at the space, giving WITH.
        for (std::size_t i = at;
             i < sql.size() && i < at + 6 && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
            head += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
        if (head == "SELECT" || head == "WITH") {
            Statement query(tr, sql);
            query.execute();
            while (query.fetch()) {
            }
            return;
        }
    }
    // Other statements are converted to the connection character set and run with no input or
    // output messages.
    const detail::Charset cs = detail::charsetFromName(db.params().charset);
    const std::string text = detail::toConnection(cs, sql);
    detail::Status st(cs);
    Firebird::ITransaction *const before = tr.handle();
    Firebird::ITransaction *const after = db.handle()->execute(
        &st, before, static_cast<unsigned>(text.size()), text.c_str(),
        static_cast<unsigned>(db.params().dialect), nullptr, nullptr, nullptr, nullptr);
    // execute returns the transaction in effect after the statement, so an unchanged handle means
    // the transaction was left alone.
    if (after == before)
        return;
    // Whatever slipped past the check above and ended the transaction on the
    // server: the client library has freed its handle, so it is forgotten
    // rather than used again; a transaction the statement started is undone.
    if (after) {
        detail::QuietStatus quiet;
        after->rollback(&quiet);
        if (quiet.failed())
            after->release();
    }
    // Clearing tra before throwing makes the next handle() start a fresh transaction instead of
    // using the freed one.
    tr.d->tra = nullptr;
    detail::transactionControlError(sql);
}

} // namespace fb
