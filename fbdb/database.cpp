// Attaching to and creating databases through the client library's dispatcher.
// The dispatcher chooses the embedded engine for a plain path and the remote
// provider for "host:path".

#include "fbdb/internal.h"
#include "platform/termination_signals.h"

#include <clocale>
#include <ibase.h>
#include <langinfo.h>

namespace fb {

namespace {

// The client library converts file names between UTF-8 and the code set of
// the C locale. A process that never chose a locale is in "C" (ASCII) and
// could not name a file with Cyrillic letters; the program's strings are
// UTF-8, so its character type is declared as such.
void ensureUtf8CharacterType()
{
    const std::string_view codeset = nl_langinfo(CODESET);
    if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII")
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

Firebird::IMaster *master()
{
    static Firebird::IMaster *const m = [] {
        ensureUtf8CharacterType();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

namespace detail {

Firebird::IProvider *provider()
{
    // One dispatcher for the whole program; it lives until the process ends.
    static Firebird::IProvider *const p = master()->getDispatcher();
    return p;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *const u = master()->getUtilInterface();
    return u;
}

KeepTerminationSignals::~KeepTerminationSignals()
{
    lx::platform::keepTerminationSignals();
}

} // namespace detail

namespace {

// Parameter block of an attachment; the builder is disposed on every path.
class Dpb
{
public:
    Dpb(detail::Status &st, const ConnectParams &p)
    {
        b = detail::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        try {
            // Names are UTF-8 inside the program, whatever the process locale says.
            b->insertTag(&st, isc_dpb_utf8_filename);
            b->insertString(&st, isc_dpb_user_name, p.user.c_str());
            if (!p.password.empty())
                b->insertString(&st, isc_dpb_password, p.password.c_str());
            if (!p.charset.empty())
                b->insertString(&st, isc_dpb_lc_ctype, p.charset.c_str());
            if (!p.role.empty())
                b->insertString(&st, isc_dpb_sql_role_name, p.role.c_str());
            b->insertInt(&st, isc_dpb_sql_dialect, p.dialect);
            if (p.forcedWrites)
                b->insertInt(&st, isc_dpb_force_write, *p.forcedWrites ? 1 : 0);
        } catch (...) {
            b->dispose();
            throw;
        }
    }
    ~Dpb() { b->dispose(); }
    Firebird::IXpbBuilder *operator->() const { return b; }

private:
    Firebird::IXpbBuilder *b;
};

void checkParams(const ConnectParams &p)
{
    if (p.database.empty())
        detail::usageError("no database name given");
    if (p.dialect != 1 && p.dialect != 3)
        detail::usageError("SQL dialect must be 1 or 3, not " + std::to_string(p.dialect));
}

} // namespace

void Database::Impl::rollbackAll()
{
    for (TransactionState *t : transactions)
        t->releaseQuietly(true);
}

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database()
{
    if (d->att) {
        d->rollbackAll();
        detail::QuietStatus st;
        d->att->detach(&st);
        if (st.failed())
            d->att->release();
        d->att = nullptr;
    }
    // Transaction objects that outlive the database must not reach back into it.
    for (TransactionState *t : d->transactions)
        t->dbImpl = nullptr;
}

void Database::Impl::open(const ConnectParams &p, std::optional<int> createPageSize)
{
    checkParams(p);
    if (att)
        detail::usageError("the database is already attached: " + params.database);
    const detail::Charset cs = detail::charsetFromName(p.charset);
    detail::Status st(cs);
    Dpb dpb(st, p);
    const detail::KeepTerminationSignals keepSignals;
    if (createPageSize) {
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1251");
        dpb->insertInt(&st, isc_dpb_page_size, *createPageSize);
        att = detail::provider()->createDatabase(&st, p.database.c_str(), dpb->getBufferLength(&st),
                                                 dpb->getBuffer(&st));
    } else {
        att = detail::provider()->attachDatabase(&st, p.database.c_str(), dpb->getBufferLength(&st),
                                                 dpb->getBuffer(&st));
    }
    params = p;
    charset = cs;
}

void Database::attach(const ConnectParams &params)
{
    d->open(params, std::nullopt);
}

void Database::create(const ConnectParams &params, int pageSize)
{
    d->open(params, pageSize);
}

void Database::detach()
{
    if (!d->att)
        return;
    d->rollbackAll();
    detail::Status st(d->charset);
    // The object is detached afterwards whatever the server answers: a lost
    // connection must not leave a half-open handle behind.
    Firebird::IAttachment *att = d->att;
    d->att = nullptr;
    try {
        att->detach(&st);
    } catch (...) {
        att->release();
        throw;
    }
}

void Database::dropDatabase()
{
    if (!d->att)
        detail::usageError("no database is attached");
    d->rollbackAll();
    detail::Status st(d->charset);
    d->att->dropDatabase(&st); // releases the attachment on success
    d->att = nullptr;
}

bool Database::isAttached() const
{
    return d->att != nullptr;
}

const ConnectParams &Database::params() const
{
    return d->params;
}

Firebird::IAttachment *Database::handle() const
{
    return d->att;
}

} // namespace fb
