#pragma once
// SQL scripts: splitting script text into statements and running them.
//
// A script is what the command-line SQL tool of the server reads: statements
// ended by a terminator (";" unless SET TERM changes it), comments, and a few
// client commands. The splitter knows nothing about where scripts come from;
// INPUT includes go through a callback, so the caller decides which files may
// be read. The runner executes the statements in one transaction.
//
//   auto statements = fb::splitScript(text, resolver, "update.sql");
//   fb::runScript(tr, statements, options);
//
// Client commands understood by the splitter (case-insensitive):
//   SET TERM <x>        new terminator (any text without blanks); not emitted
//   SET SQL DIALECT n   emitted; the runner checks it against the connection
//   SET NAMES <cs>      emitted; the connection's character set is fixed by the
//                       caller, so the runner ignores it
//   COMMIT [WORK], ROLLBACK [WORK]   (comments and line breaks may stand
//                       around the words); any other statement that would end
//                       or start a transaction (COMMIT RETAIN, SET TRANSACTION,
//                       ...) is refused
//   INPUT <file>        file as 'name', "name" or a bare word; emitted as a
//                       marker and followed by the statements of that file

#include "fbdb/fbdb.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fb {

struct ScriptStatement
{
    enum class Kind { Sql, Commit, Rollback, SetDialect, SetNames, Input };

    Kind kind = Kind::Sql;
    // Sql: the statement without its terminator (inner comments kept);
    // SetNames: the character set; Input: the file name as written.
    std::string text;
    int dialect = 0;    // SetDialect
    int line = 0;       // 0-based index of the line where the statement starts
    std::string source; // the source holding it: the split's name or the INPUT file's
};

// A script handed over for an INPUT command.
struct ScriptSource
{
    std::string name; // passed back as fromSource for INPUTs inside it
    std::string text;
};

// Returns the script an INPUT names (relative to fromSource, the source the
// command is in), or nothing when it may not or cannot be read.
using IncludeResolver = std::function<std::optional<ScriptSource>(const std::string &name,
                                                                  const std::string &fromSource)>;

// A script that cannot be split, or a statement that failed. For a failed
// statement sqlCode() and gdsCode() are the server's; for a parse error 0.
class ScriptError : public Error
{
public:
    ScriptError(std::string text, int sqlCode, std::intptr_t gdsCode, ScriptStatement statement,
                bool parseError)
        : Error(std::move(text), sqlCode, gdsCode), m_statement(std::move(statement)),
          m_parseError(parseError)
    {}
    // The failing statement; for a parse error the text where it starts.
    const ScriptStatement &statement() const { return m_statement; }
    bool isParseError() const { return m_parseError; }

private:
    ScriptStatement m_statement;
    bool m_parseError;
};

// Splits script text (UTF-8) into statements. INPUT is refused when no
// resolver is given; includes may nest up to 16 levels, one split takes at
// most 1000 of them and 32 MB of included text. The terminator is one
// setting for the whole run, as in the command-line tool: an included file
// starts with the current one and a SET TERM inside it stays in force.
// Text after the last terminator counts as one more statement.
// Throws ScriptError (isParseError) on an unterminated literal or comment, a
// malformed client command, a refused transaction statement or a refused INPUT.
std::vector<ScriptStatement> splitScript(std::string_view text,
                                         const IncludeResolver &resolver = {},
                                         const std::string &sourceName = {});

// True when the statement changes metadata (CREATE, ALTER, DROP, RECREATE,
// DECLARE, COMMENT, GRANT, REVOKE, SET GENERATOR, SET STATISTICS).
bool isDdlStatement(std::string_view sql);

struct ScriptRunOptions
{
    // Commit (retaining) after every DDL statement, so that later statements
    // see the new objects. A failed commit is that statement's failure; the
    // transaction is then rolled back (retaining).
    bool autoCommitDdl = true;
    // Called before every statement; index counts from 0.
    std::function<void(const ScriptStatement &, std::size_t index, std::size_t count)> progress;
    // Called when a statement fails; true skips it and goes on. Unset: stop.
    std::function<bool(const Error &, const ScriptStatement &)> ignoreError;
};

struct ScriptRunResult
{
    std::size_t executed = 0; // SQL statements that succeeded
    std::size_t ignored = 0;  // SQL statements that failed and were skipped
};

// Runs the statements in tr. COMMIT and ROLLBACK end tr (the next statement
// starts it again); what is pending at the end is left for the caller.
// Throws ScriptError for the first failure not ignored, and for a SET SQL
// DIALECT that differs from the connection's dialect.
ScriptRunResult runScript(Transaction &tr, const std::vector<ScriptStatement> &statements,
                          const ScriptRunOptions &options = {});

} // namespace fb
