#include "fbdb/sql_params.h"

#include "fbdb/internal.h"

namespace fb {

namespace {

using detail::equalNoCase;

bool identStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool identChar(char c)
{
    return identStart(c) || (c >= '0' && c <= '9') || c == '$';
}

char closingOf(char open)
{
    switch (open) {
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    case '<':
        return '>';
    default:
        return open;
    }
}

} // namespace

ParsedSql parseNamedParams(std::string_view sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const size_t n = sql.size();
    size_t i = 0;
    int wordNo = 0;         // words seen so far (keywords and identifiers)
    bool takeParams = true; // false inside stored code
    bool executeBlock = false;

    auto copyUntil = [&](size_t end) {
        out.sql.append(sql.substr(i, end - i));
        i = end;
    };

    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // A doubled quote inside closes and reopens: the same scan covers it.
            size_t j = sql.find(c, i + 1);
            copyUntil(j == std::string_view::npos ? n : j + 1);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            size_t j = sql.find('\n', i);
            copyUntil(j == std::string_view::npos ? n : j + 1);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t j = sql.find("*/", i + 2);
            copyUntil(j == std::string_view::npos ? n : j + 2);
        } else if (identStart(c)) {
            size_t j = i + 1;
            while (j < n && identChar(sql[j]))
                ++j;
            std::string_view word = sql.substr(i, j - i);
            // Example: for q'{a:b}', j is at the quote and close is '}'. k stops at the '}'
            // followed by a quote, and the copy runs through that quote.
            if (j - i == 1 && (c == 'q' || c == 'Q') && j + 1 < n && sql[j] == '\'') {
                // q'{...}' literal: ends at the closing delimiter followed by a quote.
                const char close = closingOf(sql[j + 1]);
                size_t k = j + 2;
                while (k + 1 < n && !(sql[k] == close && sql[k + 1] == '\''))
                    ++k;
                // Without a closing pair, the rest of the text is copied as literal.
                copyUntil(k + 1 < n ? k + 2 : n);
                continue;
            }
            ++wordNo;
            if (wordNo == 1 && (equalNoCase(word, "CREATE") || equalNoCase(word, "ALTER") ||
                                equalNoCase(word, "RECREATE")))
                takeParams = false;
            // executeBlock stays set only while the second word is BLOCK. Parameters in the
            // block's input list, before its AS, are still replaced: "EXECUTE BLOCK (X INT = :X)
            // AS ... :X" records one name, X.
            if (wordNo == 1 && equalNoCase(word, "EXECUTE"))
                executeBlock = true;
            else if (wordNo == 2 && executeBlock && !equalNoCase(word, "BLOCK"))
                executeBlock = false;
            else if (executeBlock && wordNo > 2 && equalNoCase(word, "AS"))
                takeParams = false;
            copyUntil(j);
        } else if (c == ':' && takeParams && i + 1 < n && identStart(sql[i + 1])) {
            size_t j = i + 2;
            while (j < n && identChar(sql[j]))
                ++j;
            // A name used twice is recorded twice, once for each '?' it leaves.
            out.names.emplace_back(sql.substr(i + 1, j - i - 1));
            out.sql += '?';
            i = j;
        } else if (c == '?' && takeParams) {
            detail::usageError("a parameter must be named (:NAME), '?' found in: " +
                               std::string(sql));
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace fb
