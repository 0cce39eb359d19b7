// Preparing, executing and fetching. Everything that has a size is allocated
// at prepare; execute and fetch work in the buffers made then.

#include "fbdb/sql_params.h"
#include "fbdb/statement_impl.h"

#include <ibase.h>

namespace fb {

namespace {

// Copies each field's metadata into a Field. The low bit of the type, the nullable flag, is
// cleared so that comparisons with SQL_TEXT and the other type codes match whether or not the
// field allows null.
std::vector<detail::Field> describe(detail::Status &st, Firebird::IMessageMetadata *meta)
{
    const unsigned n = meta->getCount(&st);
    std::vector<detail::Field> fields(n);
    for (unsigned i = 0; i < n; ++i) {
        detail::Field &f = fields[i];
        f.type = meta->getType(&st, i) & ~1u;
        f.subType = meta->getSubType(&st, i);
        f.scale = meta->getScale(&st, i);
        f.length = meta->getLength(&st, i);
        f.offset = meta->getOffset(&st, i);
        f.nullOffset = meta->getNullOffset(&st, i);
        f.charSet = meta->getCharSet(&st, i);
    }
    return fields;
}

// Input layout: CHAR parameters are sent as VARCHAR so that the program
// never pads, and every parameter may be null.
Firebird::IMessageMetadata *inputLayout(detail::Status &st, Firebird::IMessageMetadata *server)
{
    // Starts from the server's layout and changes only the types; the builder is released on both
    // paths, and the new metadata belongs to the caller, which keeps it as inMeta.
    Firebird::IMetadataBuilder *b = server->getBuilder(&st);
    try {
        const unsigned n = server->getCount(&st);
        for (unsigned i = 0; i < n; ++i) {
            unsigned t = server->getType(&st, i) & ~1u;
            if (t == SQL_TEXT)
                t = SQL_VARYING;
            b->setType(&st, i, t | 1u);
        }
        Firebird::IMessageMetadata *m = b->getMetadata(&st);
        b->release();
        return m;
    } catch (...) {
        b->release();
        throw;
    }
}

} // namespace

// Order matters: the cursor is closed before its statement is freed, and the metadata objects are
// released last.
Statement::Impl::~Impl()
{
    closeCursor();
    if (stmt) {
        detail::QuietStatus q;
        stmt->free(&q); // releases on success
        if (q.failed())
            stmt->release();
    }
    if (inMeta)
        inMeta->release();
    if (outMeta)
        outMeta->release();
}

// Setting cursor to null makes later calls, including the one in the destructor, do nothing.
void Statement::Impl::closeCursor()
{
    if (!cursor)
        return;
    detail::QuietStatus q;
    cursor->close(&q); // releases on success
    if (q.failed())
        cursor->release();
    cursor = nullptr;
}

// The handle is looked up on each call, so a statement whose database has been detached fails with
// a usage error.
Firebird::IAttachment *Statement::Impl::attachment() const
{
    Firebird::IAttachment *att = tr->database().handle();
    if (!att)
        detail::usageError("the database is not attached");
    return att;
}

const Statement::Impl::Param &Statement::Impl::param(std::string_view name) const
{
    const int at = paramIndex.find(name);
    if (at < 0)
        detail::usageError("unknown parameter \"" + std::string(name) + "\" in: " + sqlText);
    return params[static_cast<size_t>(at)];
}

int Statement::Impl::column(std::string_view name) const
{
    const int at = columnIndexByName.find(name);
    if (at < 0)
        detail::usageError("unknown column \"" + std::string(name) + "\" in: " + sqlText);
    return at;
}

// Both checks come before any read of outBuf: the index must be in range, and a row must have been
// delivered by execute or fetch.
const detail::Field &Statement::Impl::outField(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= outFields.size())
        detail::usageError("column " + std::to_string(i) + " is out of range (" +
                           std::to_string(outFields.size()) + " columns) in: " + sqlText);
    if (!rowReady)
        detail::usageError("no current row in: " + sqlText);
    return outFields[static_cast<size_t>(i)];
}

// No bounds check; callers pass an index already checked by outField or columnName.
std::string Statement::Impl::columnLabel(int i) const
{
    return columnNames[static_cast<size_t>(i)];
}

// Steps in order: rewrite the named parameters to '?', convert the text to the connection's
// character set, prepare, refuse transaction control, build the input layout and buffer, read the
// output layout and aliases, then map names to positions.
Statement::Statement(Transaction &tr, std::string_view sql) : d(std::make_unique<Impl>())
{
    d->tr = &tr;
    d->sqlText = std::string(sql);
    Firebird::IAttachment *att = d->attachment();
    const ConnectParams &cp = tr.database().params();
    d->cs = detail::charsetFromName(cp.charset);
    d->st.charset = d->cs;

    ParsedSql parsed = parseNamedParams(sql);
    const std::string text = detail::toConnection(d->cs, parsed.sql);
    d->stmt = att->prepare(&d->st, tr.handle(), static_cast<unsigned>(text.size()), text.c_str(),
                           static_cast<unsigned>(cp.dialect),
                           Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    switch (d->stmt->getType(&d->st)) {
    case isc_info_sql_stmt_start_trans:
    case isc_info_sql_stmt_commit:
    case isc_info_sql_stmt_rollback:
        // Executing it would free the transaction's handle behind its back.
        detail::transactionControlError(sql);
    default:
        break;
    }
    // Decides which of the three paths execute takes.
    d->hasCursor = (d->stmt->getFlags(&d->st) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;

    // serverIn is only the template for the input layout, so it is released on both paths once
    // inputLayout has finished.
    Firebird::IMessageMetadata *serverIn = d->stmt->getInputMetadata(&d->st);
    try {
        d->inMeta = inputLayout(d->st, serverIn);
    } catch (...) {
        serverIn->release();
        throw;
    }
    serverIn->release();
    d->inFields = describe(d->st, d->inMeta);
    // The buffer is sized by the rewritten layout; each null indicator is set to -1, so a
    // parameter never set is sent as NULL.
    d->inBuf.assign(d->inMeta->getMessageLength(&d->st), 0);
    for (const detail::Field &f : d->inFields)
        *reinterpret_cast<short *>(d->inBuf.data() + f.nullOffset) = -1; // unset means null

    d->outMeta = d->stmt->getOutputMetadata(&d->st);
    d->outFields = describe(d->st, d->outMeta);
    d->outBuf.assign(d->outMeta->getMessageLength(&d->st), 0);
    for (unsigned i = 0; i < d->outFields.size(); ++i) {
        d->columnNames.push_back(detail::fromConnection(d->cs, d->outMeta->getAlias(&d->st, i)));
        d->columnIndexByName.add(d->columnNames.back(), static_cast<int>(i)); // first wins
    }

    // The server's '?' count must match the names that parseNamedParams found, since each name is
    // bound by position.
    if (parsed.names.size() != d->inFields.size())
        detail::usageError("the server counts " + std::to_string(d->inFields.size()) +
                           " parameters, the text names " + std::to_string(parsed.names.size()) +
                           ": " + d->sqlText);
    // A repeated name such as :X in "a = :X OR b = :X" becomes one Param with positions 0 and 1.
    // add returns the existing index for a known name; otherwise it returns the new index, which
    // equals params.size().
    for (unsigned pos = 0; pos < parsed.names.size(); ++pos) {
        const auto at = static_cast<size_t>(
            d->paramIndex.add(parsed.names[pos], static_cast<int>(d->params.size())));
        if (at == d->params.size())
            d->params.push_back({parsed.names[pos], {}});
        d->params[at].positions.push_back(pos);
    }
}

Statement::~Statement() = default;

bool Statement::hasParam(std::string_view name) const
{
    return d->paramIndex.find(name) >= 0;
}

int Statement::paramIndex(std::string_view name) const
{
    return d->paramIndex.find(name);
}

std::vector<std::string> Statement::paramNames() const
{
    std::vector<std::string> names;
    names.reserve(d->params.size());
    for (const auto &p : d->params)
        names.push_back(p.name);
    return names;
}

// State is reset before the server call, so a failed execute leaves no stale row and fetch then
// refuses to run.
void Statement::execute()
{
    d->closeCursor();
    d->rowReady = false;
    d->singletonPending = false;
    d->executed = false;
    Firebird::ITransaction *tra = d->tr->handle();
    // Without parameters, null metadata and a null buffer are passed.
    Firebird::IMessageMetadata *in = d->inFields.empty() ? nullptr : d->inMeta;
    void *inData = d->inFields.empty() ? nullptr : d->inBuf.data();
    if (d->hasCursor) {
        d->cursor = d->stmt->openCursor(&d->st, tra, in, inData, d->outMeta, 0);
    } else if (d->outFields.empty()) {
        d->stmt->execute(&d->st, tra, in, inData, nullptr, nullptr);
    } else {
        // EXECUTE PROCEDURE, or DML with RETURNING: one row, readable at once.
        d->stmt->execute(&d->st, tra, in, inData, d->outMeta, d->outBuf.data());
        d->rowReady = true;
        d->singletonPending = true;
    }
    d->executed = true;
}

// With a cursor, each fetch fills outBuf with the next row. For a singleton, the first fetch
// reports the row already read by execute. Otherwise fetch returns false.
bool Statement::fetch()
{
    if (!d->executed)
        detail::usageError("fetch before execute: " + d->sqlText);
    if (d->cursor) {
        if (d->cursor->fetchNext(&d->st, d->outBuf.data()) == Firebird::IStatus::RESULT_OK) {
            d->rowReady = true;
            return true;
        }
        // The end: free the server's cursor now rather than at the next execute.
        d->closeCursor();
        d->rowReady = false;
        return false;
    }
    // The row already in outBuf counts as the first fetch; a second call falls through and returns
    // false.
    if (d->singletonPending) {
        d->singletonPending = false;
        return true;
    }
    d->rowReady = false;
    return false;
}

void Statement::close()
{
    d->closeCursor();
    d->rowReady = false;
    d->singletonPending = false;
}

// Returns 0 before the first execute instead of asking the server.
std::uint64_t Statement::rowsAffected() const
{
    if (!d->executed)
        return 0;
    return d->stmt->getAffectedRecords(&d->st);
}

int Statement::columnCount() const
{
    return static_cast<int>(d->outFields.size());
}

std::string Statement::columnName(int i) const
{
    if (i < 0 || i >= columnCount())
        detail::usageError("column " + std::to_string(i) + " is out of range (" +
                           std::to_string(columnCount()) + " columns) in: " + d->sqlText);
    return d->columnLabel(i);
}

// Unlike column(), an unknown name gives a negative index rather than an error.
int Statement::columnIndex(std::string_view name) const
{
    const int at = d->columnIndexByName.find(name);
    return at;
}

const std::string &Statement::sql() const
{
    return d->sqlText;
}

} // namespace fb
