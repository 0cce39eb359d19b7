/*
 * Turns SQL script text into a list of ScriptStatement records and runs such a list in one
 * transaction. Splitter::split walks the text one character at a time and steps over comments and
 * quoted literals, so a terminator inside them does not end a statement. It hands each finished
 * piece to finish, which sorts it into a client command, a COMMIT/ROLLBACK or plain SQL. For
 * INPUT, finish records a marker and include asks the resolver for the named text, then splits it
 * with the same Splitter, so the terminator and the include counters are shared by every nested
 * file. runScript executes the records in order and can commit retaining after each DDL statement.
 */
#include "fbdb/sql_script.h"

#include "fbdb/internal.h"

#include <algorithm>
#include <cctype>

namespace fb {

namespace {

// Depth is 0 for the top text, so an INPUT found at depth 16 is refused because depth + 1 would be
// 17.
constexpr int kMaxIncludeDepth = 16;
// Files that include each other several times would otherwise multiply
// without bound.
constexpr std::size_t kMaxIncludes = 1000;
// 32 << 20 bytes, 32 MB, summed over all texts included during one split; the top text itself is
// not counted.
constexpr std::size_t kMaxIncludedText = std::size_t(32) << 20;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Any byte at or above 0x80 counts, so a UTF-8 letter just before a q' keeps it from being read as
// a q-literal.
bool isIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string upper(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Words separated by blanks; enough for the client commands, which hold no
// literals except INPUT's file name (taken from the rest of the text).
std::vector<std::string_view> words(std::string_view s, std::size_t max)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    // Stops once max words are collected; words("SET  TERM ^", 4) yields SET, TERM and ^, and
    // leading or repeated blanks produce no empty words.
    while (i < s.size() && out.size() < max) {
        while (i < s.size() && isBlank(s[i]))
            ++i;
        std::size_t b = i;
        while (i < s.size() && !isBlank(s[i]))
            ++i;
        if (i > b)
            out.push_back(s.substr(b, i - b));
    }
    return out;
}

// What follows the first n words.
std::string_view afterWords(std::string_view s, std::size_t n)
{
    // Skips n words the same way words does, so afterWords("SET TERM  ^ ", 2) is "^"; with fewer
    // than n words the result is empty.
    std::size_t i = 0;
    for (std::size_t k = 0; k < n; ++k) {
        while (i < s.size() && isBlank(s[i]))
            ++i;
        while (i < s.size() && !isBlank(s[i]))
            ++i;
    }
    return trimmed(s.substr(i));
}

// Used to move the line counter past multi-line comments and literals that the scanner jumps over
// in one step.
int countLines(std::string_view s)
{
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// Holds what one split needs across nested INPUTs: the current terminator, the counters for the
// include limits and the collected statements. splitScript makes one per call.
class Splitter
{
public:
    explicit Splitter(const IncludeResolver &resolver) : m_resolver(resolver) {}

    void split(std::string_view text, const std::string &source, int depth);
    // Moves the collected statements out, so it is meant to be called once, after split.
    std::vector<ScriptStatement> take() { return std::move(m_out); }

private:
    // At most the first 200 characters of the fragment, trimmed, become the statement text; the
    // codes are 0 and the error is flagged as a parse error.
    [[noreturn]] void parseError(const std::string &message, std::string_view fragment, int line,
                                 const std::string &source) const
    {
        ScriptStatement st;
        st.text = std::string(trimmed(fragment.substr(0, 200)));
        st.line = line;
        st.source = source;
        throw ScriptError(message, 0, 0, std::move(st), true);
    }

    void finish(std::string_view raw, int line, const std::string &source, int depth);
    void include(const std::string &name, int line, const std::string &source, int depth);

    // Held by reference, so the resolver must outlive the Splitter; in splitScript both live for
    // the length of the call.
    const IncludeResolver &m_resolver;
    std::size_t m_includes = 0;
    std::size_t m_includedText = 0;
    // Changed only by SET TERM in finish and never reset per file, so an included file starts with
    // the caller's terminator and a change made inside it stays after it returns.
    std::string m_terminator = ";";
    std::vector<ScriptStatement> m_out;
};

void Splitter::split(std::string_view text, const std::string &source, int depth)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    int line = 0;
    // npos means no statement has begun, so blanks, comments and stray terminators before a
    // statement are not part of it.
    std::size_t start = std::string_view::npos; // first character of the current statement
    int startLine = 0;

    // Marks the first character that is not blank, comment or terminator as the statement's start
    // and records its line.
    auto begin = [&] {
        if (start == std::string_view::npos) {
            start = i;
            startLine = line;
        }
    };

    while (i < n) {
        const char c = text[i];
        const char next = i + 1 < n ? text[i + 1] : '\0';
        if (isBlank(c)) {
            if (c == '\n')
                ++line;
            ++i;
            continue;
        }
        if (c == '-' && next == '-') {
            // A comment before a statement is not part of it; inside one it is kept.
            while (i < n && text[i] != '\n')
                ++i;
            // The newline is left in place so the blank branch above still counts it.
            continue;
        }
        if (c == '/' && next == '*') {
            const std::size_t e = text.find("*/", i + 2);
            if (e == std::string_view::npos)
                parseError("Незакрытый комментарий в скрипте", text.substr(i), line, source);
            line += countLines(text.substr(i, e - i));
            i = e + 2;
            continue;
        }
        // Literals are skipped whole by the branches below, so a terminator inside one is never
        // seen here. With SET TERM ^ in force, a ';' inside a procedure body is an ordinary
        // character and the body stays one statement.
        if (text.compare(i, m_terminator.size(), m_terminator) == 0) {
            // Step over it first: SET TERM changes the terminator inside finish().
            const std::size_t end = i;
            i += m_terminator.size();
            // Two terminators in a row, as in ";;", produce no statement.
            if (start != std::string_view::npos)
                finish(text.substr(start, end - start), startLine, source, depth);
            start = std::string_view::npos;
            continue;
        }
        // Called before the literal branches so that a statement may start with a quote.
        begin();
        if (c == '\'' || c == '"') {
            // Quotes double inside: 'it''s', "a ""b""".
            std::size_t j = i + 1;
            for (;;) {
                // For 'it''s' the first find stops at the doubled quote at offset 3, j jumps to 5,
                // and the next find stops at the final quote, which ends the literal.
                j = text.find(c, j);
                if (j == std::string_view::npos)
                    parseError(c == '\'' ? "Незакрытая строка в скрипте"
                                         : "Незакрытый идентификатор в кавычках в скрипте",
                               text.substr(i), line, source);
                if (j + 1 < n && text[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            // Newlines inside the literal still advance the line count of later statements.
            line += countLines(text.substr(i, j - i));
            i = j + 1;
            continue;
        }
        // The check on the previous character keeps a name that ends in q and is followed by a
        // quote from being taken as a q-literal, and i + 2 < n guarantees that the opening mark
        // exists.
        if ((c == 'q' || c == 'Q') && next == '\'' && i + 2 < n &&
            (i == 0 || !isIdentChar(text[i - 1]))) {
            // q'<x>...<x>': the closing mark is the bracket pair of x, or x itself.
            const char open = text[i + 2];
            // For q'{a}b}' the mark is "}'": searching from the 'a' skips "}b" and stops at the
            // last brace, so the literal body is "a}b".
            const char close = open == '('   ? ')'
                               : open == '[' ? ']'
                               : open == '{' ? '}'
                               : open == '<' ? '>'
                                             : open;
            const char mark[2] = {close, '\''};
            // The search starts after the opening mark, so in q'!x!' the first '!' cannot close
            // the literal.
            const std::size_t e = text.find(std::string_view(mark, 2), i + 3);
            if (e == std::string_view::npos)
                parseError("Незакрытая строка в скрипте", text.substr(i), line, source);
            line += countLines(text.substr(i, e - i));
            i = e + 2;
            continue;
        }
        ++i;
    }
    // This also runs for each included file, so an unterminated tail is finished at that file's
    // end and is not joined to the including text.
    if (start != std::string_view::npos)
        finish(text.substr(start), startLine, source, depth);
}

void Splitter::finish(std::string_view raw, int line, const std::string &source, int depth)
{
    const std::string_view text = trimmed(raw);
    if (text.empty())
        return;
    // The text is trimmed and not empty, so it has at least one word and w[0] is valid; four words
    // cover the longest command test.
    const std::vector<std::string_view> w = words(text, 4);
    const std::string w0 = upper(w[0]);
    const std::string w1 = w.size() > 1 ? upper(w[1]) : std::string();

    ScriptStatement st;
    st.line = line;
    st.source = source;

    // The command is ended by the old terminator, as in "SET TERM ^ ;" and later "SET TERM ; ^".
    // The new terminator must be a single word with no quotes or comment starts, because split
    // would read those as literal or comment openings. No record is emitted.
    if (w0 == "SET" && (w1 == "TERM" || w1 == "TERMINATOR")) {
        const std::string_view term = afterWords(text, 2);
        const bool bad = term.empty() || words(term, 2).size() != 1 ||
                         term.find_first_of("'\"") != std::string_view::npos ||
                         term.find("--") != std::string_view::npos ||
                         term.find("/*") != std::string_view::npos;
        if (bad)
            parseError("Неверная команда SET TERM", text, line, source);
        m_terminator = std::string(term);
        return;
    }
    // The argument must be exactly "1", "2" or "3", so arg[0] - '0' gives the number; the runner
    // later compares it with the connection.
    if (w0 == "SET" && w1 == "SQL" && w.size() >= 3 && upper(w[2]) == "DIALECT") {
        const std::string_view arg = afterWords(text, 3);
        if (arg != "1" && arg != "2" && arg != "3")
            parseError("Неверный диалект SQL в команде SET SQL DIALECT", text, line, source);
        st.kind = ScriptStatement::Kind::SetDialect;
        st.dialect = arg[0] - '0';
        st.text = std::string(text);
        m_out.push_back(std::move(st));
        return;
    }
    // Exactly three words are required, and the third, the character set, is stored as the text.
    if (w0 == "SET" && w1 == "NAMES") {
        if (w.size() != 3)
            parseError("Неверная команда SET NAMES", text, line, source);
        st.kind = ScriptStatement::Kind::SetNames;
        st.text = std::string(w[2]);
        m_out.push_back(std::move(st));
        return;
    }
    // Comments, line breaks and a ";" left over under another terminator may
    // surround COMMIT and ROLLBACK; the runner ends the transaction itself.
    const detail::StatementWords tw = detail::statementWords(text, 2);
    if (!tw.more && !tw.words.empty() && (tw.words[0] == "COMMIT" || tw.words[0] == "ROLLBACK") &&
        (tw.words.size() == 1 || tw.words[1] == "WORK")) {
        st.kind = tw.words[0] == "COMMIT" ? ScriptStatement::Kind::Commit
                                          : ScriptStatement::Kind::Rollback;
        st.text = std::string(text);
        m_out.push_back(std::move(st));
        return;
    }
    // Any other form would end the transaction behind the runner's back.
    if (endsTransaction(text))
        parseError("Команда управления транзакцией в скрипте не допускается (допустимы только "
                   "COMMIT и ROLLBACK без параметров)",
                   text, line, source);
    // A quoted name has doubled quotes collapsed, so INPUT 'a''b.sql' names a'b.sql; a bare name
    // must be exactly one word.
    if (w0 == "INPUT") {
        std::string_view arg = afterWords(text, 1);
        std::string name;
        if (!arg.empty() && (arg.front() == '\'' || arg.front() == '"')) {
            const char q = arg.front();
            std::size_t k = 1;
            bool closed = false;
            for (; k < arg.size(); ++k) {
                if (arg[k] == q) {
                    if (k + 1 < arg.size() && arg[k + 1] == q) {
                        name += q;
                        ++k;
                        continue;
                    }
                    closed = true;
                    break;
                }
                name += arg[k];
            }
            // An unclosed quote, or any text after the closing quote, clears the name and so leads
            // to the error below.
            if (!closed || !trimmed(arg.substr(k + 1)).empty())
                name.clear();
        } else if (words(arg, 2).size() == 1) {
            name = std::string(arg);
        }
        if (name.empty())
            parseError("Неверная команда INPUT", text, line, source);
        st.kind = ScriptStatement::Kind::Input;
        st.text = name;
        m_out.push_back(std::move(st));
        // The marker is pushed before the include, so it precedes the included file's statements
        // in the output.
        include(name, line, source, depth);
        return;
    }
    st.kind = ScriptStatement::Kind::Sql;
    st.text = std::string(text);
    m_out.push_back(std::move(st));
}

// The checks run in this order, and m_includes grows before the resolver is called, so a failed
// include still counts toward the limit of 1000.
void Splitter::include(const std::string &name, int line, const std::string &source, int depth)
{
    const std::string command = "INPUT " + name;
    // An empty std::function tests false, so INPUT is refused when splitScript gets no resolver.
    if (!m_resolver)
        parseError("Команда INPUT в этом скрипте не допускается", command, line, source);
    if (depth + 1 > kMaxIncludeDepth)
        parseError("Слишком глубокая вложенность команд INPUT", command, line, source);
    if (++m_includes > kMaxIncludes)
        parseError("Слишком много команд INPUT в скрипте (больше " + std::to_string(kMaxIncludes) +
                       ")",
                   command, line, source);
    std::optional<ScriptSource> inc;
    // A ScriptError from the resolver passes through unchanged; any other std::exception becomes a
    // parse error carrying its message.
    try {
        inc = m_resolver(name, source);
    } catch (const ScriptError &) {
        throw;
    } catch (const std::exception &e) {
        // The resolver's own reason (a file too large, unreadable) is the message.
        parseError(e.what(), command, line, source);
    }
    if (!inc)
        parseError("Файл скрипта недоступен: " + name, command, line, source);
    // The size limit is checked after the text is loaded and counts every include in the split,
    // including repeated ones.
    m_includedText += inc->text.size();
    if (m_includedText > kMaxIncludedText)
        parseError("Слишком большой объем скриптов, подключаемых командой INPUT (больше " +
                       std::to_string(kMaxIncludedText >> 20) + " МБ)",
                   command, line, source);
    // inc->name becomes the source of the included statements and the fromSource for INPUTs inside
    // it. The included text lives only for this call, but finish copies each statement into
    // strings, so nothing keeps a view of it.
    split(inc->text, inc->name, depth + 1);
}

} // namespace

std::vector<ScriptStatement> splitScript(std::string_view text, const IncludeResolver &resolver,
                                         const std::string &sourceName)
{
    Splitter s(resolver);
    s.split(text, sourceName, 0);
    return s.take();
}

// Looks only at the first one or two blank-separated words; head keeps their leading letters
// uppercased, so "drop(x" gives DROP.
bool isDdlStatement(std::string_view sql)
{
    const std::vector<std::string_view> w = words(sql, 2);
    if (w.empty())
        return false;
    // The first word may run into a parenthesis or comment, as in "DROP(...)"; only
    // its leading letters count.
    auto head = [](std::string_view s) {
        std::size_t k = 0;
        while (k < s.size() && std::isalpha(static_cast<unsigned char>(s[k])))
            ++k;
        return upper(s.substr(0, k));
    };
    const std::string w0 = head(w[0]);
    static const char *const ddl[] = {"CREATE",  "ALTER",   "DROP",  "RECREATE",
                                      "DECLARE", "COMMENT", "GRANT", "REVOKE"};
    for (const char *k : ddl)
        if (w0 == k)
            return true;
    // Of the SET forms, only SET GENERATOR and SET STATISTICS count as metadata changes.
    if (w0 == "SET" && w.size() > 1) {
        const std::string w1 = head(w[1]);
        return w1 == "GENERATOR" || w1 == "STATISTICS";
    }
    return false;
}

// Walks the records in order. SQL is executed, Commit and Rollback end tr when it is active,
// SetDialect is checked, and SetNames and Input markers are passed over. Only SQL records change
// executed and ignored.
ScriptRunResult runScript(Transaction &tr, const std::vector<ScriptStatement> &statements,
                          const ScriptRunOptions &options)
{
    ScriptRunResult result;
    const std::size_t count = statements.size();
    for (std::size_t k = 0; k < count; ++k) {
        const ScriptStatement &st = statements[k];
        // Called for every record, markers included, with its 0-based index and the total count.
        if (options.progress)
            options.progress(st, k, count);
        switch (st.kind) {
        case ScriptStatement::Kind::Sql:
            try {
                executeImmediate(tr, st.text);
                if (options.autoCommitDdl && isDdlStatement(st.text)) {
                    // Much of a DDL statement's work is checked only at commit.
                    try {
                        tr.commitRetaining();
                    } catch (const Error &) {
                        // The rollback is attempted only while the transaction is still active;
                        // the error is rethrown so the outer catch handles it as this statement's
                        // failure.
                        if (tr.isActive())
                            tr.rollbackRetaining();
                        throw;
                    }
                }
                ++result.executed;
            } catch (const Error &e) {
                // An ignored failure skips ++executed; any work the statement did stays in the
                // transaction unless the failure came from the DDL commit.
                if (options.ignoreError && options.ignoreError(e, st)) {
                    ++result.ignored;
                    continue;
                }
                // The message and server codes are kept, and the statement is attached with the
                // parse-error flag false.
                throw ScriptError(e.what(), e.sqlCode(), e.gdsCode(), st, false);
            }
            break;
        case ScriptStatement::Kind::Commit:
            // A COMMIT while no transaction is active does nothing.
            if (tr.isActive())
                tr.commit();
            break;
        case ScriptStatement::Kind::Rollback:
            if (tr.isActive())
                tr.rollback();
            break;
        case ScriptStatement::Kind::SetDialect: {
            // A script's SET SQL DIALECT cannot change the connection; a mismatch stops the run at
            // that point.
            const int have = tr.database().params().dialect;
            if (st.dialect != have)
                throw ScriptError("Скрипт написан для диалекта SQL " + std::to_string(st.dialect) +
                                      ", а соединение открыто с диалектом " + std::to_string(have),
                                  0, 0, st, false);
            break;
        }
        case ScriptStatement::Kind::SetNames:
        // Nothing to run: the included statements follow as records of their own.
        case ScriptStatement::Kind::Input:
            break;
        }
    }
    return result;
}

} // namespace fb
