/*
 * Runs backup and restore through the Firebird service manager and watches their verbose output.
 * Each action opens a ServiceSession, builds a start block through Spb, starts the action and
 * drains its output into an OutputWatch. The watch forwards each line, keeps error lines and the
 * reported byte count, and throws after the service has ended if it saw any error line. The
 * session's Status turns a failed client call into fb::Error, so a failure to attach, start or
 * query throws at once, and the destructor detaches on every path.
 */
#include "fbdb/services.h"

#include "encoding/encoding.h"
#include "fbdb/internal.h"

#include <cstring>

namespace fb {

namespace {

// Parameter block builder disposed on every path.
class Spb
{
public:
    // If getXpbBuilder fails, the throwing Status ends the constructor, so the destructor never
    // runs on an unset pointer.
    Spb(detail::Status &st, unsigned kind) : b(detail::util()->getXpbBuilder(&st, kind, nullptr, 0))
    {}
    ~Spb() { b->dispose(); }
    Firebird::IXpbBuilder *operator->() const { return b; }

private:
    Firebird::IXpbBuilder *b;
};

// Requires each lead byte of a 1- to 4-byte form to be followed by that many continuation bytes
// (10xxxxxx). A sequence cut off at the end of the string fails.
bool validUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Example: 0xD0 >> 5 is 6, so the character takes 2 bytes. A stray continuation byte such
        // as 0x90 matches no form, so n is 0.
        const size_t n = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

class ServiceSession
{
public:
    explicit ServiceSession(const ServiceParams &p)
    {
        Spb spb(st, Firebird::IXpbBuilder::SPB_ATTACH);
        spb->insertTag(&st, isc_spb_utf8_filename); // file names below are UTF-8
        spb->insertString(&st, isc_spb_user_name, p.user.c_str());
        if (!p.password.empty())
            spb->insertString(&st, isc_spb_password, p.password.c_str());
        // A non-empty server gives a name such as "dbhost:service_mgr".
        const std::string name = p.server.empty() ? "service_mgr" : p.server + ":service_mgr";
        // Lives until the constructor returns, so it covers the attach call, which may be the
        // engine's first use.
        const detail::KeepTerminationSignals keepSignals;
        svc = detail::provider()->attachServiceManager(&st, name.c_str(), spb->getBufferLength(&st),
                                                       spb->getBuffer(&st));
    }

    ~ServiceSession()
    {
        // A destructor must not throw, so detach reports through a status that never throws.
        detail::QuietStatus q;
        svc->detach(&q); // releases on success
        // A failed detach has not released the object, so it is released here.
        if (q.failed())
            svc->release();
    }

    ServiceSession(const ServiceSession &) = delete;
    ServiceSession &operator=(const ServiceSession &) = delete;

    void start(Firebird::IXpbBuilder *spb)
    {
        svc->start(&st, spb->getBufferLength(&st), spb->getBuffer(&st));
    }

    // Reads the service's output until it ends and hands it on line by line.
    // The output is read as it comes and split at its line breaks here: a
    // line asked for on its own may come back in pieces when the service has
    // not written all of it yet, and a piece is no line (a piece without
    // "gbak:" would pass for an error). A failure of the service comes back
    // as the status of a query.
    void drain(const VerboseLine &verboseLine, const ServiceIdle &idle)
    {
        // Wait at most one second for output: tag, 2-byte length, 4-byte seconds.
        const unsigned char sendBuf[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
        const unsigned sendLen = sizeof sendBuf;
        // Asks for all output the service has ready, up to the end of its output, in one answer.
        const unsigned char receive[] = {isc_info_svc_to_eof};
        unsigned char result[16384];
        std::string pending;
        // Drops a trailing CR so that CRLF output gives the same lines, and skips empty lines. A
        // line that is not valid UTF-8 is taken as cp1251 and converted.
        const auto emit = [&](std::string_view raw) {
            if (!raw.empty() && raw.back() == '\r')
                raw.remove_suffix(1);
            if (raw.empty() || !verboseLine)
                return;
            verboseLine(validUtf8(raw) ? std::string(raw) : lx::enc::cp1251ToUtf8(raw));
        };

        for (;;) {
            // Prefilling with isc_info_end makes the parse below stop where the answer ends.
            std::memset(result, isc_info_end, sizeof result);
            svc->query(&st, sendLen, sendBuf, sizeof receive, receive, sizeof result, result);
            bool gotData = false, waiting = false;
            const unsigned char *p = result;
            const unsigned char *const end = result + sizeof result;
            // An answer is a series of items, each one tag byte. A to_eof item also carries a
            // 2-byte little-endian length and then its data. A length running past the buffer
            // stops the parse.
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_to_eof) {
                    if (end - p < 2)
                        break;
                    const unsigned len = static_cast<unsigned>(
                        isc_vax_integer(reinterpret_cast<const ISC_SCHAR *>(p), 2));
                    p += 2;
                    if (len > static_cast<unsigned>(end - p))
                        break;
                    pending.append(reinterpret_cast<const char *>(p), len);
                    gotData = gotData || len > 0;
                    p += len;
                } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
                    waiting = true;
                } else if (item == isc_info_truncated) {
                    gotData = true; // the rest follows in the next answer
                } else {
                    // Any other tag ends the parse of this answer.
                    break;
                }
            }
            // Only complete lines leave pending. With pending "a\nb", "a" is emitted and "b" waits
            // for the next answer.
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                emit(std::string_view(pending).substr(0, nl));
                pending.erase(0, nl + 1);
            }
            // Data came, so the next query goes out at once, without an idle call.
            if (gotData)
                continue;
            if (!waiting)
                break; // nothing and no time-out: the service has finished
            if (idle)
                idle();
        }
        // The last line may have no line break.
        emit(pending);
    }

    // Public so that the actions can hand it to Spb and the builder calls. File names are sent as
    // UTF-8 (see the attach tag), so no conversion is needed.
    detail::Status st{detail::Charset::Passthrough};

private:
    Firebird::IService *svc = nullptr;
};

} // namespace

// Examples: "[::1]:/db/a.fdb" finds "]:" at 4, so the colon is at 5, giving "[::1]" and
// "/db/a.fdb". "srv:/a.fdb" gives "srv" and "/a.fdb". "C:\a.fdb" has its colon at 1 and stays a
// local path, as does "[::1]" with no "]:".
std::pair<std::string, std::string> splitServerPath(std::string_view database)
{
    size_t colon;
    if (!database.empty() && database[0] == '[') { // [IPv6]:path
        const size_t close = database.find("]:");
        colon = close == std::string_view::npos ? close : close + 1;
    } else {
        colon = database.find(':');
    }
    // "C:\..." is a drive letter, not a host.
    if (colon == std::string_view::npos || colon <= 1)
        return {std::string(), std::string(database)};
    return {std::string(database.substr(0, colon)), std::string(database.substr(colon + 1))};
}

bool isServiceErrorLine(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r' ||
                             line.back() == '\n'))
        line.remove_suffix(1);
    if (line.empty())
        return false;
    constexpr std::string_view prefix = "gbak:";
    // A line without the prefix is the printed status of a failure.
    if (line.substr(0, prefix.size()) != prefix)
        return true;
    line.remove_prefix(prefix.size());
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    // The first 32 characters are enough for the longest word tested (25). Example: "gbak: error:
    // ..." gives true, and "gbak:writing data" gives false.
    std::string head(line.substr(0, 32));
    for (char &c : head)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (std::string_view word : {"ERROR", "WARNING", "EXITING BEFORE COMPLETION"})
        if (std::string_view(head).substr(0, word.size()) == word)
            return true;
    return false;
}

namespace {

// Passes every line on, keeps the error lines and the reported size.
struct OutputWatch
{
    VerboseLine verboseLine;
    std::string errors;
    std::uint64_t bytesWritten = 0;

    // The callback captures this, so the watch must outlive the drain that calls it, as it does in
    // both actions.
    VerboseLine callback()
    {
        return [this](const std::string &line) {
            if (verboseLine)
                verboseLine(line);
            // An error line is kept and not searched for a size.
            if (isServiceErrorLine(line)) {
                if (!errors.empty())
                    errors += '\n';
                errors += line;
                return;
            }
            // Takes the digits just before the last " bytes written". For "gbak:... 1048576 bytes
            // written" the result is 1048576. With no digits there, the count is left as it was.
            constexpr std::string_view tail = " bytes written";
            const size_t at = line.rfind(tail);
            if (at == std::string::npos)
                return;
            size_t begin = at;
            while (begin > 0 && line[begin - 1] >= '0' && line[begin - 1] <= '9')
                --begin;
            if (begin < at)
                bytesWritten = std::stoull(line.substr(begin, at - begin));
        };
    }

    // Called only after drain has returned, so the error carries every error line, joined by line
    // breaks.
    void check() const
    {
        if (!errors.empty())
            throw Error(errors, 0, 0);
    }
};

} // namespace

std::uint64_t backupDatabase(const ServiceParams &params, const std::string &dbPath,
                             const std::string &backupFile, VerboseLine verboseLine,
                             ServiceIdle idle, const BackupOptions &options)
{
    OutputWatch watch{std::move(verboseLine), {}, 0};
    ServiceSession s(params);
    Spb spb(s.st, Firebird::IXpbBuilder::SPB_START);
    spb->insertTag(&s.st, isc_action_svc_backup);
    spb->insertString(&s.st, isc_spb_dbname, dbPath.c_str());
    spb->insertString(&s.st, isc_spb_bkp_file, backupFile.c_str());
    if (options.nonTransportable)
        spb->insertInt(&s.st, isc_spb_options, isc_spb_bkp_non_transportable);
    // Verbose output is what carries the error lines and the byte count that the watch reads.
    spb->insertTag(&s.st, isc_spb_verbose);
    // The block must be complete before start. Later insertions would not be sent.
    s.start(spb.operator->());
    s.drain(watch.callback(), idle);
    watch.check();
    return watch.bytesWritten;
}

void restoreDatabase(const ServiceParams &params, const std::string &backupFile,
                     const std::string &dbPath, const RestoreOptions &options,
                     VerboseLine verboseLine, ServiceIdle idle)
{
    OutputWatch watch{std::move(verboseLine), {}, 0};
    ServiceSession s(params);
    Spb spb(s.st, Firebird::IXpbBuilder::SPB_START);
    spb->insertTag(&s.st, isc_action_svc_restore);
    spb->insertString(&s.st, isc_spb_bkp_file, backupFile.c_str());
    spb->insertString(&s.st, isc_spb_dbname, dbPath.c_str());
    // Exactly one of create and replace is sent. Create refuses an existing file.
    int flags = options.replace ? isc_spb_res_replace : isc_spb_res_create;
    if (options.useAllSpace)
        flags |= isc_spb_res_use_all_space;
    spb->insertInt(&s.st, isc_spb_options, flags);
    // Zero or less leaves the item out, so the backup or the server decides.
    if (options.pageSize > 0)
        spb->insertInt(&s.st, isc_spb_res_page_size, options.pageSize);
    if (options.pageBuffers > 0)
        spb->insertInt(&s.st, isc_spb_res_buffers, options.pageBuffers);
    spb->insertTag(&s.st, isc_spb_verbose);
    s.start(spb.operator->());
    s.drain(watch.callback(), idle);
    watch.check();
}

void restoreDatabase(const ServiceParams &params, const std::string &backupFile,
                     const std::string &dbPath, bool replace, VerboseLine verboseLine,
                     ServiceIdle idle)
{
    RestoreOptions options;
    options.replace = replace;
    restoreDatabase(params, backupFile, dbPath, options, std::move(verboseLine), std::move(idle));
}

} // namespace fb
