#pragma once
// Firebird access layer over the Firebird 3 client library (OO API).
//
// Inside the program text is UTF-8; it crosses the connection in the
// connection character set (WIN1251 by default) and is converted here.
// A local path attaches through the embedded engine; "host:path" goes to
// that server.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IMaster;
class IStatus;
} // namespace Firebird

namespace fb {

using Date = std::chrono::year_month_day;

struct Timestamp
{
    Date date{};
    int hours = 0, minutes = 0, seconds = 0, fractions = 0; // fractions: 1/10000 s

    friend bool operator==(const Timestamp &, const Timestamp &) = default;
};

// A column or parameter value. monostate is SQL NULL.
using Value = std::variant<std::monostate, std::string, std::int64_t, double, Date, Timestamp>;

// Every failure of the server or the client library.
class Error : public std::runtime_error
{
public:
    Error(std::string text, int sqlCode, std::intptr_t gdsCode)
        : std::runtime_error(text), m_sqlCode(sqlCode), m_gdsCode(gdsCode)
    {}
    int sqlCode() const { return m_sqlCode; }           // e.g. -803, -625, -104
    std::intptr_t gdsCode() const { return m_gdsCode; } // first isc_* code of the vector
    std::string serverText() const { return what(); }   // the server's text, UTF-8
    // Another transaction holds or changed the row: a lock conflict, a lock
    // wait that timed out, an update conflict or a deadlock.
    bool isLockConflict() const { return isLockConflictCode(m_gdsCode); }
    // The wait for such a row ended by the transaction's lock timeout.
    bool isLockTimeout() const;
    static bool isLockConflictCode(std::intptr_t gdsCode);

private:
    int m_sqlCode;
    std::intptr_t m_gdsCode;
};

struct ConnectParams
{
    std::string database; // local path, or "server:path"
    std::string user = "SYSDBA";
    std::string password;
    std::string charset = "WIN1251"; // lc_ctype
    std::string role;
    int dialect = 3; // 1 or 3
    // Synchronous writes of the database file, when set (stored in the database).
    std::optional<bool> forcedWrites;
    // Seconds a write of a transaction started by Transaction::start() waits
    // for a row another transaction holds, before it fails with a lock error
    // (several workstations share one database: a wait must have an end).
    int lockTimeout = 5;
};

class Transaction;

class Database
{
public:
    Database();
    ~Database(); // detaches when attached
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void attach(const ConnectParams &params); // raises when already attached
    // Creates the database file (default character set WIN1251) and stays attached.
    void create(const ConnectParams &params, int pageSize = 8192);
    // Rolls back the transactions still active on this database first. The
    // object is detached afterwards even when the server reports an error.
    void detach();
    void dropDatabase(); // drops the attached database
    bool isAttached() const;
    const ConnectParams &params() const;

    Firebird::IAttachment *handle() const; // for the layer's own use

private:
    friend class Transaction;
    friend struct TransactionState;
    struct Impl;
    std::unique_ptr<Impl> d;
};

class Transaction
{
public:
    explicit Transaction(Database &db); // not started
    ~Transaction();                     // rolls back when active
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Read-write, read committed, waiting at most the database's lockTimeout
    // for a row another transaction holds; raises when active.
    void start();
    // Read-write, snapshot, no wait, without the transaction-level undo log:
    // for a bulk load that commits or rolls back as a whole (each statement
    // stays atomic on its own).
    void startBulkLoad();
    bool isActive() const;
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    Database &database() const;

    Firebird::ITransaction *handle(); // starts the transaction when needed

private:
    // Notices a transaction that a statement ended on the server.
    friend void executeImmediate(Transaction &tr, std::string_view sql);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A prepared statement. Parameters are written ":NAME" in the SQL text (the
// same name may appear more than once); a name is matched without regard to
// case. A statement is prepared once and may be executed many times.
class Statement
{
public:
    Statement(Transaction &tr, std::string_view sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Parameters (values stay set between executions).
    bool hasParam(std::string_view name) const;
    std::vector<std::string> paramNames() const;
    void setNull(std::string_view name);
    void setText(std::string_view name, std::string_view utf8);
    void setInt(std::string_view name, std::int64_t v);
    void setDouble(std::string_view name, double v);
    void setDate(std::string_view name, const Date &v);
    void setTimestamp(std::string_view name, const Timestamp &v);
    void setValue(std::string_view name, const Value &v);
    // The same by the position paramIndex() gives (-1 when absent), for rows
    // that set many parameters of one statement again and again.
    int paramIndex(std::string_view name) const;
    void setValue(int param, const Value &v);

    // Runs the statement. A select opens its cursor; fetch() then reads rows.
    // Executing again closes a cursor left open. EXECUTE PROCEDURE and
    // statements with RETURNING give one row that is readable at once and
    // that fetch() also returns, once. A parameter never set is NULL.
    void execute();
    bool fetch();
    void close();
    std::uint64_t rowsAffected() const; // insert, update, delete

    // Columns of the current row, by 0-based index or by name (case-insensitive).
    int columnCount() const;
    std::string columnName(int i) const;          // alias when given
    int columnIndex(std::string_view name) const; // -1 when absent
    bool isNull(int i) const;
    bool isNull(std::string_view name) const;
    std::string text(int i) const; // any type rendered as text; "" for null
    std::string text(std::string_view name) const;
    std::int32_t int32(int i) const; // 0 for null
    std::int32_t int32(std::string_view name) const;
    std::int64_t int64(int i) const;
    std::int64_t int64(std::string_view name) const;
    double dbl(int i) const;
    double dbl(std::string_view name) const;
    std::optional<Date> date(int i) const; // nullopt for null
    std::optional<Date> date(std::string_view name) const;
    std::optional<Timestamp> timestamp(int i) const; // a DATE comes back at midnight
    std::optional<Timestamp> timestamp(std::string_view name) const;
    Value value(int i) const;
    Value value(std::string_view name) const;

    const std::string &sql() const;

    struct Impl; // the layer's own

private:
    std::unique_ptr<Impl> d;
};

// Next value of a generator (sequence).
std::int64_t nextGeneratorValue(Transaction &tr, std::string_view generator, int step = 1);

// Executes one statement without parameters (DDL included). A statement
// that ends or starts a transaction is refused before it runs.
void executeImmediate(Transaction &tr, std::string_view sql);

// True when the statement would end or start a transaction on the server
// (COMMIT, ROLLBACK other than TO SAVEPOINT, SET TRANSACTION), wherever
// comments and line breaks stand between its words. Transactions end only
// through Transaction, which would otherwise keep a handle the server freed.
bool endsTransaction(std::string_view sql);

// The master interface of the client library (loaded once).
Firebird::IMaster *master();

} // namespace fb
